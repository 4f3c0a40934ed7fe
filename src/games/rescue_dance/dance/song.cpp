/*
 * Loads a song's sound and its cue text by one name and parses the text into timed cues and a line
 * of lyrics.
 */
#include "games/rescue_dance/dance/song.h"

#include "engine/text.h"
#include "foundation/assets.h"

#include <algorithm>

namespace blorvy::dance {
namespace {

constexpr size_t kHeadingLines = 2;

bool isSongName(std::string_view name) {
    // Slashes and dots are refused, so the path stays within "dogsongs/". The unsigned char
    // matters: isalnum is undefined for negative values.
    return !name.empty() && std::ranges::all_of(name, [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

} // namespace

CueFile readCueFile(std::string_view text) {
    CueFile file;
    bool readingLyrics = false;
    // Holds a time until its code arrives. The lines "1.5", "x", "5" give one cue, 5 at 1.5
    // seconds.
    std::optional<float> time;
    const std::vector<std::string> lines = text::split(text, '\n');
    for (size_t i = kHeadingLines; i < lines.size(); ++i) {
        std::string line = lines[i];
        // Tested before the tags are removed; the lines with the opening and closing tags count as
        // lyrics too.
        const bool isLyrics = readingLyrics || text::contains(line, "<lyrics");
        readingLyrics = isLyrics && !text::contains(line, "</lyrics");
        for (const char* tag : {"<float>", "</float>", "<data>", "</data>", "<lyrics>", "</lyrics>", "\r"})
            line = text::replace(line, tag, "");

        if (isLyrics) {
            if (!line.empty()) file.lyrics += line + " ";
        } else if (!time) {
            time = text::toFloat(line);
        } else if (const auto code = text::toInt(line)) {
            file.cueList.push_back({*time, *code});
            time.reset();
        }
    }
    // A leading blank would count as an empty word 0 and shift all the others. Lyrics of blanks
    // alone become empty.
    file.lyrics.erase(0, file.lyrics.find_first_not_of(' '));
    return file;
}

Song LoadSong(std::string_view name) {
    const std::string plainName = text::replace(name, ".xml", "");
    if (!isSongName(plainName)) return {};
    const std::string path = "dogsongs/" + plainName;
    return {AB::Load<AudioClip>(path), readCueFile(AB::findText(path).value_or(""))};
}

} // namespace blorvy::dance
