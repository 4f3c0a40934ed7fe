#include "coach/subtitle.h"

#include "coach/options.h"
#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/draw.h"
#include "engine/gui.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/lifetime.h"
#include "flow/settings.h"
#include "foundation/basics.h"
#include "foundation/drawable.h"
#include "foundation/palette.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <limits>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace blorvy {
namespace {

constexpr int MAXLINES = 4;
constexpr float kLeastSeconds = 3, kSecondsPerCharacter = 0.03f;
/// Fragments of one sentence follow each other closer than this.
constexpr float kJoinedWithin = 0.35f;
// Between the corner buttons, growing up from the bottom edge, so that the answers above stay readable.
constexpr Rect kBox{96, kScreenHeight - 296, 436, 288};
constexpr TextStyle kStyle{.size = 24, .color = kWhite, .anchor = Anchor::LowerLeft, .wrap = true};
/// Below the top row of buttons; the captions move no higher to keep clear of something.
constexpr float kHighest = 90, kMoveBy = 6;
/// A better place no further than this from where the captions stand does not move them.
constexpr float kSettleWithin = 3 * kMoveBy;
/// Text that moves further than this from one step to the next is on its way, and not yet there to be read.
constexpr float kStillWithin = 3;
/// Fainter text is fading in or out.
constexpr float kLeastAlpha = 0.3f;
constexpr int kCaptionDepth = -5;
constexpr float kLargestButton = 0.2f * kScreenWidth * kScreenHeight;

struct Kept {
    Rect rect;
    long step;
};

struct Captions {
    std::unordered_map<std::string, std::string> subtitles; ///< by the clip's lower-cased file name
    /// By the whole lower-cased path: two clips of one file name in different folders are different lines.
    std::unordered_map<std::string, std::string> byPath;
    std::string loadedLang;
    bool needReload = false;

