/*
 * Turns the learner's trophies into drawing flags for the active layout. `HideNotTrophied` finds
 * the whole word behind each token and hands both to `marksOf`, which first settles the words that
 * need no more practice and then decides by mode. Flags are only added, so the marks of an earlier
 * call stay until the words are loaded anew.
 */
#include "curriculum/curriculum.h"
#include "curriculum/tables.h"
#include "engine/text.h"
#include "flow/flags.h"
#include "profile/pux_main.h"
#include "stories/hooks.h"
#include "stories/viewer/book_viewer.h"

namespace blorvy {
namespace {

// On a whole word `kHidden` draws one black bar, `kColoured` alone a pale bar under each letter,
// and `kBare` removes both.
constexpr int kEarned = NWord::NWord_Flag_Highlight, kHidden = NWord::NWord_Flag_HidePhoneme,
              kColoured = NWord::NWord_Flag_Colorized, kBare = NWord::NWord_Flag_NoUnderLine;

bool isTrophiedInAnyCase(const std::string& word, const std::string& mode) {
    return Curriculum::The->IsTrophied(word, mode) || Curriculum::The->IsTrophied(text::lower(word), mode);
}

int marksOfLetter(const NWord& letter, const std::string& word, const DataSet& lesson) {
    if (Curriculum::The->IsNotYetDecodable(word)) return kEarned | kHidden;
    const std::string name = letter.GetRealPhoneme();
    std::string sound = text::lower(name);
    // The big variants share the trophy of the plain sound: "sh_big" is looked up as "sh".
    if (sound == "sh_big" || sound == "ch_big") sound.resize(2);
    const bool isTaught = listHolds(lesson.PhonemeArray, name) || listHolds(lesson.PhonemeArray, sound);
    // A sound that the lesson does not list counts as earned.
    return isTaught && !Curriculum::The->IsTrophied(sound, "phoneme") ? kHidden : kEarned;
}

/// `word` is the whole word that the token belongs to.
int marksOf(const NWord& token, std::string word, const std::string& mode) {
    const DataSet& lesson = DataSet::ofLesson(PuxMain::GetLesson());
    // A "The" at the start of a sentence is judged as "the" when the list has that spelling.
    if (listHolds(lesson.WordsWordRecognition, text::lower(word))) word = text::lower(word);
    // Beyond this test the word is on the lesson's list and has no word recognition trophy yet.
    if (!listHolds(lesson.WordsWordRecognition, word) || Curriculum::The->IsTrophied(word, "wordrecognition"))
        return kEarned | kBare;

    if (mode == "phoneme") return marksOfLetter(token, word, lesson);
    if (mode == "wordbuilding" || mode == "rhyme") {
        if (!listHolds(lesson.WordsWordBuilding, token.mWord) &&
            !listHolds(lesson.WordsWordBuilding, text::lower(token.mWord)))
            return kHidden;
        return isTrophiedInAnyCase(token.mWord, "wordbuilding") ? kColoured | kHidden | kEarned : kColoured;
    }
    if (mode == "wordrecognition")
        return isTrophiedInAnyCase(token.mWord, mode) ? kHidden | kBare | kEarned : kHidden | kColoured;
    return RewardRoomFlags::isLessoncheck ? kHidden | kBare : 0;
}

} // namespace

void BookV::HideNotTrophied(const std::string& mode) {
    if (!Curriculum::The) return;
    const int current = PuxMain::GetModeI();
    const bool staysPlain = current == Curriculum::eSentenceBuilding || current == Curriculum::eLessonTest ||
                            current == Curriculum::eLevelTest;
    for (NWord& token : GetActNT().mWords) {
        if (token.isPunctuation()) continue;
        // Comes before the `staysPlain` test, so it works in those modes too. `showBackground` is
        // static: one word without its trophy removes the sheet for every viewer.
        if ((mode == "capital" || mode == "lowercase") && RewardBookHooks::GetMode() == 1 &&
            !Curriculum::The->IsTrophied(token.mWord, mode))
            showBackground = false;
        if (staysPlain) continue;
        const bool hasSource = mode == "phoneme" && token.mPhonemeWordNdx >= 0;
        token.mFlag |= marksOf(token, hasSource ? mNewsText.mWords.at(token.mPhonemeWordNdx).mWord : token.mWord, mode);
    }
}

} // namespace blorvy
