/*
 * Speaks tokens with Flite inside this process. fliteVoice builds the Token relation itself and
 * has Flite synthesise from there, so that given phones and token numbers travel with the items.
 * It then copies the wave and the timed segments into the result.
 */
#include "bake/bake.h"
#include "bake/speech/voices.h"
#include "bake/text.h"

#include <flite/flite.h>

extern "C" cst_voice* register_cmu_us_rms(const char* folder);

namespace blorvy::bake {

namespace {

cst_voice* loadVoice() {
    flite_init();
    return register_cmu_us_rms(nullptr);
}

void appendToken(cst_relation* relation, const Token& word, int index) {
    cst_item* item = relation_append(relation, nullptr);
    item_set_string(item, "name", word.phones.empty() ? word.name.c_str() : "word");
    item_set_string(item, "whitespace", index == 0 ? "" : " ");
    item_set_string(item, "prepunctuation", word.before.c_str());
    item_set_string(item, "punc", word.after.c_str());
    // Ordinals start at 1, which leaves 0 for segments that belong to no token.
    item_set_int(item, "ordinal", index + 1);
    if (word.phones.empty()) return;
    item_set_string(item, "phones", join(word.phones, " ").c_str());
}

} // namespace

Utterance fliteVoice(const std::vector<Token>& words, double stretch) {
    static cst_voice* const voice = loadVoice();
    // The voice is shared by all calls, so the stretch is set each time; otherwise the last one
    // would stay.
    flite_feat_set_float(voice->features, "duration_stretch", float(stretch));
    // The noise in the voice comes from the C library's generator.
    std::srand(1);

    cst_utterance* fresh = new_utterance();
    cst_relation* tokens = utt_relation_create(fresh, "Token");
    for (size_t i = 0; i < words.size(); ++i) appendToken(tokens, words[i], int(i));
    // The wave and the segment items belong to the utterance, so it must live until both have been
    // copied.
    const std::unique_ptr<cst_utterance, decltype(&delete_utterance)> utterance(
        flite_do_synth(fresh, voice, utt_synth_tokens), delete_utterance);
    if (!utterance) throw Error("Flite cannot say this");

    const cst_wave* wave = utt_wave(utterance.get());
    Utterance result{{wave->sample_rate}};
    for (int i = 0; i < wave->num_samples; ++i) result.audio.samples.push_back(wave->samples[i] / 32768.f);
    double start = 0;
    for (cst_item* item = relation_head(utt_relation(utterance.get(), "Segment")); item; item = item_next(item)) {
        // The path climbs from segment to syllable, word and token. A pause has no such parents
        // and yields 0, hence token -1.
        const int ordinal = flite_ffeature_int(item, "R:SylStructure.parent.parent.R:Token.parent.ordinal");
        result.segments.push_back({item_name(item), ordinal - 1, start, item_feat_float(item, "end")});
        start = result.segments.back().end;
    }
    return result;
}

} // namespace blorvy::bake