    std::deque<std::string> displayedLines; ///< newest first
    float displayTime = 0;
    float scale = 1;
    /// When the newest caption's clip ends, while its sentence goes on; below zero when it has ended.
    float sentenceOpenUntil = -1;
    /// When the newest captioned clip ends, and whether the clips since a question are the answers that it offers.
    float lastClipEnds = -1;
    bool listing = false;
    /// A clip without a caption, or a letter or word that a line led up to, followed the open sentence.
    bool afterUncaptioned = false;
    /// The clips whose English captions go on with a sentence begun before them ("together."), whatever the language
    /// shown: a sentence that waited for a letter or word goes on after it only with one of these.
    std::unordered_set<std::string> goingOn;
    std::vector<Kept> keptClear;
    /// Where the last look found text and buttons behind the captions, and which of them stood still.
    std::vector<Rect> shownBefore, still;
    long lookedAt = -1;
    /// How far the captions of these lines moved up.
    std::string placedLines;
    float placedBy = 0;
} gCaptions;

const ResetAtEndOf kSceneReset{Lifetime::Scene, [] {
                                   Subtitle::inGame = false;
                                   Subtitle::clearance = 0;
                                   gCaptions.keptClear.clear();
                               }};
const ResetAtEndOf kLearnerReset{Lifetime::Learner, Subtitle::HideSubtitles};

/// A letter's clip is one for both of its cases, and its caption is the lowercase letter: asked for by the capital
/// ("letternames/c_I", "C_I"), as a scene that shows the capital asks for it, it is captioned with the capital.
std::string inCaseAsked(std::string_view sound, const std::string& caption) {
    const bool isLetter = caption.size() == 1 && std::islower(static_cast<unsigned char>(caption[0]));
    if (!isLetter || sound.size() < 2 || sound[sound.size() - 2] != '_' ||
        std::tolower(static_cast<unsigned char>(sound.back())) != caption[0])
        return caption;
    return std::string(1, sound.back());
}

void readLine(const std::string& line) {
    if (line.starts_with("//")) return;
    for (const char* mark : {"*silence*", "*variable*", "N/A"})
        if (text::contains(line, mark)) return;

    std::string cleaned = text::replace(text::trim(line), "…", "...");
    for (const char* noise : {".wav", ".mp3", "Content: "}) cleaned = text::replace(cleaned, noise, "");
    const auto fields = text::split(cleaned, '^');
    if (fields.size() != 2 && fields.size() != 3) return;
    gCaptions.subtitles[Subtitle::keyOf(fields[0])] = text::trim(fields[1]);
    gCaptions.byPath[text::lower(fields[0])] = text::trim(fields[1]);
}

/// "together." goes on with the sentence before it; "Can you pop it?" starts another.
void readGoingOn() {
    gCaptions.goingOn.clear();
    for (const std::string& line : text::lines(assets::findText("voContent").value_or(""))) {
        const auto fields = text::split(line, '^');
        if (fields.size() >= 2 && !fields[1].empty() && std::islower(static_cast<unsigned char>(fields[1][0])))
            gCaptions.goingOn.insert(Subtitle::keyOf(fields[0]));
    }
}

void DoReload() {
    const std::string& language = LocaleSettings::SUBTITLE_LANGUAGE;
    if (!LocaleSettings::showSubtitles || language == gCaptions.loadedLang) return;
    Subtitle::HideSubtitles();
    gCaptions.subtitles.clear();
    gCaptions.byPath.clear();
    gCaptions.loadedLang.clear();
    if (language != "en" && language != "kr") {
        LocaleSettings::showSubtitles = LocaleSettings::subtitlesEnabled = false;
        return;
    }
    gCaptions.loadedLang = language;
    const auto file = assets::findText(language == "kr" ? "voContentKR" : "voContent");
    for (const std::string& line : text::lines(file.value_or(""))) readLine(line);
    readGoingOn();
}

bool isLetterOrWord(const std::string& sound) {
    const std::string path = text::lower(sound);
    for (const char* mark : {"coach/letternames/", "coach/lettersounds/", "coach/cwords_", "coach/mwords_",
                             "coachwords/cwords_", "quovwords/mwords_"})
        if (text::contains(path, mark)) return true;
    return false;
}

/// A word said in the learner's own language gives the meaning of the English word captioned before it, whose file
/// name it shares.
bool isMeaningOfWord(const std::string& sound) {
    const std::string path = text::lower(sound);
    return (path.starts_with("sfx_kr/") || text::contains(path, "sfx_es/")) && isLetterOrWord(path);
}

/// How many lines the captions would fill if they ran on.
int linesFilled() {
    return font::layout(text::trim(text::replace(Subtitle::GetLines(), "\n", " ")), kStyle, kBox).lines.size();
}

bool endsSentence(std::string_view caption) {
    const std::string trimmed = text::trim(caption);
    return trimmed.empty() || std::string_view(".!?\"')").find(trimmed.back()) != std::string_view::npos ||
           trimmed.ends_with("…") || trimmed.ends_with("”");
}

/// Whether a clip that starts now follows one that ends then straight on; one that starts while the one before still
/// plays is another voice, not the rest of its sentence.
bool followsOn(float end) {
    const float sinceEnd = Time::now() - end;
    return sinceEnd > -kJoinedWithin / 4 && sinceEnd <= kJoinedWithin;
}

TextStyle currentStyle() {
    TextStyle style = kStyle;
    style.size *= gCaptions.scale;
    return style;
}

/// The dark backing of each line that has text.
std::vector<Rect> backings(const font::Layout& layout) {
    std::vector<Rect> rects;
    for (const font::Line& line : layout.lines)
        if (!line.text.empty()) rects.push_back(line.rect.inset(-8, 0));
    return rects;
}

Rect around(const std::vector<Rect>& rects) {
    if (rects.empty()) return {};
    float left = rects[0].x, top = rects[0].y, right = rects[0].right(), bottom = rects[0].bottom();
    for (const Rect& rect : rects) {
        left = std::min(left, rect.x);
        top = std::min(top, rect.y);
        right = std::max(right, rect.right());
        bottom = std::max(bottom, rect.bottom());
    }
    return {left, top, right - left, bottom - top};
}

/// The upright rectangle around the points as the camera sees them; none when one of them is behind it.
std::optional<Rect> onScreen(const Camera& camera, std::span<const Vec3> points) {
    Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const Vec3& point : points) {
        const Vec3 seen = camera.worldToScreen(point);
        if (seen.z <= 0) return std::nullopt;
        low = glm::min(low, Vec2(seen));
        high = glm::max(high, Vec2(seen));
    }
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

void addShown(std::vector<Rect>& shown, Rect rect) {
    rect = rect.intersected(kScreen);
    if (rect.width > 0 && rect.height > 0) shown.push_back(rect);
}

/// Where the last picture showed text behind the captions, or something to tap: labels, printed words and buttons of
/// the GUI, and text in the world as the main camera sees it.
std::vector<Rect> findShown() {
    std::vector<Rect> shown;
    for (const gui::Item& item : gui::recordedFrame().items) {
        if (item.depth <= kCaptionDepth || item.color.a < kLeastAlpha) continue;
        if (!item.texture && item.style.color.a >= kLeastAlpha) {
            for (const font::Line& line : font::layout(item.text, item.style, item.rect).lines)
                if (!line.text.empty()) addShown(shown, item.matrix.apply(line.rect).intersected(item.clip));
        } else if (item.texture && item.texture->name().starts_with("text:")) {
            addShown(shown, item.screenRect().intersected(item.clip));
        }
    }
    // A button is what the child is to tap: one that takes a good part of the screen is a backdrop or a catch-all.
    for (const gui::ButtonItem& button : gui::recordedFrame().buttons)
        if (button.enabled && !button.covered && button.rect.width * button.rect.height < kLargestButton)
            addShown(shown, button.rect);
    const Camera* camera = Camera::main();
    if (!camera || camera->target) return shown;
    for (const draw::Quad& quad : draw::recordedQuads()) {
        if (!(camera->layerMask >> (quad.layer & 31) & 1) || quad.color.a < kLeastAlpha) continue;
        if (!quad.texture->name().starts_with("text:")) continue;
        if (const auto rect = onScreen(*camera, quad.corners)) addShown(shown, *rect);
    }
    return shown;
}

bool near(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) <= kStillWithin && std::abs(a.y - b.y) <= kStillWithin &&
           std::abs(a.right() - b.right()) <= kStillWithin && std::abs(a.bottom() - b.bottom()) <= kStillWithin;
}

