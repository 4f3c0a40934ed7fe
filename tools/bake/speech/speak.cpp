/*
 * Turns a Speech into one clip with the times of its shown words. speak builds a Reading, and
 * builds it anew with more haste while the clip is longer than allowed. A Reading splits the
 * tokens into runs; say synthesises and mixes them into mSpoken in order, and timeWords then works
 * out where the words fell. mAfterPause tells the next run whether it needs a gap in front.
 * speechRecipe describes the same input as a string without synthesising it.
 */
#include "bake/speech/speech.h"
#include "bake/speech/voices.h"
#include "bake/speech/vowels.h"
#include "bake/text.h"

#include <algorithm>
#include <fmt/format.h>

namespace blorvy::bake {

namespace {

constexpr float kLoudness = 0.14f;
/// Silence after every clip, so that fragments played back to back are a word's gap apart.
constexpr double kTail = 0.05;
/// Silence around a letter sound or an English word within a sentence, which sets it off.
constexpr double kSpliceGap = 0.16;

struct Voice {
    EnglishVoice english;
    VowelSpace vowels;
    const char* foreignVariant;
    // A factor of playback speed, which raises the voice and shortens the sound alike.
    double pitch;
    double sentenceStretch;
    double wordStretch;
};

// The row is picked by the enum's number, so the rows have to stand in the order of Speaker.
const Voice& voiceOf(Speaker speaker) {
    static const Voice kVoices[] = {
        {fliteVoice, VowelSpace::Low, "", 1, 1.08, 1.3},            // coach
        {festivalVoice, VowelSpace::High, "+f3", 1, 1.1, 1.25},     // bot
        {festivalVoice, VowelSpace::High, "+f3", 1.22, 1.05, 1.15}, // pux
        {fliteVoice, VowelSpace::Low, "", 1.42, 1, 1.15},           // friend
        {fliteVoice, VowelSpace::Low, "", 1.25, 1.05, 1.2},         // dog
    };
    return kVoices[int(speaker)];
}

/// Says a text run by run: words go to the synthesiser together, while sounds and pauses are spliced in between.
class Reading {
public:
    Reading(const Speech& speech, double haste) : mSpeech(speech), mVoice(voiceOf(speech.speaker)) {
        const std::vector<Token> tokens = readMarkup(speech.text);
        const bool isOnlySounds = std::all_of(tokens.begin(), tokens.end(),
                                              [](const Token& token) { return token.type != Token::Type::Word; });
        // Set before the first run is mixed in, as what is said gets resampled to this rate.
        // Pauses do not keep a clip from counting as sounds only.
        if (isOnlySounds) mSpoken.audio.rate = kLetterSoundRate;
        mIsLone = tokens.size() == 1;
        const double usual = mIsLone ? mVoice.wordStretch : mVoice.sentenceStretch;
        // Raising the pitch shortens the sound, so the synthesiser speaks that much slower.
        mStretch = (speech.stretch > 0 ? speech.stretch : usual) * mVoice.pitch / haste;
        // Letter sounds leave out the voice's usual stretch. With no stretch given and no haste,
        // the dog has an mStretch of 1.05 * 1.25 = 1.3125 in a sentence, and 1.25 here.
        mSoundStretch = mStretch / usual;

        for (auto run = tokens.begin(); run != tokens.end();) {
            auto end = run + 1;
            while (end != tokens.end() && joins(*run, *end)) ++end;
            // Sounds and pauses join nothing, so a run of several tokens is all words for one
            // voice, and run[0] can stand for the whole run.
            say({run, end});
            run = end;
        }
        if (tokens.size() == 1) liftToBeHeard(mSpoken.audio, kLoudness);
        // A clip that ends in a pause has its silence already. mAfterPause starts out true, so a
        // text without tokens gets no tail either and stays empty.
        if (!mAfterPause) mSpoken.audio.padTo(mSpoken.audio.seconds() + kTail);
    }

    Spoken take() { return std::move(mSpoken); }

private:
    // A word with phones goes to the English voice even within a Spanish or Korean text, which
    // splits the sentence into runs there.
    bool isEnglish(const Token& token) const { return mSpeech.language == Language::English || !token.phones.empty(); }

    bool joins(const Token& a, const Token& b) const {
        return a.type == Token::Type::Word && b.type == Token::Type::Word && isEnglish(a) == isEnglish(b);
    }

    Utterance synthesise(const std::vector<Token>& run) const {
        if (run[0].type == Token::Type::Sound)
            return {letterSound(mVoice.english, mVoice.vowels, run[0].phones, mSoundStretch, kLoudness)};
        if (isEnglish(run[0]))
            return mIsLone ? sayWithClearVowels(mVoice.english, mVoice.vowels, run, mStretch)
                           : mVoice.english(run, mStretch);
        std::string text;
        for (const Token& token : run) text += token.shown() + ' ';
        const std::string language = mSpeech.language == Language::Spanish ? "es-419" : "ko";
        return foreignVoice(language + mVoice.foreignVariant, text, mStretch);
    }

