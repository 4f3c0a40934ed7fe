#include "autoplay/frame/listening.h"

#include "coach/subtitle.h"
#include "engine/assets.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/text.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <regex>
#include <utility>

namespace blorvy::autoplay {
namespace {

constexpr double kSentenceGap = 1.2, kAudibleCut = 0.3, kTouchReach = 1.5;
/// A clip that starts within this of another's falling silent took its place.
constexpr double kSameMoment = 0.05;
/// A child who answers a sentence left open takes at least this long; a quicker touch skips.
constexpr double kLeastAnswerSeconds = 0.5;
constexpr double kRepeatWindow = 120;
/// A question may be said a little before it is drawn, as the panel comes in.
constexpr double kDialogReach = 1;
constexpr size_t kMostRepeats = 8;

/// Words after which a sentence cannot end: a fragment that ends with one waits for a word, a letter or a sound.
bool endsInLead(const std::string& words) {
    static const std::set<std::string, std::less<>> kLeads = {
        "the",    "of",    "as",      "with",  "for",    "is",    "are",   "says",   "say",  "word",
        "letter", "sound", "sounds",  "in",    "and",    "to",    "makes", "called", "like", "not",
        "el",     "la",    "los",     "las",   "de",     "del",   "con",   "para",   "es",   "son",
        "en",     "y",     "palabra", "letra", "sonido", "suena", "que"};
    if (words.empty() || words.starts_with("(sung)") || words.find(' ') == words.npos) return false;
    if (words.back() == ':') return true;
    const size_t space = words.rfind(' ');
    return kLeads.contains(text::lower(words.substr(space + 1)));
}

/// A line said whole: it ends with a stop, in every language, where an opening ends in the word, the letter or the
/// sound that it leads up to, whatever its own last word ("Esa palabra significa", "The last sound in the name").
bool endsWithStop(const std::string& words) {
    return !words.empty() && std::string_view(".!?\"')").find(words.back()) != std::string_view::npos;
}

/// A fragment that begins a sentence of its own, rather than giving the word that the lead waits for. A title may
/// follow "called", and an example "as in".
bool beginsSentence(const std::string& lead, const std::string& words) {
    const std::string spaced = " " + lead;
    return words.find(' ') != words.npos && std::isupper(static_cast<unsigned char>(words.front())) &&
           !spaced.ends_with(" called") && !spaced.ends_with(" as in");
}

/// A line of the script, rather than a word, a letter, a sound, a song or the text of a story.
bool isLine(const auto& fragment) {
    static constexpr std::string_view kOthers[] = {"words/",        "words_", "letternames/", "lettersounds/",
                                                   "/sgs/stories/", "viru/",  "dogsongs/",    "music/"};
    return fragment.words.find(' ') != std::string::npos && !fragment.words.starts_with("(sung)") &&
           std::ranges::none_of(kOthers, [&](std::string_view other) { return text::contains(fragment.path, other); });
}

/// A line of the coach that goes on with a sentence begun before it, such as "is" or "says".
bool goesOn(const Heard& clip) {
    if (!text::contains(clip.path, "coach/")) return false;
    static constexpr std::string_view kOthers[] = {
        "words/", "words_", "letternames/", "lettersounds/", "/sgs/stories/", "viru/", "dogsongs/", "music/", "/fx/"};
    return std::islower(static_cast<unsigned char>(clip.words.front())) && !clip.words.starts_with("(sung)") &&
           std::ranges::none_of(kOthers, [&](std::string_view other) { return text::contains(clip.path, other); });
}

bool isHomeLanguageClip(const std::string& path) {
    return path.starts_with("sfx_es/") || path.starts_with("sfx_kr/") || text::contains(path, "_es/") ||
           text::contains(path, "/es/");
}

/// The language of a line, told by its little words: "en", "es" or "ko"; "" when it cannot be told, as of a name.
std::string languageOf(const std::string& words) {
    // Hangul syllables are three bytes in UTF-8, the first from 0xEA to 0xED.
    if (std::ranges::any_of(words, [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte >= 0xEA && byte <= 0xED;
        }))
        return "ko";
    static const std::set<std::string, std::less<>> kEnglish = {
        "the",  "is",  "are",  "you",   "your",   "to",      "and",   "of",     "it",     "this",  "that", "these",
        "find", "tap", "word", "words", "letter", "letters", "sound", "sounds", "let's",  "what",  "with", "for",
        "can",  "we",  "here", "now",   "time",   "good",    "great", "look",   "listen", "makes", "says", "will",
        "have", "has", "do",   "all",   "more",   "next",    "play",  "game",   "they",   "there", "my",   "i"};
    static const std::set<std::string, std::less<>> kSpanish = {
        "el",    "la",      "los",     "las",      "de",    "del",    "que",    "y",       "es",   "en",
        "un",    "una",     "tu",      "tus",      "se",    "por",    "para",   "con",     "muy",  "bien",
        "busca", "toca",    "palabra", "palabras", "letra", "letras", "sonido", "sonidos", "aquí", "ahora",
        "vamos", "otra",    "vez",     "hay",      "este",  "esta",   "estas",  "al",      "lo",   "su",
        "mira",  "escucha", "tiempo",  "juego",    "qué",   "cómo",   "más"};
    int english = 0, spanish = 0;
    for (const std::string& word : text::words(text::lower(words))) {
        const size_t start = word.find_first_not_of("\"'(\xC2\xA1\xBF"), end = word.find_last_not_of(".,!?:;\"')");
        if (start == word.npos || end == word.npos || end < start) continue;
        const std::string plain = word.substr(start, end - start + 1);
        const bool accented = std::ranges::any_of(std::initializer_list<std::string_view>{"á", "é", "í", "ó", "ú", "ñ"},
                                                  [&](std::string_view mark) { return text::contains(plain, mark); });
        english += kEnglish.contains(plain);
        spanish += kSpanish.contains(plain) || accented;
    }
    spanish += text::contains(words, "¡") || text::contains(words, "¿");
    if (std::max(english, spanish) < 2 || english == spanish) return "";
    return english > spanish ? "en" : "es";
}

/// A line that asks the child for something: "Find the letter", "Busca la palabra", "Which word rhymes with".
bool asksForSomething(const std::string& words) {
    static const std::set<std::string, std::less<>> kAsking = {
        "find",  "tap",   "pop",  "which",     "where", "can",   "show",  "touch",  "pick",   "choose",
        "catch", "busca", "toca", "encuentra", "cuál",  "dónde", "elige", "puedes", "atrapa", "revienta"};
    if (!endsInLead(words)) return false;
    std::vector<std::string> first = text::words(text::lower(words));
    first.resize(std::min<size_t>(first.size(), 2));
    return std::ranges::any_of(first, [&](std::string word) {
        std::erase_if(word, [](char c) { return c == '!' || c == ',' || c == '\xC2' || c == '\xA1' || c == '\xBF'; });
        return kAsking.contains(word);
    });
}

/// A sound of two or more consonants, as "/kr/" or "/st/": the sounds of "x" and "qu" are each a letter's one sound.
bool isBlend(const std::string& words) {
    if (words.size() < 4 || words.front() != '/' || words.back() != '/') return false;
    std::string phones = words.substr(1, words.size() - 2);
    std::erase_if(phones, [](char c) { return c == ' ' || std::isdigit(static_cast<unsigned char>(c)); });
    if (phones == "ks" || phones == "kw" || phones == "gz") return false;
    static const std::set<std::string, std::less<>> kPairs = {"ch", "dh", "hh", "jh", "ng", "sh", "th", "zh"};
    static constexpr std::string_view kConsonants = "bcdfghjklmnpqrstvwxyz";
    int count = 0;
    for (size_t at = 0; at < phones.size(); ++count) {
        if (kConsonants.find(phones[at]) == std::string_view::npos) return false;
        at += at + 1 < phones.size() && kPairs.contains(phones.substr(at, 2)) ? 2 : 1;
    }
    return count >= 2;
}

/// A word, a letter or a sound said alone, rather than a line, a title, a song, music or an effect.
bool isSaidAlone(const auto& fragment) {
    // "Yay!" is a cheer.
    return !fragment.words.empty() && fragment.words.find(' ') == std::string::npos &&
           std::string_view(".,!?").find(fragment.words.back()) == std::string_view::npos &&
           !fragment.words.starts_with("(sung)") && !text::contains(fragment.path, "music/") &&
           !text::contains(fragment.path, "/fx/");
}

/// The sentence's words before the fragment, from the last full stop on, in lower case.
std::string openingBefore(const std::string& text) {
    const size_t stop = text.find_last_of(".!?");
    return text::trim(text::lower(stop == text.npos ? text : text.substr(stop + 1)));
}

} // namespace

Listening::Listening(std::set<std::pair<std::string, std::string>> opposites, std::set<std::string> parts,
                     std::set<std::string> captioned)
    : mOpposites(std::move(opposites)), mParts(std::move(parts)), mCaptioned(std::move(captioned)) {}

std::set<std::string> Listening::bakedCaptions() {
    std::set<std::string> captioned;
    for (const char* file : {"voContent", "voContentKR"})
        for (const std::string& line : text::lines(assets::findText(file).value_or("")))
            if (const size_t mark = line.find('^'); mark != line.npos)
                captioned.insert(Subtitle::keyOf(line.substr(0, mark)));
    return captioned;
}

std::set<std::string> Listening::bakedParts() {
    static constexpr std::string_view kPartFamilies[] = {"first_syllables", "first_syllables_sgc", "second_syllables",
                                                         "prefixes",        "prefixes_sgc",        "root_words",
                                                         "root_words_sgc",  "compound_words"};
    std::set<std::string> parts = {"est", "ful", "ly", "less", "ous"};
    for (const std::string& line : text::lines(assets::findText("tables/word_families").value_or(""))) {
        const std::vector<std::string> fields = text::split(line, '\t');
        if (fields.size() < 2 || std::ranges::find(kPartFamilies, fields[0]) == std::end(kPartFamilies)) continue;
        for (std::string part : text::words(fields[1])) {
            part = text::replace(part, "*", "");
            part = part.substr(0, part.find('_'));
            if (part.size() >= 2) parts.insert(part);
        }
    }
    return parts;
}

std::set<std::pair<std::string, std::string>> Listening::bakedOpposites() {
    using Json = nlohmann::json;
    std::set<std::pair<std::string, std::string>> pairs;
    const auto folder = files::contentFolder() / "htmlassets" / "segments";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const auto bytes = files::read(entry.path());
        const Json segment = Json::parse(bytes.value_or(""), nullptr, false);
        if (segment.is_discarded()) continue;
        const auto add = [&](const Json& one, const Json& other) {
            const std::string a = one.value("text", ""), b = other.value("text", "");
            pairs.insert({a, b});
            pairs.insert({b, a});
        };
        for (const Json& topic : segment.value("topics", Json::array()))
            for (const Json& card : topic.value("cards", Json::array()))
                if (card.contains("link") && !card.value("parts", Json::array()).empty())
                    add(card["word"], card["parts"][0]);
        for (const Json& question : segment.value("questions", Json::array()))
            if (question.contains("link") && question.contains("choices"))
                add(question["cue"], question["choices"].at(question.value("answer", 0)));
    }
    return pairs;
}

