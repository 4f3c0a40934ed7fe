/*
 * Packs the progress flags of one item into a single number and back, and reads, prints and stores
 * the record. One table ties a bool member to its stored bit and its two labels; packing,
 * unpacking and both text forms loop over it, so a new stored flag needs a row there. A second
 * mapping, from mode number to members, serves the setters and the per-mode queries. `Init` or
 * `Read` fills the record, the setters change it, and `Save` writes what `Dump` makes of it.
 */
#include "curriculum/curriculum_data.h"

#include "engine/log.h"
#include "engine/text.h"
#include "profile/prefs.h"

#include <cmath>

namespace blorvy {
namespace {

using Record = CurriculumData;
using Flag = bool Record::*;

// Two rows may carry the same bit. `Finished` and `Actboarded` both use 0x200, so either one sets
// it when packing, and both come back true when unpacking.
struct StoredFlag {
    Flag flag;
    std::uint32_t bit;
    const char* shortText; ///< In `ToString`.
    const char* label;     ///< In `ToString2`.
};

// In the order of `ToString2`.
constexpr StoredFlag kStoredFlags[] = {
    {&Record::Earned, Record::FLAG_EARNED, "Earned ", "Earned: "},
    {&Record::Rewarded, Record::FLAG_REWARDED, " Rewarded", "Rewarded:    "},
    {&Record::Trophied, Record::FLAG_TROPHIED, " Trophied", "Trophied:    "},
    {&Record::Finished, Record::FLAG_ACTBOARDED, " Finished", "Finished:    "},
    {&Record::Actboarded, Record::FLAG_ACTBOARDED, " Actboarded", "Actboarded:  "},
    {&Record::earned4, Record::FLAG_EARNED4, "earned4 ", "earned4:     "},
    {&Record::rewarded4, Record::FLAG_REWARDED4, " rewarded4", "rewarded4:   "},
    {&Record::trophied4, Record::FLAG_TROPHIED4, " trophied4", "trophied4:   "},
    {&Record::finished4, Record::FLAG_ACTBOARDED4, " finished4", "finished4:   "},
    {&Record::actboarded4, Record::FLAG_ACTBOARDED4, " actboarded4", "actboarded4: "},
    {&Record::step5first, Record::FLAG_STEP5FIRST, "step5first ", "step5first:  "},
    {&Record::step5second, Record::FLAG_STEP5SECOND, "step5second ", "step5second: "},
    {&Record::earned5, Record::FLAG_EARNED5, "earned5 ", "earned5:     "},
    {&Record::rewarded5, Record::FLAG_REWARDED5, " rewarded5", "rewarded5:   "},
    {&Record::trophied5, Record::FLAG_TROPHIED5, " trophied5", "trophied5:   "},
    {&Record::finished5, Record::FLAG_ACTBOARDED5, " finished5", "finished5:   "},
    {&Record::actboarded5, Record::FLAG_ACTBOARDED5, " actboarded5", "actboarded5: "},
    {&Record::step8first, Record::FLAG_STEP8FIRST, "step8first ", "step8first:  "},
    {&Record::step8second, Record::FLAG_STEP8SECOND, "step8second ", "step8second: "},
    {&Record::earned8, Record::FLAG_EARNED8, "earned8 ", "earned8:     "},
    {&Record::rewarded8, Record::FLAG_REWARDED8, " rewarded8", "rewarded8:   "},
    {&Record::trophied8, Record::FLAG_TROPHIED8, " trophied8", "trophied8:   "},
    {&Record::finished8, Record::FLAG_ACTBOARDED8, " finished8", "finished8:   "},
    {&Record::actboarded8, Record::FLAG_ACTBOARDED8, " actboarded8", "actboarded8: "},
    {&Record::earned9, Record::FLAG_EARNED9, "earned9 ", "earned9:     "},
    {&Record::masteredonce, Record::FLAG_MASTEREDONCE, "masteredonce ", "masteredonce: "},
    {&Record::masteredtwice, Record::FLAG_MASTEREDTWICE, "masteredtwice ", "masteredtwice:"},
    {&Record::mastered, Record::FLAG_MASTERED, "mastered ", "mastered:     "},
    {&Record::workbook, Record::FLAG_WORKBOOK, "workbook ", "workbook:    "},
    {&Record::gameshow, Record::FLAG_GAMESHOW, "gameshow ", "gameshow:    "},
    {&Record::lessontest, Record::FLAG_LESSONTEST, "lessontest ", "lessontest:  "},
    {&Record::leveltest, Record::FLAG_LEVELTEST, "leveltest ", "leveltest:   "},
    {&Record::preleveltest, Record::FLAG_PRELEVELTEST, "preleveltest ", "preleveltest:   "},
};

constexpr std::uint32_t kPlainBits =
    Record::FLAG_EARNED | Record::FLAG_REWARDED | Record::FLAG_TROPHIED | Record::FLAG_ACTBOARDED;
constexpr std::uint32_t kBaseBits = kPlainBits | Record::FLAG_EARNED5 | Record::FLAG_STEP5FIRST;
// These masks are sums of the flag constants and must change with them: 0x438 is 0x400 + 0x20 +
// 0x10 + 0x8, the four word-building bits.
constexpr std::uint32_t kMasteryBits = 0x1C000000, kWordBuildingBits = 0x438, kRhymeBits = 0x39C0,
                        kVocabularyBits = 0xFC000, kStepBits = 0x3E00000;

// The bits that `GetFlags` lets through for a mode. The step bits come out only for 7 and -1.
std::uint32_t bitsOfMode(int mode) {
    switch (mode) {
    case -1: return ~0u;
    case 4: return kWordBuildingBits | kMasteryBits;
    case 5: return kRhymeBits;
    case 7: return kStepBits | kBaseBits;
    case 8: return kVocabularyBits;
    case 9: return Record::FLAG_EARNED9;
    default: return kBaseBits;
    }
}

// A member left out of the braces takes the value of `earned`, which must therefore stay declared
// first. `{&Record::workbook}` points all four at `workbook`, so `SetRewarded(10, true)` sets
// `workbook` too, and `{}` leaves all four null.
struct ModeFlags {
    Flag earned = nullptr;
    Flag rewarded = earned, trophied = earned, finished = earned;
};

// Modes 1, 2, 3, 6 and 7 share the plain flags, so within one record `SetEarned(1, true)` also
// makes `IsLearned(2)` true. Unlisted modes give null pointers, which a caller must rule out
// before use.
ModeFlags flagsOfMode(int mode) {
    switch (mode) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 7: return {&Record::Earned, &Record::Rewarded, &Record::Trophied, &Record::Finished};
    case 4: return {&Record::earned4, &Record::rewarded4, &Record::trophied4, &Record::finished4};
    case 5: return {&Record::earned5, &Record::rewarded5, &Record::trophied5, &Record::finished5};
    case 8: return {&Record::earned8, &Record::rewarded8, &Record::trophied8, &Record::finished8};
    case 9: return {&Record::earned9};
    case 10: return {&Record::workbook};
    case 17: return {&Record::lessontest};
    case 18: return {&Record::leveltest};
    case 19: return {&Record::gameshow};
    case 22: return {&Record::preleveltest};
    default: return {};
    }
}

// `finished4` and `finished8` are left out: the actboarded flags already set the bit they share.
void setPatchedFlags(Record& record, bool value) {
    record.earned4 = record.rewarded4 = record.trophied4 = record.actboarded4 = value;
    record.earned8 = record.rewarded8 = record.trophied8 = record.actboarded8 = value;
}

// An empty field means no flags and is not logged. The highest stored bit is 0x10000000, so a full
// word still fits a signed 32-bit number.
std::uint32_t readFlags(const std::string& field) {
    if (const auto flags = text::toInt(field)) return static_cast<std::uint32_t>(*flags);
    if (!field.empty()) log::warning("The flags of a progress record are no number");
    return 0;
}

int readProgress(const std::string& field, float divisor) {
    const auto value = text::toFloat(field);
    // The bound keeps the cast to int defined, and NaN fails the comparison, so both end in the
    // warning and 0. The fraction is cut off: "250" with divisor 100 gives 2.
    if (value && std::abs(*value) < 1e9f) return static_cast<int>(*value / divisor);
    log::warning("The count of a progress record is no number");
    return 0;
}

} // namespace

