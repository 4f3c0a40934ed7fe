#pragma once

#include "bake/bake.h"
#include "bake/sound/audio.h"

namespace blorvy::bake {

constexpr int kMusicRate = 22050;
constexpr int kDrums = 128; ///< the instrument whose keys are the General MIDI drums

struct Note {
    double beat = 0;
    double length = 1; ///< in beats
    int key = 60;      ///< 60 is C4
};

struct Track {
    int instrument = 0; ///< General MIDI program from 0, or `kDrums`
    float volume = 1;
    std::vector<Note> notes = {};
    double beats = 0; ///< its length, closing rests included
};

/// A synthesised sound of an effect: a wave or a band of noise that glides through frequencies.
struct Tone {
    enum class Wave { Sine, Triangle, Square, Saw, Bell, Noise };
    enum class Shape { Decay, Flat, Swell };

    Wave wave = Wave::Sine;
    Shape shape = Shape::Decay;
    std::vector<double> hertz;
    double at = 0;
    double seconds = 0;
    double volume = 1;
    double vibrato = 0; ///< wobbles of pitch a second
    double tremolo = 0; ///< wobbles of volume a second
};

/// A piece of music or an effect; docs/content.md gives the notation.
struct Score {
    double tempo = 120;
    int beatsPerBar = 4;
    bool loop = false; ///< exactly as long as its beats, with what rings on folded into the start
    float peak = 0.7f;
    double length = 0; ///< in seconds; 0 for as long as it sounds
    std::vector<Track> tracks;
    std::vector<Tone> tones;

    double beats() const;
    double secondsAt(double beat) const { return beat * 60 / tempo; }
    /// Everything that the sound depends on, for a job's recipe.
    std::string recipe() const;
};

/// Reads the lines of one score, without its "=" line.
Score parseScore(const std::vector<Line>& lines);
/// Reads "C4 E4:2 r G4/2" and the like into a piano track.
Track parseNotes(std::string_view notes);
/// Slow: call it in a job.
Audio renderScore(const Score& score);

Ticket addScore(Bake& bake, std::vector<std::string> paths, const Score& score, const Where& where = {});

} // namespace blorvy::bake
