/*
 * Looks up the phones of a word. The constructor loads the installed cmu dictionary and the
 * course's own corrections. A lookup then tries a correction, the two halves of a hyphenated word,
 * the dictionary's entries, and last a known stem with an ending added. Lookup and derivation call
 * each other, so a stem may itself be corrected or derived. An empty result means that no source
 * knows the word.
 */
#include "bake/course/phonics.h"
#include "bake/text.h"

#include <algorithm>

namespace blorvy::bake {
namespace {

constexpr const char* kDictionaryFile = "/usr/share/festival/dicts/cmu/cmudict-0.4.out";

/// Reads `nil (((l ih) 1) ((t ax l) 0)))`.
Phones readEntry(std::string_view entry) {
    std::string text(entry.substr(entry.find('(')));
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '(' || c == ')'; }, ' ');
    Phones phones;
    size_t syllable = 0;
    for (const std::string& token : splitWords(text)) {
        if (!std::isdigit(static_cast<unsigned char>(token[0]))) {
            phones.push_back(token);
            continue;
        }
        // A stress digit stands after its syllable's phones, so it goes to the vowels added since
        // the last digit: the entry above gives l ih1 t ax0 l.
        for (; syllable < phones.size(); ++syllable)
            if (isVowelPhone(phones[syllable])) phones[syllable] += token;
    }
    return phones;
}

bool isStressed(const Phones& phones) {
    return std::any_of(phones.begin(), phones.end(), [](const std::string& phone) { return phone.back() == '1'; });
}

} // namespace

bool isVowelPhone(std::string_view phone) {
    return std::string_view("aeiou").find(phone.front()) != std::string_view::npos;
}

Phones withoutStress(Phones phones) {
    for (std::string& phone : phones)
        if (std::isdigit(static_cast<unsigned char>(phone.back()))) phone.pop_back();
    return phones;
}

// The entries are views into mText, which must stay unchanged for as long as they are used.
Dictionary::Dictionary(Bake& bake) : mText(bake.readInstalled(kDictionaryFile)) {
    mEntries.reserve(110000);
    for (std::string_view rest = mText; !rest.empty();) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
        const size_t quote = line.find('"', 2);
        if (line.starts_with("(\"") && quote != std::string_view::npos)
            mEntries.emplace(line.substr(2, quote - 2), line.substr(quote + 1));
    }
    for (const Line& line : bake.lines("course/pronunciations.tsv")) {
        const auto field = line.fields(2);
        mCorrections[lower(field[0])] = splitWords(field[1]);
    }
}

bool Dictionary::isCorrected(const std::string& word) const {
    return mCorrections.contains(lower(word));
}

Phones Dictionary::phonesOf(const std::string& anyCase) const {
    const std::string word = lower(anyCase);
    if (const auto found = mCorrections.find(word); found != mCorrections.end()) return found->second;

    if (const size_t hyphen = word.find('-'); hyphen != std::string::npos) {
        Phones first = phonesOf(word.substr(0, hyphen));
        const Phones second = phonesOf(word.substr(hyphen + 1));
        if (first.empty() || second.empty()) return {};
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }

    std::vector<std::string_view> entries;
    for (auto [entry, end] = mEntries.equal_range(word); entry != end; ++entry) entries.push_back(entry->second);
    // The views point into one text, so sorting by address restores the file's order among a
    // word's pronunciations. The first with a main stress wins, and the very first serves if none
    // has one.
    std::sort(entries.begin(), entries.end(), [](auto one, auto other) { return one.data() < other.data(); });
    for (std::string_view entry : entries)
        if (Phones phones = readEntry(entry); isStressed(phones)) return phones;
    if (!entries.empty()) return readEntry(entries.front());

    return derivedPhones(word);
}

Phones Dictionary::derivedPhones(const std::string& word) const {
    static const std::set<std::string> hissing = {"s", "z", "sh", "zh", "ch", "jh"};
    static const std::set<std::string> voiceless = {"p", "t", "k", "f", "th", "s", "sh", "ch"};
    // A stem must be known for its ending to count: "boxes" fails as "boxe" with "s", then
    // succeeds as "box" with "es". The stem is always shorter than the word, so the recursion
    // ends.
    for (std::string_view ending : {"n't", "'ll", "'re", "'ve", "'m", "'s", "less", "s", "es", "ed"}) {
        if (word.size() <= ending.size() || !word.ends_with(ending)) continue;
        Phones phones = phonesOf(word.substr(0, word.size() - ending.size()));
        if (phones.empty()) continue;
        const std::string last = phones.back();
        std::string added;
        // The stem's last sound picks the ending's sound: "lifted" adds ih0 d, "jumped" adds t.
        // Hissing sounds are tested before voiceless ones because s, sh and ch are in both sets.
        if (ending == "n't")
            added = isVowelPhone(last) ? "n t" : "ax0 n t";
        else if (ending == "'ll")
            added = isVowelPhone(last) ? "l" : "ax0 l";
        else if (ending == "less")
            added = "l ax0 s";
        else if (ending == "ed")
            added = last == "t" || last == "d" ? "ih0 d" : voiceless.contains(last) ? "t" : "d";
        else if (ending.back() == 's')
            added = hissing.contains(last) ? "ih0 z" : voiceless.contains(last) ? "s" : "z";
        else
            added = ending[1];
        for (std::string& phone : splitWords(added)) phones.push_back(std::move(phone));
        return phones;
    }
    return {};
}

} // namespace blorvy::bake
