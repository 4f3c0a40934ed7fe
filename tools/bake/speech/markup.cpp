/*
 * Parses speech mark-up into tokens that serve both the voices and the captions. readMarkup evens
 * out the punctuation and then calls readToken until the text is used up; readToken hands what
 * stands inside a mark to readMark, and readPhones checks and stresses any phones in it. The
 * position `at` is shared by reference and moves only forward. shownText runs the same parse, so a
 * bad mark throws there too.
 */
#include "bake/speech/markup.h"

#include "bake/speech/speech.h"
#include "bake/text.h"

#include <algorithm>
#include <fmt/format.h>

namespace blorvy::bake {

namespace {

// The spaces at both ends matter: readPhones looks for a phone with a space on each side, so that
// "a" is not found inside "aa".
constexpr std::string_view kVowels = " aa ae ah ao aw ax ay eh er ey ih iy ow oy uh uw ";
constexpr std::string_view kConsonants = " b ch d dh f g hh jh k l m n ng p r s sh t th v w y z zh ";

// Indexed by the letter minus 'a', so the order is fixed. readPhones adds the missing stress
// digits: "b iy" becomes b iy1.
constexpr const char* kLetterNames[] = {"ey",
                                        "b iy",
                                        "s iy",
                                        "d iy",
                                        "iy",
                                        "eh f",
                                        "jh iy",
                                        "ey ch",
                                        "ay",
                                        "jh ey",
                                        "k ey",
                                        "eh l",
                                        "eh m",
                                        "eh n",
                                        "ow",
                                        "p iy",
                                        "k y uw",
                                        "aa r",
                                        "eh s",
                                        "t iy",
                                        "y uw",
                                        "v iy",
                                        "d ah1 b ax l y uw0",
                                        "eh k s",
                                        "w ay",
                                        "z iy"};

/// Without digits the first full vowel takes the stress.
std::vector<std::string> readPhones(std::string_view text) {
    std::vector<std::string> phones = splitWords(lower(text));
    if (phones.empty()) throw Error("a mark holds no phones");
    bool stressed = text.find_first_of("12") != std::string_view::npos;
    for (std::string& phone : phones) {
        char stress = 0;
        if (phone.back() >= '0' && phone.back() <= '2') {
            stress = phone.back() == '0' ? '0' : '1';
            phone.pop_back();
        }
        if (phone == "ah" && stress == '0') phone = "ax";
        if (kVowels.find(' ' + phone + ' ') != std::string_view::npos) {
            if (phone == "ax") stress = '0';
            // An "ax" never takes the stress, so "ax b aw t" becomes ax0 b aw1 t. Once an earlier
            // vowel, or a 1 or 2 anywhere in the text, has given the stress, a bare vowel gets 0.
            if (!stress) stress = stressed ? '0' : '1';
            stressed |= stress == '1';
            phone += stress;
        } else if (kConsonants.find(' ' + phone + ' ') == std::string_view::npos) {
            throw Error(fmt::format("unknown phone \"{}\" in \"{}\"", phone, text));
        }
    }
    return phones;
}

std::string plainPunctuation(std::string_view text) {
    std::string result(text);
    // The dash becomes a comma and a space so that the words on either side of it turn into two
    // tokens.
    const std::pair<const char*, const char*> changes[] = {{"’", "'"},  {"‘", "'"},   {"“", "\""},
                                                           {"”", "\""}, {"…", "..."}, {"—", ", "}};
    for (const auto& [from, to] : changes) result = replaceAll(std::move(result), from, to);
    return result;
}

void readMark(Token& token, char opener, const std::string& inside) {
    if (opener == '<') {
        token.type = Token::Type::Pause;
        token.seconds = toNumber(inside);
    } else if (opener == '[') {
        const std::string letter = lower(inside);
        if (letter.size() != 1 || letter[0] < 'a' || letter[0] > 'z')
            throw Error(fmt::format("[{}] is not one letter", inside));
        token.before += token.name;
        token.name = inside;
        token.phones = readPhones(kLetterNames[letter[0] - 'a']);
    } else {
        token.phones = readPhones(inside);
        if (opener != '/') return;
        token.type = Token::Type::Sound;
        if (token.name.empty()) token.name = '/' + join(splitWords(inside), "") + '/';
    }
}

/// Reads the token that starts at `at` and moves past it.
Token readToken(const std::string& text, size_t& at) {
    const auto takeUntil = [&](size_t end) {
        const size_t from = at;
        at = std::min(end, text.size());
        return text.substr(from, at - from);
    };
    Token token;
    token.before = takeUntil(text.find_first_not_of("\"'(", at));
    token.name = takeUntil(text.find_first_of(" \t\n{/[<", at));

    constexpr std::string_view kOpeners = "{/[<", kClosers = "}/]>";
    const size_t mark = kOpeners.find(text[at]);
    // At the end of the text, text[at] is the null character, which is no opener. A "<" straight
    // after a word ends that word and is left for the next call, so "wait<1>" gives a word and
    // then a pause.
    if (mark == std::string_view::npos || (text[at] == '<' && !token.name.empty())) {
        // For punctuation alone find_last_not_of gives npos, and adding 1 wraps to 0, so the name
        // ends up empty and `after` holds it all.
        const size_t letters = token.name.find_last_not_of("\"').,!?:;-") + 1;
        token.after = token.name.substr(letters);
        token.name.resize(letters);
        return token;
    }
    const size_t close = text.find(kClosers[mark], ++at);
    if (close == std::string::npos) throw Error(fmt::format("a \"{}\" is not closed in \"{}\"", kOpeners[mark], text));
    readMark(token, kOpeners[mark], takeUntil(close));
    ++at;
    // Letters straight after a mark belong to its token, so "{k ae t}s" has "s" in `after`. After
    // a pause they begin a token of their own.
    if (token.type != Token::Type::Pause) token.after = takeUntil(text.find_first_of(" \t\n{/[<", at));
    return token;
}

} // namespace

// Works with or without a stress digit, as the first letter decides. An empty phone gives false.
bool isVowel(std::string_view phone) {
    return phone.find_first_of("aeiou") == 0 && phone != "pau";
}

std::vector<Token> readMarkup(std::string_view marked) {
    const std::string text = plainPunctuation(marked);
    std::vector<Token> tokens;
    for (size_t at = 0; (at = text.find_first_not_of(" \t\n", at)) != std::string::npos;) {
        Token token = readToken(text, at);
        // Punctuation standing alone is not a word, so "Stop !" is kept as "Stop!". With no token
        // before it, it is dropped.
        if (token.type != Token::Type::Word || !token.name.empty() || !token.phones.empty())
            tokens.push_back(std::move(token));
        else if (!tokens.empty())
            tokens.back().after += token.after;
    }
    return tokens;
}

std::string shownText(std::string_view text) {
    std::vector<std::string> words;
    for (const Token& token : readMarkup(text))
        if (!token.name.empty()) words.push_back(token.shown());
    return join(words, " ");
}

} // namespace blorvy::bake
