// Moving through words, datasets, games and buckets.
#include "buckets/bucket_data.h"

#include "engine/text.h"
#include "foundation/basics.h"
#include "profile/learner_hooks.h"
#include "profile/pux_main.h"

#include <algorithm>

namespace blorvy {
namespace {

constexpr std::size_t kLongestProgressText = 1000;

// Finds the first occurrence, so a word listed twice shares one count. Empty when there is no
// current word dataset or the word is not in it.
std::optional<std::size_t> positionOf(const std::string& word) {
    const BucketGameDataset* dataset = BucketData::currentWords();
    if (!dataset) return std::nullopt;
    const auto found = std::find(dataset->words.begin(), dataset->words.end(), word);
    return found == dataset->words.end() ? std::nullopt : std::optional<std::size_t>(found - dataset->words.begin());
}

/// The planned move is not saved, so a profile can come back with its dataset index past the end.
bool isPastLastDataset(const BucketGameObject& game) {
    return BucketData::getDataset() >= std::ssize(game.dataset);
}

} // namespace

int BucketData::getDatasetProgress(const std::string& word) {
    const auto position = positionOf(word);
    return position && *position < bucketProgress.size() ? bucketProgress[*position] : 0;
}

// A word outside the current dataset gets progress 0 and no entry, yet the answer is still
// reported and saved. A step of 0 keeps the progress but is reported as a wrong answer.
int BucketData::increaseDatasetProgress(const std::string& word, int step, const std::string& answer) {
    int progress = 0;
    bool mastered = false;
    if (const auto position = positionOf(word)) {
        // currentGame cannot be null here, since positionOf found the word through it.
        const int cap = currentGame()->maxprogress;
        if (step >= 0) progress = std::max(0, getDatasetProgress(word) + step);
        // With a cap of 2, a word at 1 reaches 2 and is mastered; a larger step is cut to 2. With
        // a cap of 0 no word is ever reported as mastered.
        mastered = cap > 0 && progress >= cap;
        if (mastered) progress = cap;
        // Words before this one that have no entry yet get 0.
        if (bucketProgress.size() <= *position) bucketProgress.resize(*position + 1);
        bucketProgress[*position] = progress;
    }

    if (step < 1)
        LearnerHooks::SendReport(QZevent::EVENT_GOTCONTENT, word, "0", answer);
    else if (mastered)
        LearnerHooks::SendReport(QZevent::EVENT_MASTEREDCONTENT, word);
    else
        LearnerHooks::SendReport(QZevent::EVENT_GOTCONTENT, word, "1", word);
    LearnerHooks::SaveAsset();
    return progress;
}

int BucketData::decreaseDatasetProgress(const std::string& word, const std::string& answer) {
    return increaseDatasetProgress(word, -1, answer);
}

bool BucketData::getAllWordProgressed() {
    const BucketGameObject* game = currentGame();
    if (!game || !game->isWordGame()) return false;
    const BucketGameDataset* dataset = currentWords();
    return !dataset || std::all_of(dataset->words.begin(), dataset->words.end(), [game](const std::string& word) {
        // With a cap of 0 this holds even before the first answer; updateDataset is stricter.
        return getDatasetProgress(word) >= game->maxprogress;
    });
}

bool BucketData::updateDataset() {
    const BucketGameObject* game = currentGame();
    if (!game || isPastLastDataset(*game)) return true;
    const BucketGameDataset* dataset = currentWords();
    // A movie or a warm-up has no words to master, so it is finished unless the game has a cap.
    if (!dataset) return game->maxprogress <= 0;
    // A word that stands twice is counted at its first position only.
    return std::all_of(dataset->words.begin(), dataset->words.end(), [game](const std::string& word) {
        // The size check matters for a cap of 0, where the progress alone would pass at once: the
        // word needs an entry, which it has once it or a later word was answered.
        return *positionOf(word) < bucketProgress.size() && getDatasetProgress(word) >= game->maxprogress;
    });
}

bool BucketData::advanceDataset(bool perfect) {
    const BucketGameObject* game = currentGame();
    if (!game) return true;
    // Goes on through entries that need no mastery and stops at the first dataset with words still
    // to play.
    while (!isPastLastDataset(*game)) {
        if (!updateDataset()) return false;
        // If dataset 1 is marked skipifperfect, faultless play moves from 0 to 2, other play to 1.
        // Past the end wordsAt is null, which ends the skipping.
        int next = getDataset() + 1;
        while (perfect && game->wordsAt(next) && game->wordsAt(next)->skipifperfect) ++next;
        PuxMain::SetBucketDataSet(next);
        // The counts go by word position, so they mean nothing for the next dataset.
        bucketProgress.clear();
    }
    preAdvance();
    return true;
}

void BucketData::resetDatasetProgress() {
    PuxMain::SetBucketDataSet(0);
    bucketProgress.clear();
}

int BucketData::preAdvance() {
    const BucketData* current = getBucketByIndex();
    // In a bucket of three games, game 0 plans game 1 at the same level, and game 2 plans game 0
    // of the next level. Only the plan is written; the place stays until advance.
    const bool hasNextGame = current && getGame() < std::ssize(current->games) - 1;
    transitionTo =
        hasNextGame ? BucketTransition{true, getGame() + 1, getLevel()} : BucketTransition{true, 0, getLevel() + 1};
    return hasNextGame ? 1 : 3;
}

void BucketData::advance() {
    if (!transitionTo || !transitionTo->bucketmode) return;
    // Copied because transitionTo is emptied before the move is last used.
    const BucketTransition move = *transitionTo;
    // Reported before the place changes, while the finished game is still the current one.
    LearnerHooks::SendReport(QZevent::EVENT_ENDSCURRICULUM);
    PuxMain::SetBucketGame(move.bucketgame);
    PuxMain::SetBucketLevel(move.bucketlevel);
    transitionTo.reset();
    // The planned level can equal the length: after level 2 of a list of three comes 3, which ends
    // the mode and drops the hits that led to the list.
    if (move.bucketlevel < getBucketListLength()) {
        LearnerHooks::SendReport(QZevent::EVENT_BEGINSCURRICULUM);
    } else {
        clearBucketMode();
        clearHits();
    }
    resetDatasetProgress();
}

std::string BucketData::getProgress() {
    std::vector<std::string> counts;
    for (const int count : bucketProgress) counts.push_back(std::to_string(count));
    return text::join(counts, "^");
}

// Reads the form that getProgress writes, such as "2^0^1". An unreadable count becomes 0 instead
// of being dropped, so the counts after it stay with their words. A text over the length limit is
// ignored as a whole.
void BucketData::setProgress(const std::string& stored) {
    constexpr int kLargestCount = 1'000'000;
    bucketProgress.clear();
    for (const auto& count : text::split(stored.size() > kLongestProgressText ? "" : stored, '^'))
        bucketProgress.push_back(std::clamp(text::toInt(count).value_or(0), 0, kLargestCount));
}

std::optional<std::string> BucketData::getSpecialWrongAnswer(const std::string& wrongAnswer) {
    const BucketData* current = getBucketByIndex();
    if (!current) return std::nullopt;
    // The wrong words of the spelling rules are misspellings: they would sound right.
    if (current->bucket == "13" || current->bucket == "15") return "";
    if (current->bucket != "19") return std::nullopt;

    // The final letter is cut off to name the clip: "Sams" becomes "sam" and gives "cwords_sam".
    if (wrongAnswer == "cats" || wrongAnswer == "Sams") {
        const std::string owner = text::lower(wrongAnswer.substr(0, wrongAnswer.size() - 1));
        return "!bl19_wa_1;cwords_" + owner + ";bl19_wa_2;bl19_wa_3;bl19_wa_" + owner + ";newia_tryagain";
    }
    if (wrongAnswer == "bird's" || wrongAnswer == "book's") {
        const std::string clip = "cwords_" + text::replace(wrongAnswer, "'s", "");
        return "!bl19_wa_4;" + clip + ";bl19_wa_2;bl19_wa_5;" + clip + ";newia_tryagain";
    }
    return std::nullopt;
}

void PuxMain::EndGame() {
    Common::LogWarning("EndGame()");
    // Settles whether the mode holds for the current lesson before the level is looked at; this
    // may also choose a list.
    BucketData::checkBucketMode();
    if (BucketData::getLevel() != -1) {
        const bool isPlanned = BucketData::transitionTo && BucketData::transitionTo->bucketmode;
        // A move planned by advanceDataset is kept. Without one, a move is planned only if the
        // game is done; otherwise advance finds no plan and the learner stays at the same place.
        if (!isPlanned && BucketData::getBucketModeLearned()) BucketData::preAdvance();
        BucketData::advance();
    }
    EntersModule(QZ_Consts::ACTIVITYBOARD);
    Common::ChangeScene("ActivityBoard");
}

} // namespace blorvy