// With just `Earned` and `earned4` set, mode 1 gives 0x1, mode 4 gives 0x20 and -1 gives 0x21.
std::uint32_t CurriculumData::GetFlags(int mode) const {
    std::uint32_t flags = 0;
    for (const auto& stored : kStoredFlags)
        if (this->*stored.flag) flags |= stored.bit;
    // These two borrow the bits of rhyme flags, and so are left out of rhyme's own word.
    if (mode != 5) flags |= (alphabetbook ? FLAG_EARNED5 : 0) | (transmovie ? FLAG_STEP5FIRST : 0);
    // The mask comes last so that it also cuts the borrowed bits: with `alphabetbook` set, mode 1
    // keeps 0x100 and mode 4 drops it.
    return flags & bitsOfMode(mode);
}

// Overwrites each member in the table, clearing those whose bit is missing. `alphabetbook` and
// `transmovie` have no row and keep their values; their bits come back as `earned5` and
// `step5first`.
void CurriculumData::SetFlags(std::uint32_t flags, bool flagsPatch) {
    for (const auto& stored : kStoredFlags) this->*stored.flag = (flags & stored.bit) != 0;
    // Must follow the loop, since it tests the freshly unpacked members and the loop would undo
    // the patch. Flags 0x1 set `Earned`, the patch adds eight more members, and a fresh record
    // then packs to 0x3C439.
    if (flagsPatch && (Earned || Rewarded || Trophied)) setPatchedFlags(*this, true);
}

