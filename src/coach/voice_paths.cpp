/*
 * Turns the name of a spoken line into the clip paths to try, and tells from the captions which
 * lines are parts of a longer sentence. `coachPaths` and `soundPaths` build ordered lists without
 * duplicates, and `firstClip` takes the first path that has a clip. The sentence table is kept for
 * one content folder at a time: `readLinesAhead` may start reading it on another thread, and the
 * first question about a line takes that result or reads the captions itself. `finishingEntries`
 * uses the table to find where a queue may be cut without breaking a sentence.
 */
#include "coach/voice_paths.h"

#include "curriculum/story_folders.h"
#include "engine/ahead.h"
#include "engine/assets.h"
#include "engine/files.h"
#include "engine/text.h"
#include "foundation/assets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_set>

namespace blorvy::voice {
namespace {

constexpr std::string_view kCoachWords = "sfx/coach/coachwords/cwords_";
constexpr std::string_view kSecondWords = "sfx/coach/mwords_";
constexpr std::string_view kSecondSounds = "sfx/coach/lettersounds/m_";

/// A working path and the list of its variants so far.
struct Search {
    std::string path;
    std::vector<std::string> paths = {};

    void add(std::string variant) {
        // The order is the order of preference, so a variant that is already listed keeps its
        // earlier place.
        if (std::find(paths.begin(), paths.end(), variant) == paths.end()) paths.push_back(std::move(variant));
    }
    // Adds nothing when `from` does not occur, so callers need not test for it. `path` itself
    // stays as it was.
    void alsoTry(std::string_view from, std::string_view to) {
        if (text::contains(path, from)) add(text::replace(path, from, to));
    }
    /// The later variants build on this one.
    void goOnWith(std::string_view from, std::string_view to) {
        alsoTry(from, to);
        path = text::replace(path, from, to);
    }
};

} // namespace

// "sfx_es/coach/mwords_cat" gives itself, then "sfx/coach/mwords_cat", then
// "sfx/coach/coachwords/cwords_cat": the folder of the language is dropped first, and the other
// voice is tried from there.
std::vector<std::string> coachPaths(const std::string& path) {
    Search search{text::lower(path)};
    search.add(search.path);
    search.goOnWith("sfx_es/", "sfx/");
    search.alsoTry("conversation_es", "conversation");
    if (text::contains(search.path, "_long")) {
        // Tried before "_long" is dropped, so a long form in the other voice is preferred to the
        // short form in the same one.
        search.alsoTry(kCoachWords, "sfx/mwords_");
        search.goOnWith("_long", "");
    }
    search.goOnWith("sfx/coach/quovwords/mwords_", kSecondWords);
    search.alsoTry(kSecondWords, kCoachWords);
    search.alsoTry(kCoachWords, kSecondWords);
    search.alsoTry(kSecondSounds, "sfx/coach/lettersounds/c_");
    search.goOnWith(kSecondSounds, kSecondWords);
    return search.paths;
}

// "sfx/Cwords_cat" gives "sfx/cwords_cat", "sfx/coach/coachwords/cwords_cat",
// "sfx/coach/mwords_cat", the word "cat" in the folder of the current story, and "sfx/ws_cat".
std::vector<std::string> soundPaths(const std::string& name) {
    Search search{text::lower(name)};
    search.goOnWith("sfx/mwords_", kSecondWords);
    search.goOnWith("sfx/cwords_", kCoachWords);
    search.alsoTry("sfx/coach/quovwords/mwords_", kSecondWords);
    search.alsoTry(kCoachWords, kSecondWords);
    // Tests `name` and not the working path, which is in lower case by now: only the spelling with
    // a capital letter asks for the story's own recording.
    if (text::contains(name, "Cwords_") || text::contains(name, "Mwords_")) {
        const std::string word = search.path.substr(search.path.rfind('_') + 1);
        search.add(text::lower("sfx/viru/" + StoryFolders::GetStoryPath() + "/words/" + word));
    }
    search.alsoTry(kCoachWords, "sfx/ws_");
    search.alsoTry("sfx/coach/cwords_", kCoachWords);
    search.alsoTry(kSecondWords, kCoachWords);
    return search.paths;
}

ClipPtr firstClip(const std::vector<std::string>& paths, const std::string& wanted) {
    for (const std::string& path : paths)
        if (ClipPtr clip = AB::Find<AudioClip>(path)) return clip;
    // Reports the name that was asked for, not the variants. An empty list ends here too.
    assets::reportMissing(wanted);
    return nullptr;
}

namespace {

/// The lines that wait for more, and those that go on with a sentence, by file name.
struct Fragments {
    std::unordered_set<std::string> leads, continuations;
};

// Each line is a path, "^" and the caption. "The first sound in" ends without a stop and is a
// lead; "is" also begins in lower case, so it is both a lead and a continuation.
Fragments fragmentsOf(std::string_view captions) {
    static constexpr std::string_view kWordFolders[] = {"words/", "cwords_", "mwords_", "letternames/",
                                                        "lettersounds/"};
    Fragments found;
    for (const std::string& line : text::lines(captions)) {
        const size_t mark = line.find('^');
        if (mark == line.npos) continue;
        const std::string path = text::lower(line.substr(0, mark)), words = text::trim(line.substr(mark + 1));
        const bool isWordOrLetter =
            std::ranges::any_of(kWordFolders, [&](auto folder) { return text::contains(path, folder); });
        // The caption of a single word or letter has no stop either, and would pass for an
        // unfinished sentence. The test for empty text also keeps `back` and `front` below valid.
        if (isWordOrLetter || words.empty()) continue;
        const std::string name = path.substr(path.rfind('/') + 1);
        if (std::string_view(".!?\"')").find(words.back()) == std::string_view::npos) found.leads.insert(name);
        if (std::islower(static_cast<unsigned char>(words.front()))) found.continuations.insert(name);
    }
    return found;
}

// The English captions list every line; a fragment is one in each language.
constexpr std::string_view kCaptions = "voContent";

/// Of the file of captions, to tell whether it changed after it was read.
using Stamp = std::optional<std::pair<std::uintmax_t, std::filesystem::file_time_type>>;
Stamp stampOf(const std::filesystem::path& folder) {
    std::error_code failure;
    const auto file = folder / (text::lower(kCaptions) + ".txt");
    const auto size = std::filesystem::file_size(file, failure);
    // The time is asked for only after the size was found, because a second call that succeeds
    // would clear the error of the first.
    const auto time = failure ? std::filesystem::file_time_type() : std::filesystem::last_write_time(file, failure);
    // A file that cannot be examined gives an empty stamp, and two empty stamps compare equal.
    return failure ? Stamp() : Stamp(std::pair(size, time));
}

/// Read on the thread of work ahead, from the content folder as it was then.
struct FragmentsRead {
    Fragments fragments;
    Stamp stamp;
};
struct FragmentsAhead {
    std::filesystem::path folder;
    std::optional<Later<FragmentsRead>> later;
};
FragmentsAhead gAhead;
std::filesystem::path gReadFrom; ///< the content folder whose table is known

// The reference stays valid, but what it refers to is replaced once the content folder changes.
const Fragments& fragments() {
    // Read again for other content.
    auto& readFrom = gReadFrom;
    static Fragments found;
    if (readFrom == files::contentFolder()) return found;
    readFrom = files::contentFolder();
    std::optional<FragmentsRead> ahead;
    if (gAhead.later && gAhead.folder == readFrom) {
        try {
            ahead = gAhead.later->take();
        } catch (const std::exception&) {
            // damaged: read again below, which reports it
        }
    }
    // Dropped whether it was of use or not: a result for another folder must not be taken later.
    gAhead = {};
    // What was read ahead counts only if the file still has the size and time it had then.
    if (ahead && ahead->stamp == stampOf(readFrom))
        found = std::move(ahead->fragments);
    else
        found = fragmentsOf(assets::findText(kCaptions).value_or(""));
    return found;
}

} // namespace

void readLinesAhead() {
    const auto folder = files::contentFolder();
    if (gReadFrom == folder || (gAhead.later && gAhead.folder == folder)) return;
    gAhead.folder = folder;
    // The folder is captured by value, since `gAhead` may be reset while the thread is reading.
    gAhead.later.emplace([folder = gAhead.folder] {
        // Stamped before the text is read, so that a change during the reading shows as a
        // different stamp afterwards.
        FragmentsRead read{.stamp = stampOf(folder)};
        read.fragments = fragmentsOf(assets::readText(kCaptions).value_or(""));
        return read;
    });
}

namespace {

// Without a slash `rfind` gives `npos`, and adding 1 makes that 0, so the whole path is the name.
std::string nameOf(const std::string& path) {
    return text::lower(path.substr(path.rfind('/') + 1));
}

} // namespace

bool waitsForMore(const std::string& path) {
    return fragments().leads.contains(nameOf(path));
}

bool continuesSentence(const std::string& path) {
    return fragments().continuations.contains(nameOf(path));
}

// For "ant", "is", a sound and then a new sentence the result is 3: "ant" is followed by a
// continuation, "is" waits for more, and the sound ends the sentence. With no such end the whole
// queue counts, and an empty queue gives 0.
size_t finishingEntries(const std::deque<std::string>& queue, const std::function<bool(const std::string&)>& isSpoken) {
    for (size_t i = 0; i < queue.size(); ++i) {
        if (!isSpoken(queue[i]) || waitsForMore(queue[i])) continue;
        const auto next = std::find_if(queue.begin() + static_cast<std::ptrdiff_t>(i) + 1, queue.end(), isSpoken);
        if (next == queue.end() || !continuesSentence(*next)) return i + 1;
    }
    return queue.size();
}

std::vector<std::string> numberClips(int number) {
    std::vector<std::string> clips;
    // Takes the part off `number`, so each test below sees only what is left to say.
    const auto say = [&](int part) {
        clips.push_back("sfx/fx/Cnumbers_" + std::to_string(part));
        number -= part;
    };
    // Both comparisons are strict, so that 1000 and 100 are said by a single clip: 1000 passes to
    // the next line, where 1000 / 100 * 100 is 1000 again.
    if (number > 1000) say(number / 1000 * 1000);
    if (number > 100) say(number / 100 * 100);
    if (number != 0) say(number);
    return clips;
}

float decibel(const AudioSource& source, float min, float max, float refval) {
    const auto samples = source.output();
    float sum = 0;
    for (float sample : samples) sum += sample * sample;
    const float level = refval != 0 ? 20 * std::sqrt(sum / samples.size()) / refval : max;
    // The order of the arguments matters: with no samples the level is not a number, both
    // comparisons with it fail, and the result is `min`.
    return std::max(min, std::min(level, max));
}

} // namespace blorvy::voice
