#include "bake/speech/speech.h"
#include "bake/text.h"

#include <fmt/format.h>

#include <regex>
#include <set>

namespace blorvy::bake {

namespace {

/// The subtitle files and the transcript, to which every step that speaks contributes.
class Captions {
public:
    using ByPath = std::map<std::string, std::string>;

    explicit Captions(Bake& bake) {
        bake.atEnd([this, &bake] {
            addWords();
            bake.write(Kind::Text, "voContent", listing(english, '^'));
            bake.write(Kind::Text, "voContentKR", listing(korean, '^'));
            bake.write(Kind::Text, "transcript", listing(transcript, '\t'));
        });
    }

    ByPath english;
    ByPath korean;
    ByPath transcript;
    /// Letters, sounds and words said alone, with their captions in both languages.
    ByPath words;

private:
    /// The game finds a caption by the clip's file name, and a letter's sound by its folder as well, as its name has
    /// the same file name; a word of a words folder too, as a sound that says nothing may have its name.
    static std::string keyOf(const std::string& path) {
        const std::string name = path.substr(path.rfind('/') + 1);
        if (path.find("lettersounds/") != std::string::npos) return "lettersounds/" + name;
        return path.find("/words/") != std::string::npos ? "words/" + name : name;
    }

    /// A word takes no caption that a line of the script has under the same file name.
    void addWords() {
        std::set<std::string> taken;
        for (const auto& [path, text] : english) taken.insert(keyOf(path));
        for (const auto& [path, text] : words) {
            if (taken.contains(keyOf(path))) continue;
            english.emplace(path, text);
            korean.emplace(path, text);
        }
    }

