/*
 * Answers questions about words, sound pieces, modes and buckets, mostly by looking them up in
 * shared tables. Traits of a word come from its record in DataSet::Words, and display and sound
 * names from the rows of MultiLetters; for an unknown key both helpers hand out a default record,
 * so callers need no null check. The methods that read CurrentDataSet depend on the lesson data
 * loaded last, and the bucket questions on the bucket that is current at the time of the call.
 */
#include "buckets/bucket_data.h"
#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "engine/text.h"
#include "profile/pux_main.h"

namespace blorvy {
namespace {

const Word& recordOf(const std::string& word) {
    // With its flags at 0 and no pieces, it makes the trait questions answer false for an unknown
    // word.
    static const Word unknown;
    const auto found = DataSet::Words.find(word);
    return found == DataSet::Words.end() ? unknown : found->second;
}

const Phoneme& lastRowOf(const std::string& phoneme) {
    static const Phoneme unknown;
    const auto& rows = Curriculum::MultiLetters;
    // Searches from the end, so of several rows with one name the last counts.
    const auto found = std::ranges::find(rows.rbegin(), rows.rend(), phoneme, &Phoneme::Name);
    return found == rows.rend() ? unknown : *found;
}

bool isInBucket(std::string_view code) {
    const BucketData* bucket = BucketData::getBucketByIndex();
    // Without a current bucket the answer is false.
    return bucket && bucket->bucket == code;
}

} // namespace

bool Curriculum::IsModeValid(int mode) {
    // The ranges rest on the order of the mode numbers, so a mode added between two bounds becomes
    // valid too.
    return (mode >= eCapital && mode <= eWorkbook) || (mode >= eSgcShowtime && mode <= eStoryGameShow) ||
           mode == ePreLevelTest;
}

int Curriculum::GetModeInt(Text mode) {
    const int number = PuxMain::GetMode(mode);
    // A mode outside the range falls back to eCapital, so the result does not show whether the
    // name was known.
    return (number >= eCapital && number <= eL2Exam) || number == eStoryGameShow ? number : eCapital;
}

int Curriculum::GetPhonemeLength(Text phoneme) {
    const auto found = DataSet::Phonemes.find(phoneme);
    // Measures the PostFixGfx text, not the key; an unknown phoneme has length 0.
    return found == DataSet::Phonemes.end() ? 0 : static_cast<int>(found->second.PostFixGfx.size());
}

std::string Curriculum::GetPhonemeDisplayName(Text phoneme) {
    return lastRowOf(phoneme).PostFixGfx;
}

std::string Curriculum::GetPhonemeSfxName(Text phoneme) {
    return lastRowOf(phoneme).PostFixSfx;
}

bool Curriculum::IsVowel(Text letter) {
    return IsType(DISTRACTOR_TYPE_VOWELS, letter);
}

bool Curriculum::IsRControlled(Text phoneme) {
    return IsType(DISTRACTOR_TYPE_RCONTROLLED, phoneme);
}

bool Curriculum::IsPhoneme(Text phoneme) {
    return DataSet::Phonemes.contains(phoneme);
}

bool Curriculum::IsLessonWord(Text word) const {
    return holds(CurrentDataSet.WordsWordBuilding, word);
}

bool Curriculum::IsNotYetDecodable(Text word) const {
    return CurrentDataSet.WordsNotYetDecodable.contains(word);
}

bool Curriculum::IsSightWord(Text word) const {
    return CurrentDataSet.WordsSightWord.contains(word);
}

bool Curriculum::IsRealSightWord(Text word) {
    return recordOf(word).isRealSightWord();
}

bool Curriculum::IsSaidWhole(Text word) {
    // The may be null; then the word's own record decides alone.
    return IsRealSightWord(word) || (The && The->IsSightWord(word));
}

bool Curriculum::IsContraction(Text word) {
    return recordOf(word).isContraction();
}

bool Curriculum::IsPossessive(Text word) {
    return recordOf(word).isPossessive();
}

bool Curriculum::IsSuffixPlus(Text word) {
    return recordOf(word).isSuffixPlus();
}

bool Curriculum::IsSuffixMinus(Text word) {
    return recordOf(word).isSuffixMinus();
}

bool Curriculum::IsCompound(Text word) {
    // One piece with a "*" is enough, wherever the mark stands in it.
    return std::ranges::any_of(recordOf(word).Phonemes, [](Text piece) { return text::contains(piece, "*"); });
}

bool Curriculum::isBucket15() {
    return isInBucket("15") && BucketData::getGame() == 1;
}

bool Curriculum::isBucketPrefix() {
    return isInBucket("12");
}

bool Curriculum::isBucketSuffix() {
    const BucketData* bucket = BucketData::getBucketByIndex();
    return bucket && (bucket->bucket == "11" || bucket->id == BucketData::SB_WORDSENDINGINY);
}

bool Curriculum::isBucketPossessive() {
    return isInBucket("19");
}

bool Curriculum::isSuffix(Text piece) {
    // The same piece is no suffix outside a suffix lesson; isPrefix and isSuffixSGC are bound to
    // their lesson or bucket in the same way.
    return isSuffixLesson() && DataSet::inFamily("suffixes", piece);
}

bool Curriculum::isSuffixSGC(Text piece) {
    return isBucketSuffix() && DataSet::inFamily("suffixes_sgc", piece);
}

bool Curriculum::isPrefix(Text piece) {
    return isPrefixLesson() && DataSet::inFamily("prefixes", piece);
}

bool Curriculum::isSingularSuffix(Text piece) {
    // Compares whole names and asks for neither lesson nor bucket: "ed" matches, "ing" does not.
    return holds(std::array{"s_sfx", "sz_sfx", "ed", "ed_t", "'s", "y_sfx"}, piece);
}

} // namespace blorvy
