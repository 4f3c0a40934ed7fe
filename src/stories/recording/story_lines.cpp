/*
 * Turns a story's marked-up pages into the plain lines to read, finds the clips that belong to a
 * word or a page, and converts progress to per cent and back. The functions keep no state.
 */
#include "stories/recording/story_lines.h"

#include "engine/math.h"
#include "engine/text.h"
#include "foundation/basics.h"

#include <algorithm>

namespace blorvy::recording {

std::string lineText(std::string_view pageText) {
    std::string plain = text::replace(text::replace(pageText, "|", ""), "_", "-");
    // Each round removes one pair of @ and what stands between; a lone @ stays and must end the
    // loop, which would otherwise find it for ever.
    for (size_t open; (open = plain.find('@')) != plain.npos;) {
        const size_t close = plain.find('@', open + 1);
        if (close == plain.npos) break;
        plain.erase(open, close - open + 1);
    }
    std::string line;
    for (const std::string& word : text::words(plain))
        line += line.empty() || text::contains(".,?!", word.substr(0, 1)) ? word : " " + word;
    return line;
}

std::string clipOfWord(std::string_view word) {
    std::string name = text::lower(word);
    std::erase_if(name, [](char character) { return text::contains(".,\"!?:;", {&character, 1}); });
    return name;
}

std::string sentenceClip(const StoryScript& script, int page) {
    // Actions are asked for from 1 upwards, and the first empty one ends the search.
    for (int index = 1;; ++index) {
        const std::string action = script.GetPageAction(page, index);
        if (action.empty()) return "";
        const std::vector<std::string> fields = text::words(action);
        if (fields.size() > 2 && (fields[1] == "BubbleGame" || fields[1] == "ReadIt")) return fields[2];
    }
}

std::string progressText(int kept, int lines) {
    return std::to_string(kept * 100 / std::max(lines, 1));
}

int lineAfter(std::string_view progress, int lines) {
    const std::optional<float> perCent = text::toFloat(progress);
    if (!perCent || !std::isfinite(*perCent)) {
        if (!progress.empty()) Common::LogWarning("Progress parse error: " + std::string(progress));
        return 0;
    }
    return std::min(roundToInt(std::clamp(*perCent, 0.f, 100.f) * lines / 100), std::max(lines - 1, 0));
}

} // namespace blorvy::recording