/// What is on show that stood in the same place in the step before, and so is there to be read; found once a step.
const std::vector<Rect>& shownStill() {
    const long step = Time::stepCount();
    if (gCaptions.lookedAt == step) return gCaptions.still;
    std::vector<Rect> found = findShown();
    // Without a look at the step before, all of it is taken to stand still.
    const bool lookedBefore = gCaptions.lookedAt == step - 1;
    gCaptions.still.clear();
    for (const Rect& rect : found)
        if (!lookedBefore ||
            std::ranges::any_of(gCaptions.shownBefore, [&](const Rect& was) { return near(rect, was); }))
            gCaptions.still.push_back(rect);
    gCaptions.shownBefore = std::move(found);
    gCaptions.lookedAt = step;
    return gCaptions.still;
}

float overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const float h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

/// How much of what must stay readable the captions would cover.
float covered(const std::vector<Rect>& lines, float dy) {
    const long step = Time::stepCount();
    float area = 0;
    for (const Rect& line : lines) {
        const Rect moved = line.moved(0, dy);
        for (const Kept& kept : gCaptions.keptClear)
            if (kept.step >= step - 1) area += overlap(moved, kept.rect);
        for (const Rect& shown : shownStill()) area += overlap(moved, shown);
    }
    return area;
}

/// The box of the captions: as low as they keep clear of what must stay readable, or else where they cover least.
/// Captions of the same lines stay where they stood while that is clear and not much higher, so that they do not
/// shiver as a model bobs.
Rect placedBox(const std::string& lines, const TextStyle& style) {
    const Rect box = kBox.moved(0, -Subtitle::clearance);
    const std::vector<Rect> rects = backings(font::layout(lines, style, box));
    if (rects.empty()) return box;
    const float top = around(rects).y;
    float best = 0, least = covered(rects, 0);
    for (float dy = -kMoveBy; least > 0 && top + dy >= kHighest; dy -= kMoveBy)
        if (const float area = covered(rects, dy); area < least) {
            least = area;
            best = dy;
        }
    const bool stays = lines == gCaptions.placedLines && std::abs(best - gCaptions.placedBy) <= kSettleWithin &&
                       covered(rects, gCaptions.placedBy) <= least;
    if (!stays) gCaptions.placedBy = best;
    gCaptions.placedLines = lines;
    return box.moved(0, gCaptions.placedBy);
}

} // namespace

