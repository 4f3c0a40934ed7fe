/*
 * Builds the puzzle that a bucket game's round draws on, from the dataset of the current game.
 * PlayerData::getBucketPuzzle finds game and dataset, then branches on the task's mode: the three
 * letter modes go to addLetters, the word modes to addWords. Both create targets that carry the
 * learner's stored progress, but only addWords skips finished ones and stops at targetNum. Wrong
 * answers come from the lesson, the dataset or the phoneme families, depending on the mode.
 */
#include "buckets/bucket_puzzle.h"

#include "buckets/catalogue.h"
#include "curriculum/dataset.h"
#include "curriculum/tables.h"
#include "engine/log.h"
#include "engine/text.h"
#include "profile/player_data.h"
#include "profile/pux_main.h"

namespace blorvy {
namespace {

using List = std::vector<std::string>;

// These values are compared with the task's bucketmode. A number outside this set, such as 5 or 7,
// reaches the default case of getBucketPuzzle and leaves the puzzle without targets.
constexpr int kCapital = 1, kLowercase = 2, kLetterSound = 3, kWordBuilding = 4, kWordRecognition = 6, kVocabulary = 8;
constexpr int kLetterMaxProgress = 3;
constexpr int kFallbackBucket = 20, kFallbackGame = 2;
/// Its recognition words stand in for a word that has no wrong words of its own.
constexpr int kFirstWordLesson = 3;

/// The valid ones of `candidates`, or else of the alphabet, so that a target is never left to stand alone.
List validDistractors(List candidates, const std::string& target, int mode) {
    std::erase(candidates, "");
    List valid = GetValidDistractors(candidates, {target}, mode);
    if (!valid.empty()) return valid;
    List alphabet;
    // Only kCapital gets capitals: for letter 2 the sum is 'A' + 2, so "C", while the other modes,
    // word building included, get "c".
    for (char letter = 0; letter < 26; ++letter) alphabet.emplace_back(1, (mode == kCapital ? 'A' : 'a') + letter);
    return GetValidDistractors(alphabet, {target}, mode);
}

std::string soundClip(const std::string& sound) {
    return "M_" + sound + " 1";
}

/// A phoneme that the table lacks is shown and said by its own name: left out, its word could never be finished.
RoundItem soundItem(const std::string& phoneme) {
    const auto found = DataSet::Phonemes.find(phoneme);
    if (found != DataSet::Phonemes.end())
        return std::make_shared<PhonemeObject>(phoneme, found->second.PostFixGfx, soundClip(found->second.PostFixSfx));
    log::error("The phoneme table lacks \"{}\"", phoneme);
    return std::make_shared<PhonemeObject>(phoneme, phoneme, soundClip(phoneme));
}

// Only kLetterSound uses the sound clip: "b" gives "M_b 1" there and "M_b" in the other letter
// modes. The phoneme table is not consulted, unlike in soundItem.
RoundItem letterItem(const std::string& letter, int mode) {
    return std::make_shared<PhonemeObject>(letter, letter, mode == kLetterSound ? soundClip(letter) : "M_" + letter);
}

void addLetters(PuzzleObjectBucket& puzzle, const List& letters) {
    const int mode = puzzle.type;
    // Each of the three letter modes is also the number of the lesson that introduces it.
    List candidates = DataSet::ofLesson(mode).Wrong;
    // A letter that this puzzle asks for is not offered as a wrong answer from the lesson's list.
    // The fallback alphabet in validDistractors is filtered against the single target only.
    std::erase_if(candidates, [&](const std::string& candidate) { return listHolds(letters, candidate); });
    for (const auto& letter : letters) {
        const RoundItem item = mode == kLetterSound ? soundItem(letter) : letterItem(letter, mode);
        auto target = std::make_shared<TargetObject>(letter, item->gfx, item->sfx, kLetterMaxProgress,
                                                     BucketData::getDatasetProgress(letter));
        for (const auto& wrong : validDistractors(candidates, letter, mode))
            target->distractors.push_back(letterItem(wrong, mode));
        puzzle.target.push_back(std::move(target));
    }
}

// The picture name keeps the word's case while the clip name is lowercased, so "Cat" gives
// "word_Cat" and "mwords_cat".
RoundTarget wordItem(const std::string& word, int maxprogress, int progress) {
    const std::string clip = "mwords_" + text::lower(word);
    auto item = std::make_shared<TargetObject>(DataSet::getWord(word), "word_" + word, word, clip, clip, clip,
                                               maxprogress, progress);
    item->data.clear();
    return item;
}

RoundTarget wrongWordItem(const std::string& word) {
    RoundTarget item = wordItem(word, 1, 0);
    // A special prompt replaces only sfx and sfxlang; sfxlong keeps what wordItem gave it.
    if (const auto prompt = BucketData::getSpecialWrongAnswer(word)) item->sfx = item->sfxlang = *prompt;
    return item;
}

RoundItem pieceItem(const Word& word, std::size_t position) {
    const std::string& piece = word.Phonemes[position];
    RoundItem item = soundItem(piece);
    // Only single-character pieces qualify: "T" takes the "_big" picture, while "t" and "Sh" do
    // not.
    if (piece.size() == 1 && piece == text::upper(piece)) item->gfx += "_big";
    // Links holds digit characters, one for each piece, so '2' becomes index 2. Where Links is
    // shorter than the word, the index keeps its default.
    if (position < word.Links.size()) item->index = word.Links[position] - '0';

    // The family depends on where the piece stands. In a word of three pieces the two flags are
    // true/false, false/false and false/true; in a word of one piece both are true.
    const auto family =
        DataSet::getWordList(piece, position == 0, position + 1 == word.Phonemes.size(), PuxMain::GetLesson());
    // A piece without a family passes an empty list, which makes validDistractors fall back to the
    // alphabet. A wrong sound that the table lacks is merely skipped, because the word can be
    // finished without it.
    for (const auto& wrong : validDistractors(family.value_or(List{}), piece, kWordBuilding)) {
        if (DataSet::Phonemes.contains(wrong))
            item->distractors.push_back(soundItem(wrong));
        else
            log::info("3:Phoneme distractor not found!!! [{}] [{}]", piece, wrong);
    }
    return item;
}

void addWords(PuzzleObjectBucket& puzzle, const BucketGameDataset& dataset, int maxprogress, int targetNum) {
    // The limit counts targets added, not words read. With targetNum 2 and the first of four words
    // finished, the second and third are asked.
    for (std::size_t i = 0; i < dataset.words.size() && std::ssize(puzzle.target) < targetNum; ++i) {
        RoundTarget target = wordItem(dataset.words[i], maxprogress, BucketData::getDatasetProgress(dataset.words[i]));
        if (target->finished()) continue;
        if (puzzle.type == kWordBuilding) {
            target->wbmode = dataset.type;
            for (std::size_t piece = 0; piece < target->dataWord->Phonemes.size(); ++piece)
                target->phonemes.push_back(pieceItem(*target->dataWord, piece));
        } else {
            // Index i is the word's place in the dataset, not in the puzzle, so a word keeps its
            // own wrong words even after finished ones were skipped. Clearing pic leaves the wrong
            // words without a picture.
            for (const auto& wrong : buckets::distractorsIn(fieldOf(dataset.distractors, i)))
                target->distractors.emplace_back(wrongWordItem(wrong))->pic.clear();
        }
        puzzle.target.push_back(std::move(target));
    }
}

void addSharedWrongWords(PuzzleObjectBucket& puzzle) {
    for (const auto& word : DataSet::ofLesson(kFirstWordLesson).WordsWordRecognition) {
        // The check comes before wrongWordItem, which looks the word up through DataSet::getWord.
        if (!DataSet::Words.contains(word)) {
            log::error("The word table lacks \"{}\"", word);
            continue;
        }
        RoundTarget item = wrongWordItem(word);
        item->sfxlong.clear();
        puzzle.distractors.push_back(std::move(item));
    }
}

} // namespace

PuzzleObjectBucket PlayerData::getBucketPuzzle(int targetNum) {
    if (!BucketData::getBucketByIndex()) {
        // The word building of the "kn" bucket stands in, so that a pool in bucket mode never runs empty.
        log::warning("No current bucket: playing bucket {}, game {}", kFallbackBucket, kFallbackGame);
        BucketData::init();
        PuxMain::SetBucketList({kFallbackBucket});
        PuxMain::SetBucketLevel(0);
        BucketData::setGame(kFallbackGame);
        PuxMain::SetBucketDataSet(0);
    }
    PuzzleObjectBucket puzzle;
    const BucketGameObject* game = BucketData::currentGame();
    if (!game || !game->task) return puzzle;
    // The type is set before the dataset is looked up, so a puzzle can carry its mode and still
    // have no targets.
    puzzle.type = game->task->bucketmode;
    const BucketGameDataset* dataset = BucketData::currentWords();
    if (!dataset) return puzzle;

    // Recognition and vocabulary fall through on purpose: they fill the shared wrong words and
    // then add their targets like word building, which needs no shared ones.
    switch (puzzle.type) {
    case kCapital:
    case kLowercase:
    case kLetterSound: addLetters(puzzle, dataset->words); break;
    case kWordRecognition:
    case kVocabulary: addSharedWrongWords(puzzle); [[fallthrough]];
    case kWordBuilding: addWords(puzzle, *dataset, game->maxprogress, targetNum); break;
    default: break;
    }
    return puzzle;
}

List PlayerData::GetValidDistractors(const List& candidates, const List& targets, int mode) {
    // The namespace must stay in the call: without it the name would resolve to this member, which
    // would call itself without end.
    return blorvy::GetValidDistractors(candidates, targets, mode);
}

} // namespace blorvy
