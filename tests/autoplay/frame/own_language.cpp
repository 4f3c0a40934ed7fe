#include "autoplay/frame/own_language.h"

#include "coach/subtitle.h"
#include "engine/assets.h"
#include "engine/text.h"

#include <fmt/core.h>

#include <algorithm>
#include <regex>

namespace blorvy::autoplay {
namespace {

/// Lower case, one space between words, none at the ends; a table's "\n" is a line break.
std::string plain(std::string_view text) {
    std::string spaced = text::replace(text::replace(text, "\\n", " "), "\n", " ");
    std::string joined;
    for (const std::string& word : text::words(text::lower(spaced)))
        if (!word.empty()) joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

bool hasHangul(std::string_view text) {
    // Hangul syllables are three bytes in UTF-8, the first from 0xEA to 0xED.
    return std::ranges::any_of(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0xEA && byte <= 0xED;
    });
}

/// "key=value" lines, by key.
std::map<std::string, std::string> tableOf(const std::string& file) {
    std::map<std::string, std::string> table;
    for (const std::string& line : text::lines(assets::findText(file).value_or("")))
        if (const size_t mark = line.find('='); mark != line.npos && mark > 0)
            table[line.substr(0, mark)] = line.substr(mark + 1);
    return table;
}

/// "path^caption" lines, by path.
std::map<std::string, std::string> captionsOf(const std::string& file) {
    std::map<std::string, std::string> captions;
    for (const std::string& line : text::lines(assets::findText(file).value_or("")))
        if (const size_t mark = line.find('^'); mark != line.npos)
            captions[line.substr(0, mark)] = line.substr(mark + 1);
    return captions;
}

/// A word, a letter or a sound, which is English in every language; a Spanish clip of the same name is its meaning.
bool isWordOrSound(const std::string& path) {
    for (const char* mark : {"/words/", "cwords_", "mwords_", "qsfx_word_", "lettersounds/", "letternames/"})
        if (text::contains(path, mark)) return true;
    return false;
}

/// The word without the marks around it: "stop" of "Stop!".
std::string bare(const std::string& word) {
    const size_t start = word.find_first_not_of("\"'(\xC2\xA1\xBF"), end = word.find_last_not_of(".,!?:;\"')");
    return start == word.npos || end == word.npos || end < start ? "" : word.substr(start, end - start + 1);
}

/// Where the game looks for the Spanish of a clip; the path itself when it has none.
std::string spanishPathOf(const std::string& path) {
    if (path.starts_with("sfx_en/")) return "sfx_es/" + path.substr(7);
    if (path.starts_with("sfx/")) return "sfx_es/" + path.substr(4);
    if (path.starts_with("viru/")) return "viru_es/" + path.substr(5);
    return text::replace(path, "interactive2/sounds", "interactive2_es/sounds");
}

} // namespace

OwnLanguage::Tables OwnLanguage::baked() {
    Tables tables;
    const auto english = tableOf("locale_en"), spanish = tableOf("locale_es");
    for (const auto& [key, inSpanish] : spanish) {
        const auto found = english.find(key);
        const std::string inEnglish = plain(found == english.end() ? key : found->second);
        if (!plain(inSpanish).empty() && plain(inSpanish) != inEnglish)
            for (const std::string& shown : {inEnglish, plain(key)}) tables.spanish.emplace(shown, inSpanish);
    }
    const auto korean = captionsOf("voContentKR");
    for (const auto& [path, inEnglish] : captionsOf("voContent"))
        if (const auto found = korean.find(path); found != korean.end() && hasHangul(found->second)) {
            tables.korean.emplace(plain(inEnglish), found->second);
            if (isWordOrSound(text::lower(path))) continue;
            tables.koreanOfClip.emplace(text::lower(path), found->second);
            tables.koreanOfClip.emplace(Subtitle::keyOf(path), found->second);
        }
    for (const std::string& line : text::lines(assets::findText("transcript").value_or(""))) {
        const size_t tab = line.find('\t');
        if (tab == line.npos) continue;
        const std::string path = text::lower(line.substr(0, tab));
        if (text::contains(path, "_es/")) tables.spanishClips.insert(path);
        const bool book = text::contains(path, "/sgs/stories/") || path.starts_with("viru/");
        if (book) tables.bookLines.insert(plain(line.substr(tab + 1)));
        if (book || isWordOrSound(path) || path.starts_with("dogsongs/"))
            for (const std::string& word : text::words(plain(line.substr(tab + 1)))) tables.words.insert(bare(word));
    }
    for (const std::string& word : text::lines(assets::findText("wordlist").value_or("")))
        tables.words.insert(plain(word));
    // The dog's songs are sung in English, and their titles stand in English, as the books' do.
    for (const std::string& line : text::lines(assets::findText("tables/song_titles").value_or("")))
        if (const size_t tab = line.find('\t'); tab != line.npos && !line.starts_with("#"))
            for (const std::string& word : text::words(plain(line.substr(tab + 1)))) tables.words.insert(bare(word));
    return tables;
}

bool OwnLanguage::isEnglishOfScreens(const std::string& text) const {
    // The little words of the screens' English, which a text of the books' words may hold as well.
    static const std::set<std::string, std::less<>> kLittle = {
        "the",  "you", "your", "to",    "and",  "is",     "are", "of",   "this", "that", "what", "with", "for",
        "here", "now", "tap",  "touch", "find", "please", "do",  "want", "can",  "have", "not",  "my"};
    int little = 0, others = 0;
    for (const std::string& word : text::words(plain(text))) {
        const std::string inner = bare(word);
        little += kLittle.contains(inner);
        others += !inner.empty() && !mTables.words.contains(inner);
    }
    return little > 0 && others > 0;
}

bool OwnLanguage::isCourseWord(const std::string& text) const {
    const std::string word = plain(text);
    return word.find(' ') == word.npos && mTables.words.contains(bare(word));
}

std::string OwnLanguage::englishOfScreens(const std::string& text) const {
    // A text of the screens may be built of several around a number: "Lesson 12 - Word matching".
    static const std::regex kBetween(R"([0-9]+|\s+-\s+|\n)");
    for (std::sregex_token_iterator part(text.begin(), text.end(), kBetween, -1), end; part != end; ++part)
        if (const std::string piece = plain(part->str()); mTables.spanish.contains(piece)) return piece;
    return "";
}

std::string OwnLanguage::englishCaption(const std::string& caption) const {
    // A caption may run on into the letter or word that its line leads up to: "Find the word" and "net". A line of
    // one word is only taken whole, as one word may also begin a run of the books' words ("is it").
    const std::string whole = plain(caption);
    for (size_t end = whole.find(' '); end != whole.npos; end = whole.find(' ', end + 1))
        if (const std::string lead = whole.substr(0, end); lead.find(' ') != lead.npos && mTables.korean.contains(lead))
            return lead;
    return mTables.korean.contains(whole) ? whole : "";
}

bool OwnLanguage::ofABook(const std::string& caption) const {
    // A book's line is captioned as it is read, a word at a time, and may be drawn a line at a time: "a cat",
    // "a cat hops" and "hops in".
    const std::string begun = plain(caption);
    const auto line = mTables.bookLines.lower_bound(begun);
    return line != mTables.bookLines.end() && line->starts_with(begun);
}

void OwnLanguage::look(const std::vector<std::string>& texts, const std::string& language, double at) {
    // A caption may be drawn a line at a time, and run on from the one before.
    std::string screen;
    for (const std::string& text : texts) screen += plain(text) + " ";
    std::erase_if(mAwaited, [&](const Awaited& line) {
        if (text::contains(screen, plain(line.caption))) return true;
        if (at <= line.by) return false;
        note(mShown, "a line without its Korean caption", fmt::format("{} [{}]", line.path, line.caption));
        return true;
    });
    for (const std::string& text : texts) {
        if (!mJudged.insert(language + '|' + text).second) continue;
        if (isCourseWord(text.starts_with("- ") ? text.substr(2) : text)) continue;
        if (language == "es") {
            if (const std::string english = englishOfScreens(text); !english.empty())
                note(mShown, "a text in English where Spanish has it",
                     fmt::format("{} [{}]", text::replace(text, "\n", " "), mTables.spanish.at(english)));
            else if (isEnglishOfScreens(text))
                note(mShown, "a text in English that has no Spanish", text::replace(text, "\n", " "));
        } else if (language == "ko" && text.starts_with("- ") && !hasHangul(text) && !ofABook(text.substr(2))) {
            if (const std::string english = englishCaption(text.substr(2)); !english.empty())
                note(mShown, "a caption in English where Korean has it",
                     fmt::format("{} [{}]", text, mTables.korean.at(english)));
        }
    }
}

void OwnLanguage::hear(const std::string& path, const std::string& language, double at) {
    // A caption shows from the frame after its clip starts, and stays for seconds.
    constexpr double kCaptionWithin = 0.3;
    if (language == "ko" && !isWordOrSound(path))
        for (const std::string& key : {path, Subtitle::keyOf(path)})
            if (const auto found = mTables.koreanOfClip.find(key); found != mTables.koreanOfClip.end()) {
                mAwaited.push_back({found->second, path, at + kCaptionWithin});
                break;
            }
    if (language != "es" || isWordOrSound(path)) return;
    if (const std::string spanish = spanishPathOf(path); spanish != path && mTables.spanishClips.contains(spanish))
        note(mHeard, "a clip in English where Spanish has it", fmt::format("{} [{}]", path, spanish));
}

void OwnLanguage::note(std::vector<std::string>& faults, const std::string& kind, const std::string& what) {
    static const bool everyOne = std::getenv("BLORVY_HEARD_ALL") != nullptr;
    if (everyOne) fmt::print(stderr, "in {}: {}: \"{}\"\n", mScene, kind, what);
    if (!mKindsNoted.insert(mScene + ": " + kind).second) return;
    faults.push_back(fmt::format("{}: {}: \"{}\"", mScene, kind, what));
}

} // namespace blorvy::autoplay
