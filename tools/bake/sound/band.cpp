/*
 * Renders a score to sound and hands it to the bake. playTracks turns the notes into a sorted list
 * of events and plays them through FluidSynth, whose clock moves on as samples are written, so
 * events must come in order of time. renderScore then mixes in the tones, folds the result into a
 * loop or trims and fades its end, and scales it last. addScore passes on the recipe together with
 * a function that renders from its own copy of the score.
 */
#include "bake/sound/score.h"
#include "bake/sound/tones.h"

#include <algorithm>
#include <fluidsynth.h>
#include <fmt/format.h>

namespace blorvy::bake {

namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf3/FluidR3Mono_GM.sf3";
constexpr double kRingOut = 1.5;

class Synthesiser {
public:
    Synthesiser() {
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_settings_setnum(mSettings.get(), "synth.sample-rate", kMusicRate);
        fluid_settings_setnum(mSettings.get(), "synth.gain", 0.8);
        fluid_settings_setnum(mSettings.get(), "synth.reverb.level", 0.5);
        fluid_settings_setint(mSettings.get(), "synth.chorus.active", 0);
        fluid_settings_setint(mSettings.get(), "synth.lock-memory", 0);
        fluid_settings_setint(mSettings.get(), "synth.midi-channels", kChannels);
        // Samples are loaded when a program is selected and dropped when no longer used, which is
        // why keepLoaded pins them.
        fluid_settings_setint(mSettings.get(), "synth.dynamic-sample-loading", 1);
        mSynth.reset(new_fluid_synth(mSettings.get()));
        mFont = fluid_synth_sfload(get(), kSoundFont, 0);
        if (mFont == FLUID_FAILED) throw Error("no sound font: install the package fluidr3mono-gm-soundfont");
    }

    fluid_synth_t* get() const { return mSynth.get(); }

    void keepLoaded(int instrument) { fluid_synth_pin_preset(get(), mFont, bank(instrument), instrument % kDrums); }

    void select(int channel, int instrument) {
        if (fluid_synth_program_select(get(), channel, mFont, bank(instrument), instrument % kDrums) != FLUID_OK)
            throw Error("too many tracks, or an unknown instrument");
        fluid_synth_cc(get(), channel, kReverbSend, 35);
    }

    void playUntil(double time, Audio& audio) {
        const size_t start = audio.samples.size();
        audio.padTo(time);
        std::vector<float> right(audio.samples.size() - start);
        // Events at the same time, such as the notes of a chord, need no samples between them.
        if (right.empty()) return;
        fluid_synth_write_float(get(), int(right.size()), &audio.samples[start], 0, 1, right.data(), 0, 1);
        for (size_t i = 0; i < right.size(); ++i) audio.samples[start + i] += right[i];
    }

private:
    static constexpr int kChannels = 32;
    static constexpr int kReverbSend = 91;

    // The drum kit is preset 0 of bank 128, and kDrums % kDrums gives that 0; lower numbers pass
    // through the remainder unchanged.
    static int bank(int instrument) { return instrument == kDrums ? 128 : 0; }

    // Declared before mSynth so that it is destroyed after it, as the synthesiser needs its
    // settings until it is gone.
    std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> mSettings{new_fluid_settings(),
                                                                                  delete_fluid_settings};
    std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> mSynth{nullptr, delete_fluid_synth};
    int mFont = 0;
};

struct Event {
    double time;
    int velocity; ///< 0 ends the note
    int channel;
    int key;

