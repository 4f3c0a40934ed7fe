// The registry, and the learner's place in it.
#include "buckets/bucket_data.h"

#include "buckets/catalogue.h"
#include "curriculum/dataset.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "flow/lifetime.h"
#include "profile/player_data.h"
#include "profile/pux_main.h"

#include <fmt/format.h>

#include <utility>

namespace blorvy {
namespace {

// Ties forgetLearner to the end of a learner's lifetime, so nothing of one learner reaches the
// next.
const ResetAtEndOf kReset{Lifetime::Learner, BucketData::forgetLearner};

/// Every learner starts from a fresh copy, and reading the table is dear, so it is read once for each content.
const std::vector<BucketData>& catalogue() {
    static std::vector<BucketData> read;
    static int readOf = -1;
    // The exchange stores the present generation and yields the previous one, so the table is read
    // again only after the content has changed.
    if (std::exchange(readOf, assets::generation()) != assets::generation()) read = buckets::readCatalogue();
    return read;
}

} // namespace

// Adding an entry to a map leaves pointers to the others valid, but forgetLearner clears it and
// ends them all.
std::map<int, BucketData> BucketData::Buckets;

void BucketData::init() {
    if (!Bucketlist.empty()) return;
    // The loop variable is a copy on purpose: it is moved into the registry, and the cached
    // catalogue stays whole for the next learner.
    for (BucketData bucket : catalogue()) {
        const int id = bucket.id;
        Bucketlist.push_back(id);
        Buckets[id] = std::move(bucket);
    }
}

void BucketData::forgetLearner() {
    transitionTo.reset();
    bucketProgress.clear();
    Hits.clear();
    keylevel = 0;
    // A registry that was never built stays unbuilt. Otherwise Bucketlist has to be emptied before
    // init, which returns at once while it holds anything.
    if (Bucketlist.empty()) return;
    Bucketlist.clear();
    Buckets.clear();
    init();
}

const BucketData* BucketData::getBucketById(int id) {
    return id == -1 ? getBucketByIndex() : buckets::registered(id);
}

std::string BucketData::getName(int id) {
    const BucketData* bucket = buckets::registered(id);
    return bucket ? bucket->name : "";
}

std::vector<int> BucketData::returBuckets(const std::string& code) {
    init();
    std::vector<int> ids;
    for (const int id : Bucketlist)
        if (Buckets[id].bucket == code) ids.push_back(id);
    return ids;
}

const BucketData* BucketData::getBucketByIndex(int index) {
    // Outside bucket mode the level is itself -1, so the check below still sees a negative index
    // and gives null.
    if (index == -1) index = PuxMain::GetBucketLevel();
    if (index < 0) return nullptr;
    const auto list = PuxMain::GetBucketList();
    return index < std::ssize(list) ? buckets::registered(list[index]) : nullptr;
}

const BucketGameObject* BucketData::currentGame() {
    const BucketData* bucket = getBucketByIndex();
    const int game = getGame();
    // The stored game number may not fit the bucket, so both ends are checked before the address
    // is taken.
    return bucket && game >= 0 && game < std::ssize(bucket->games) ? &bucket->games[game] : nullptr;
}

const BucketGameDataset* BucketData::currentWords() {
    const BucketGameObject* game = currentGame();
    return game ? game->wordsAt(getDataset()) : nullptr;
}

int BucketData::getBucketListLength() {
    return static_cast<int>(PuxMain::GetBucketList().size());
}

int BucketData::getLevel() {
    // Reading the level also repairs it: a level without a list is stored back as -1.
    if (PuxMain::GetBucketLevel() != -1 && getBucketListLength() == 0) PuxMain::SetBucketLevel(-1);
    return PuxMain::GetBucketLevel();
}

int BucketData::getGame() {
    return PuxMain::GetBucketGame();
}

int BucketData::getDataset() {
    return std::max(0, PuxMain::GetBucketDataSet());
}

void BucketData::setLevel(int level) {
    // With a list in place, -1 becomes 0, so this cannot end bucket mode; clearBucketMode does.
    // Without a list the level is stored as given.
    PuxMain::SetBucketLevel(getBucketListLength() > 0 ? std::max(level, 0) : level);
    PuxMain::SetBucketGame(0);
    PuxMain::SetBucketDataSet(0);
    debugFillProgress();
}

void BucketData::setGame(int game) {
    PuxMain::SetBucketGame(game);
    resetDatasetProgress();
}

// A reinforcement lesson keeps a list already under way and chooses one only at level -1. An SGC
// lesson, or one without bucket mode, switches the mode off. For other lessons the level stays as
// it is. The level is read again at the end because getHitBuckets may have found nothing due.
bool BucketData::checkBucketMode(int lesson) {
    if (lesson == -1) lesson = PuxMain::GetLesson();
    if (DataSet::isLessonSGCReinforcement(lesson)) {
        if (getLevel() == -1) getHitBuckets(lesson);
    } else if (DataSet::isLessonSGC(lesson) || !DataSet::isLessoninBucketMode(lesson)) {
        PuxMain::SetBucketLevel(-1);
    }
    return PuxMain::GetBucketLevel() != -1;
}

void BucketData::clearBucketMode() {
    PlayerData::Set("btriggerer", std::string());
    PuxMain::SetBucketLevel(-1);
    PuxMain::SetBucketList({});
}

int BucketData::getCurrentBucketId() {
    // Level -1 passes by quietly, since a length is at least 0. A level at or past the end brings
    // a new choice, so level and list are fetched afresh below.
    if (PuxMain::GetBucketLevel() >= getBucketListLength()) {
        log::warning("ERROR: getCurrentBucketId, invalid bucketid. PuxPlayer.bucketList = {} PuxPlayer.bucketLevel={}",
                     fmt::join(PuxMain::GetBucketList(), "|"), PuxMain::GetBucketLevel());
        getHitBuckets();
    }
    const int level = PuxMain::GetBucketLevel();
    const auto list = PuxMain::GetBucketList();
    return level >= 0 && level < std::ssize(list) ? list[level] : -1;
}

bool BucketData::getBucketModeLearned() {
    if (!getBucketByIndex()) return false;
    const BucketGameObject* game = currentGame();
    // A game number that fits no game counts as done, so the learner can move on from it.
    return !game || !game->isWordGame() || getAllWordProgressed();
}

bool BucketData::isBucket15() {
    const BucketData* current = getBucketByIndex();
    // The game is known by its index alone, so reordering the games of group "15" changes the
    // answer.
    return current && current->bucket == "15" && getGame() == 1;
}

} // namespace blorvy
