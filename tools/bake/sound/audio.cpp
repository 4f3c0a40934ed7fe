/*
 * Cuts, resamples, mixes and levels mono clips held as float samples, and turns them into Ogg
 * Vorbis bytes and back. Times in seconds become sample indices through indexAt, whose clamping
 * keeps slice and fade inside the clip. Clips are combined in mix, which first brings the other
 * clip to its own rate; append goes through it. trimSilence and level share the same short windows
 * and judge them against the loudest one, so a quiet recording is treated like a loud one.
 */
#include "bake/sound/audio.h"

#include "bake/bake.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <sndfile.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

namespace blorvy::bake {

namespace {

constexpr double kWindow = 0.01;

/// The root-mean-square level of each hundredth of a second.
std::vector<float> windowLevels(const Audio& audio) {
    std::vector<float> levels;
    const size_t width = size_t(audio.rate * kWindow);
    for (size_t start = 0; start < audio.samples.size(); start += width) {
        double energy = 0;
        for (size_t i = start; i < std::min(start + width, audio.samples.size()); ++i)
            energy += audio.samples[i] * audio.samples[i];
        // A short last window is still divided by the full width, so a tail of 40 samples at 0.5
        // in a window of 160 counts as 0.25.
        levels.push_back(float(std::sqrt(energy / width)));
    }
    return levels;
}

constexpr int kLobes = 8;
constexpr int kStepsPerLobe = 512;

/// One side of a windowed sinc, the filter for changing the sample rate.
const std::vector<float>& sincTable() {
    static const std::vector<float> table = [] {
        // The two spare zeros catch the rounding in resampled, whose index can reach kLobes *
        // kStepsPerLobe at the edge of the filter.
        std::vector<float> values(kLobes * kStepsPerLobe + 2, 0.f);
        values[0] = 1;
        for (int i = 1; i < kLobes * kStepsPerLobe; ++i) {
            const double x = std::numbers::pi * i / kStepsPerLobe;
            values[i] = float(std::sin(x) / x * (0.5 + 0.5 * std::cos(x / kLobes)));
        }
        return values;
    }();
    return table;
}

} // namespace

size_t Audio::indexAt(double time) const {
    return size_t(std::clamp(std::round(time * rate), 0.0, double(samples.size())));
}

Audio Audio::slice(double from, double to) const {
    return {rate, {samples.begin() + indexAt(from), samples.begin() + indexAt(std::max(from, to))}};
}

Audio Audio::resampled(int newRate, double speed) const {
    if (newRate == rate && speed == 1) return *this;
    const double stride = speed * rate / newRate;
    // When the stride is above 1 the filter is lowered, or tones too high for the result would
    // fold back as false ones. From 44100 to 16000 Hz the stride is 2.756 and the cutoff 0.352, so
    // the filter reaches 22.7 input samples to each side.
    const double cutoff = std::min(1.0, 1 / stride) * 0.97;
    const double reach = kLobes / cutoff;
    const float* sinc = sincTable().data();
    const float* in = samples.data();

    Audio result{newRate, std::vector<float>(size_t(samples.size() / stride))};
    for (size_t i = 0; i < result.samples.size(); ++i) {
        const double centre = i * stride;
        const long last = std::min(long(centre + reach), long(samples.size()) - 1);
        float sum = 0;
        for (long j = std::max(0L, long(std::ceil(centre - reach))); j <= last; ++j)
            sum += in[j] * sinc[int(std::abs(j - centre) * cutoff * kStepsPerLobe + 0.5)];
        // A filter stretched by 1 / cutoff has weights that sum to about that much, which this
        // undoes.
        result.samples[i] = float(sum * cutoff);
    }
    return result;
}

void Audio::mix(const Audio& other, double at, float gain) {
    if (other.rate != rate) return mix(other.resampled(rate), at, gain);
    const long start = std::lround(at * rate);
    const long count = long(other.samples.size());
    if (start + count > long(samples.size())) samples.resize(start + count);
    // A clip placed before 0 loses its head: at -0.5 s and 16000 Hz, i begins at 8000.
    for (long i = std::max(0L, -start); i < count; ++i) samples[start + i] += other.samples[i] * gain;
}

void Audio::append(const Audio& other) {
    mix(other, seconds());
}

void Audio::padTo(double length) {
    if (length > seconds()) samples.resize(size_t(std::lround(length * rate)));
}

void Audio::fade(double in, double out) {
    const size_t rise = indexAt(in), fall = indexAt(out);
    for (size_t i = 0; i < rise; ++i) samples[i] *= float(i) / rise;
    for (size_t i = 0; i < fall; ++i) samples[samples.size() - 1 - i] *= float(i) / fall;
}

double Audio::trimSilence() {
    const std::vector<float> levels = windowLevels(*this);
    if (levels.empty()) return 0;
    // Low enough to keep an opening "f" or "th", which are far quieter than a vowel.
    const float floor = *std::max_element(levels.begin(), levels.end()) * 0.005f;
    const auto audible = [&](float level) { return level > floor; };
    const long first = std::find_if(levels.begin(), levels.end(), audible) - levels.begin();
    // One past the last audible window. If windows 3 to 6 of 10 are audible, first is 3 and end is
    // 7, and the cut keeps one window more on each side, 2 to 7.
    const long end = levels.rend() - std::find_if(levels.rbegin(), levels.rend(), audible);
    // The length of a window after truncation to whole samples; kWindow itself would drift by half
    // a sample per window at 22050 Hz.
    const double window = double(size_t(rate * kWindow)) / rate;
    const double from = std::max(0L, first - 1) * window;
    *this = slice(from, (end + 1) * window);
    return from;
}

void Audio::level(float loudness) {
    const std::vector<float> levels = windowLevels(*this);
    if (levels.empty()) return;
    // Keeps pauses out of the average, or a clip with long gaps would be raised too far. Windows
    // of 0.2, 0.2 and 0.01 give a gate of 0.03 and a level of 0.2. In a silent clip no window
    // passes, and it stays as it is.
    const float gate = *std::max_element(levels.begin(), levels.end()) * 0.15f;
    double energy = 0;
    int count = 0;
    for (float level : levels) {
        if (level <= gate) continue;
        energy += level * level;
        ++count;
    }
    if (count == 0) return;

    amplify(loudness / float(std::sqrt(energy / count)));
}

void Audio::amplify(float gain) {
    // Samples up to 0.6 keep their value; above that the curve bends smoothly towards 0.88. A
    // sample of 0.88 becomes 0.6 + 0.28 * tanh(1), about 0.813.
    constexpr float kKnee = 0.6f, kRoom = 0.28f;
    for (float& sample : samples) {
        sample *= gain;
        const float over = std::abs(sample) - kKnee;
        if (over > 0) sample = std::copysign(kKnee + kRoom * std::tanh(over / kRoom), sample);
    }
}

void Audio::scaleToPeak(float wanted) {
    const float now = peak();
    if (now == 0) return;
    for (float& sample : samples) sample *= wanted / now;
}

float Audio::peak() const {
    float highest = 0;
    for (float sample : samples) highest = std::max(highest, std::abs(sample));
    return highest;
}

// libsndfile would do, but it gives each stream a random serial number.
std::string encodeOgg(const Audio& audio, float quality) {
    // Setting up the code books costs more than encoding a word, so each rate's are kept.
    static std::map<std::pair<int, float>, vorbis_info> setups;
    // The encoder keeps a pointer to its setup, which holds because map entries stay put when
    // others are added.
    const auto [setup, isNew] = setups.try_emplace({audio.rate, quality});
    if (isNew) {
        vorbis_info_init(&setup->second);
        if (vorbis_encode_init_vbr(&setup->second, 1, audio.rate, quality) != 0) {
            // Otherwise the next call would take the failed setup for a finished one.
            setups.erase(setup);
            throw Error("cannot encode sound at this sample rate");
        }
    }

    vorbis_dsp_state encoder;
    vorbis_block block;
    vorbis_comment comment;
    ogg_stream_state stream;
    vorbis_analysis_init(&encoder, &setup->second);
    vorbis_block_init(&encoder, &block);
    vorbis_comment_init(&comment);
    ogg_stream_init(&stream, 1);

    std::string bytes;
    const auto flushPages = [&] {
        for (ogg_page page; ogg_stream_flush(&stream, &page);) {
            bytes.append(reinterpret_cast<char*>(page.header), page.header_len);
            bytes.append(reinterpret_cast<char*>(page.body), page.body_len);
        }
    };
    const auto drain = [&] {
        while (vorbis_analysis_blockout(&encoder, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            for (ogg_packet packet; vorbis_bitrate_flushpacket(&encoder, &packet);)
                ogg_stream_packetin(&stream, &packet);
        }
    };

    ogg_packet headers[3];
    vorbis_analysis_headerout(&encoder, &comment, &headers[0], &headers[1], &headers[2]);
    for (ogg_packet& header : headers) ogg_stream_packetin(&stream, &header);
    // The headers must end their page, as the sound has to start on a fresh one.
    flushPages();
    constexpr size_t kChunk = 4096;
    for (size_t start = 0; start < audio.samples.size(); start += kChunk) {
        const size_t count = std::min(kChunk, audio.samples.size() - start);
        std::memcpy(vorbis_analysis_buffer(&encoder, int(count))[0], &audio.samples[start], count * sizeof(float));
        vorbis_analysis_wrote(&encoder, int(count));
        drain();
    }
    // Writing nothing marks the end of the sound; the drain after it brings out the blocks still
    // held back.
    vorbis_analysis_wrote(&encoder, 0);
    drain();
    flushPages();

    ogg_stream_clear(&stream);
    vorbis_comment_clear(&comment);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&encoder);
    return bytes;
}

Audio decodeAudio(std::string_view bytes) {
    const int memory = memfd_create("sound", MFD_CLOEXEC);
    // pwrite leaves the file position at 0, where the decoder starts reading. It also fails on the
    // -1 of a failed memfd_create, so one test covers both.
    if (pwrite(memory, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size())) {
        close(memory);
        throw Error("out of memory");
    }
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, decltype(&sf_close)> file(sf_open_fd(memory, SFM_READ, &info, SF_TRUE), sf_close);
    if (!file || info.channels != 1) throw Error("not a mono sound file");
    Audio audio{info.samplerate, std::vector<float>(info.frames)};
    audio.samples.resize(sf_readf_float(file.get(), audio.samples.data(), info.frames));
    return audio;
}

} // namespace blorvy::bake