void Listening::beginScene(const std::string& title, double lastTouch) {
    mLastTouch = std::max(mLastTouch, lastTouch);
    checkCuts(std::nullopt);
    close();
    closeScene();
    mScene = title.substr(0, title.find(" ("));
    mLastEnd = -1;
}

void Listening::add(const Heard& clip, double lastTouch, const void* voice) {
    if (clip.words.empty()) return;
    mLastTouch = lastTouch;
    checkCuts(clip.start);
    const bool overlaps = checkOverlap(clip, voice);
    // What was under way when the question came up does not ask it.
    if (mDialog && clip.words.find(' ') != std::string::npos && clip.start >= mDialog->shown - kDialogReach)
        mDialog->said = true;
    mPartBuilt |= text::contains(clip.path, "lettersounds/") && mParts.contains(text::lower(clip.words));
    checkAfterTimeUp(clip, lastTouch);
    const bool touched = lastTouch > clip.start - kTouchReach;
    if (!mSentence.empty() && clip.start < mLastEnd - kAudibleCut) {
        // A song's last bars may give way to speech; a sentence that goes on under another is not cut.
        if (!touched && !overlaps && !mSentence.back().words.starts_with("(sung)"))
            note("a sentence cut by another", textOf(mSentence) + " [cut by] " + clip.words);
        mTouchedDuring = true; // the cut sentence is not unfinished as well
        close();
    } else if (mSentence.empty() || clip.start - mLastEnd > kSentenceGap) {
        close();
    } else if (const Fragment& lead = mSentence.back(); isLine(lead) && endsInLead(lead.words) &&
                                                        beginsSentence(lead.words, clip.words) &&
                                                        lastTouch < lead.end + kLeastAnswerSeconds) {
        // A child may answer a sentence left open for it; one who skips ahead still hears the sentence out.
        note("an opening that runs into the next sentence", textOf(mSentence) + " [then] " + clip.words);
    }
    // "The first sound in ant. Time is up! is /ae/": the rest of a sentence after another one.
    if (!mSentence.empty() && goesOn(clip) &&
        std::string_view(".!?").find(mSentence.back().words.back()) != std::string_view::npos)
        note("a sentence cut in two", textOf(mSentence) + " [then] " + clip.words);
    mSentence.push_back({clip.path, clip.words, clip.start, clip.end, lastTouch, mLanguage});
    mLastEnd = clip.end;
}

