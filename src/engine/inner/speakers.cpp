#include "engine/inner/speakers.h"

#include "engine/files.h"
#include "engine/log.h"
#include "engine/text.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fmt/format.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

namespace blorvy {
namespace {

/// The device runs a little behind the steps. Within this much, a clip keeps its first and its last sound.
constexpr float kLag = 0.12f;
/// What the device still holds once the last clip has ended plays out before it stops mixing.
constexpr auto kLastSound = std::chrono::milliseconds(250);
/// Every clip of the game is sampled at this rate or at 16 kHz: mixing at a higher one would only work out more samples
/// of the same sound, and the output limiter with them. What plays the device's output at its own rate converts it.
constexpr ALCint kMixingRate = 22050;
/// What the library is asked beyond what a device is opened with, which it takes only from its settings files.
/// A period of 512 frames at the mixing rate (the library counts a period in frames at 44.1 kHz, where the settings
/// name no rate), 23 ms, and four of them: a clip is heard at most 93 ms after the step that starts it, within `kLag`
/// and the lag that the window's loop reckons with. A sound server that takes the stream, as a desktop's does, is
/// kept busy by a buffer of two periods of 46 ms, each asked for as the other plays: over a server without a sound
/// card behind it, a looping clip took it 5.9 % of a core so and 1.1 % in four periods, where the game's own mixing,
/// which wakes twice as often, went from 0.6 to 1.0 %. No dithering: on a 16-bit output it only adds noise under the
/// last bit.
constexpr std::string_view kLibrarySettings = "[general]\nperiod_size = 1024\nperiods = 4\ndither = false\n";

/// The files in which the computer keeps settings of its own for the sound library, in the order in which the library
/// reads them, each over the one before.
std::vector<std::filesystem::path> settingsOfTheComputer() {
    std::vector<std::filesystem::path> paths = {"/etc/openal/alsoft.conf"};
    const char* shared = std::getenv("XDG_CONFIG_DIRS");
    const auto folders = text::split(shared && *shared ? shared : "/etc/xdg", ':');
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        paths.push_back(std::filesystem::path(*folder) / "alsoft.conf");
    const char* home = std::getenv("HOME");
    if (home) paths.push_back(std::filesystem::path(home) / ".alsoftrc");
    if (const char* own = std::getenv("XDG_CONFIG_HOME"); own && *own)
        paths.push_back(std::filesystem::path(own) / "alsoft.conf");
    else if (home)
        paths.push_back(std::filesystem::path(home) / ".config/alsoft.conf");
    paths.push_back(files::programFolder() / "alsoft.conf");
    if (const char* named = std::getenv("ALSOFT_CONF")) paths.push_back(named);
    return paths;
}

} // namespace

ALCdevice* Speakers::openDevice(const std::function<ALCdevice*()>& open) {
    static bool settled = false;
    if (std::exchange(settled, true)) return open();
    // The library reads the file that this variable names after all the others, so the computer's own come again
    // after the game's, and a setting of theirs holds where they have one. The file lives only in memory, for as long
    // as the library reads it.
    std::string settings(kLibrarySettings);
    for (const auto& path : settingsOfTheComputer())
        if (const auto own = files::read(path)) settings += "\n" + *own + "\n";
    const int file = memfd_create("sound settings", MFD_CLOEXEC);
    if (file < 0) return open();
    if (::write(file, settings.data(), settings.size()) != static_cast<ssize_t>(settings.size())) {
        ::close(file);
        return open();
    }
    const char* named = std::getenv("ALSOFT_CONF");
    const std::optional<std::string> before = named ? std::optional<std::string>(named) : std::nullopt;
    setenv("ALSOFT_CONF", fmt::format("/proc/self/fd/{}", file).c_str(), 1);
    ALCdevice* device = open();
    if (before)
        setenv("ALSOFT_CONF", before->c_str(), 1);
    else
        unsetenv("ALSOFT_CONF");
    ::close(file);
    return device;
}

Speakers::Speakers() : mDevice(openDevice([] { return alcOpenDevice(nullptr); })) {
    const ALCint attributes[] = {ALC_FREQUENCY, kMixingRate, 0};
    if (mDevice) mContext = alcCreateContext(mDevice, attributes);
    if (!mContext || !alcMakeContextCurrent(mContext)) {
        log::warning("There is no sound device, so the game will be silent.");
        return;
    }
    if (alcIsExtensionPresent(mDevice, "ALC_SOFT_pause_device")) {
        mPause = reinterpret_cast<void (*)(ALCdevice*)>(alcGetProcAddress(mDevice, "alcDevicePauseSOFT"));
        mResume = reinterpret_cast<void (*)(ALCdevice*)>(alcGetProcAddress(mDevice, "alcDeviceResumeSOFT"));
    }
    rest(true);
}

Speakers::~Speakers() {
    silence();
    alcMakeContextCurrent(nullptr);
    if (mContext) alcDestroyContext(mContext);
    if (mDevice) alcCloseDevice(mDevice);
}

Speakers::Voice Speakers::startVoice(const AudioSource& source) {
    Voice voice;
    const auto& samples = source.clip()->samples();
    alGenBuffers(1, &voice.buffer);
    alBufferData(voice.buffer, AL_FORMAT_MONO16, samples.data(), samples.size() * 2, source.clip()->rate());
    alGenSources(1, &voice.source);
    alSourcei(voice.source, AL_BUFFER, voice.buffer);
    if (source.time() > kLag) alSourcef(voice.source, AL_SEC_OFFSET, source.time());
    return voice;
}

void Speakers::release(Voice& voice) {
    alDeleteSources(1, &voice.source);
    alDeleteBuffers(1, &voice.buffer);
}

void Speakers::rest(bool resting) {
    if (resting == mResting || !mPause || !mResume) return;
    mResting = resting;
    (resting ? mPause : mResume)(mDevice);
}

void Speakers::follow() {
    if (!mContext) return;
    for (auto& [run, voice] : mVoices) voice.wanted = false;
    for (const AudioSource* source : AudioSource::all()) {
        if (!source->isPlaying()) continue;
        const bool isNew = !mVoices.contains(source->mRun);
        // At once, in the step that starts the clip: the device's own lag is all that it waits.
        if (isNew) rest(false);
        Voice& voice = mVoices[source->mRun];
        if (isNew) voice = startVoice(*source);
        voice.wanted = true;
        voice.secondsLeft = source->loop ? 1e9f : source->length() - source->time();
        alSourcef(voice.source, AL_GAIN, source->mute ? 0 : std::max(source->volume, 0.f) * audio::masterVolume());
        alSourcef(voice.source, AL_PITCH, std::max(source->pitch, 0.01f));
        alSourcei(voice.source, AL_LOOPING, source->loop);
        if (isNew) alSourcePlay(voice.source);
    }
    std::erase_if(mVoices, [](auto& entry) {
        Voice voice = entry.second;
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (voice.wanted || (state == AL_PLAYING && voice.secondsLeft < kLag)) return false;
        release(voice);
        return true;
    });
    if (!mVoices.empty())
        mSilentSince.reset();
    else if (!mSilentSince)
        mSilentSince = std::chrono::steady_clock::now();
    else if (std::chrono::steady_clock::now() - *mSilentSince >= kLastSound)
        rest(true);
}

bool Speakers::playsOnce() {
    return std::ranges::any_of(AudioSource::all(),
                               [](const AudioSource* source) { return source->isPlaying() && !source->loop; });
}

void Speakers::silence() {
    for (auto& [run, voice] : mVoices) release(voice);
    mVoices.clear();
    rest(true);
}

} // namespace blorvy