    // Members compare in the order they are declared, so at equal times a velocity of 0 sorts
    // first, and a key struck again isn't cut off by the end of the note before.
    auto operator<=>(const Event&) const = default;
};

Audio playTracks(const Score& score) {
    // Each piece gets a fresh synthesiser, so that it sounds the same whatever came before. Unpacking an instrument is
    // slow, but the library shares samples between synthesisers while this one holds on to them.
    static Synthesiser keeper;
    Synthesiser band;
    std::vector<Event> events;
    for (int channel = 0; channel < int(score.tracks.size()); ++channel) {
        const Track& track = score.tracks[channel];
        keeper.keepLoaded(track.instrument);
        band.select(channel, track.instrument);
        for (const Note& note : track.notes) {
            const int accent = note.beat == int(note.beat) ? 96 : 86;
            // At half volume a note on the beat gets 96 * 0.675, cut to 64. The lower bound is 1
            // because 0 would end the note.
            const int velocity = std::clamp(int(accent * (0.35 + 0.65 * track.volume)), 1, 127);
            events.push_back({score.secondsAt(note.beat), velocity, channel, note.key});
            events.push_back({score.secondsAt(note.beat + note.length * 0.94), 0, channel, note.key});
        }
    }
    std::sort(events.begin(), events.end());

    Audio audio{kMusicRate};
    for (const Event& event : events) {
        band.playUntil(event.time, audio);
        fluid_synth_noteon(band.get(), event.channel, event.key, event.velocity);
    }
    band.playUntil(audio.seconds() + kRingOut, audio);
    return audio;
}

void foldIntoLoop(Audio& audio, double length) {
    audio.padTo(length);
    const size_t count = audio.indexAt(length);
    // What rings on past the end is added to the start, where it would sound in the next pass:
    // with a count of 1000, sample 1200 goes onto 200.
    for (size_t i = count; i < audio.samples.size(); ++i) audio.samples[i % count] += audio.samples[i];
    audio.samples.resize(count);
}

} // namespace

double Score::beats() const {
    double longest = 0;
    for (const Track& track : tracks) {
        longest = std::max(longest, track.beats);
        for (const Note& note : track.notes) longest = std::max(longest, note.beat + note.length);
    }
    return longest;
}

// A new field that changes the sound must be written here too, or two different scores would share
// a recipe.
std::string Score::recipe() const {
    std::string text = fmt::format("score 1 {} {} {} {}", tempo, loop, peak, length);
    for (const Track& track : tracks) {
        text += fmt::format("\n{} {} {}:", track.instrument, track.volume, track.beats);
        for (const Note& note : track.notes) text += fmt::format(" {},{},{}", note.beat, note.length, note.key);
    }
    for (const Tone& tone : tones)
        text += fmt::format("\n{} {} {} {} {} {} {} {}", int(tone.wave), int(tone.shape), fmt::join(tone.hertz, ">"),
                            tone.at, tone.seconds, tone.volume, tone.vibrato, tone.tremolo);
    return text;
}

Audio renderScore(const Score& score) {
    // Without tracks the synthesiser is never made, so a score of tones alone renders without the
    // sound font.
    Audio audio = score.tracks.empty() ? Audio{kMusicRate} : playTracks(score);
    for (const Tone& tone : score.tones) audio.mix(renderTone(tone), tone.at);

    const double written = score.secondsAt(score.beats());
    if (score.loop) {
        foldIntoLoop(audio, score.length > 0 ? score.length : written > 0 ? written : audio.seconds());
    } else {
        // Drops the faint end of the ring-out but nothing before the written end, so closing rests
        // are kept.
        const float floor = audio.peak() * 0.004f;
        while (audio.seconds() > written && std::abs(audio.samples.back()) < floor) audio.samples.pop_back();
        audio.padTo(score.length);
        if (score.length > 0) audio = audio.slice(0, score.length);
        audio.fade(0, std::min(0.04, audio.seconds() / 8));
    }
    audio.scaleToPeak(score.peak);
    // A score with just a length may be silent; one with tracks or tones may not.
    if (audio.peak() == 0 && !(score.tracks.empty() && score.tones.empty())) throw Error("the score is silent");
    return audio;
}

Ticket addScore(Bake& bake, std::vector<std::string> paths, const Score& score, const Where& where) {
    return bake.add({Kind::Sound, std::move(paths), score.recipe(), where,
                     [score] { return Product{encodeOgg(renderScore(score))}; }});
}

} // namespace blorvy::bake