void Listening::finish(double lastTouch) {
    mLastTouch = std::max(mLastTouch, lastTouch);
    checkCuts(std::nullopt);
    close();
    closeScene();
}

void Listening::closeScene() {
    closeDialog();
    mTimeUpEnded.reset();
    mFirstSoundAsked.clear();
    mExplained.clear();
    // A game that builds words of parts does not send the child after the word's sounds.
    if (mPartBuilt && !mSoundsOfWord.empty()) note("a part of a word called a sound", mSoundsOfWord);
    if (mPartBuilt && !mEndingCalledSound.empty()) note("a part of a word called a sound", mEndingCalledSound);
    mPartBuilt = false;
    mSoundsOfWord.clear();
    mEndingCalledSound.clear();
}

void Listening::close() {
    if (mSentence.empty()) return;
    const Fragment& last = mSentence.back();
    const bool touched = mTouchedDuring || mLastTouch > last.start - kTouchReach;
    if (isLine(last) && endsInLead(last.words) && !touched) note("a sentence left unfinished", textOf(mSentence));
    checkSentence(mSentence);
    checkSaidTwice(mSentence);
    checkCaptions(mSentence);
    mSentence.clear();
    mTouchedDuring = false;
}

void Listening::checkSentence(const std::vector<Fragment>& sentence) {
    const std::string whole = textOf(sentence);

    static const std::regex kOpposite(R"(([a-záéíóúñ]+) (?:is the opposite of|es lo contrario de) ([a-záéíóúñ]+))");
    // The words of a pair are written in lower case: a sentence that follows begins with a capital.
    for (std::sregex_iterator match(whole.begin(), whole.end(), kOpposite), end; match != end; ++match)
        if (!mOpposites.empty() && !mOpposites.contains({(*match)[1], (*match)[2]})) note("a false opposite", whole);

    // "That letter makes the sound" + sound, or "The first sound in" + word + "is" + sound.
    static const std::regex kSoundLead(R"(\b(the sound|el sonido)$)"), kSoundIn(R"(\b(sound in|sonido de)$)");
    static const std::regex kWordSlot(R"(\b(the word|la palabra|단어를 찾으세요:|낱말을 찾아보세요)$)");
    std::string before;
    for (size_t i = 0; i < sentence.size(); ++i) {
        const Fragment& fragment = sentence[i];
        const auto leadIs = [&](size_t back, const std::regex& lead) {
            return i >= back && isLine(sentence[i - back]) &&
                   std::regex_search(text::lower(sentence[i - back].words), lead);
        };
        const bool asksForSound =
            leadIs(1, kSoundLead) ||
            (i >= 3 && std::set<std::string>{"is", "es"}.contains(sentence[i - 1].words) && leadIs(3, kSoundIn));
        if (asksForSound && mParts.contains(text::lower(fragment.words)))
            note("a part of a word called a sound", whole);
        // An ending of more than one sound is a sound of its own after a sound ("king"), and a part after a part.
        static const std::set<std::string, std::less<>> kEndings = {"ing", "ed", "es"};
        if (asksForSound && kEndings.contains(text::lower(fragment.words)) && mEndingCalledSound.empty())
            mEndingCalledSound = whole;
        checkLanguage(fragment, whole);
        checkBlend(sentence, i, whole);
        if (std::regex_search(openingBefore(before), kWordSlot) && isHomeLanguageClip(fragment.path))
            note("a prompt that asks for a word in the home language", whole + " [" + fragment.path + "]");
        before += (before.empty() ? "" : " ") + fragment.words;
        // An opening heard again with another end is another sentence: "Esa palabra significa" trompo, then alto.
        if (isLine(fragment) && endsWithStop(fragment.words))
            checkRepeats(fragment.path, fragment.words, fragment.start);
        static const std::regex kSoundsOfWord(
            R"(find its sounds|all the sounds together|each sound of the word|buscas sus sonidos|todos los sonidos )"
            R"(para|cada sonido de la palabra|단어의 소리를 하나씩|소리를 모두 모으면|단어의 소리 쪽으로)");
        if (isLine(fragment) && mSoundsOfWord.empty() && std::regex_search(text::lower(fragment.words), kSoundsOfWord))
            mSoundsOfWord = fragment.words;
        checkExplainedAgain(fragment);
        // One who has been welcomed back is not welcomed back again until the game starts anew.
        static const std::regex kWelcomeBack(
            R"(welcome back|aquí estamos otra vez|qué bueno verte de nuevo|다시 온 걸 환영|다시 만나서 반가워)");
        if (isLine(fragment) && std::regex_search(text::lower(fragment.words), kWelcomeBack) &&
            std::exchange(mWelcomedBack, true))
            note("a welcome back said again in one sitting", fragment.words);
    }
}

