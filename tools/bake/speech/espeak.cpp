#include "bake/bake.h"
#include "bake/speech/voices.h"

#include <espeak-ng/speak_lib.h>

namespace blorvy::bake {

namespace {

constexpr double kWordsPerMinute = 165;

int collect(short* samples, int count, espeak_EVENT* events) {
    auto* audio = static_cast<Audio*>(events->user_data);
    for (int i = 0; samples && i < count; ++i) audio->samples.push_back(samples[i] / 32768.f);
    return 0;
}

} // namespace

Utterance foreignVoice(const std::string& voice, const std::string& text, double stretch) {
    static const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    static std::string selected;
    if (rate <= 0 || (voice != selected && espeak_SetVoiceByName(voice.c_str()) != EE_OK))
        throw Error("no voice \"" + voice + "\": install the package espeak-ng");
    selected = voice;
    espeak_SetSynthCallback(collect);
    espeak_SetParameter(espeakRATE, int(kWordsPerMinute / stretch), 0);

    Utterance result{{rate}};
    if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &result.audio) !=
        EE_OK)
        throw Error("espeak-ng cannot say this");
    return result;
}

} // namespace blorvy::bake
