/*
 * Turns a song's name into lines of words, each with its phones, beat and length. The Verses
 * constructor loads the verses and example words once; lyricsOf then looks for the most specific
 * key that has verses, picks one of them by a digest of the name, and has a Filler work through
 * its lines. The Filler reads a line token by token, replaces the "$" slots with words, letters or
 * sounds of the song, and moves a running beat forward by what each token takes. Beats count from
 * the start of the line.
 */
#include "bake/songs/verse.h"

#include "bake/course/stages.h"
#include "bake/speech/markup.h"
#include "bake/text.h"

#include <fmt/format.h>

namespace blorvy::bake::songs {
namespace {

/// The last note of a line ends here at the earliest, which leaves a breath before the next.
constexpr double kHeldUntil = 7.4;
constexpr size_t kExamples = 3;

// Beat and length keep their defaults until spread sets them.
SungWord letterName(char letter) {
    return {std::string(1, letter), readMarkup(std::string{'[', letter, ']'}).front().phones};
}

// A piece without a vowel has nothing to hold a note on, so it is marked as spoken. A spelling
// such as "a_e" is shown as "a-e".
SungWord soundOf(const Piece& piece) {
    const Token token = readMarkup(piece.speech()).front();
    const bool hasVowel = std::ranges::any_of(token.phones, isVowelPhone);
    return {replaceAll(piece.spelling, "_", "-"), token.phones, !hasVowel, true};
}

} // namespace

SongName::SongName(const std::string& name) {
    // "12_rhy_one_two_1" gives lesson "12", kind "rhy" and word "one_two"; the last part, the
    // version, is dropped. "12_rhy__1" has its double underscore closed up first and gives an
    // empty word.
    Words parts = split(replaceAll(lower(name), "__", "_"), '_');
    if (parts.size() < 3) throw Error("a song's name needs a lesson, a kind and a version: " + name);
    lesson = parts[0];
    kind = parts[1];
    word = join({parts.begin() + 2, parts.end() - 1}, "_");
}

// The version is not in the digest, which is why versions agree. `purpose` keeps the choice of a
// tune apart from that of a verse. `count` must not be 0, and changing it can change the pick for
// existing songs.
size_t SongName::choose(size_t count, std::string_view purpose) const {
    return std::stoul(digest(fmt::format("{} {} {} {}", purpose, lesson, kind, word)).substr(0, 6), nullptr, 16) %
           count;
}

// A new syllable starts at a consonant right before a vowel, or at a vowel, once the current one
// has its vowel: "b ae s k ih t" gives "b ae s" and "k ih t". "ng" stays behind, so "s ih ng ih
// ng" gives "s ih ng" and "ih ng". No phones give one empty syllable.
std::vector<Phones> syllablesOf(const Phones& phones) {
    std::vector<Phones> syllables(1);
    bool hasVowel = false;
    for (size_t i = 0; i < phones.size(); ++i) {
        const bool isVowel = isVowelPhone(phones[i]);
        const bool leadsVowel = i + 1 < phones.size() && isVowelPhone(phones[i + 1]) && phones[i] != "ng";
        if (hasVowel && (isVowel || leadsVowel)) {
            syllables.emplace_back();
            hasVowel = false;
        }
        syllables.back().push_back(phones[i]);
        hasVowel |= isVowel;
    }
    return syllables;
}

std::vector<Section> readSections(Bake& bake, const std::string& source) {
    std::vector<Section> sections;
    for (const Line& line : bake.lines(source)) {
        if (line.text.starts_with('='))
            sections.push_back({line.where, split(line.text.substr(1), '|'), {}});
        else if (sections.empty())
            throw Error(line.where, "a line \"= name\" must come first");
        else
            sections.back().lines.push_back(line);
    }
    return sections;
}

/// Fills the lines of a verse for one song.
class Verses::Filler {
public:
    Filler(const Verses& verses, const SongName& song) : mCourse(verses.mCourse), mSong(song) {
        // There is no break, so the last key found wins: lesson and kind beat lesson and word,
        // which beat the word alone. If none is found, mGiven stays empty.
        for (const std::string& key : {song.word, song.lesson + "_" + song.word, song.lesson + "_" + song.kind})
            if (const auto row = verses.mExamples.find(key); row != verses.mExamples.end()) mGiven = row->second;
    }

