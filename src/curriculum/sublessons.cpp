/*
 * Works out from the stored letter records which group of letters the learner is on, which steps
 * that group has and how many are done. A step text such as "DEF0142" lists the letters first and
 * then one digit for each later activity, and the step index points into it. A Sublesson is a
 * snapshot taken from the profile when it is built, so it does not see records saved later. After
 * the lower-case alphabet, word building replaces the letter steps and its position comes from
 * "l2seq".
 */
#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "engine/text.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

namespace blorvy {
namespace {

using C = Curriculum;
using Letters = std::vector<CurriculumData>;

// Groups are numbered 0 to 8; 9 means that every letter is passed.
constexpr int kAlphabetThrough = 9;
// Seven steps, one for each value that "l2seq" can take.
constexpr const char* kWordBuildingSteps = "1111115";

bool hasGameShow(const CurriculumData& letter) {
    return text::contains("AEJOTY", text::upper(letter.Data));
}

/// Where the learner stands in an alphabet lesson, from the letters' stored records.
class Sublesson {
public:
    Sublesson() : mLesson(PuxMain::GetLesson()) {
        if (!isAlphabetLesson(mLesson)) return;
        mReached = C::GetAllCurriculumData(mLesson, C::ePhoneme);
        // Only the unbroken run from the first letter counts. If the first four letters are passed
        // and the fifth is not, the number is 4 / 3 = 1, whatever comes after.
        const auto passed = std::ranges::find_if_not(mReached, &CurriculumData::IsTransition) - mReached.begin();
        const auto letterCount = std::ssize(mReached);
        mNumber = passed == letterCount ? kAlphabetThrough : static_cast<int>(passed) / C::LETTERS_PER_SUBLESSON;

        // Once all letters are passed, the last group stays selected: start is 8 * 3 = 24, which
        // leaves Y and Z.
        const int start = std::min(mNumber, kAlphabetThrough - 1) * C::LETTERS_PER_SUBLESSON;
        mReached.resize(std::min<std::ptrdiff_t>(start + C::LETTERS_PER_SUBLESSON, letterCount));
        mGroup.assign(mReached.begin() + start, mReached.end());
    }

    int number() const { return mNumber; }

    /// None during the word building that follows the lower-case alphabet.
    Letters letters() const { return isInWordBuilding(false) ? Letters{} : mGroup; }

    /// A letter without a game show has nothing to wait for.
    void storeEmptyGameShows() {
        for (CurriculumData& letter : mReached) {
            if (hasGameShow(letter) || letter.IsGameShow()) continue;
            letter.SetGameShow(true);
            letter.Save(letterModeOf(mLesson));
        }
    }

    // With a workbook, the first group of lesson 1 gives "2ABC014" and its last group gives
    // "YZ014235".
    std::string steps() const {
        if (isInWordBuilding(false)) return kWordBuildingSteps;
        std::string steps = mNumber == 0 ? "2" : "";
        for (const CurriculumData& letter : mGroup) steps += letter.Data;
        steps += learnerHasWorkbook() ? "014" : "04";
        if (endsWithGameShow()) steps += '2';
        if (mNumber >= kAlphabetThrough - 1) steps += mLesson == 1 ? "35" : "3";
        return steps;
    }

    /// `unknownCheck` is what to assume of the level check while the curriculum has not read the lesson's records.
    bool isInWordBuilding(bool unknownCheck) const {
        // Callers that would lose progress on a wrong guess pass true, and those that choose
        // letters and steps pass false.
        return mLesson == 2 && mNumber == kAlphabetThrough && levelCheckPassed().value_or(unknownCheck);
    }

    int stepsDone() const {
        if (isInWordBuilding(true)) return C::GetL2SeqIndex();

        // The first group opens with its game show.
        int done = mNumber == 0 && gameShowPlayed() ? 1 : 0;
        // Counts the letters before the first unearned one. The tests below follow the order of
        // the digits in steps(), so a change to one must be made in both.
        if (!all(&CurriculumData::IsEarned))
            return done + static_cast<int>(std::ranges::find_if_not(mGroup, &CurriculumData::Earned) - mGroup.begin());
        done += static_cast<int>(mGroup.size());

        if (!all(&CurriculumData::IsPainted2)) return done;
        ++done;
        if (learnerHasWorkbook()) {
            if (!all(&CurriculumData::IsWorkbook)) return done;
            ++done;
        }
        if (!std::ranges::all_of(mReached, &CurriculumData::IsLessonTest)) return done;
        ++done;
        if (endsWithGameShow()) {
            if (!gameShowPlayed()) return done;
            ++done;
        }
        // For a group without a level check the extra step can pass the end of the text, which is
        // why IsSublessonLearned compares with >=.
        return levelCheckPassed().value_or(true) ? done + 1 : done;
    }

private:
    bool all(bool (CurriculumData::*test)() const) const { return std::ranges::all_of(mGroup, test); }
    bool endsWithGameShow() const { return mNumber > 0 && std::ranges::any_of(mGroup, hasGameShow); }

