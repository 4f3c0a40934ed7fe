/*
 * Reads the text notation for music and effects into scores. bakeScores splits a source into
 * sounds at the lines that begin with "=", and parseScore feeds the lines below each to a
 * ScoreReader, which takes a line as a track, a tone or a setting. Track text is first expanded by
 * tokensOf, then becomes notes or, with a style, chord patterns, each placed at the track's
 * running beat count. Lines work in order, so a bar setting affects the chords after it. finish
 * comes last, since repeating tracks can be filled only once the longest one is known.
 */
#include "bake/sound/score.h"

#include "bake/text.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <set>

namespace blorvy::bake {

namespace {

const std::map<std::string, int> kInstruments = {
    {"piano", 0},       {"epiano", 4},     {"celesta", 8},     {"glockenspiel", 9}, {"musicbox", 10},
    {"vibraphone", 11}, {"marimba", 12},   {"xylophone", 13},  {"bells", 14},       {"organ", 16},
    {"accordion", 21},  {"harmonica", 22}, {"guitar", 24},     {"steelguitar", 25}, {"eguitar", 27},
    {"bass", 32},       {"ebass", 33},     {"violin", 40},     {"pizzicato", 45},   {"harp", 46},
    {"timpani", 47},    {"strings", 48},   {"choir", 52},      {"trumpet", 56},     {"trombone", 57},
    {"tuba", 58},       {"horn", 60},      {"brass", 61},      {"sax", 65},         {"oboe", 68},
    {"bassoon", 70},    {"clarinet", 71},  {"piccolo", 72},    {"flute", 73},       {"recorder", 74},
    {"panflute", 75},   {"whistle", 78},   {"ocarina", 79},    {"lead", 80},        {"pad", 89},
    {"banjo", 105},     {"kalimba", 108},  {"steeldrum", 114}, {"woodblock", 115},  {"seashore", 122},
    {"bird", 123},      {"applause", 126}, {"drums", kDrums}};

// "whistle" is also an instrument; the two don't clash, as instruments stand before the colon and
// drum keys after it.
const std::map<std::string, int> kDrumKeys = {{"kick", 36},    {"stick", 37}, {"snare", 38},   {"clap", 39},
                                              {"hat", 42},     {"tom", 45},   {"openhat", 46}, {"crash", 49},
                                              {"hightom", 50}, {"ride", 51},  {"bongo", 60},   {"tambourine", 54},
                                              {"cowbell", 56}, {"conga", 63}, {"whistle", 71}, {"shaker", 70},
                                              {"claves", 75},  {"block", 76}, {"triangle", 81}};

// Semitones above the root, under what remains of the name once the pitch is taken off: "F#m7"
// leaves "m7", and a plain major chord leaves nothing. appendChord reads the third entry as the
// fifth and the arp style uses three keys, so a new shape needs at least three, in this order.
const std::map<std::string, std::vector<int>> kChordShapes = {
    {"", {0, 4, 7}},     {"m", {0, 3, 7}},   {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}}, {"maj7", {0, 4, 7, 11}},
    {"6", {0, 4, 7, 9}}, {"dim", {0, 3, 6}}, {"aug", {0, 4, 8}},   {"sus4", {0, 5, 7}},   {"sus2", {0, 2, 7}}};

const std::map<std::string, Tone::Wave> kWaves = {{"sine", Tone::Wave::Sine},     {"triangle", Tone::Wave::Triangle},
                                                  {"square", Tone::Wave::Square}, {"saw", Tone::Wave::Saw},
                                                  {"bell", Tone::Wave::Bell},     {"noise", Tone::Wave::Noise}};

const std::set<std::string> kStyles = {"pad", "strum", "arp", "bass", "oompah"};

double positive(std::string_view text) {
    const double value = toNumber(text);
    if (value <= 0) throw Error(fmt::format("{} must be above 0", text));
    return value;
}

/// Takes "C", "F#" or "Bb" off the front and gives its semitone above C.
int takePitch(std::string& text) {
    if (text.empty() || text[0] < 'A' || text[0] > 'G') throw Error(fmt::format("\"{}\" is not a note or chord", text));
    constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};
    const int accidental = text[1] == '#' ? 1 : text[1] == 'b' ? -1 : 0;
    // This can leave the octave: Cb gives -1 and B# gives 12. keyOf just adds it, so Cb4 is the
    // same key as B3, while appendChord wraps it.
    const int pitch = kSemitones[text[0] - 'A'] + accidental;
    text.erase(0, accidental ? 2 : 1);
    return pitch;
}