    SungLine fill(const std::string& text) const {
        SungLine line;
        double beat = 0;
        for (size_t at = 0; at < text.size();) {
            const size_t brace = text.find('{', at), blank = std::min(text.find(' ', at), text.size());
            // Blanks inside braces do not end a token: "cat{k ae t} sat" is cut after the "}".
            const size_t end = brace < blank ? std::min(text.find(' ', text.find('}', brace)), text.size()) : blank;
            beat += add(line, text.substr(at, end - at), beat);
            at = end + 1;
        }
        if (beat > kBeatsInLine) throw Error(fmt::format("{} beats are too many for a line", beat));
        // Stretches the last word but never shortens it: from beat 6, a length of 1 becomes 1.4
        // and a length of 2 stays. The line needs at least one word by now.
        line.back().length = std::max(line.back().length, kHeldUntil - line.back().beat);
        return line;
    }

private:
    /// Gives the beats that the token takes.
    double add(SungLine& line, std::string token, double beat) const {
        // "$letters:4" spreads the letters over 4 beats; other names with a colon give the sounds.
        // The whole span is returned even if the words fill less, so the next token keeps its
        // beat.
        if (const size_t colon = token.find(':'); token.starts_with('$') && colon != std::string::npos) {
            const double span = toNumber(token.substr(colon + 1));
            spread(line, token.starts_with("$letters") ? letters() : sounds(), beat, span);
            return span;
        }
        // Each "~" adds a beat, and is erased before the token is read as a word.
        const auto longer = static_cast<double>(std::erase(token, '~'));
        const std::string mark = token.find_first_of("'/") == 0 ? token.substr(0, 1) : "";
        token.erase(0, mark.size());

        // Slots and bracketed tokens take one beat however many syllables they have, other words
        // one for each. A word of two syllables with one "~" takes 3 beats, "$word~" takes 2.
        const bool isShort = token.starts_with('$') || token.starts_with('[');
        SungWord word = token.starts_with('$') ? slot(token.substr(1)) : plain(token);
        word.shown = mark + word.shown;
        word.beat = beat;
        word.length = longer + (isShort ? 1 : syllablesOf(word.phones).size());
        line.push_back(word);
        return word.length;
    }

    static void spread(SungLine& line, std::vector<SungWord> words, double beat, double span) {
        const double count = static_cast<double>(words.size());
        // The longest step that fits: three words in 8 beats get 2 each, three in 4 get 1, five in
        // 4 get 0.5. Nine in 4 would need 4.5 and are refused.
        const double step = 2 * count <= span ? 2 : count <= span ? 1 : 0.5;
        if (count * step > span) throw Error("too many letters or sounds for their beats");
        for (SungWord& word : words) {
            word.beat = beat;
            word.length = step;
            beat += step;
            line.push_back(std::move(word));
        }
    }

    SungWord plain(const std::string& text) const {
        const Token token = readMarkup(text).at(0);
        // Phones written in the verse win over the dictionary.
        const Phones phones = token.phones.empty() ? mCourse.phonics.dictionary.phonesOf(token.name) : token.phones;
        if (phones.empty()) throw Error("the dictionary lacks \"" + token.name + "\": give it its phones");
        return {text.find("’") == std::string::npos ? token.shown() : text, phones};
    }

    SungWord slot(const std::string& name) const {
        if (name == "word") return plain(songWord());
        if (name == "sound") return soundOf(piece(mGiven.sound));
        if (name == "rime") return rime();
        const Words words = examples();
        // Slots count from 1 and come round: with three words, "$4" is the first again.
        return plain(words[(static_cast<size_t>(toNumber(name)) - 1) % words.size()]);
    }