    bool gameShowPlayed() const {
        return std::ranges::all_of(
            mGroup, [](const CurriculumData& letter) { return letter.IsGameShow() || !hasGameShow(letter); });
    }

    // No value means that there is no curriculum yet or that it holds no story record for this
    // lesson.
    std::optional<bool> levelCheckPassed() const {
        if (!C::The) return std::nullopt;
        const auto story = C::The->hCurriculumStory.find(std::to_string(mLesson));
        return story == C::The->hCurriculumStory.end() ? std::nullopt : std::optional(story->second.leveltest);
    }

    int mLesson;
    int mNumber = -1;
    Letters mReached; ///< from A to the end of the group
    Letters mGroup;
};

} // namespace

Letters lettersOfSublesson() {
    // The group is a separate copy made at construction, so a second Sublesson is built to pick up
    // the flags just saved.
    Sublesson().storeEmptyGameShows();
    return Sublesson().letters();
}

bool isPastLowerCaseAlphabet() {
    return PuxMain::GetLesson() == 2 && C::GetSublesson() >= kAlphabetThrough;
}

int Curriculum::GetSublesson() {
    return Sublesson().number();
}

std::string Curriculum::GetSublessonModes() {
    Sublesson sublesson;
    sublesson.storeEmptyGameShows();
    return sublesson.steps();
}

int Curriculum::GetSublessonModeIndex() {
    const Sublesson sublesson;
    // Outside word building an old position is removed, so that word building later starts from
    // its first step.
    if (!sublesson.isInWordBuilding(true)) Prefs::DeleteKey("l2seq");
    return sublesson.stepsDone();
}

bool Curriculum::IsSublessonLearned() {
    return GetSublessonModeIndex() >= std::ssize(GetSublessonModes());
}

void Curriculum::SetSubLesson() {
    const bool hasSublessons = isAlphabetLesson(Lesson);
    SubLesson = hasSublessons ? GetSublesson() : -1;
    SubLessonModes = hasSublessons ? GetSublessonModes() : "";
    SubLessonModeIndex = hasSublessons ? GetSublessonModeIndex() : 0;
}

int Curriculum::GetLetterMode() {
    constexpr int kModeOfDigit[] = {eSentenceBuilding, eWorkbook,   eStoryGameShow,
                                    eLevelTest,        eLessonTest, ePreLevelTest};
    // Saving the profile asks this, so it changes nothing.
    const Sublesson sublesson;
    const std::string steps = sublesson.steps();
    const int done = sublesson.stepsDone();
    // Digits sort before letters, so on a letter step the learner's current mode is returned. The
    // check on number() keeps other lessons out, as their steps() text means nothing.
    const bool isOnDigit = sublesson.number() >= 0 && done >= 0 && done < std::ssize(steps) && steps[done] <= '5';
    return isOnDigit ? kModeOfDigit[steps[done] - '0'] : PuxMain::GetModeI();
}

std::string Curriculum::GetNextLetters() {
    std::string next;
    if (const int lesson = PuxMain::GetLesson(); isAlphabetLesson(lesson))
        for (const CurriculumData& letter : GetAllCurriculumData(lesson, ePhoneme))
            if (!letter.IsDone() && next.size() < LETTERS_PER_SUBLESSON) next += letter.Data;
    return next;
}

bool Curriculum::NeedToPaintLetters() {
    // This shared list is refilled on each call and keeps the waiting letters even when the answer
    // is false.
    std::string& waiting = ActivityBoardFlags::lettersToPaint;
    waiting.clear();
    if (!isAlphabetLesson(PuxMain::GetLesson())) return false;

    const Letters letters = GetAllCurriculumData(PuxMain::GetLesson(), PuxMain::GetModeI());
    for (const CurriculumData& letter : letters)
        if (letter.Earned && !letter.IsPainted()) waiting += letter.Data;
    // One or two waiting letters are enough only when the whole alphabet is earned and no more can
    // join them.
    return waiting.size() >= LETTERS_PER_SUBLESSON ||
           (!waiting.empty() && std::ranges::all_of(letters, &CurriculumData::Earned));
}

bool Curriculum::IsInLastBlock(Text learned, Text letter) {
    if (learned.empty()) return true;
    // Subtracting 1 keeps a full last block whole: 8 letters give 7 / 3 * 3 = 6, so the last two,
    // and 3 letters give 0, so all three.
    const std::size_t lastBlock = (learned.size() - 1) / LETTERS_PER_SUBLESSON * LETTERS_PER_SUBLESSON;
    return text::contains(learned.substr(lastBlock), letter);
}

} // namespace blorvy