/// Takes a closing ":2" or "/2" off, and gives the length in beats.
double takeLength(std::string& token, double usual) {
    const size_t mark = token.find_first_of(":/");
    if (mark == std::string::npos) return usual;
    const double number = positive(token.substr(mark + 1));
    // "C4:2" lasts two beats and "C4/2" half a beat.
    const double length = token[mark] == ':' ? number : 1 / number;
    token.resize(mark);
    return length;
}

int keyOf(const std::string& name) {
    if (const auto drum = kDrumKeys.find(name); drum != kDrumKeys.end()) return drum->second;
    std::string octave = name;
    const int pitch = takePitch(octave);
    if (octave.size() != 1 || octave[0] < '0' || octave[0] > '8')
        throw Error(fmt::format("\"{}\" is not a note such as C4 or F#5", name));
    // C4 is 12 * 5 = 60 and F#5 is 72 + 6 = 78.
    return 12 * (octave[0] - '0' + 1) + pitch;
}

/// The notes or chords with repeats written out; "[C4 E4]:2" becomes "C4+E4:2".
std::vector<std::string> tokensOf(std::string text) {
    // The first ")" and the last "(" before it enclose the innermost repeat, so the copies hold no
    // brackets of this kind and the loop ends. "((C4 D4)x2 E4)x2" becomes "(C4 D4 C4 D4 E4)x2" and
    // then ten notes.
    for (size_t close = text.find(')'); close != std::string::npos; close = text.find(')')) {
        const size_t open = text.rfind('(', close);
        const size_t end = std::min(text.find_first_not_of("0123456789", close + 2), text.size());
        if (open == std::string::npos || text[close + 1] != 'x') throw Error("a repeat is written (...)x2");
        const size_t times = size_t(positive(text.substr(close + 2, end - close - 2)));
        text.replace(open, end - open, join({times, text.substr(open + 1, close - open - 1)}, " "));
    }
    for (size_t open = text.find('['); open != std::string::npos; open = text.find('[')) {
        const size_t close = text.find(']', open);
        if (close == std::string::npos) throw Error("a \"[\" is not closed");
        text.replace(open, close - open + 1, join(splitWords(text.substr(open + 1, close - open - 1)), "+"));
    }
    // Bar lines are just for the reader of the score; nothing checks them against the bar length.
    return splitWords(replaceAll(text, "|", " "));
}

void appendNotes(Track& track, std::string_view text) {
    // track.beats is where the next note starts, and a rest moves it without adding a note. From
    // an empty track, "C4 r:2 E4" puts E4 at beat 3 and leaves the count at 4.
    for (std::string token : tokensOf(std::string(text))) {
        const double length = takeLength(token, 1);
        if (token != "r")
            for (const std::string& name : split(token, '+')) track.notes.push_back({track.beats, length, keyOf(name)});
        track.beats += length;
    }
}