    void say(const std::vector<Token>& run) {
        Audio& whole = mSpoken.audio;
        if (run[0].type == Token::Type::Pause) {
            whole.padTo(whole.seconds() + run[0].seconds);
            mAfterPause = true;
            return;
        }
        Utterance said = synthesise(run);
        // Seconds taken off the front, counted before the change of pitch. With 0.28 cut and a
        // pitch of 1.25, a segment at 0.78 falls 0.4 s after the start of the run.
        double cut = 0;
        if (run[0].type == Token::Type::Word) {
            // A word that a child reads alone must have its own vowel.
            if (mIsLone && isEnglish(run[0])) clarifyVowels(said, mVoice.vowels);
            clarifyConsonants(said);
            // The synthesisers' own pauses are not quite silent.
            if (said.segments.size() > 2) {
                cut = std::max(0.0, said.segments.front().end - 0.04);
                said.audio = said.audio.slice(cut, said.segments.back().start + 0.06);
            }
            cut += said.audio.trimSilence();
            said.audio.fade(0.005, 0.015);
            said.audio.level(kLoudness);
        }
        if (said.audio.peak() == 0) throw Error(fmt::format("the voice says nothing for \"{}\"", run[0].name));

        const double start = whole.seconds() + (mAfterPause ? 0 : kSpliceGap);
        whole.mix(said.audio.resampled(whole.rate, mVoice.pitch), start);
        // Has to follow the mixing, since timeWords takes the clip's present length as the end of
        // the run.
        timeWords(run, said.segments, start, cut);
        mAfterPause = false;
    }

    void timeWords(const std::vector<Token>& run, const std::vector<Segment>& segments, double start, double cut) {
        const double end = mSpoken.audio.seconds();
        const auto inClip = [&](double time) { return std::clamp(start + (time - cut) / mVoice.pitch, start, end); };
        for (int index = 0; index < int(run.size()); ++index) {
            if (run[index].name.empty()) continue;
            // Without segments the words share the time evenly.
            const double share = (end - start) / run.size();
            WordTime word{run[index].shown(), start + index * share, start + (index + 1) * share};
            const auto isOwn = [&](const Segment& segment) { return segment.token == index; };
            if (const auto first = std::find_if(segments.begin(), segments.end(), isOwn); first != segments.end()) {
                word.start = inClip(first->start);
                word.end = inClip(std::find_if(segments.rbegin(), segments.rend(), isOwn)->end);
            }
            mSpoken.words.push_back(std::move(word));
        }
    }

    // Held by reference, so the Speech has to outlive the Reading.
    const Speech& mSpeech;
    const Voice& mVoice;
    double mStretch = 1;
    double mSoundStretch = 1;
    // True at the beginning as well, so that the first run gets no gap in front.
    bool mAfterPause = true;
    bool mIsLone = false;
    Spoken mSpoken{{kSpeechRate}};
};

} // namespace

std::string speechRecipe(const Speech& speech) {
    // Raise the first number when what the English voices say changes, the second when only the letter sounds do.
    const bool hasSound = speech.text.find('/') != std::string::npos;
    const bool isLone = readMarkup(speech.text).size() == 1;
    // Marks in braces or square brackets give phones, which the English voice says, so such a text
    // follows the English numbers in any language. An English "cat" begins with "speech 65.0", and
    // "the cat" with "speech 51.0".
    const bool isEnglish = speech.language == Language::English || speech.text.find_first_of("{[") != std::string::npos;
    return fmt::format("speech {}.{} {} {} {} {} {} {}", isEnglish ? (isLone ? 65 : 51) : (isLone ? 3 : 1),
                       hasSound ? 66 : 0, int(speech.speaker), int(speech.language), speech.stretch, speech.least,
                       speech.most, speech.text);
}

Spoken speak(const Speech& speech) {
    constexpr double kMostHaste = 2;
    double haste = 1;
    Spoken spoken = Reading(speech, haste).take();
    while (speech.most > 0 && spoken.audio.seconds() > speech.most) {
        // A clip of 3 s with a most of 2.5 s gives a haste of 1.02 * 1.2 = 1.224. The extra 2%
        // makes haste grow in every round, so the loop ends either with a clip that fits or at
        // kMostHaste.
        haste *= 1.02 * spoken.audio.seconds() / speech.most;
        if (haste > kMostHaste) throw Error(fmt::format("too long to be said in {} s", speech.most));
        spoken = Reading(speech, haste).take();
    }
    spoken.audio.padTo(speech.least);
    if (spoken.audio.samples.empty()) throw Error("there is nothing to say");
    return spoken;
}

} // namespace blorvy::bake
