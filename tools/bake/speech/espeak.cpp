/*
 * Speaks text with espeak-ng and returns mono-style samples as floats, without any segments.
 * foreignVoice starts the library, then runs synthesise in a worker process; collect, called by
 * the library for each piece of sound, writes it to a memory file that foreignVoice reads back
 * afterwards.
 */
#include "bake/bake.h"
#include "bake/core/workers.h"
#include "bake/speech/voices.h"

#include <espeak-ng/speak_lib.h>
#include <sys/mman.h>
#include <unistd.h>

namespace blorvy::bake {

namespace {

constexpr double kWordsPerMinute = 165;

/// Appends the samples to the file descriptor that the request carries.
int collect(short* samples, int count, espeak_EVENT* events) {
    // A call without samples writes nothing and returns 0. A short or failed write returns
    // nonzero, which tells espeak-ng to stop.
    const ssize_t size = samples ? count * sizeof(short) : 0;
    return write(*static_cast<int*>(events->user_data), samples, size) != size;
}

void synthesise(const std::string& voice, const std::string& text, double stretch, int sound) {
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK) throw Error("espeak-ng has no voice \"" + voice + "\"");
    espeak_SetSynthCallback(collect);
    // A larger stretch means slower speech: 1.5 gives 165 / 1.5 = 110 words per minute.
    espeak_SetParameter(espeakRATE, int(kWordsPerMinute / stretch), 0);
    std::srand(1);
    if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &sound) != EE_OK)
        throw Error("espeak-ng cannot say this");
}

} // namespace

Utterance foreignVoice(const std::string& voice, const std::string& text, double stretch) {
    static const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) throw Error("cannot start espeak-ng: install the package espeak-ng");

    // The library carries state from one text to the next and cannot be reset, so a throw-away process speaks.
    const int sound = memfd_create("espeak", MFD_CLOEXEC);
    const auto failures = runInWorkers(1, 1, [&](size_t) { synthesise(voice, text, stretch, sound); });
    // A failed lseek gives -1, which becomes an empty buffer here instead of a huge size.
    std::vector<short> samples(std::max<off_t>(lseek(sound, 0, SEEK_END), 0) / sizeof(short));
    // pread starts at byte 0, although the writes and the lseek have moved the file's offset to
    // the end.
    const ssize_t size = pread(sound, samples.data(), samples.size() * sizeof(short), 0);
    close(sound);
    if (!failures.empty() || size < 0) throw Error(failures.empty() ? "out of memory" : failures.at(0));

    Utterance result{{rate}};
    for (short sample : samples) result.audio.samples.push_back(sample / 32768.f);
    return result;
}

} // namespace blorvy::bake
