/*
 * Stores quiz progress as one text in the profile, records joined by "$" and their fields by ":".
 * ReadProgress fills the map with the records of the present lesson, and WriteProgress turns the
 * whole map back into text. Reading must therefore come first, or a write would drop the lesson's
 * other stories.
 */
#include "gameshow/progress.h"

#include "engine/text.h"
#include "foundation/basics.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "server/session.h"

#include <fmt/core.h>

namespace blorvy {
namespace {

constexpr const char* kProfileKey = "quizsave";

// Read in both directions, from name to state and back. The numbers are stored in the profile, so
// changing one would make saved records mean something else.
constexpr std::pair<std::string_view, int> storystates[] = {{"intro", SGSProgress::kIntro},
                                                            {"story", SGSProgress::kStory},
                                                            {"questionintro", SGSProgress::kQuestionIntro},
                                                            {"questions", SGSProgress::kQuestions},
                                                            {"questionend", SGSProgress::kQuestionEnd}};

std::optional<SGSProgress> parseRecord(const std::vector<std::string>& field, int lesson) {
    const auto key = text::split(field[0], '_');
    // Takes a key and five numbers: "R_5_3:20:4:1:0:2" is state 20, page 4 and scores 1, 0, 2, and
    // counts only in lesson 5.
    if (field.size() != 6 || key.size() < 2 || text::toInt(key[1]) != lesson) return std::nullopt;
    int number[5];
    for (int i = 0; i < 5; ++i) {
        const auto value = text::toInt(field[i + 1]);
        if (!value) return std::nullopt;
        number[i] = *value;
    }
    return SGSProgress{number[0], number[1], {number[2], number[3], number[4]}};
}

} // namespace

std::optional<int> SGSProgress::stateNamed(std::string_view name) {
    for (const auto& [known, state] : storystates)
        if (known == name) return state;
    return std::nullopt;
}

// The mark is searched for literally in the page strings, so its two digits and closing bracket
// matter. State 20 gives "[Spage^04]" on page 4 and "[Sstate^story]" on page 0; state 40 on page
// 12 gives "[Spagq^12]". A state outside the table, such as kNotStarted, gives none.
std::optional<std::string> SGSProgress::resumeMark() const {
    for (const auto& [name, state] : storystates) {
        if (state != storystate) continue;
        if (page == 0) return fmt::format("[Sstate^{}]", name);
        return fmt::format("[S{}^{:02}]", storystate < kQuestionIntro ? "page" : "pagq", page);
    }
    return std::nullopt;
}

bool QuizSave::CompareProgress::operator()(const std::string& a, const std::string& b) const {
    // Keys that differ only in case are one entry.
    return text::upper(a) < text::upper(b);
}

std::string QuizSave::keyOf(bool forced, int lesson, int story) {
    return fmt::format("{}_{}_{}", forced ? 'F' : 'R', lesson, story);
}

SGSProgress QuizSave::ReadProgress(const std::string& key) {
    progress_dict.clear();
    progress_lastread = Prefs::GetString(kProfileKey, "");
    Common::LogWarning("progress_lastread = " + progress_lastread);
    for (const std::string& part : text::words(progress_lastread, '$')) {
        const auto field = text::split(part, ':');
        if (const auto record = parseRecord(field, PuxMain::GetLesson())) progress_dict[field[0]] = *record;
    }
    // Creates a blank entry when there is none, which the next write stores along with the others.
    return progress_dict[key];
}

void QuizSave::WriteProgress(const std::string& key, const SGSProgress& record) {
    // With an empty key, the records already held are written unchanged.
    if (!key.empty()) progress_dict[key] = record;
    std::vector<std::string> parts;
    for (const auto& [name, saved] : progress_dict)
        parts.push_back(fmt::format("{}:{}:{}:{}:{}:{}", name, saved.storystate, saved.page, saved.score[0],
                                    saved.score[1], saved.score[2]));
    // The preference is set only when the text differs from the last one read or written;
    // SaveAsset runs either way.
    if (const std::string joined = text::join(parts, "$"); joined != progress_lastread) {
        Prefs::SetString(kProfileKey, joined);
        Common::LogWarning("SGS progress save: " + joined);
        progress_lastread = joined;
    }
    Duvazuz::SaveAsset();
}

} // namespace blorvy
