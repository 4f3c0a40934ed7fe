/*
 * Chooses a few frequent words for the learner to practise in the current lesson half and counts
 * the answers to them. HFWTargets and HFWProgress run in parallel by index, and HFWLesson names
 * the lesson half they belong to. initHFWTargets has to fill them first: while HFWLesson is empty,
 * no counter changes and getHFWtask has no task. The counts are packed into one stored text, from
 * which sentence building can resume.
 */
#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "engine/text.h"
#include "flow/calls.h"
#include "flow/lifetime.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

#include <fmt/core.h>

#include <algorithm>

namespace blorvy {
namespace {

using P = PlayerData;
using Words = std::vector<std::string>;

constexpr int kFirstLesson = 13;
constexpr const char* kKey = "hfwtargets";

// HFWNonMastered stays, because initHFWTargets calls this just before chooseTargets reads that
// list.
void forgetTargets() {
    P::HFWLesson.clear();
    P::HFWTargets.clear();
    P::HFWProgress.clear();
    P::HFWDistractors.clear();
}

const ResetAtEndOf kReset{Lifetime::Learner, [] {
                              forgetTargets();
                              P::HFWNonMastered.clear();
                          }};

// Returns a reference, so callers can raise, set or read the count. A part other than "dance" and
// "wrong" means the blimp count.
int& counter(HFWProgressData& progress, const std::string& part) {
    if (part == "dance") return progress.dance;
    return part == "wrong" ? progress.wrong : progress.blimp;
}

/// "15_1^word^code^word^code": three bits of catches, one of dance, three of wrong answers.
void storeTargets() {
    std::string record = P::HFWTargets.empty() ? "" : P::HFWLesson;
    for (std::size_t i = 0; i < P::HFWTargets.size() && !record.empty(); ++i) {
        const HFWProgressData& progress = P::HFWProgress[i];
        // The caps keep a count inside its three bits; a blimp count of 8 would otherwise read as
        // a dance. With blimp 2, dance 1 and wrong 3 the code is 2 + 8 + 48 = 58, which
        // restoreTargets splits into 2, 1 and 3 again.
        const int code = std::min(progress.blimp, 7) + (progress.dance >= 1 ? 8 : 0) + 16 * std::min(progress.wrong, 7);
        record += fmt::format("^{}^{}", P::HFWTargets[i], code);
    }
    Prefs::SetString(kKey, record);
}

bool restoreTargets() {
    const Words parts = text::split(Prefs::GetString(kKey), '^');
    // In another mode, or for another lesson half, the record is not used and initHFWTargets
    // chooses afresh.
    if (PuxMain::GetModeI() != Curriculum::eSentenceBuilding || parts.front() != P::currentHFWLesson()) return false;
    // Part 0 is the lesson, then words and codes alternate. A last word without a code is dropped,
    // and an unreadable code restarts that word at 0.
    for (std::size_t i = 1; i + 1 < parts.size(); i += 2) {
        const int code = text::toInt(parts[i + 1]).value_or(0);
        P::HFWTargets.push_back(parts[i]);
        P::HFWProgress.push_back({.blimp = code & 7, .dance = (code >> 3) & 1, .wrong = (code >> 4) & 7});
    }
    return !P::HFWTargets.empty();
}

/// Words of this book half that other lessons introduce, made up to five with the rarest words of earlier lessons.
Words chooseTargets(const DataSet& lesson) {
    // The words of this half go in first, so the cut to HFWMAXTARGETS at the end drops the fill-in
    // words before them.
    Words targets;
    for (const auto& word : Curriculum::GetWordsInThisHalf(lesson.mIsReinforcementLesson ? 3 : Curriculum::bookHalf))
        if (!holds(lesson.WordsHFW, word) && DataSet::HFWlessons.contains(word) && holds(P::HFWNonMastered, word) &&
            !holds(targets, word)) // a word on several pages is one target
            targets.push_back(word);

    const Words& byFrequency = DataSet::highFrequencyWords;
    for (auto word = byFrequency.rbegin(); word != byFrequency.rend(); ++word) {
        const auto introduced = DataSet::HFWlessons.find(*word);
        if (introduced != DataSet::HFWlessons.end() && introduced->second > 0 && introduced->second < lesson.lesson &&
            holds(P::HFWNonMastered, *word) && !holds(targets, *word))
            targets.push_back(*word);
    }
    if (targets.size() > P::HFWMAXTARGETS) targets.resize(P::HFWMAXTARGETS);
    return targets;
}

// With fewer than four targets, adds frequent words that are not in the story and not in
// HFWNonMastered, up to eleven in all. Three targets can thus get eight more words, while four get
// none.
Words blimpWords(const DataSet& lesson) {
    constexpr std::size_t kEnoughTargets = 4, kMaxWords = 11;
    Words words = P::HFWTargets;
    if (words.size() >= kEnoughTargets) return words;
    for (const auto& word : DataSet::highFrequencyWords)
        if (words.size() < kMaxWords && !holds(lesson.StoryAllWords, word) && !holds(P::HFWNonMastered, word) &&
            !holds(P::HFWTargets, word))
            words.push_back(word);
    return words;
}

void addDance(HFWtaskObject& task, const std::string& word) {
    const auto song = DataSet::danceWords().find(word);
    // Both lists grow together; a word without a song gets an empty one, so that the indices still
    // match.
    task.danceWords.push_back(word);
    task.danceSongs.push_back(song == DataSet::danceWords().end() ? "" : song->second);
}

} // namespace

void PlayerData::initHFWTargets() {
    if (!tfData.contains("lessonLevel")) return;
    ActivityBoardFlags::HFWenabled = true;
    if (PuxMain::GetLesson() < kFirstLesson) return forgetTargets();

    const DataSet& lesson = Curriculum::GetDataSet(PuxMain::GetLesson());
    // Repeated calls within one lesson half keep the targets and their counts. restoreTargets
    // appends, so the lists must be emptied before it runs.
    if (HFWLesson != currentHFWLesson()) {
        forgetTargets();
        if (!restoreTargets()) {
            HFWTargets = chooseTargets(lesson);
            HFWProgress.resize(HFWTargets.size());
        }
        // HFWLesson stays empty here, so the next call tries again. Otherwise it must be set
        // before storeTargets, which begins the record with it.
        if (HFWTargets.empty()) return;
        HFWLesson = currentHFWLesson();
        storeTargets();
    }
    if (HFWDistractors.empty()) HFWDistractors = blimpWords(lesson);
}

void PlayerData::loadMasteredWords() {
    Curriculum::AddDataSets();
    gotMasteredWords(DataSet::highFrequencyWords);
    // Forces initHFWTargets to load again even in the same lesson half. The non-mastered list has
    // to be in place by then, as targets are taken from it.
    HFWLesson.clear();
    initHFWTargets();
    ActivityBoardFlags::HFWenabled = true;
    calls::refreshHFW();
}

void PlayerData::refreshHFWTargets() {
    if (PuxMain::GetLesson() < kFirstLesson)
        initHFWTargets();
    else
        loadMasteredWords();
}

void PlayerData::gotMasteredWords(const Words& nonMastered) {
    HFWNonMastered = nonMastered;
}

std::string PlayerData::currentHFWLesson() {
    return fmt::format("{}_{}", PuxMain::GetLesson(), Curriculum::bookHalf);
}

// Returns the new count, or 0 when the word is no target or no lesson half is loaded.
int PlayerData::addHFWProgress(const std::string& word, const std::string& part) {
    int count = 0;
    for (std::size_t i = 0; i < HFWTargets.size() && !HFWLesson.empty(); ++i)
        if (HFWTargets[i] == word) count = ++counter(HFWProgress[i], part);
    storeTargets();
    return count;
}

void PlayerData::setHFWProgress(const std::string& word, int progress, const std::string& part) {
    if (HFWLesson.empty() || progress < 0) return;
    for (std::size_t i = 0; i < HFWTargets.size(); ++i)
        if (HFWTargets[i] == word) counter(HFWProgress[i], part) = progress;
    storeTargets();
}

double PlayerData::getHFWProgress() {
    if (!tfData.contains("lessonLevel")) return 0;
    if (HFWLesson.empty()) return -1;
    if (HFWLesson != currentHFWLesson() || HFWProgress.empty()) return 0;
    int done = 0, needed = 0;
    for (const HFWProgressData& progress : HFWProgress) {
        // Wrong answers enter both sums, so a word is complete with HFWMAXPROGRESS catches and one
        // dance, however many mistakes were made.
        done += progress.blimp + progress.dance + progress.wrong;
        needed += progress.wrong + HFWMAXPROGRESS + 1;
    }
    return static_cast<float>(done) / static_cast<float>(needed);
}

double PlayerData::getHFWProgress(const std::string& word, const std::string& part) {
    if (!tfData.contains("lessonLevel")) return 0;
    const auto target = std::ranges::find(HFWTargets, word);
    if (HFWLesson != currentHFWLesson() || target == HFWTargets.end()) return -1;
    return counter(HFWProgress[target - HFWTargets.begin()], part);
}

std::optional<HFWtaskObject> PlayerData::getHFWtask() {
    if (HFWLesson.empty()) return std::nullopt;
    constexpr int kTooOftenWrong = 3;
    HFWtaskObject dance{"hfwdance", "word"}, blimp{"hfwblimp"}, danceAgain{"hfwdancewrong", "word"};
    for (std::size_t i = 0; i < HFWTargets.size(); ++i) {
        // A target lands in at most one group. Dances still to be done come before catches, and a
        // word often answered wrong is danced again only when no target needs either.
        if (HFWProgress[i].dance == 0)
            addDance(dance, HFWTargets[i]);
        else if (HFWProgress[i].blimp < HFWMAXPROGRESS)
            ++blimp.wordcount;
        else if (HFWProgress[i].wrong >= kTooOftenWrong)
            addDance(danceAgain, HFWTargets[i]);
    }
    if (!dance.danceWords.empty()) return dance;
    if (blimp.wordcount > 0) return blimp;
    if (!danceAgain.danceWords.empty()) return danceAgain;
    return std::nullopt;
}

} // namespace blorvy