void appendChord(Track& track, const std::string& style, std::string name, double length, int beatsPerBar) {
    const int root = (takePitch(name) + 12) % 12;
    const auto shape = kChordShapes.find(name);
    if (shape == kChordShapes.end()) throw Error(fmt::format("unknown kind of chord \"{}\"", name));
    // Every chord is voiced within the octave above G3, so that changes move smoothly.
    std::vector<int> keys;
    // 55 is G3, and adding 5 before the remainder makes G the lowest pitch. C major gives 55, 60
    // and 64 once sorted, and G major 55, 59 and 62, so no voice moves by more than two semitones.
    for (int interval : shape->second) keys.push_back(55 + (root + interval + 5) % 12);
    std::sort(keys.begin(), keys.end());
    const int low = 36 + root, fifth = 36 + (root + shape->second[2]) % 12;

    // Notes are cut at the end of the chord. With a spread they start one after another but end
    // together: in a strum the third key starts 0.04 beats late and lasts 0.76 instead of 0.8.
    // track.beats stays as it is, since the caller moves it on.
    const auto play = [&](double at, double beats, const std::vector<int>& together, double spread = 0) {
        for (size_t i = 0; i < together.size(); ++i)
            track.notes.push_back(
                {track.beats + at + i * spread, std::min(beats, length - at) - i * spread, together[i]});
    };
    if (style == "pad") return play(0, length, keys);
    for (int beat = 0; beat < length; ++beat) {
        // Beats count from the start of the chord, not of the bar. With three to a bar, oompah
        // plays bass, chord, chord; otherwise bass and chord take turns.
        const bool strong = beatsPerBar == 3 ? beat % 3 == 0 : beat % 2 == 0;
        const int bassKey = beat % 4 == 2 ? fifth : low;
        if (style == "strum") play(beat, 0.8, keys, 0.02);
        if (style == "bass" && strong) play(beat, 1.7, {bassKey});
        if (style == "oompah") play(beat, 0.6, strong ? std::vector{bassKey + 12} : keys);
        if (style != "arp") continue;
        // Low and high keys alternate on the beats with the middle one between them, so C major
        // runs 55, 60, 64, 60.
        play(beat, 0.5, {keys[beat % 2 * 2]});
        if (beat + 0.5 < length) play(beat + 0.5, 0.5, {keys[1]});
    }
}

void repeatToFill(Track& track, double beats) {
    // A copy, as the loop adds to track.notes while reading the pattern.
    const std::vector<Note> pattern = track.notes;
    // A pattern of 4 beats filling 10 is copied to 4 and 8, and the last copy is cut at 10. Notes
    // that would start beyond the end get no positive length and are dropped. The small margin
    // keeps rounding, as from thirds of a beat, from adding another copy. A track without beats is
    // skipped, as start would never advance.
    for (double start = track.beats; track.beats > 0 && start < beats - 1e-6; start += track.beats)
        for (Note note : pattern) {
            note.beat += start;
            note.length = std::min(note.length, beats - note.beat);
            if (note.length > 1e-6) track.notes.push_back(note);
        }
    track.beats = beats;
}

class ScoreReader {
public:
    void read(const std::string& line) {
        const size_t colon = line.find(':');
        const std::vector<std::string> head = splitWords(line.substr(0, colon));
        if (head.empty()) throw Error("a track needs an instrument");
        // The colon is tested first, so a wave name begins a tone only on a line without one.
        if (colon != std::string::npos) return readTrack(head, line.substr(colon + 1));
        if (kWaves.contains(head[0])) return readTone(head);
        readSetting(head);
    }

    Score finish() {
        // Measured before any filling, and over the repeating tracks too, so a pattern on its own
        // plays just once.
        const double beats = mScore.beats();
        for (size_t index : mRepeating) repeatToFill(mScore.tracks[index], beats);
        if (beats == 0 && mScore.tones.empty() && mScore.length == 0) throw Error("the score is empty");
        return mScore;
    }

private:
    void readSetting(const std::vector<std::string>& words) {
        // Left blank unless there is exactly one value, so that "tempo" alone ends in the error
        // below instead of reading a missing word.
        const std::string name = words.size() == 2 ? words[0] : "";
        if (words[0] == "loop")
            mScore.loop = true;
        else if (name == "tempo")
            mScore.tempo = positive(words[1]);
        else if (name == "bar")
            mScore.beatsPerBar = int(std::ceil(positive(words[1])));
        else if (name == "peak")
            mScore.peak = std::min(0.95f, float(positive(words[1])));
        else if (name == "length")
            mScore.length = positive(words[1]);
        else
            throw Error(fmt::format("\"{}\" is not a setting, a tone or a track", join(words, " ")));
    }