void Listening::checkLanguage(const Fragment& fragment, const std::string& whole) {
    const std::string& language = fragment.language;
    if (language.empty() || !isLine(fragment)) return;
    const std::string heard = languageOf(fragment.words);
    // A Korean learner hears English speech, with subtitles in Korean.
    if (heard.empty() || heard == language || (language == "ko" && heard == "en")) return;
    note("a line in another language than the learner's",
         fmt::format("{} [{}, to a learner of {}]", whole, heard, language));
}

void Listening::checkExplainedAgain(const Fragment& fragment) {
    // A lesson page explains its topic once: the page after it on the same topic goes on from there, unless the
    // child has asked for more meanwhile.
    if (!text::contains(fragment.path, "soundfix/lines/") || !isLine(fragment) || endsInLead(fragment.words)) return;
    const auto [first, isFirst] = mExplained.try_emplace(fragment.path, fragment.start);
    if (!isFirst && fragment.lastTouch < first->second)
        note("a teaching page that explains again what it has just explained", fragment.words);
}

void Listening::cut(const void* voice, double at) {
    for (auto& [speaker, fragment] : mVoices) {
        if (speaker != voice) continue;
        if (fragment.end > at + kAudibleCut) mCuts.emplace_back(fragment, at);
        fragment.end = std::min(fragment.end, at);
    }
}

