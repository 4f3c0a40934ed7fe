/*
 * Counts right and wrong answers per lesson and mode and keeps them in one preference as encoded
 * JSON. Adding an answer finds or creates the entry, raises a count and writes the whole tally
 * again. Parse must therefore run before answers are added for a learner, or the next save
 * replaces the stored counts with the new ones alone.
 */
#include "profile/answer_count.h"

#include "engine/text.h"
#include "flow/lifetime.h"
#include "foundation/basics.h"
#include "profile/json_record.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace blorvy {
namespace {

constexpr const char* kKey = "qzanswers";
constexpr float kSuccessRate = 0.6f;
constexpr int kMaxCount = 1'000'000'000;

// Assigns an empty object instead of calling Reset, which would also write the empty tally to the
// profile.
const ResetAtEndOf kReset{Lifetime::Learner, [] { AnswerCount::GetInstance() = {}; }};

/// "l5" gives 5, and "m4_2" gives 4.
std::optional<int> numberInName(const std::string& name) {
    // On an empty name, substr(1) would throw. The first character itself is not checked.
    if (name.empty()) return std::nullopt;
    return text::toInt(text::split(name.substr(1), '_').front());
}

// Both terms are at most 1,000,000,000, so their sum fits an int. A negative count adds nothing.
void add(int& total, int count) {
    total = std::min(total + std::clamp(count, 0, kMaxCount), kMaxCount);
}

} // namespace

AnswerCount& AnswerCount::GetInstance() {
    static AnswerCount instance;
    return instance;
}

void AnswerCount::AddAnswer(int lesson, int mode, bool right) {
    addAnswerCalled = true;
    AddAnswer3(lesson, mode, right, 1);
}

void AnswerCount::AddAnswer3(int lesson, int mode, bool right, int count) {
    Tally& tally = tallyOf(lesson, mode);
    add(right ? tally.right : tally.wrong, count);
    save();
}

void AnswerCount::CheckIfCalledAddAnswer(int lesson, int mode, bool right) {
    if (!addAnswerCalled) AddAnswer(lesson, mode, right);
}

// Requiring a right answer also keeps the divisor above 0.
double AnswerCount::GetRate(int lesson, int mode) const {
    for (const Tally& tally : mTallies)
        if (tally.lesson == lesson && tally.mode == mode && tally.right > 0)
            return static_cast<float>(tally.right) / static_cast<float>(tally.right + tally.wrong);
    return 0;
}

// The division is done in float like the constant, so exactly 3 of 5 passes; a quotient in double
// would fall just below 0.6f.
bool AnswerCount::HasSuccessRate(int lesson, int mode) const {
    return GetRate(lesson, mode) >= kSuccessRate;
}

void AnswerCount::Reset() {
    mTallies.clear();
    save();
}

// Creates the entry if there is none. It is saved as "0^0", which Parse leaves out.
void AnswerCount::ResetMode(int mode) {
    Tally& tally = tallyOf(PuxMain::GetLesson(), mode);
    tally.right = tally.wrong = 0;
    save();
}

bool AnswerCount::Parse() {
    mTallies.clear();
    if (Prefs::GetString(kKey).empty()) return false;

    const auto record = json_record::read(kKey);
    for (const auto& [lessonName, modes] : record.items()) {
        // Names with the same leading number share an entry: "m4" with "3^1" and "m4_2" with "2^0"
        // give 5 right and 1 wrong.
        for (const auto& [modeName, value] : modes.items()) {
            const auto lesson = numberInName(lessonName), mode = numberInName(modeName);
            const auto counts = text::split(value.is_string() ? value.get<std::string>() : "", '^');
            const auto right = text::toInt(counts.front()), wrong = text::toInt(counts.back());
            if (!lesson || !mode || counts.size() != 2 || !right || !wrong) {
                Common::LogError("An entry of the answer tally is damaged and is skipped");
            } else if (*right > 0 || *wrong > 0) {
                Tally& tally = tallyOf(*lesson, *mode);
                add(tally.right, *right);
                add(tally.wrong, *wrong);
            }
        }
    }
    // Writes the merged form back. If no entry was usable, the stored text is left as it was.
    if (!mTallies.empty()) save();
    return true;
}

std::string AnswerCount::Dump() const {
    return Common::EncodeBase64(GetString());
}

// Two entries look like {"l5":{"m4":"3^1","m6":"0^2"}}. An empty tally gives "{}", not an empty
// text.
std::string AnswerCount::GetString() const {
    auto record = nlohmann::ordered_json::object();
    for (const Tally& tally : mTallies)
        record[fmt::format("l{}", tally.lesson)][fmt::format("m{}", tally.mode)] =
            fmt::format("{}^{}", tally.right, tally.wrong);
    return record.dump();
}

// The reference holds only until the next new entry, which may move the vector's elements.
AnswerCount::Tally& AnswerCount::tallyOf(int lesson, int mode) {
    for (Tally& tally : mTallies)
        if (tally.lesson == lesson && tally.mode == mode) return tally;
    return mTallies.emplace_back(Tally{.lesson = lesson, .mode = mode});
}

void AnswerCount::save() const {
    Prefs::SetString(kKey, Dump());
}

} // namespace blorvy