    void readTrack(const std::vector<std::string>& head, const std::string& body) {
        // The whole head is the key: a second "piano 0.5:" line carries on where the first
        // stopped, while "piano 0.8:" starts a track of its own.
        const auto [entry, isNew] = mTracks.try_emplace(join(head, " "), mScore.tracks.size());
        if (isNew) mScore.tracks.emplace_back();
        Track& track = mScore.tracks[entry->second];

        const auto named = kInstruments.find(head[0]);
        if (named == kInstruments.end() && !std::isdigit(head[0][0]))
            throw Error(fmt::format("unknown instrument \"{}\"", head[0]));
        // A number picks an instrument that has no name here, with anything above kDrums taken as
        // drums.
        track.instrument = named != kInstruments.end() ? named->second : std::min(int(toNumber(head[0])), kDrums);
        std::string style;
        for (size_t i = 1; i < head.size(); ++i) {
            if (kStyles.contains(head[i]))
                style = head[i];
            else
                track.volume = float(positive(head[i]));
        }
        if (!style.empty() || track.instrument == kDrums) mRepeating.insert(entry->second);

        if (style.empty()) return appendNotes(track, body);
        for (std::string chord : tokensOf(body)) {
            // A chord lasts a whole bar unless it says otherwise, where a note lasts one beat.
            const double length = takeLength(chord, mScore.beatsPerBar);
            if (chord != "r") appendChord(track, style, chord, length, mScore.beatsPerBar);
            track.beats += length;
        }
    }

    void readTone(const std::vector<std::string>& words) {
        if (words.size() < 3) throw Error("a tone needs its frequency and its length");
        Tone tone{.wave = kWaves.at(words[0]), .seconds = positive(words[2])};
        for (const std::string& hertz : split(words[1], '>')) tone.hertz.push_back(positive(hertz));
        // Repeats follow one another without a gap unless "every" is given.
        double repeat = 1, every = tone.seconds;
        const std::map<std::string, double*> options = {{"at", &tone.at},           {"vol", &tone.volume},
                                                        {"vibrato", &tone.vibrato}, {"tremolo", &tone.tremolo},
                                                        {"repeat", &repeat},        {"every", &every}};
        for (size_t i = 3; i < words.size(); ++i) {
            const std::vector<std::string> option = split(words[i], '=');
            if (words[i] == "decay")
                tone.shape = Tone::Shape::Decay;
            else if (words[i] == "flat")
                tone.shape = Tone::Shape::Flat;
            else if (words[i] == "swell")
                tone.shape = Tone::Shape::Swell;
            else if (option.size() == 2 && options.contains(option[0]))
                *options.at(option[0]) = toNumber(option[1]);
            else
                throw Error(fmt::format("unknown option \"{}\"", words[i]));
        }
        // "at=1 repeat=3 every=0.5" gives tones at 1, 1.5 and 2 seconds.
        for (int i = 0; i < repeat; ++i, tone.at += every) mScore.tones.push_back(tone);
    }

    Score mScore;
    std::map<std::string, size_t> mTracks;
    // Indices rather than pointers, as mScore.tracks may move when it grows.
    std::set<size_t> mRepeating;
};

void bakeScores(Bake& bake, std::string_view folder) {
    for (const std::string& source : bake.sources(folder, ".score")) {
        const std::vector<Line> lines = bake.lines(source);
        const auto isHead = [](const Line& line) { return line.text.starts_with('='); };
        for (auto head = lines.begin(); head != lines.end();) {
            const auto end = std::find_if(head + 1, lines.end(), isHead);
            bake.attempt(head->where, [&] {
                // This can fail just for the first line of a source, since later heads were found
                // by isHead.
                if (!isHead(*head)) throw Error("a sound begins with \"= path\"");
                addScore(bake, split(head->text.substr(1), '|'), parseScore({head + 1, end}), head->where);
            });
            head = end;
        }
    }
}

const Step kMusic(
    "music", [](Bake& bake) { bakeScores(bake, "music"); }, 0);
const Step kEffects(
    "effects", [](Bake& bake) { bakeScores(bake, "effects"); }, 0);

} // namespace

Score parseScore(const std::vector<Line>& lines) {
    ScoreReader reader;
    for (const Line& line : lines) {
        try {
            reader.read(line.text);
        } catch (const Error& failure) {
            // Adds the line's position to the message. Errors from finish concern the whole score
            // and pass without one.
            throw Error(line.where, failure.what());
        }
    }
    return reader.finish();
}

Track parseNotes(std::string_view notes) {
    Track track;
    appendNotes(track, notes);
    return track;
}

} // namespace blorvy::bake