void Subtitle::SetText(const std::string& sound, float seconds) {
    if (!LocaleSettings::subtitlesEnabled || !LocaleSettings::showSubtitles) return;
    // A letter or word left unsaid ends the sentence that led up to it.
    if (inGame && isLetterOrWord(sound)) return void(gCaptions.sentenceOpenUntil = -1);
    // A learner's stored choice needs no visit to the options to take effect.
    DoReload();
    const std::string caption = LocaleSettings::showSoundFiles ? text::lower(sound)
                                : isMeaningOfWord(sound)       ? ""
                                                               : Translate(sound);
    // A word said without a caption may stand inside the sentence under way ("Letters by your pux."), or between it
    // and the next ("Those letters make the sound /th/. We need ..."): what follows tells which.
    if (caption.empty()) {
        const bool inside = gCaptions.sentenceOpenUntil >= 0 && followsOn(gCaptions.sentenceOpenUntil);
        gCaptions.sentenceOpenUntil = inside ? Time::now() + std::max(seconds, 0.f) : -1;
        gCaptions.afterUncaptioned = inside;
        return;
    }

    gCaptions.displayTime += std::max(seconds, kLeastSeconds) + kSecondsPerCharacter * text::decodeUtf8(caption).size();
    auto& lines = gCaptions.displayedLines;
    // The answers offered straight after a question are each a line of their own.
    if (!followsOn(gCaptions.lastClipEnds)) gCaptions.listing = false;
    const bool startsAnother =
        std::exchange(gCaptions.afterUncaptioned, false) && !gCaptions.goingOn.contains(Subtitle::keyOf(sound));
    const bool goesOn = !LocaleSettings::showSoundFiles && !lines.empty() && gCaptions.sentenceOpenUntil >= 0 &&
                        followsOn(gCaptions.sentenceOpenUntil) && !gCaptions.listing && !startsAnother;
    if (goesOn) {
        lines.front() += " " + caption.substr(2);
        // "That is the letter" waited for this letter, and the sentence is whole unless the next clip goes on with it.
        gCaptions.afterUncaptioned = !text::contains(caption.substr(2), " ");
    } else {
        if (lines.size() > MAXLINES) lines.clear();
        lines.push_front(caption);
    }
    gCaptions.sentenceOpenUntil = endsSentence(lines.front()) ? -1 : Time::now() + std::max(seconds, 0.f);
    gCaptions.lastClipEnds = Time::now() + std::max(seconds, 0.f);
    if (const std::string newest = text::trim(lines.front()); newest.ends_with('?'))
        gCaptions.listing = true;
    else if (endsSentence(newest))
        gCaptions.listing = false;
    if (linesFilled() > MAXLINES) lines.resize(1);
    gCaptions.scale = 1 - 0.1f * std::clamp(linesFilled() - MAXLINES, 0, 4);
}

void Subtitle::keepClear(Rect rect) {
    const long step = Time::stepCount();
    std::erase_if(gCaptions.keptClear, [&](const Kept& kept) { return kept.step < step - 1; });
    gCaptions.keptClear.push_back({rect, step});
}

