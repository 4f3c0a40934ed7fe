/*
 * Turns the bytes of sound files into mono 16-bit clips, and clips back into WAV bytes. `openClip`
 * needs only rate and length: it takes them from an Ogg Vorbis file's own pages where it can, and
 * otherwise from a `MemoryFile`, and leaves decoding to a callback that reads the file again.
 * `AudioClip::decode` decodes at once. A `MemoryFile` lets the sound library work on a string
 * through callbacks, which share its position `mAt`.
 */
#include "engine/inner/sound_file.h"

#include "engine/files.h"
#include "engine/log.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace blorvy {
namespace {

int gFilesOpened = 0;

/// The rate and length of a whole Ogg Vorbis file, from the heads of its first and last pages alone, which is
/// what the bake writes; nothing for any other file, which the sound library opens instead.
struct Heads {
    int rate = 0;
    long frames = 0;
};

std::optional<Heads> oggVorbisHeads(std::string_view bytes) {
    constexpr size_t kPageHead = 27;
    const auto number = [&](size_t at, int size) {
        std::uint64_t value = 0;
        // Lowest byte first, so the loop runs from the last byte down: 44 AC 00 00 gives 0xAC44,
        // or 44100.
        for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    const auto isPageAt = [&](size_t at) {
        // The length 5 is spelled out because the zero byte after "OggS" would otherwise end the
        // literal.
        return at + kPageHead <= bytes.size() && bytes.substr(at, 5) == std::string_view("OggS\0", 5);
    };
    if (!isPageAt(0) || !(bytes[5] & 2)) return std::nullopt;
    // The first page holds the identification packet alone.
    const size_t packet = kPageHead + static_cast<unsigned char>(bytes[26]);
    if (packet + 30 > bytes.size() || bytes.substr(packet, 7) != "\x01vorbis" || number(packet + 7, 4) != 0)
        return std::nullopt;
    const auto serial = number(14, 4);
    const auto rate = number(packet + 12, 4);
    // The last page ends the file and the stream, and its position is the number of frames in it.
    const size_t searchFrom = bytes.size() >= kPageHead ? bytes.size() - kPageHead : 0;
    // A page has at most 27 + 255 + 255 * 255 = 65307 bytes, so a last page must begin within that
    // distance of the end. The decrement in the condition lets the unsigned `at` reach 0 without
    // wrapping inside the body.
    for (size_t at = searchFrom + 1; at-- > 0 && bytes.size() - at <= kPageHead + 255 + 255 * 255;) {
        // "OggS" may turn up by chance within sound data, so the stream's serial and the
        // end-of-stream flag must fit too.
        if (!isPageAt(at) || number(at + 14, 4) != serial || !(bytes[at + 5] & 4)) continue;
        const size_t segments = static_cast<unsigned char>(bytes[at + 26]);
        if (at + kPageHead + segments > bytes.size()) continue;
        size_t end = at + kPageHead + segments;
        // The table holds the lengths of the page's segments: entries of 255 and 10 stand for a
        // body of 265 bytes.
        for (size_t i = 0; i < segments; ++i) end += static_cast<unsigned char>(bytes[at + kPageHead + i]);
        const auto position = static_cast<std::int64_t>(number(at + 6, 8));
        // A page that stops short of the file's end, or passes it, leaves the file to the sound
        // library. A rate of zero must not get through, as `openClip` divides by it.
        if (end != bytes.size() || position <= 0 || rate == 0 || rate > 768000) return std::nullopt;
        return Heads{static_cast<int>(rate), static_cast<long>(position)};
    }
    return std::nullopt;
}

/// A sound file in memory, for reading or writing.
class MemoryFile {
public:
    MemoryFile(std::string content, int mode, SF_INFO format = {}) : bytes(std::move(content)), info(format) {
        static SF_VIRTUAL_IO io{
            [](void* self) -> sf_count_t { return of(self).bytes.size(); },
            [](sf_count_t offset, int whence, void* self) {
                MemoryFile& file = of(self);
                const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.mAt : file.bytes.size();
                // `mAt` stays within the string, since `copy` and `replace` throw for a position
                // past its end.
                return file.mAt = std::clamp<sf_count_t>(base + offset, 0, file.bytes.size());
            },
            [](void* into, sf_count_t count, void* self) {
                MemoryFile& file = of(self);
                const sf_count_t copied = file.bytes.copy(static_cast<char*>(into), count, file.mAt);
                file.mAt += copied;
                return copied;
            },
            [](const void* from, sf_count_t count, void* self) {
                MemoryFile& file = of(self);
                // Overwrites what is there and appends the rest: 10 bytes written at 40 into 44
                // replace 4 and leave 50.
                file.bytes.replace(file.mAt, count, static_cast<const char*>(from), count);
                file.mAt += count;
                return count;
            },
            [](void* self) { return of(self).mAt; }};
        // Failed attempts and files opened for writing count as well.
        ++gFilesOpened;
        // The library keeps `this` for its callbacks, so the object must stay in place while the
        // handle is open.
        handle.reset(sf_open_virtual(&io, mode, &info, this));
    }

    bool isSound() const {
        constexpr sf_count_t kLongestSeconds = 3600;
        // Whole seconds are compared, so 3600 s exactly is too long: at 22050 Hz that is 79380000
        // frames.
        return handle && info.samplerate > 0 && info.frames > 0 && info.frames / info.samplerate < kLongestSeconds;
    }

    AudioClip::Samples readMono() {
        if (!isSound()) return {};
        AudioClip::Samples samples;
        std::vector<float> block(4096 * info.channels);
        while (const sf_count_t count = sf_readf_float(handle.get(), block.data(), 4096))
            for (sf_count_t i = 0; i < count; ++i) {
                float sum = 0;
                for (int channel = 0; channel < info.channels; ++channel) sum += block[i * info.channels + channel];
                // The channels are averaged: 0.5 and 0.25 give 0.375, stored as 12288. Full scale,
                // 1.0, would be 32768, one more than 16 bits hold, hence the clamp.
                samples.push_back(
                    static_cast<std::int16_t>(std::clamp(sum / info.channels * 32768, -32768.f, 32767.f)));
            }
        return samples;
    }

    std::string bytes;
    SF_INFO info;

private:
    static MemoryFile& of(void* self) { return *static_cast<MemoryFile*>(self); }
    sf_count_t mAt = 0;

public:
    // Declared last and so destroyed first: `sf_close` may still call back into `bytes` and `mAt`.
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> handle{nullptr, sf_close};
};

} // namespace

int inner::soundFilesOpened() {
    return gFilesOpened;
}

ClipPtr inner::openClip(std::string path, std::string bytes, std::function<std::string()> readAgain) {
    // Setting up a decoder for the header alone costs as much as a short clip's samples, and most clips of a scene
    // are never played.
    std::optional<Heads> heads = oggVorbisHeads(bytes);
    if (!heads) {
        const MemoryFile header(std::move(bytes), SFM_READ);
        if (!header.isSound()) return nullptr;
        heads = Heads{header.info.samplerate, static_cast<long>(header.info.frames)};
    }
    constexpr long kLongestSeconds = 3600;
    // Heads read without the library have not been through `isSound`, so the limit is applied here
    // too.
    if (heads->frames / heads->rate >= kLongestSeconds) return nullptr;
    // The callback holds the path and the reader but not the bytes, so an unplayed clip does not
    // keep its encoded file in memory.
    return std::make_shared<AudioClip>(path, heads->rate, heads->frames, [path, readAgain] {
        auto samples = MemoryFile(readAgain(), SFM_READ).readMono();
        if (samples.empty()) log::error("The sound file of {} is damaged", path);
        return samples;
    });
}

ClipPtr AudioClip::decode(std::string name, std::string bytes) {
    MemoryFile file(std::move(bytes), SFM_READ);
    Samples samples = file.readMono();
    return samples.empty() ? nullptr : fromSamples(std::move(name), std::move(samples), file.info.samplerate);
}

std::string AudioClip::toWav() const {
    MemoryFile file({}, SFM_WRITE, {.samplerate = mRate, .channels = 1, .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16});
    sf_write_short(file.handle.get(), samples().data(), samples().size());
    // Closing completes the WAV header in `bytes`, so it must come before the string is moved out.
    file.handle.reset();
    return std::move(file.bytes);
}

} // namespace blorvy
