/*
 * Checks the words of selected buckets against the word table and the sound files.
 * BucketData::testbuckets walks from bucket to game to dataset to word, and one Check collects the
 * faults of the whole run, which are logged and returned at the end.
 */
#include "buckets/catalogue.h"
#include "curriculum/dataset.h"
#include "engine/log.h"
#include "foundation/assets.h"

namespace blorvy {
namespace {

/// Those that a first-grade test can lead to.
constexpr int kCheckedBuckets[] = {1,  2,  3,  4,  5,  10, 11, 12, 14, 15, 16, 17, 18, 19, 25,
                                   26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 38, 39, 40, 41,
                                   42, 43, 44, 45, 46, 51, 52, 78, 79, 80, 87, 88, 90, 91};

struct Check {
    std::set<std::string> seen;
    std::vector<std::string> faults;

    void pieces(const std::string& word) {
        // Words of up to three letters are not examined. A longer one with as many phonemes as
        // letters gets only a warning: "ship" as sh-i-p has three for four letters and passes, but
        // s-h-i-p would be flagged.
        if (word.size() <= 3) return;
        if (!DataSet::Words.contains(word))
            faults.push_back("Word not in words: " + word);
        else if (DataSet::getWord(word).Phonemes.size() == word.size())
            log::warning("Suspicious bucket word: {}", word);
    }

    // Printed words are drawn from the font, so only sounds can be missing.
    void sounds(const std::string& word) {
        // The set spans all buckets, so a word's sounds are looked up once per run.
        if (!seen.insert(word).second) return;
        if (!AB::Find<AudioClip>("sfx/coach/quovwords/mwords_" + word))
            faults.push_back("Cannot find word msound: " + word);
        if (!AB::Find<AudioClip>("sfx/coach/coachwords/cwords_" + word))
            faults.push_back("Cannot find word csound: " + word);
    }

    void game(const BucketGameObject& game) {
        // The loop ends at the first index for which wordsAt gives null.
        for (int i = 0; const BucketGameDataset* dataset = game.wordsAt(i); ++i) {
            for (const auto& word : dataset->words) {
                if (game.id == QZ_Consts::BUCKET_WORDBUILDING) pieces(word);
                sounds(word);
            }
        }
    }
};

} // namespace

std::vector<std::string> BucketData::testbuckets() {
    log::info("Checking dataset words");
    Check check;
    for (const int id : kCheckedBuckets)
        if (const BucketData* bucket = buckets::registered(id))
            for (const auto& game : bucket->games) check.game(game);
    for (const auto& fault : check.faults) log::error("{}", fault);
    return check.faults;
}

} // namespace blorvy