void Subtitle::keepClear(const Node& node) {
    const Camera* camera = Camera::main();
    if (gCaptions.displayedLines.empty() || !camera || camera->target) return;
    const Bounds bounds = node.bounds();
    if (bounds.empty()) return;
    std::array<Vec3, 8> corners;
    for (int corner = 0; corner < 8; ++corner)
        corners[corner] = {corner & 1 ? bounds.max.x : bounds.min.x, corner & 2 ? bounds.max.y : bounds.min.y,
                           corner & 4 ? bounds.max.z : bounds.min.z};
    // With a little room around it, as models bob and sway.
    if (const auto rect = onScreen(*camera, corners)) keepClear(rect->inset(-kMoveBy).intersected(kScreen));
}

Rect Subtitle::area() {
    if (gCaptions.displayedLines.empty()) return {};
    const TextStyle style = currentStyle();
    const std::string lines = GetLines();
    return around(backings(font::layout(lines, style, placedBox(lines, style))));
}

std::string Subtitle::keyOf(std::string_view path) {
    const std::string lower = text::lower(path);
    const std::string name = lower.substr(lower.rfind('/') + 1);
    if (text::contains(lower, "lettersounds/")) return "lettersounds/" + name;
    return text::contains(lower, "/words/") ? "words/" + name : name;
}

std::string Subtitle::Translate(const std::string& sound) {
    const std::string key = keyOf(sound);
    // The clip's own line, else the line of its file name, as a clip of a language's own folder is captioned.
    const std::string* caption = nullptr;
    if (const auto own = gCaptions.byPath.find(text::lower(sound)); own != gCaptions.byPath.end())
        caption = &own->second;
    else if (const auto named = gCaptions.subtitles.find(key); named != gCaptions.subtitles.end())
        caption = &named->second;
    if (!caption) Common::LogWarning("TRANSLATION NOT FOUND: " + key);
    return !caption || caption->empty() ? "" : "- " + inCaseAsked(sound, *caption);
}

std::string Subtitle::GetLines() {
    const auto& lines = gCaptions.displayedLines;
    if (lines.empty()) return "";
    std::string stacked;
    for (size_t age = MAXLINES - 1; age > 0; --age) stacked += (age < lines.size() ? lines[age] : "") + "\n";
    return stacked + lines.front();
}

void Subtitle::HideSubtitles() {
    gCaptions.displayedLines.clear();
    gCaptions.displayTime = 0;
    gCaptions.sentenceOpenUntil = -1;
    gCaptions.listing = gCaptions.afterUncaptioned = false;
}

void Subtitle::ReLoad() {
    gCaptions.needReload = true;
}

void Subtitle::update() {
    gCaptions.displayTime -= Time::delta();
    if (gCaptions.displayTime <= 0 || scene::name() == "LoaderScene") HideSubtitles();
    if (std::exchange(gCaptions.needReload, false)) DoReload();
}

void Subtitle::onGui() {
    if (!LocaleSettings::subtitlesEnabled || !LocaleSettings::showSubtitles || Options::isVisible) return;
    if (gCaptions.displayedLines.empty()) return;
    const TextStyle style = currentStyle();
    const std::string lines = GetLines();
    const Rect box = placedBox(lines, style);
    const font::Layout layout = font::layout(lines, style, box);
    for (const Rect& backing : backings(layout)) gui::fill(backing, ui::kInk.withAlpha(0.85f), 7);
    // Each line is a drawable of the subtitles' own registry; a caption takes no taps from the game beneath.
    Drawable2::Clear();
    TextStyle lineStyle = style;
    lineStyle.size = layout.size;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const font::Line& line = layout.lines[i];
        Drawable2 item({line.rect.x, line.rect.y, 0, 0}, line.text, 1, 0, style.color, false);
        item.SetFont(lineStyle);
        item.tappable = false;
        Drawable2::Add("subtitle" + std::to_string(i), std::move(item));
    }
    Drawable2::OnDraw();
}

void Subtitle::onCreate() {
    guiDepth = kCaptionDepth;
}

void Subtitle::onDestroy() {
    gCaptions = {};
}

} // namespace blorvy
