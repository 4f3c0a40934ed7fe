#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace blorvy::bake {

/// Mono sound, with samples from -1 to 1.
struct Audio {
    int rate = 16000;
    std::vector<float> samples = {};

    double seconds() const { return double(samples.size()) / rate; }
    size_t indexAt(double time) const;

    Audio slice(double from, double to) const;
    /// The same sound at another sample rate; with a `speed` above 1 it is also that much higher and shorter.
    Audio resampled(int newRate, double speed = 1) const;

    /// Adds `other` from `at` seconds on, growing as needed. Its rate may differ.
    void mix(const Audio& other, double at, float gain = 1);
    void append(const Audio& other);
    /// Adds silence until it lasts `length` seconds.
    void padTo(double length);
    void fade(double in, double out);
    /// Cuts silence off both ends and returns the seconds cut off the front.
    double trimSilence();
    /// Brings the audible stretches to a root-mean-square level, rounding off the peaks that would clip.
    void level(float loudness);
    /// Multiplies by `gain`, rounding off the peaks that would clip as `level` does.
    void amplify(float gain);
    void scaleToPeak(float peak);
    float peak() const;
};

/// The bytes of an Ogg Vorbis file; the same sound always gives the same bytes.
std::string encodeOgg(const Audio& audio, float quality = 0.3f);
/// Reads the bytes of an Ogg or WAV file.
Audio decodeAudio(std::string_view bytes);

} // namespace blorvy::bake
