#include "coach/subtitle.h"

#include "coach/options.h"
#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/gui.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/lifetime.h"
#include "flow/settings.h"
#include "foundation/palette.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <utility>

namespace blorvy {
namespace {

constexpr int MAXLINES = 4;
constexpr float kLeastSeconds = 3, kSecondsPerCharacter = 0.03f;
// Between the corner buttons, growing up from the bottom edge, so that the answers above stay readable.
constexpr Rect kBox{96, kScreenHeight - 296, 436, 288};
constexpr TextStyle kStyle{.size = 24, .color = kWhite, .anchor = Anchor::LowerLeft, .wrap = true};

struct Captions {
    std::unordered_map<std::string, std::string> subtitles; ///< by the clip's lower-cased file name
    std::string loadedLang;
    bool needReload = false;

    std::deque<std::string> displayedLines; ///< newest first
    float displayTime = 0;
    float scale = 1;
} gCaptions;

const ResetAtEndOf kSceneReset{Lifetime::Scene, [] {
                                   Subtitle::inGame = false;
                                   Subtitle::clearance = 0;
                               }};
const ResetAtEndOf kLearnerReset{Lifetime::Learner, Subtitle::HideSubtitles};

std::string keyOf(std::string_view path) {
    return text::lower(path.substr(path.rfind('/') + 1));
}

void readLine(const std::string& line) {
    if (line.starts_with("//")) return;
    for (const char* mark : {"*silence*", "*variable*", "N/A"})
        if (text::contains(line, mark)) return;

    std::string cleaned = text::replace(text::trim(line), "…", "...");
    for (const char* noise : {".wav", ".mp3", "Content: "}) cleaned = text::replace(cleaned, noise, "");
    const auto fields = text::split(cleaned, '^');
    if (fields.size() == 2 || fields.size() == 3) gCaptions.subtitles[keyOf(fields[0])] = text::trim(fields[1]);
}

void DoReload() {
    const std::string& language = LocaleSettings::SUBTITLE_LANGUAGE;
    if (!LocaleSettings::showSubtitles || language == gCaptions.loadedLang) return;
    Subtitle::HideSubtitles();
    gCaptions.subtitles.clear();
    gCaptions.loadedLang.clear();
    if (language != "en" && language != "kr") {
        LocaleSettings::showSubtitles = LocaleSettings::subtitlesEnabled = false;
        return;
    }
    gCaptions.loadedLang = language;
    const auto file = assets::findText(language == "kr" ? "voContentKR" : "voContent");
    for (const std::string& line : text::lines(file.value_or(""))) readLine(line);
}

bool isLetterOrWord(const std::string& sound) {
    const std::string path = text::lower(sound);
    for (const char* mark : {"coach/letternames/", "coach/lettersounds/", "coach/cwords_", "coach/mwords_",
                             "coachwords/cwords_", "quovwords/mwords_"})
        if (text::contains(path, mark)) return true;
    return false;
}

/// How many lines the captions would fill if they ran on.
int linesFilled() {
    return font::layout(text::trim(text::replace(Subtitle::GetLines(), "\n", " ")), kStyle, kBox).lines.size();
}

} // namespace

void Subtitle::SetText(const std::string& sound, float seconds) {
    if (!LocaleSettings::subtitlesEnabled || !LocaleSettings::showSubtitles) return;
    if (inGame && isLetterOrWord(sound)) return;
    // A learner's stored choice needs no visit to the options to take effect.
    DoReload();
    const std::string caption = LocaleSettings::showSoundFiles ? text::lower(sound) : Translate(sound);
    if (caption.empty()) return;

    gCaptions.displayTime += std::max(seconds, kLeastSeconds) + kSecondsPerCharacter * text::decodeUtf8(caption).size();
    auto& lines = gCaptions.displayedLines;
    if (lines.size() > MAXLINES) lines.clear();
    lines.push_front(caption);
    if (linesFilled() > MAXLINES) lines.resize(1);
    gCaptions.scale = 1 - 0.1f * std::clamp(linesFilled() - MAXLINES, 0, 4);
}

std::string Subtitle::Translate(const std::string& sound) {
    const auto found = gCaptions.subtitles.find(keyOf(sound));
    return found == gCaptions.subtitles.end() || found->second.empty() ? "" : "- " + found->second;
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
    TextStyle style = kStyle;
    style.size *= gCaptions.scale;
    const std::string lines = GetLines();
    const Rect box = kBox.moved(0, -clearance);
    for (const font::Line& line : font::layout(lines, style, box).lines)
        if (!line.text.empty()) gui::fill(line.rect.inset(-8, 0), ui::kInk.withAlpha(0.85f), 7);
    gui::label(box, lines, style);
}

void Subtitle::onDestroy() {
    gCaptions = {};
}

} // namespace blorvy