void CurriculumData::RemoveFlagsPatch() {
    setPatchedFlags(*this, false);
    // These share their bits with `actboarded4` and `actboarded8`; left true, they would put the
    // cleared bits back into the packed word.
    finished4 = finished8 = false;
}

void CurriculumData::SetEarned(int mode, bool value) {
    // A mode without a flag is ignored silently.
    if (const Flag flag = flagsOfMode(mode).earned) this->*flag = value;
}

void CurriculumData::SetRewarded(int mode, bool value) {
    if (const Flag flag = flagsOfMode(mode).rewarded) this->*flag = value;
}

void CurriculumData::SetTrophied(int mode, bool value) {
    if (const Flag flag = flagsOfMode(mode).trophied) this->*flag = value;
}

void CurriculumData::SetFinished(int mode, bool value) {
    if (const Flag flag = flagsOfMode(mode).finished) this->*flag = value;
}

// The range test must come first: other modes can yield a null member pointer, which must not be
// dereferenced. Each mode it lets through has an earned flag.
bool CurriculumData::IsLearned(int mode) const {
    return mode >= 1 && mode <= 9 && mode != 7 && this->*flagsOfMode(mode).earned;
}

bool CurriculumData::IsRewardedIn(int mode) const {
    const Flag flag = mode >= 1 && mode <= 9 && mode != 7 ? flagsOfMode(mode).rewarded : nullptr;
    return flag && this->*flag;
}

// Writes each flag that `IsLetterDone` tests. `Finished` is not among them, but it shares the bit
// of `Actboarded` and so turns true once the record is stored and loaded again.
void CurriculumData::SetLetterDone(bool done) {
    SetPainted(done);
    Earned = Rewarded = step5first = workbook = gameshow = lessontest = done;
}

// A missing field leaves its member as it was, so a reused record keeps its old flags when the
// list is empty.
void CurriculumData::Init(const std::string& data, const std::vector<std::string>& list, bool flagsPatch) {
    Data = data;
    if (!list.empty()) SetFlags(readFlags(list[0]), flagsPatch);
    if (list.size() > 1) Progress = readProgress(list[1], 1);
}

// The fields start at index 1 and the patch is on by default: flags "1" and progress "250" give
// `Earned` with the patch, and `Progress` 2. `Dump` writes the two-field form with unscaled
// progress, so its output goes back through `Init`.
void CurriculumData::Read(const std::string& data, const std::vector<std::string>& list) {
    Data = data;
    if (list.size() > 1) SetFlags(readFlags(list[1]));
    if (list.size() > 2) Progress = readProgress(list[2], 100);
}

std::string CurriculumData::Dump() const {
    return fmt::format("{} {}", GetFlags(), Progress);
}

// `Data` must be set first, because it completes the key; records with the same mode name and item
// overwrite each other.
void CurriculumData::Save(const std::string& modeName) const {
    const std::string key = "curriculum." + modeName + "." + Data;
    log::info("SAVING: {} {}", key, Dump());
    Prefs::SetString(key, Dump());
}

std::string CurriculumData::ToString() const {
    std::vector<std::string> groups;
    for (const std::uint32_t bits :
         {kPlainBits, kWordBuildingBits, kRhymeBits, kVocabularyBits, FLAG_EARNED9, FLAG_MASTERED, FLAG_MASTEREDONCE,
          FLAG_MASTEREDTWICE, FLAG_WORKBOOK, FLAG_GAMESHOW, FLAG_LESSONTEST, FLAG_LEVELTEST, FLAG_PRELEVELTEST}) {
        // A group is added even when none of its flags is set. The mask only picks the rows; the
        // member decides what is printed, so `Finished` and `Actboarded` show separately despite
        // their common bit.
        std::string& group = groups.emplace_back();
        for (const auto& stored : kStoredFlags)
            if ((stored.bit & bits) && this->*stored.flag) group += stored.shortText;
    }
    return text::join(groups, " | ");
}

// Shows the members, not the packed word: with only `alphabetbook` set, `earned5` reads False
// although `GetFlags()` contains 0x100.
std::string CurriculumData::ToString2() const {
    std::vector<std::string> lines;
    for (const auto& stored : kStoredFlags)
        lines.push_back(std::string(stored.label) + (this->*stored.flag ? "True" : "False"));
    return text::join(lines, "\n");
}

} // namespace blorvy
