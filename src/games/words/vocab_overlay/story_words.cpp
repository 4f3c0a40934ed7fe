/*
 * Chooses the words of a story that can be asked. The marked word list is split into page groups,
 * and a word is taken when it is long enough, playable, not yet taken and found among the printed
 * tokens of the pages.
 */
#include "games/words/vocab_overlay/story_words.h"

#include "curriculum/item_modes.h"
#include "engine/text.h"

#include <cctype>

namespace blorvy::vocab {
namespace {

// std::isalpha is undefined for most negative values, which a plain char may hold outside ASCII,
// hence the cast.
bool isLetter(char character) {
    return std::isalpha(static_cast<unsigned char>(character)) != 0;
}

bool wordInStory(const std::string& word, const Words& pages) {
    for (const std::string& page : pages)
        for (const std::string& token : text::words(page))
            if (isOkWord(word, text::lower(text::replace(token, "|", "")))) return true;
    return false;
}

// A token with "#" opens a group and is dropped itself: "#1 cat dog #2 sun" gives {cat, dog} and
// {sun}. Words before the first mark are left out.
std::vector<Words> wordsByPage(const std::string& storyWords) {
    std::vector<Words> groups;
    for (const std::string& token : text::words(storyWords)) {
        if (text::contains(token, "#"))
            groups.emplace_back();
        else if (!groups.empty())
            groups.back().push_back(token);
    }
    return groups;
}

} // namespace

Words distinct(const Words& words) {
    Words result;
    for (const std::string& word : words)
        if (!word.empty() && !holds(result, word)) result.push_back(word);
    return result;
}

bool isOkWord(const std::string& word, const std::string& token) {
    const std::string wanted = text::lower(word);
    if (token.empty() || token.size() < wanted.size()) return false;
    if (token.starts_with(wanted) && (token.size() == wanted.size() || !isLetter(token.back()))) return true;
    return !isLetter(token.front()) && token.substr(1).starts_with(wanted);
}

Words selectStoryWords(const std::string& storyWords, int bookHalf, const Words& playable, const Words& pages) {
    const std::vector<Words> groups = wordsByPage(storyWords);
    Words found;
    const auto collect = [&](size_t group) {
        for (const std::string& word : groups[group])
            if (word.size() >= 2 && holds(playable, word) && !holds(found, word) && wordInStory(word, pages))
                found.push_back(word);
    };
    for (size_t group = 0; group < groups.size(); ++group) {
        // With six groups and bookHalf other than 2, the search stops before group 3 only if four
        // words are found by then; otherwise it runs on.
        if (bookHalf != 2 && 2 * group == groups.size() && found.size() > 3) break;
        if (bookHalf != 2 || 2 * group > groups.size()) collect(group);
    }
    // A second half that gave at most two words is filled up from group 1 on; collect() passes
    // over words already found.
    if (found.size() <= 2)
        for (size_t group = 1; group < groups.size(); ++group) collect(group);
    return found;
}

} // namespace blorvy::vocab
