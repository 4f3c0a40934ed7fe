/*
 * Reads the test sections from a table and keeps the answers and undrawn questions of each.
 * readAll() builds and resets them; after that load() may restore saved answers, randomTargets()
 * draws a question and OnTargetClick() marks it in the answer string. That string and the list of
 * undrawn rows use the same row indexes. The link methods name the section that comes next.
 */
#include "assessment/section.h"

#include "curriculum/tables.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/text.h"

#include <algorithm>
#include <numeric>

namespace blorvy {
namespace {

using Section = AssessmentDataSet;

std::vector<int> numbers(const std::string& field, char separator) {
    std::vector<int> values;
    // A piece that is no number becomes 0 rather than vanishing, so later values keep their
    // places.
    for (const std::string& piece : text::words(field, separator)) values.push_back(text::toInt(piece).value_or(0));
    return values;
}

Section::HandOff readHandOff(const std::string& field) {
    auto values = numbers(field, ' ');
    // Pads with 0 or cuts to three values: "4 2" gives lesson 4, level 2 and mode 0.
    values.resize(3);
    return {values[0], values[1], values[2]};
}

Section::Links readLinks(const std::string& field) {
    Section::Links links;
    for (const std::string& entry : text::words(field)) {
        const auto pieces = text::split(entry, ':');
        if (const auto type = text::toInt(pieces.back()); type && pieces.size() == 2)
            links.push_back({pieces.front(), *type});
        else
            log::error("!!!!!!!!!!!!!!!!!rossz {}: the test sections have a malformed link", entry);
    }
    return links;
}

Section readHead(const TableRow& row) {
    Section section;
    section.name = fieldOf(row, 1);
    section.assessLevel = text::toInt(fieldOf(row, 2)).value_or(1);
    if (const auto part = numbers(fieldOf(row, 3), '/'); part.size() == 2) {
        section.part = part[0];
        section.parts = part[1];
    }
    section.isSecRound = fieldOf(row, 4) == "2";
    section.onFail = readHandOff(fieldOf(row, 5));
    section.onPass = readHandOff(fieldOf(row, 6));
    return section;
}

// Link rows replace earlier ones of their kind, while buckets and questions are appended and may
// spread over several rows.
void readDetail(Section& section, const TableRow& row) {
    const std::string &kind = row.front(), &field = fieldOf(row, 1);
    if (kind == "good") section.nextGoodDatasetIds = readLinks(field);
    if (kind == "wrong") section.nextWrongDatasetIds = readLinks(field);
    if (kind == "back") section.nextWrongDatasetBackIds = readLinks(field);
    if (kind == "buckets") {
        for (const std::string& ids : text::words(field)) section.buckets.push_back(numbers(ids, '+'));
        section.linkedSection = fieldOf(row, 2);
    }
    if (kind == "rows")
        for (const std::string& question : text::words(field, ';'))
            if (auto items = text::words(question); !items.empty()) section.dataset.push_back(std::move(items));
}

// With links a:1 and b:2, type 2 leads to b and type 5 to the first, a. The result refers into
// links or to kEnd, so links must outlive it.
const std::string& follow(const Section::Links& links, int gametype) {
    if (links.empty()) return Section::kEnd;
    const auto own = std::ranges::find(links, gametype, &Section::Link::gameType);
    return (own == links.end() ? links.front() : *own).section;
}

} // namespace

std::vector<Section> AssessmentDataSet::readAll() {
    std::vector<Section> sections;
    for (const TableRow& row : readTable("test_sections")) {
        if (row.front() == "section")
            sections.push_back(readHead(row));
        else if (!sections.empty())
            readDetail(sections.back(), row);
    }
    // Other methods read the first row or draw one without a check, so a section without questions
    // must not remain.
    if (std::erase_if(sections, [](const Section& section) { return section.dataset.empty(); }) > 0)
        log::error("A test section has no questions");
    for (Section& section : sections) section.reset();
    return sections;
}

void AssessmentDataSet::reset() {
    mQuestionArray.resize(dataset.size());
    std::iota(mQuestionArray.begin(), mQuestionArray.end(), 0);
    mAnswerString.assign(dataset.size(), '0');
}

void AssessmentDataSet::resetifallanswered() {
    if (allanswered()) reset();
}

// Expects a freshly reset section, since rows are taken out of the draw list but not put back.
// After "0120", rows 0 and 3 are left to draw; with resetifwrong, rows 0, 2 and 3.
void AssessmentDataSet::load(const std::string& answers, bool resetifwrong) {
    if (answers.size() != mAnswerString.size() || answers.find_first_not_of("012") != answers.npos) return;
    mAnswerString = answers;
    if (resetifwrong) std::ranges::replace(mAnswerString, '2', '0');
    std::erase_if(mQuestionArray, [this](int row) { return mAnswerString[row] != '0'; });
}

StatisticObject AssessmentDataSet::getStatistic() const {
    // The result follows the field order of StatisticObject: "0120" gives wrong 1, good 1,
    // answered 2, all 4.
    const int good = static_cast<int>(std::ranges::count(mAnswerString, '1'));
    const int wrong = static_cast<int>(std::ranges::count(mAnswerString, '2'));
    return {wrong, good, good + wrong, static_cast<int>(mAnswerString.size())};
}

const Section::Row& AssessmentDataSet::randomTargets() {
    if (mQuestionArray.empty()) resetifallanswered();
    // The list is still empty here if a drawn row was left unanswered. A '0' must then exist, and
    // the first one is taken: row 1 in "101".
    mCurrentTargetNum =
        mQuestionArray.empty() ? static_cast<int>(mAnswerString.find('0')) : Random::pick(mQuestionArray);
    std::erase(mQuestionArray, mCurrentTargetNum);
    return dataset[mCurrentTargetNum];
}

const std::string& AssessmentDataSet::nextGoodDatasetId(int gametype) const {
    return follow(nextGoodDatasetIds, gametype);
}

const std::string& AssessmentDataSet::nextWrongDatasetId(int gametype) const {
    return follow(nextWrongDatasetIds, gametype);
}

const std::string& AssessmentDataSet::nextWrongDatasetBackId(int gametype) const {
    return follow(nextWrongDatasetBackIds.empty() ? nextWrongDatasetIds : nextWrongDatasetBackIds, gametype);
}

} // namespace blorvy