    static std::string listing(const ByPath& texts, char separator) {
        std::string lines;
        for (const auto& [path, text] : texts)
            if (!text.empty() || separator == '\t') lines += path + separator + text + '\n';
        return lines;
    }
};

Language languageOfFolder(const std::string& path) {
    if (path.starts_with("sfx_kr/")) return Language::Korean;
    return path.find("_es/") != std::string::npos ? Language::Spanish : Language::English;
}

/// A sound that is given only by its phones still has to be readable in the transcript, also inside a sentence:
/// "It says {l iy1}." reads "It says /l iy1/."
std::string transcriptOf(const std::string& text) {
    const std::string shown = shownText(text);
    if (shown.empty() && text.find('{') != std::string::npos) return text;
    static const std::regex kPhonesAlone(R"((^|\s)\{([^}]*)\})");
    const std::string marked = std::regex_replace(text, kPhonesAlone, "$1/$2/");
    return marked == text ? shown : shownText(marked);
}

Ticket addClip(Bake& bake, std::vector<std::string> paths, const Speech& speech, const std::string& meaning,
               const Where& where) {
    if (speech.most > 0 && speech.least > speech.most) throw Error("\"least\" is more than \"most\"");
    // Reading the marks here reports a bad one even when the clip is cached or belongs to another language.
    if (meaning != speech.text) shownText(speech.text);
    const std::string words = transcriptOf(meaning);
    for (const std::string& path : paths) addTranscript(bake, path, words);
    return bake.add({Kind::Sound, std::move(paths), speechRecipe(speech), where, [speech] {
                         const Spoken spoken = speak(speech);
                         std::string note = fmt::format("{:.3f}", spoken.audio.seconds());
                         for (const WordTime& word : spoken.words)
                             note += fmt::format("\n{:.3f}\t{:.3f}\t{}", word.start, word.end, word.word);
                         return Product{encodeOgg(spoken.audio), note};
                     }});
}

void readOptions(const std::string& options, Speech& speech) {
    const std::map<std::string, double*> known = {
        {"least", &speech.least}, {"most", &speech.most}, {"stretch", &speech.stretch}};
    for (const std::string& option : splitWords(options)) {
        const std::vector<std::string> parts = split(option, '=');
        if (parts.size() != 2 || !known.contains(parts[0])) throw Error(fmt::format("unknown option \"{}\"", option));
        *known.at(parts[0]) = toNumber(parts[1]);
    }
}

void bakeScripts(Bake& bake) {
    bake.shared<Captions>();
    for (const std::string& source : bake.sources("script", ".tsv"))
        for (const Line& line : bake.lines(source))
            bake.attempt(line.where, [&] {
                const std::vector<std::string> field = line.fields(6);
                if (field.size() > 6 || field[2].empty())
                    throw Error("expected path, speaker, English, Spanish, Korean and options, between tabs");
                ScriptLine row{split(field[0], '|'), {field[2], speakerNamed(field[1])}, field[3], field[4]};
                readOptions(field[5], row.english);
                addLine(bake, row, line.where);
            });
}

const Step kScripts("script", bakeScripts, 0);

} // namespace

Speaker speakerNamed(std::string_view name) {
    static const std::map<std::string, Speaker, std::less<>> kSpeakers = {
        {"coach", Speaker::Coach}, {"host", Speaker::Coach}, {"narrator", Speaker::Coach}, {"bot", Speaker::Bot},
        {"second", Speaker::Bot},  {"pux", Speaker::Pux},    {"friend", Speaker::Friend},  {"dog", Speaker::Dog}};
    const auto found = kSpeakers.find(name);
    if (found == kSpeakers.end()) throw Error(fmt::format("unknown speaker \"{}\"", name));
    return found->second;
}

std::string localisedPath(std::string_view path, Language language) {
    const std::string plain = lower(path);
    if (language == Language::English) return replaceAll(plain, "sfx/sgs/", "sfx_en/sgs/");
    if (language == Language::Korean) return plain.starts_with("sfx_kr/") ? plain : "";
    std::string spanish = replaceAll(replaceAll(plain, "sfx/", "sfx_es/"), "sfx_en/", "sfx_es/");
    spanish = replaceAll(replaceAll(spanish, "interactive2/sounds", "interactive2_es/sounds"), "viru/", "viru_es/");
    return languageOfFolder(spanish) == Language::Spanish ? spanish : "";
}

void addCaption(Bake& bake, std::string_view path, std::string_view text) {
    if (!text.empty()) bake.shared<Captions>().words.emplace(lower(path), text);
}

void addTranscript(Bake& bake, std::string_view path, std::string_view words) {
    bake.shared<Captions>().transcript.emplace(lower(path), words);
}

Ticket addSpeech(Bake& bake, std::vector<std::string> paths, const Speech& speech, const Where& where) {
    // A letter, a sound or a word said alone is captioned as the transcript gives it, so that the caption of a line
    // that leads up to it goes on with it.
    const std::string words = transcriptOf(speech.text);
    if (words.find(' ') == std::string::npos)
        for (const std::string& path : paths)
            if (languageOfFolder(lower(path)) == Language::English) addCaption(bake, path, words);
    return addClip(bake, std::move(paths), speech, speech.text, where);
}

Ticket addLine(Bake& bake, const ScriptLine& line, const Where& where) {
    const std::string texts[] = {line.english.text, line.spanish, line.korean};
    const std::string english = shownText(line.english.text), korean = shownText(line.korean);
    if ((english + korean).find('^') != std::string::npos) throw Error("a subtitle cannot hold \"^\"");

    Captions& captions = bake.shared<Captions>();
    std::map<Language, std::vector<std::string>> clips;
    for (const std::string& path : line.paths) {
        const Language own = languageOfFolder(lower(path));
        if (texts[int(own)].empty()) throw Error(fmt::format("\"{}\" has no text in its language", path));
        clips[own].push_back(localisedPath(path, own));
        if (own != Language::English) continue;
        captions.english[lower(path)] = english;
        captions.korean[lower(path)] = korean.empty() ? english : korean;
        const std::string spanish = localisedPath(path, Language::Spanish);
        if (!spanish.empty() && !line.spanish.empty()) clips[Language::Spanish].push_back(spanish);
    }

    Ticket first;
    for (auto& [language, paths] : clips) {
        Speech speech = line.english;
        speech.text = texts[int(language)];
        speech.language = language;
        // The transcript gives what each clip says, in its own language.
        const Ticket clip = addClip(bake, std::move(paths), speech, speech.text, where);
        if (first.key.empty()) first = clip;
    }
    return first;
}

Timing timingOf(const Bake& bake, const Ticket& clip) {
    const std::vector<std::string> lines = split(bake.note(clip), '\n');
    Timing timing{toNumber(lines[0])};
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> field = split(lines[i], '\t');
        timing.words.push_back({field.at(2), toNumber(field[0]), toNumber(field[1])});
    }
    return timing;
}

} // namespace blorvy::bake
