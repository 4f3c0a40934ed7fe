#include "engine/inner/sound_file.h"

#include "engine/files.h"
#include "engine/log.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace blorvy {
namespace {

/// A sound file in memory, for reading or writing.
class MemoryFile {
public:
    MemoryFile(std::string content, int mode, SF_INFO format = {}) : bytes(std::move(content)), info(format) {
        static SF_VIRTUAL_IO io{
            [](void* self) -> sf_count_t { return of(self).bytes.size(); },
            [](sf_count_t offset, int whence, void* self) {
                MemoryFile& file = of(self);
                const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.mAt : file.bytes.size();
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
                file.bytes.replace(file.mAt, count, static_cast<const char*>(from), count);
                file.mAt += count;
                return count;
            },
            [](void* self) { return of(self).mAt; }};
        handle.reset(sf_open_virtual(&io, mode, &info, this));
    }

    bool isSound() const {
        constexpr sf_count_t kLongestSeconds = 3600;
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
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> handle{nullptr, sf_close};
};

} // namespace

ClipPtr inner::openClip(std::string path, std::string bytes, std::function<std::string()> readAgain) {
    const MemoryFile header(std::move(bytes), SFM_READ);
    if (!header.isSound()) return nullptr;
    return std::make_shared<AudioClip>(path, header.info.samplerate, header.info.frames, [path, readAgain] {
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
    file.handle.reset();
    return std::move(file.bytes);
}

} // namespace blorvy