void Listening::checkCuts(std::optional<double> next) {
    for (const auto& [fragment, at] : mCuts) {
        // A clip that falls silent as another starts was cut by it: that is a sentence cut by another.
        if (next && *next - at < kSameMoment) continue;
        if (!mSentence.empty() && mSentence.back().start == fragment.start && mSentence.back().path == fragment.path)
            mLastEnd = std::min(mLastEnd, at);
        // A child's touch may stop what is said; a word of a book read on, a song or music may stop with the game.
        const bool touched = mLastTouch > fragment.start - kTouchReach;
        if (!touched && fragment.words.find(' ') != std::string::npos && !fragment.words.starts_with("(sung)"))
            note("a line cut short", fragment.words);
    }
    mCuts.clear();
}

bool Listening::checkOverlap(const Heard& clip, const void* voice) {
    std::erase_if(mVoices, [&](const auto& other) {
        return other.first == voice || other.second.end <= clip.start + kAudibleCut;
    });
    // Two voices at once: neither is heard, whoever started the second.
    const bool overlaps = voice && !mVoices.empty();
    if (overlaps) note("two lines said at once", mVoices.back().second.words + " [with] " + clip.words);
    if (voice) mVoices.push_back({voice, {clip.path, clip.words, clip.start, clip.end, mLastTouch, mLanguage}});
    return overlaps;
}

