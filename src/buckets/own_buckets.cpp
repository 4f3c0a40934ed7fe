// The four buckets that are built from the learner's own sight words and missed letters.
#include "buckets/catalogue.h"
#include "buckets/song_list.h"
#include "curriculum/tables.h"
#include "curriculum/word.h"
#include "engine/log.h"
#include "engine/text.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

#include <functional>

namespace blorvy {
namespace {

using List = std::vector<std::string>;

constexpr std::size_t kGroupSize = 3;
// With groups of three, this makes at most three drills.
constexpr std::size_t kMostSightWords = 9;

/// Each item is practised alone, and every group of three is then drilled together, last first.
struct Recipe {
    int bucket;
    const char* drillId;
    const char* drillName;
    int maxprogress;
    // An empty result means that the item gets no practice game; it is still part of its group's
    // drill.
    std::function<std::optional<BucketGameObject>(const std::string& item)> practice;
    std::function<std::string(const std::string& item)> distractors;
};

// For the items a, b, c, d the games become a, b, c, a drill of c b a, then d and a drill of d
// alone. An unregistered bucket gives false; an empty list gives true and leaves the bucket
// without games.
bool rebuild(const Recipe& recipe, const List& items) {
    BucketData* bucket = buckets::registered(recipe.bucket);
    if (!bucket) return false;
    bucket->games.clear();
    BucketGameDataset group;
    for (const auto& item : items) {
        if (auto game = recipe.practice(item)) bucket->games.push_back(std::move(*game));
        // Words and distractors are both inserted at the front, so that an index refers to the
        // same item in both lists.
        group.words.insert(group.words.begin(), item);
        group.distractors.insert(group.distractors.begin(), recipe.distractors(item));
        // A short group is closed only at the end of the list. The addresses are compared, not the
        // texts, so an earlier duplicate of the last item does not close a group too soon.
        if (group.words.size() < kGroupSize && &item != &items.back()) continue;

        BucketGameObject drill(recipe.drillId, {group});
        drill.name = recipe.drillName;
        drill.maxprogress = recipe.maxprogress;
        bucket->games.push_back(std::move(drill));
        group = {};
    }
    return true;
}

/// The text comes from the profile and its letters end up in paths.
List lettersIn(const std::string& joined) {
    List letters = text::words(joined, '^');
    const auto refused = std::erase_if(
        letters, [](const std::string& item) { return !Word::isVowel(item) && !Word::isConsonant(item); });
    if (refused > 0) log::warning("{} of the missed letters are no letters and are left out", refused);
    return letters;
}

BucketGameObject letterMovie(const char* gameId, const std::string& folder, const std::string& letter) {
    // The folder "01_Uppercase" and the letter "a" give "01_Uppercase/Interactive_A"; the letter
    // is a capital in the file name whatever the folder.
    BucketGameObject game(gameId, {folder + "/Interactive_" + text::upper(letter)});
    game.name.clear();
    return game;
}

// Expects a lowercase letter. "y" counts as a consonant, in line with the consonant list in
// createLetterSoundBucket.
bool isVowelSound(const std::string& letter) {
    return text::contains("aeiou", letter);
}

std::optional<BucketGameObject> sightWordDance(const std::string& word) {
    const auto song = SongList::forSightWord(word);
    // A word without a song gets no dance, but rebuild still puts it into the drill.
    if (!song) return std::nullopt;
    return BucketGameObject(QZ_Consts::BUCKET_DANCE, {BucketGameDataset{.words = {word}, .song = {*song}}});
}

std::string sightWordDistractors(const std::string& word) {
    // The table is read on first use and then kept for later calls.
    static std::map<std::string, List> SWDistractors;
    if (SWDistractors.empty())
        for (const auto& row : readTable("sight_word_distractors"))
            SWDistractors[row[0]] = text::words(fieldOf(row, 1));

    // The empty ending matches every word, so the exact word is tried first. "looked" is then
    // looked up as "look" if it has no row of its own.
    for (const std::string_view ending : {"", "s", "ed"}) {
        if (!word.ends_with(ending)) continue;
        const auto found = SWDistractors.find(word.substr(0, word.size() - ending.size()));
        if (found != SWDistractors.end()) return buckets::distractorEntry(found->second);
    }
    // A word found in none of these forms borrows the wrong words of "off".
    return buckets::distractorEntry(SWDistractors["off"]);
}

} // namespace

bool BucketData::createSightWordsBucket(const std::string& joined) {
    List words = text::words(joined, '^');
    // The minimum keeps resize from growing a shorter list, which would add blank words.
    words.resize(std::min(words.size(), kMostSightWords));
    return rebuild({SB_SIGHTWORDS, BUCKET_WORDMATCHING, "Word Matching", 2, sightWordDance, sightWordDistractors},
                   words);
}

bool BucketData::createLetterBucket(bool uppercase, const std::string& letters) {
    const auto painting = [uppercase](const std::string& letter) {
        return letterMovie(BUCKET_PAINTING, uppercase ? "01_Uppercase" : "02_Lowercase", letter);
    };
    // The same entry serves every letter, because addLetters takes its wrong letters from the
    // lesson and does not read the dataset's distractors.
    const auto distractors = [](const std::string&) { return "a^b|c^d"; };
    return rebuild(uppercase ? Recipe{SB_CAPITAL, BUCKET_CAPITAL, "Capital Letters", 3, painting, distractors}
                             : Recipe{SB_LOWERCASE, BUCKET_LOWERCASE, "Lowercase Letters", 3, painting, distractors},
                   lettersIn(letters));
}

bool BucketData::createLetterSoundBucket(const std::string& letters) {
    const auto pumping = [](const std::string& letter) {
        return letterMovie(BUCKET_PUMPING, isVowelSound(letter) ? "04_Vowels" : "03_Consonants", letter);
    };
    const auto distractors = [](const std::string& letter) {
        // Vowels are set against vowels and consonants against consonants. The full list, the
        // letter itself included, stands in both halves of the entry.
        const std::string kin = isVowelSound(letter) ? "a^e^i^u^o" : "b^c^d^f^g^h^j^k^l^m^n^p^q^r^s^t^v^w^x^y^z";
        return kin + "|" + kin;
    };
    return rebuild({SB_LETTERSOUNDS, BUCKET_LETTERSOUND, "Letter Sounds", 3, pumping, distractors}, lettersIn(letters));
}

void BucketData::debugFillProgress() {
    // Only the first source that applies is used: an empty bucket list leads to getHitBuckets,
    // otherwise the tallied sight words come before those stored in the profile.
    if (getBucketListLength() == 0)
        getHitBuckets();
    else if (const auto met = getBucketWords(SB_SIGHTWORDS))
        createSightWordsBucket(*met);
    else if (const auto stored = PuxMain::GetBucketWords(); !stored.empty())
        createSightWordsBucket(stored);

    // The fields are capitals, lowercase letters and letter sounds, in this order. "a^b::c"
    // rebuilds the capitals with a and b and the sounds with c, and leaves the lowercase bucket as
    // it is.
    const TableRow missed = text::split(Prefs::GetString("assesssletterbucket"), ':');
    if (!fieldOf(missed, 0).empty()) createLetterBucket(true, missed[0]);
    if (!fieldOf(missed, 1).empty()) createLetterBucket(false, missed[1]);
    if (!fieldOf(missed, 2).empty()) createLetterSoundBucket(missed[2]);
}

} // namespace blorvy
