/*
 * Picks what the next round of the current mode asks for and which wrong answers go with it,
 * writing both into CurrentDataSet. SetCurrentDataSet first replaces CurrentDataSet with a working
 * copy of the lesson's data; TargetChoice then fills its Right and Distractors by reference. Items
 * not yet done come first, and in a replay of a learned mode WRnd picks items for the places left.
 * mMissing carries the number of those places from step to step, so the order of the calls decides
 * which source wins. At the end blank distractors are removed and long target lists are cut.
 */
#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "engine/random.h"
#include "flow/settings.h"
#include "foundation/basics.h"
#include "foundation/wrnd.h"
#include "profile/pux_main.h"

#include <fmt/format.h>

namespace blorvy {
namespace {

using C = Curriculum;
using Words = Curriculum::Words;

constexpr int kRoundSize = 3;
constexpr int kWedgeRoundSize = 4; ///< four are played together rather than leave one alone for the next round

/// Gathers the targets of one round into `CurrentDataSet`.
class TargetChoice {
public:
    TargetChoice(Curriculum& curriculum, bool isReplay)
        : mCurriculum(curriculum), mSet(curriculum.CurrentDataSet), mTargets(mSet.Right), mIsReplay(isReplay) {}

    void chooseSounds() {
        if (isAlphabetLesson(mCurriculum.Lesson)) {
            // Digits are passed over and other characters are taken as letters; mMissing plays no
            // part here, so the cut in SetCurrentDataSet sets the limit.
            for (const char step : mCurriculum.SubLessonModes)
                if (const std::string letter(1, step); !Common::IsNumeric(letter) && !mCurriculum.IsDone(letter))
                    mTargets.push_back(letter);
        } else {
            if (mSet.PhonemeArray.empty())
                Common::Log(fmt::format("No phoneme mode in Lesson {}!", mCurriculum.Lesson));
            // Takes three open sounds at most. The top-ups act in a replay alone, and Wrong fills
            // just the places that PhonemeArray left.
            takeOpen(mSet.PhonemeArray, false);
            topUp(mSet.PhonemeArray);
            topUp(mSet.Wrong);
        }
        // The first lessons set a child only against what they know already.
        const bool offersUnknown = mCurriculum.Mode == "phoneme" && mCurriculum.Lesson >= 4;
        mSet.Distractors = mTargets;
        for (const auto& wrong : mSet.Wrong)
            if (!wrong.empty() && !holds(mSet.Distractors, wrong) && (offersUnknown || mCurriculum.IsDone(wrong)))
                mSet.Distractors.push_back(wrong);
    }

    /// All from one group.
    void chooseRhymes() {
        if (mSet.RhymeRoots.empty() || C::bookHalf == 1)
            Common::Log(fmt::format("No rhyme mode in Lesson {}, book half {}!", mCurriculum.Lesson, C::bookHalf));
        mSet.Distractors = mSet.Wrong;
        for (const auto& root : mSet.RhymeRoots) {
            // With word wedging on, the group gives all its open words, otherwise up to three. The
            // first group with an open word ends the search.
            takeOpen(mSet.RhymeGroups[root], LocaleSettings::wordWedgingEnabled);
            if (mTargets.empty()) continue;
            mSet.RhymeRoot = root;
            break;
        }
        // Leaves before the pick below, which needs at least one root.
        if (!mIsReplay || mSet.RhymeRoots.empty()) return;
        if (mTargets.empty()) mSet.RhymeRoot = Random::pick(mSet.RhymeRoots);
        topUp(mSet.RhymeGroups[mSet.RhymeRoot]);
    }

    void chooseWords(const ItemMode& mode) {
        const Words& all = mSet.*mode.items;
        const bool isExam = mode.number == C::eL2Exam;
        // An exam has room for as many words as the mode lists. This must be set before takeOpen,
        // which stops at once when the count is 0.
        if (isExam) mMissing = static_cast<int>(all.size());
        mCurriculum.CalculatePageNum();
        takeOpen(wordsOfHalf(C::GetDataSet(mCurriculum.Lesson), mode, C::bookHalf),
                 LocaleSettings::wordWedgingEnabled && !isExam);

        if (mode.number == C::eWordBuilding) {
            topUp(inThisHalf(all));
            topUp(inThisHalf(mSet.WordsWordRecognition));
            mSet.Distractors = mSet.Wrong;
        } else {
            // A lesson with too few words for this game, or none, lends the words it teaches to read; its wrong
            // answers are sounds, whose boards have no word to show or say.
            topUp(all);
            topUp(mSet.WordsWordRecognition);
            mSet.Distractors = all;
        }
    }

private:
    // Works on its own copy, so the data set keeps the words of both halves.
    static Words inThisHalf(Words words) {
        std::erase_if(words, [](const std::string& word) { return !C::IsWordInThisHalf(word); });
        return words;
    }

    void takeOpen(const Words& candidates, bool takesAll) {
        for (const auto& item : candidates) {
            if (mMissing == 0) return;
            if (mCurriculum.IsDone(item)) continue;
            mTargets.push_back(item);
            // With takesAll the count stays as it was, so the loop runs on to the last candidate.
            if (!takesAll) --mMissing;
        }
    }

    /// A learned mode has no open items, so its replay draws from those that are done.
    void topUp(const Words& source) {
        if (!mIsReplay) return;
        WRnd picker(static_cast<int>(source.size()));
        // Blanks and words that are already targets are struck out first. Of five words, one blank
        // and one a target, three indexes remain; with two places left, two words are added.
        std::erase_if(picker.Values,
                      [&](int index) { return source[index].empty() || holds(mTargets, source[index]); });
        for (int left = picker.Size(); left > 0 && mMissing > 0; --left, --mMissing)
            mTargets.push_back(source[picker.Get(left)]);
    }

    Curriculum& mCurriculum;
    // Must stay declared before mTargets, which is bound through it: members are initialised in
    // the order of declaration.
    DataSet& mSet;
    Words& mTargets;
    bool mIsReplay;
    int mMissing = kRoundSize;
};

} // namespace

void Curriculum::SetCurrentDataSet() {
    const bool isReplay = IsModeLearned();
    CurrentDataSet = GetDataSet(Lesson).workingCopy();
    const ItemMode* mode = itemMode(Mode);
    if (!mode) return;

    TargetChoice choice(*this, isReplay);
    if (!mode->hasWords())
        choice.chooseSounds();
    else if (mode->number == eRhyme)
        choice.chooseRhymes();
    else
        choice.chooseWords(*mode);
    std::erase(CurrentDataSet.Distractors, "");

    // Four targets stay four and five become three, but rhymes in the "bump" module are cut to
    // three from four on. An exam keeps its full list.
    const int limit = mode->number == eRhyme && PuxMain::Module == "bump" ? kRoundSize : kWedgeRoundSize;
    if (std::ssize(CurrentDataSet.Right) > limit && mode->number != eL2Exam) CurrentDataSet.Right.resize(kRoundSize);
    Common::Log(fmt::format("{} targets: {}", Mode, fmt::join(CurrentDataSet.Right, " ")));
}

bool Curriculum::CheckFreePlay() {
    // Stores the answer in FreePlay as well as returning it.
    return FreePlay = IsModeLearned();
}

bool Curriculum::IsWordWedgeMode() const {
    return LocaleSettings::wordWedgingEnabled && CurrentDataSet.Right.size() == kWedgeRoundSize;
}

} // namespace blorvy