void Listening::checkAfterTimeUp(const Heard& clip, double lastTouch) {
    // "Time is up! But let's finish this word." lets the word under way be finished.
    if (clip.path.ends_with("/times_up")) {
        mTimeUpEnded = clip.end;
        return;
    }
    // A child who touches the screen after it may start the game anew.
    if (mTimeUpEnded && lastTouch > *mTimeUpEnded) mTimeUpEnded.reset();
    if (mTimeUpEnded && isLine(clip) && asksForSomething(clip.words))
        note("a prompt after the time is up", textOf(mSentence) + " " + clip.words);
}

void Listening::checkBlend(const std::vector<Fragment>& sentence, size_t i, const std::string& whole) {
    // "Find the first sound in the word" + crow, and later /kr/: the beginning of crow is two sounds.
    static const std::regex kFirstSoundOf(
        R"(\b(first sound in|first sound in the word|first sound in the name|primer sonido de|primer sonido de la )"
        R"(palabra|primer sonido del nombre)$)");
    static const std::regex kTheSound(R"(\b(the sound|el sonido)$)");
    const Fragment& fragment = sentence[i];
    const auto leadIs = [&](const std::regex& lead) {
        return i >= 1 && isLine(sentence[i - 1]) && std::regex_search(text::lower(sentence[i - 1].words), lead);
    };
    if (leadIs(kTheSound) && text::contains(fragment.path, "lettersounds/") && isBlend(fragment.words))
        return note("a blend called a sound", whole);
    if (leadIs(kFirstSoundOf)) {
        mFirstSoundAsked = whole;
        mFirstSoundWord = text::lower(fragment.words);
        return;
    }
    if (mFirstSoundAsked.empty() || !text::contains(fragment.path, "lettersounds/") || !isBlend(fragment.words)) return;
    // The clip is named by the spelling of its sound, as "c_cr".
    const std::string name = fragment.path.substr(fragment.path.rfind('/') + 1);
    const std::string spelling = name.substr(name.find('_') + 1);
    if (mFirstSoundWord.starts_with(spelling))
        note("a blend called a sound", mFirstSoundAsked + " [" + fragment.words + "]");
}

void Listening::showDialog(const std::string& words, double at) {
    if (mDialog && mDialog->words == words) return;
    closeDialog();
    if (!words.empty()) mDialog = Dialog{words, at};
}

void Listening::closeDialog() {
    if (mDialog && !mDialog->said) note("a question on the screen that is never said", mDialog->words);
    mDialog.reset();
}

void Listening::checkSaidTwice(const std::vector<Fragment>& sentence) {
    // A list of words with one of them said twice: "cone cone nose nose". A word said slowly and then at its speed
    // is said once, and one said again while the child plays, as a ball bounces or lands on it, is an answer to the
    // child. A sound is practised over and over, and a book's words are read as its sentences run: "Mom lifts Dot.
    // Dot pats the dog."
    const auto isWord = [](const Fragment& fragment) {
        return isSaidAlone(fragment) && !fragment.words.starts_with('/') && !fragment.path.starts_with("viru/") &&
               !fragment.path.ends_with("_long");
    };
    for (size_t first = 0, end = 0; first < sentence.size(); first = std::max(end, first + 1)) {
        std::set<std::string> words;
        // The word that a prompt leads up to is its answer, not an item of a list: "Find the word grapes", and the
        // ball that names it as it bounces.
        if (first > 0 && isWord(sentence[first]) && isLine(sentence[first - 1]) &&
            endsInLead(sentence[first - 1].words))
            ++first;
        for (end = first; end < sentence.size() && isWord(sentence[end]); ++end)
            words.insert(text::lower(sentence[end].words));
        // A ball that names its word at each bounce says no list.
        if (end - first < 3 || words.size() < 2) continue;
        // A meaning in the learner's language may be spelled as the English word: "idea idea".
        for (size_t i = first + 1; i < end; ++i)
            if (text::lower(sentence[i - 1].words) == text::lower(sentence[i].words) &&
                isHomeLanguageClip(sentence[i - 1].path) == isHomeLanguageClip(sentence[i].path) &&
                sentence[i].lastTouch < sentence[first].start - kTouchReach)
                return note("a word said twice in a row", textOf(sentence));
    }
}