    // SongName lowered the word, so "I" and names get their capital back here.
    std::string songWord() const {
        std::string capitalised = mSong.word;
        if (!capitalised.empty()) capitalised[0] = static_cast<char>(std::toupper(capitalised[0]));
        return capitalised == "I" || mCourse.isName(capitalised) ? capitalised : mSong.word;
    }

    const Piece& piece(const std::string& name) const {
        const Piece* found = mCourse.phonics.find(name);
        if (!found) throw Error("there is no sound \"" + name + "\"");
        return *found;
    }

    // The lesson's rhyme group comes first and the given words after it. A song with a given sound
    // skips the rhymes, so its examples come from the table alone.
    Words examples() const {
        Words words;
        if (mGiven.sound.empty())
            for (const RhymeGroup& group : mCourse.lessons.at(std::stoul(mSong.lesson)).rhymes)
                if (group.rime == mSong.word) words = group.words;
        for (const std::string& word : mGiven.words) course::addOnce(words, word);
        if (words.size() < 2) throw Error("songs/words.tsv must give it example words");
        words.resize(std::min(words.size(), kExamples));
        return words;
    }

    /// What the first example has from its first vowel on.
    SungWord rime() const {
        // Letters and phones are cut separately, each at its own first vowel: "cat" with "k ae t"
        // becomes "at" with "ae t".
        SungWord word = plain(examples().front());
        word.shown.erase(0, word.shown.find_first_of("aeiou"));
        word.phones.erase(word.phones.begin(), std::ranges::find_if(word.phones, isVowelPhone));
        return word;
    }

    // A given sound is spelled out in place of the song's word.
    std::vector<SungWord> letters() const {
        std::vector<SungWord> names;
        for (char letter : mGiven.sound.empty() ? mSong.word : piece(mGiven.sound).spelling)
            names.push_back(letterName(letter));
        return names;
    }

    std::vector<SungWord> sounds() const {
        std::vector<SungWord> words;
        for (const std::string& name : mCourse.phonics.sounds(songWord()).pieces) {
            words.push_back(soundOf(piece(name)));
            // soundingBeats leaves no gap after a short word with this mark, so the pieces run on
            // into each other.
            words.back().shown.insert(0, "'");
        }
        return words;
    }

    // Both references are borrowed, so a Filler must not outlive its song; lyricsOf keeps it
    // local.
    const Course& mCourse;
    const SongName& mSong;
    Examples mGiven;
};

Verses::Verses(Bake& bake) : mCourse(bake.shared<Course>()) {
    for (const std::string& source : bake.sources("songs", ".txt"))
        for (const Section& verse : readSections(bake, source)) {
            if (verse.lines.size() != kLinesInVerse) throw Error(verse.where, "a verse has four lines");
            // A section is filed under each of its names, and sections that share a name add up to
            // the list that choose picks from.
            for (const std::string& key : verse.names) mVerses[key].push_back(verse.lines);
        }
    for (const Line& line : bake.lines("songs/words.tsv")) {
        const auto field = line.fields(3);
        // A later row with the same key replaces the earlier one.
        mExamples[field[0]] = {splitWords(field[1]), field[2]};
    }
}

std::vector<SungLine> Verses::lyricsOf(const SongName& song) const {
    const std::string ofLesson = song.lesson + "_" + song.kind;
    // From "12_rhy_at" through "12_rhy" to "rhy": the first key with verses is used alone, without
    // adding the more general ones.
    for (const std::string& key : {ofLesson + "_" + song.word, ofLesson, song.kind}) {
        const auto verses = mVerses.find(key);
        if (verses == mVerses.end()) continue;

        const Filler filler(*this, song);
        std::vector<SungLine> lines;
        for (const Line& line : verses->second[song.choose(verses->second.size(), "verse")]) {
            try {
                lines.push_back(filler.fill(line.text));
            } catch (const Error& error) {
                // Thrown again with the verse line's place and the song's name, since one verse
                // can serve many songs and fail for just one.
                throw Error(line.where, fmt::format("{}_{}: {}", ofLesson, song.word, error.what()));
            }
        }
        return lines;
    }
    throw Error("there is no verse for " + ofLesson);
}

} // namespace blorvy::bake::songs
