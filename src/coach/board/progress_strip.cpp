/*
 * Keeps the items being learned with their progress, and draws them as bars for letters or slots
 * for words. SetProgress() adds or updates one item; ClearProgress() empties the list and refills
 * it from the bucket or the curriculum. draw() reads the mode anew each time and records where the
 * items it draws have landed, which placeOf() then reports, so a place is known only after a draw.
 * The gauge for tests shares the bar drawing but none of the strip's state.
 */
#include "coach/board/progress_strip.h"

#include "buckets/bucket_data.h"
#include "coach/letter_table.h"
#include "curriculum/curriculum.h"
#include "engine/clock.h"
#include "engine/gui.h"
#include "engine/text.h"
#include "foundation/assets.h"
#include "foundation/basics.h"
#include "foundation/printed.h"
#include "foundation/ui.h"
#include "profile/pux_main.h"

#include <fmt/core.h>

#include <algorithm>

namespace blorvy::board {
namespace {

constexpr size_t kLetterTargets = 3;

bool inBucket() {
    return PuxMain::GetBucketLevel() != -1;
}

bool hasSlots(const std::string& mode) {
    return mode == "rhyme" || mode == "wordbuilding" || mode == "wordrecognition" || mode == "vocabulary";
}

/// A vocabulary exam draws no strip, but keeps its words for the vocabulary that follows it.
bool keepsWords(const std::string& mode) {
    return hasSlots(mode) || mode == "vocabularyexam";
}

/// Narrowed by a tenth of its width on each side, and taller by 0.3 of its height above and below; less of both for
/// a word with an apostrophe.
Rect pictureRect(Rect slot, const std::string& word) {
    const bool possessive = text::contains(word, "'");
    // A slot of 100 by 50 gives a picture of 80 by 80, or 84 by 62 with an apostrophe.
    const float dx = -0.1f * slot.width * (possessive ? 0.8f : 1), dy = 0.3f * slot.height * (possessive ? 0.4f : 1);
    return {slot.x - dx, slot.y - dy, slot.width + 2 * dx, slot.height + 2 * dy};
}

float progressOf(const std::string& item, const std::string& mode) {
    // In a bucket the count is raw: a count of 2 gives 0.67 in the letter modes, but 2 in the
    // others.
    if (inBucket()) return BucketData::getDatasetProgress(item) / (isLetterMode(mode) ? 3.f : 1.f);
    return Curriculum::The ? Curriculum::The->GetProgress(item, mode) : 0;
}

TexturePtr slotPicture(const std::string& item, const std::string& mode) {
    const bool twoSteps = mode == "wordrecognition" || mode == "vocabulary";
    // Outside a bucket this needs a curriculum; draw() comes here only for modes with slots, and
    // without a curriculum the mode is "".
    const int count = inBucket() ? BucketData::getDatasetProgress(item) : Curriculum::The->GetProgressCount(item);
    if (count < 0) Common::LogWarning(fmt::format("onGUI progress is out of bounds {} {}", item, count));
    // A count above the range takes the highest level, a negative one level 0.
    const int level = std::clamp(count, 0, twoSteps ? Curriculum::eWordRecognitionMaxProgress : 1);
    return AB::Load<Texture>("scoreboard/board_" + (twoSteps ? "wordrecognition" : mode) + "_" + std::to_string(level));
}

void drawBar(Rect area, float center, float height, Color color) {
    // The extra 0.025 leaves a stub to see at zero progress.
    const float tall = area.height * (height + 0.025f);
    gui::fill({area.x + (center - 0.05f) * area.width, area.bottom() - tall, 0.1f * area.width, tall}, color, 3);
}

} // namespace

std::string ProgressStrip::displayName(const std::string& item, const std::string& mode) {
    const auto phoneme = DataSet::Phonemes.find(item);
    return mode == "phoneme" && phoneme != DataSet::Phonemes.end() ? phoneme->second.PostFixGfx : item;
}

void ProgressStrip::SetProgress(const std::string& item, const std::string& mode) {
    ++mChanges;
    const float progress = progressOf(item, mode);
    // Showing a word that is still being asked would give it away.
    if (mode == "wordrecognition" && progress < (inBucket() ? Curriculum::eWordRecognitionMaxProgress : 0.99f)) return;

    // A known item only gets a new target; its bar goes on from its present height.
    for (ProgressData& entry : Progress) {
        if (entry.name != item) continue;
        entry.target = progress;
        return;
    }
    if (!isLetterMode(mode) && !keepsWords(mode)) return;
    // Letters are kept in alphabetical order: "c" goes before "m" in a list of "a" and "m". In the
    // word modes this finds nothing, so words are appended.
    const auto comesAfter = [&](const ProgressData& entry) {
        return isLetterMode(mode) && text::lower(entry.name) > text::lower(item);
    };
    ProgressData entry{item, progress};
    // A word whose picture shows another meaning than the story's is printed instead.
    const std::string picture = "gfx/words/word_" + item + ".picture";
    if (keepsWords(mode))
        entry.texture = !Curriculum::The || Curriculum::The->ShowsWordPicture(item) ? AB::Load<Texture>(picture)
                                                                                    : printedPicture(picture);
    Progress.insert(std::find_if(Progress.begin(), Progress.end(), comesAfter), std::move(entry));
}

void ProgressStrip::ClearProgress() {
    ++mChanges;
    Progress.clear();
    const std::string mode = currentMode();
    // Word recognition starts empty; SetProgress() adds its words one by one as they are finished.
    if (!Curriculum::The || mode == "wordrecognition") return;

    if (inBucket()) {
        if (const BucketGameDataset* dataset = BucketData::currentWords())
            for (const std::string& word : dataset->words) SetProgress(word, mode);
        return;
    }
    const auto* records = Curriculum::The->itemTable(mode);
    const auto& targets = Curriculum::The->CurrentDataSet.Right;
    // In the letter modes the first three targets are looked at, even if one of them has no record
    // and is left out.
    const size_t count = isLetterMode(mode) ? std::min(targets.size(), kLetterTargets) : targets.size();
    for (size_t at = 0; at < count; ++at)
        if (records && records->contains(targets[at])) SetProgress(targets[at], mode);
}

Vec2 ProgressStrip::placeOf(const std::string& item, const Layout& layout) const {
    // A width of zero marks an item that has not been drawn yet.
    for (const ProgressData& entry : Progress)
        if (entry.name == item && entry.rect.width > 0) return entry.rect.center();
    return layout.progress().center();
}

void ProgressStrip::draw(const Layout& layout) {
    const std::string mode = currentMode();
    if (isLetterMode(mode)) drawBars(layout.progress(), mode);
    if (hasSlots(mode)) drawSlots(layout.progress(), mode, layout.wordWedgeMode ? 4 : 3);
}

void ProgressStrip::drawBars(Rect area, const std::string& mode) {
    const float count = static_cast<float>(Progress.size());
    // Bars 0.1 wide with equal gaps around them: three leave gaps of 0.175 and have their centres
    // at 0.225, 0.5 and 0.775.
    const float gap = (1 - 0.1f * count) / (count + 1);
    // A single bar carries no name, so it may use the room that names need above the bars.
    const float tallest = count == 1 ? 0.95f : 0.7f;
    area = area.moved(0, -3);

    // The bars grow towards their targets, and the items' places follow them, also while they are drawn as before.
    Bars& shown = mBarsShown;
    // The sizes are compared here, so that `same` is already false where heights[at] would be read
    // past the end.
    bool same = area == shown.area && mode == shown.mode && mChanges == shown.changes &&
                shown.heights.size() == Progress.size();
    float center = gap + 0.05f;
    for (size_t at = 0; at < Progress.size(); ++at) {
        ProgressData& entry = Progress[at];
        entry.frac = lerp(entry.frac, clamp01(entry.target), frames::approach(0.1f));
        const float height = entry.frac * tallest;
        const float top = area.bottom() - area.height * (height + 0.025f);
        entry.rect = Rect::around({area.x + center * area.width, top - 17}, Vec2(area.width / 4));
        same = same && shown.heights[at] == height;
        center += gap + 0.1f;
    }
    if (mBars.replays(same)) return;
    shown.area = area;
    shown.mode = mode;
    shown.changes = mChanges;
    shown.heights.clear();

    center = gap + 0.05f;
    for (const ProgressData& entry : Progress) {
        const float height = entry.frac * tallest;
        shown.heights.push_back(height);
        drawBar(area, center, height, entry.name.size() == 1 ? GetLetterColor(entry.name[0]) : Color{0, 0, 1, 1});
        const std::string name = displayName(entry.name, mode);
        // The scale at which the name fits its bar's share of the strip, counting each letter as
        // wide as an "n". An empty name counts as one letter, which avoids a division by zero.
        const float room = (gap + 0.1f) * area.width / (std::max<size_t>(name.size(), 1) * FontK);
        if (count > 1) drawLetters(name, entry.rect.center(), std::min(0.36f, room));
        center += gap + 0.1f;
    }
    mBars.keep();
}

void ProgressStrip::drawSlots(Rect area, const std::string& mode, int slots) {
    const float height = area.height / slots;
    for (int slot = 0; slot < slots && slot < std::ssize(Progress); ++slot) {
        ProgressData& entry = Progress[slot];
        // Slots fill from the bottom up; items beyond the last slot are not drawn.
        entry.rect = {area.x - 5, area.bottom() - (slot + 1) * height, area.width + 10, height};
        gui::picture(entry.rect, slotPicture(entry.name, mode));
        if (entry.texture) gui::pictureFitted(pictureRect(entry.rect, entry.name), entry.texture);
    }
}

void AssessmentGauge::startDemo() {
    *this = {.answered = 0.2f, .demoInProgress = true};
}

void AssessmentGauge::draw(const Layout& layout) {
    const Rect area = layout.progress();
    drawBar(area, 0.5f, 0.97f, ui::kInk.withAlpha(0.1f));
    drawBar(area, 0.5f, clamp01(answered) * 0.97f, ui::kGo.withAlpha(0.4f));
    drawBar(area, 0.5f, clamp01(right) * 0.97f, ui::kGo);
    if (!demoInProgress) return;

    demoTime += Time::delta();
    if (answered > 0.99f) {
        // From 0.2, four steps half a second apart reach 1, while the right answers stop at 0.6.
        // The last step set the timer to 0, so the demo holds the full gauge for 2 seconds more.
        demoInProgress = demoTime <= 2;
    } else if (demoTime >= 0.5f) {
        demoTime = 0;
        answered += 0.2f;
        right = std::min(right + 0.2f, 0.6f);
    }
}

} // namespace blorvy::board
