/*
 * Speaks a word clip either at once or as a chain of steps: its sounds one step at a time, then
 * the slow clip, then the normal one. SoundOutWord chooses the way, and each call of
 * UpdateSoundOut takes at most one step, and only when the coach is free. The static members of
 * SoundOut hold the place in the chain, so a new word replaces the one under way.
 */
#include "teaching/board/sound_out.h"

#include "coach/coach.h"
#include "curriculum/curriculum.h"
#include "engine/text.h"
#include "flow/lifetime.h"

namespace blorvy::teaching {
namespace {

const std::string kSecondVoice = "quovwords/Mwords_";

// The word and its index may stay as they are, since SoundOutWord sets both before a step reads
// them.
const ResetAtEndOf kReset{Lifetime::Scene, [] {
                              SoundOut::soundOutState = SoundOut::State::Idle;
                              SoundOut::duringSoundOut = false;
                          }};

void sayPossessiveStep(Coach& coach, const std::string& word, int step) {
    // For "dog's" the owner's clip is "Mwords_dog".
    const std::string whole = "Mwords_" + word, owner = whole.substr(0, whole.size() - 2);
    const std::string clips[] = {owner, "possesive_3", whole, "possesive_4",
                                 owner, "possesive_5", whole, "possesive_6"};
    if (step < std::ssize(clips)) coach.Say(clips[step]);
    if (step + 1 == std::ssize(clips)) coach.Say("pause");
}

void saySoundStep(Coach& coach, const Word& record, int step) {
    const std::string& word = record.mWord;
    const auto saySound = [&](int index) {
        coach.Say("lettersounds/c_" + DataSet::GetPostFixSfx(record.Phonemes[index]));
    };
    const Curriculum* lesson = Curriculum::The;
    if (lesson && lesson->IsPreview(word) && step + 1 == std::ssize(record.Phonemes) && record.Phonemes[step] == "sz")
        coach.Say("coach_ending_z");

    if (lesson && lesson->IsNotYetDecodable(word)) {
        if (!Curriculum::IsContraction(word)) {
            // A step past the end of ExceptionalLinks counts as '0', which announces nothing.
            const char letters = step < std::ssize(record.ExceptionalLinks) ? record.ExceptionalLinks[step] : '0';
            if (letters != '0') coach.Say(letters == '1' ? "coach_bubble_anewsound" : "coach_bubble_newsounds");
            saySound(step);
        }
    } else if (Curriculum::IsSuffixPlus(word)) {
        // Step 1 goes to the clip, so later steps say the sound one place back: step 3 says sound
        // 2. The max keeps step 0 from asking for sound -1.
        step == 1 ? coach.Say("suffix_doublecons") : saySound(std::max(step - 1, 0));
    } else {
        // Here the clip takes the place of sound 1, and the other steps keep their own sounds.
        step == 1 && Curriculum::IsSuffixMinus(word) ? coach.Say("suffix_drope") : saySound(step);
    }
    coach.Say("pause");
}

} // namespace

std::string wordOfClip(const std::string& name) {
    // "cws_" has to go first: taking "ws_" out of "cws_cat" would leave "ccat".
    return text::replace(text::replace(text::lower(name), "cws_", ""), "ws_", "");
}

void SoundOut::SoundOutWord(const std::string& word) {
    soundThisOut = wordOfClip(word);
    soundThisOutIndex = 0;
    // A word learned by heart is said whole.
    const bool soundsOut = DataSet::Words.contains(soundThisOut) && !Curriculum::IsSaidWhole(soundThisOut);
    soundOutState = SOUNDOUT_ENABLED && soundsOut ? State::Slow : State::Idle;
    if (soundOutState == State::Idle && Coach::The) Coach::The->Say(word, kSoundFolder);
}

void SoundOut::UpdateSoundOut() {
    if (soundOutState == State::Idle || !Coach::The || Coach::isBusy()) return;
    Coach& coach = *Coach::The;
    switch (soundOutState) {
    case State::Slow: {
        duringSoundOut = true;
        const Word record = DataSet::getWord(soundThisOut);
        if (Curriculum::IsPossessive(soundThisOut))
            sayPossessiveStep(coach, soundThisOut, soundThisOutIndex);
        else if (soundThisOutIndex < std::ssize(record.Phonemes))
            saySoundStep(coach, record, soundThisOutIndex);
        // Three sounds take three calls; a word with none still spends one call here before Long.
        if (++soundThisOutIndex >= std::ssize(record.Phonemes)) soundOutState = State::Long;
        return;
    }
    case State::Long:
        coach.Say(kSecondVoice + soundThisOut + "_long");
        soundOutState = State::Normal;
        return;
    case State::Normal:
        if (Curriculum::IsContraction(soundThisOut)) coach.Say("shortened_1");
        coach.Say(kSecondVoice + soundThisOut);
        soundOutState = State::End;
        return;
    // End gets here only once the coach is silent again, so duringSoundOut covers the last clip
    // too.
    default: duringSoundOut = false; soundOutState = State::Idle;
    }
}

} // namespace blorvy::teaching