void Listening::checkCaptions(const std::vector<Fragment>& sentence) {
    // "- Find the letter", and no letter: the letter, word or title that the line leads up to has no caption of its
    // own. A word in the home language gives the meaning of the word captioned before it.
    if (mCaptioned.empty()) return;
    for (size_t i = 1; i < sentence.size(); ++i) {
        const Fragment &lead = sentence[i - 1], &word = sentence[i];
        const bool title = text::lower(lead.words).ends_with(" called") && !isLine(word);
        if (isLine(lead) && endsInLead(lead.words) && (isSaidAlone(word) || title) && !isHomeLanguageClip(word.path) &&
            mCaptioned.contains(Subtitle::keyOf(lead.path)) && !mCaptioned.contains(Subtitle::keyOf(word.path)))
            note("a caption that leaves out what its clip says", textOf(sentence) + " [" + word.path + "]");
    }
}

void Listening::checkRepeats(const std::string& path, const std::string& line, double at) {
    // What the games say for every item won, painted, pumped or shaken, for every wrong answer or item given up,
    // and at the end of every game, by clip in any language; and the lines of the teaching pages that each word
    // repeats.
    static const std::set<std::string, std::less<>> kSaidForEachItem = {"won_a_coin",
                                                                        "can_you_pop",
                                                                        "can_you_pop2",
                                                                        "s_cmo_3",
                                                                        "alphabetbook_paintpicture",
                                                                        "_instruction_02",
                                                                        "cwtr_pickups_09_21_09 48",
                                                                        "times_up_clockbeat",
                                                                        "bb_start_3",
                                                                        "page_not_that_one",
                                                                        "page_try_again",
                                                                        "new_scaff_wordmatch_2",
                                                                        "new_scaff_letters_5",
                                                                        "new_scaff_lettersounds_8"};
    static constexpr std::string_view kPageLines[] = {
        "Listen for it at the start of each word.", "Now make another.", "Tap each picture to hear its word.",
        "Escúchala al principio de cada palabra.",  "Ahora forma otra.", "Toca cada dibujo para oír su palabra."};
    const auto isPageLine = [&](std::string_view each) { return text::contains(line, each); };
    if (kSaidForEachItem.contains(path.substr(path.rfind('/') + 1)) || std::ranges::any_of(kPageLines, isPageLine))
        return;
    std::vector<double>& times = mSaid[line];
    // A reminder to a child who has done nothing since is the child's doing.
    if (!times.empty() && mLastTouch < times.back()) return;
    std::erase_if(times, [at](double time) { return time < at - kRepeatWindow; });
    times.push_back(at);
    if (times.size() >= kMostRepeats) note("a line said eight times in two minutes", line);
}

void Listening::note(const std::string& kind, const std::string& what) {
    static const bool everyOne = std::getenv("BLORVY_HEARD_ALL") != nullptr;
    if (everyOne) fmt::print(stderr, "heard in {}: {}: \"{}\"\n", mScene, kind, what);
    if (!mKindsNoted.insert(mScene + ": " + kind).second) return;
    mFaults.push_back(fmt::format("{}: {}: \"{}\"", mScene, kind, what));
}

std::string Listening::textOf(const std::vector<Fragment>& fragments) const {
    std::string joined;
    for (const Fragment& fragment : fragments) joined += (joined.empty() ? "" : " ") + fragment.words;
    return joined;
}

} // namespace blorvy::autoplay
