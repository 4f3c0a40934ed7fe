// The tally of key words that the learner met while reading.
#include "buckets/catalogue.h"
#include "curriculum/dataset.h"
#include "curriculum/tables.h"
#include "engine/log.h"
#include "engine/text.h"
#include "profile/pux_main.h"

namespace blorvy {
namespace {

/// Buckets from this id on keep their key words at every level.
constexpr int kFirstFixedBucket = 100;

// Finds the tally by its key or appends a new one, so that a bucket is not tallied twice. The
// reference points into Hits; do not hold it across another call, which may append.
HitData& tallyOf(const std::string& key) {
    for (auto& tally : BucketData::Hits)
        if (tally.key == key) return tally;
    HitData& tally = BucketData::Hits.emplace_back();
    tally.key = key;
    return tally;
}

void loadKeysOfLevel(int level) {
    if (level == BucketData::keylevel) return;
    // The level is noted before the rows are read, so a level without rows is warned about once
    // and not looked up again on each hit. The former keys then stay in place.
    BucketData::keylevel = level;
    std::vector<std::string> rows;
    for (const auto& row : readTable("bucket_keywords"))
        if (text::toInt(row[0]) == level) rows.push_back(fieldOf(row, 1));
    if (rows.empty())
        log::warning("ERROR: invalid curriculumlevel in BucketData::addHit : {}", level);
    else
        BucketData::setupKeys(rows);
}

std::optional<std::string> spellingInWordList(const std::string& word) {
    // The length check also protects substr(1), which throws on an empty string.
    const std::string capitalised = word.size() < 2 ? word : text::upper(word.substr(0, 1)) + word.substr(1);
    // The order sets the preference: the word as given, then lowercase, then capitalised, so
    // "monday" can be found as "Monday".
    for (const auto& form : {word, text::lower(word), capitalised})
        if (DataSet::Words.contains(form)) return form;
    return std::nullopt;
}

/// Whole words are compared: "cat" is kept beside "catch", and a short sight word such as "a" is not lost inside
/// every longer word met before it.
void remember(HitData& tally, const std::string& word) {
    if (!tally.words)
        tally.words = word;
    else if (!listHolds(text::split(*tally.words, '^'), word))
        *tally.words += "^" + word;
}

} // namespace

// A row such as "12+5+30^cat^dog" gives bucket 12 a count of 5, a last page of 30 and the keys cat
// and dog; missing numbers become 100. Buckets below 100 that have no row end up without keys.
void BucketData::setupKeys(const std::vector<std::string>& rows) {
    init();
    for (auto& [id, bucket] : Buckets)
        if (id < kFirstFixedBucket) bucket.keys.clear();
    for (const auto& row : rows) {
        // Keys are stored in lowercase because addHit looks words up in lowercase.
        const auto pieces = text::split(text::replace(text::lower(row), "’", "'"), '^');
        const TableRow head = text::split(pieces[0], '+');
        BucketData* bucket = buckets::registered(text::toInt(head[0]).value_or(-1));
        if (!bucket) {
            log::warning("ERROR Init data in setupKeys for invalid Bucket: {}", head[0]);
            continue;
        }
        bucket->keys.assign(pieces.begin() + 1, pieces.end());
        bucket->count = text::toInt(fieldOf(head, 1)).value_or(100);
        bucket->lastpage = text::toInt(fieldOf(head, 2)).value_or(100);
    }
}

void BucketData::addHit(const std::string& word, int page) {
    init();
    const int lesson = PuxMain::GetLesson();
    loadKeysOfLevel(DataSet::ofLesson(lesson).CurriculumLevel);
    const std::string key = text::lower(word);
    const auto spelling = spellingInWordList(word);
    bool found = false;
    // The loop does not stop at the first match: a word that is a key of two listed buckets counts
    // for both.
    for (const int id : Bucketlist) {
        if (!listHolds(Buckets[id].keys, key)) continue;
        found = true;
        HitData& tally = tallyOf(std::to_string(id));
        ++tally.hit;
        // Lesson and page share one number: lesson 12, page 7 gives 1207. They stay separable
        // while pages are below 100.
        tally.lastpage = lesson * 100 + page;
        // A word that the word table lacks still counts as a hit, but its spelling is not kept.
        if (spelling) remember(tally, *spelling);
    }
    if (!found) log::warning("ERROR: word not found in BucketData::addHit : {} in lesson {}", word, lesson);
}

// A tally is written as "12:3:1207:cat:dog". Its words change their "^" to ":" because "^"
// separates the tallies from each other, and setHits turns them back.
std::string BucketData::getHits() {
    std::vector<std::string> items;
    for (const auto& tally : Hits) {
        items.push_back(fmt::format("{}:{}:{}", tally.key, tally.hit, tally.lastpage));
        if (tally.words) items.back() += ":" + text::replace(*tally.words, "^", ":");
    }
    return text::replace(text::join(items, "^"), "::", ":");
}

void BucketData::setHits(const std::string& stored) {
    // This call does more than empty the list: it also settles a pending transition level, which
    // can change the lesson.
    clearHits();
    for (const auto& item : text::words(stored, '^')) {
        const TableRow fields = text::split(item, ':');
        const auto id = text::toInt(fields[0]), hit = text::toInt(fieldOf(fields, 1)),
                   lastpage = text::toInt(fieldOf(fields, 2));
        // All three numbers must be readable; otherwise this tally alone is skipped and the rest
        // still load.
        if (!id || !hit || !lastpage) {
            log::warning("A damaged reading tally is left out");
            continue;
        }
        HitData& tally = tallyOf(std::to_string(*id));
        tally = {tally.key, *hit, std::nullopt, *lastpage};
        if (fields.size() > 3) tally.words = text::join({fields.begin() + 3, fields.end()}, "^");
        // Older profiles keep the sight words in a field of their own.
        if (*id == SB_SIGHTWORDS && !PuxMain::GetBucketWords().empty()) {
            // The profile's words replace those just read. Emptying the field afterwards makes
            // this a single move, so later loads keep the tally's own words.
            tally.words = PuxMain::GetBucketWords();
            PuxMain::SetBucketWords("");
        }
    }
}

void BucketData::clearHits() {
    Hits.clear();
    const int transition = PuxMain::GetBucketTransitionLevel();
    if (transition == 76) PuxMain::SetLesson(81);
    if (transition == 92) PuxMain::SetLesson(97);
    // Resetting the level to 0 keeps the lesson from being set again on the next call. Levels
    // other than 76 and 92 are reset without changing the lesson.
    if (transition != 0) PuxMain::SetBucketTransitionLevel(0);
}

// The result is empty both when the bucket has no tally and when its tally has no remembered
// words.
std::optional<std::string> BucketData::getBucketWords(int id) {
    for (const auto& tally : Hits)
        if (tally.key == std::to_string(id)) return tally.words;
    return std::nullopt;
}

} // namespace blorvy
