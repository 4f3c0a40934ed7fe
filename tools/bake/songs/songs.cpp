// Sets each song's verse to a tune, and makes its sound and its cue file from the same notes.

#include "bake/songs/verse.h"
#include "bake/speech/singing.h"
#include "bake/text.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>

namespace blorvy::bake::songs {
namespace {

constexpr double kTempo = 120, kBeat = 60 / kTempo;
constexpr int kCountIn = 4; ///< beats
constexpr double kSeconds = 20.2;
/// There are hundreds of songs, so they are packed tighter than speech.
constexpr float kOggQuality = -0.08f;
/// A line is sung by itself, this many beats into its own sound, which leaves room for its first consonant.
constexpr double kBreath = 1;

enum CueCode { kDanceOn = 3, kDanceOff = 4, kMouthOpen = 5, kMouthClosed = 6, kMouthShaking = 7, kAllOff = 64 };

struct Tune {
    Score score;
    Ticket band; ///< its samples, as they lie in memory

    int keyAt(double beat) const {
        int key = 60;
        for (const Note& note : score.tracks.front().notes)
            if (note.beat <= beat + 1e-6) key = note.key;
        return key;
    }
};

Tune addTune(Bake& bake, const Section& section) {
    std::vector<Line> lines = {{section.where, fmt::format("tempo {}", kTempo)},
                               {section.where, fmt::format("length {}", kSeconds)},
                               {section.where, "peak 0.42"}};
    std::string chords;
    for (const Line& line : section.lines) {
        if (line.text.starts_with("chords "))
            chords = line.text.substr(line.text.find(' ') + 1);
        else
            lines.push_back({line.where, replaceAll(line.text, "$chords", chords)});
    }
    const Score score = parseScore(lines);
    if (score.tracks.empty()) throw Error("a tune needs a melody");
    return {score, bake.add({Kind::Sound, {}, "band 1 " + score.recipe(), section.where, [score] {
                                 Audio band = renderScore(score);
                                 band.fade(0, 0.5);
                                 return Product{{reinterpret_cast<const char*>(band.samples.data()),
                                                 band.samples.size() * sizeof(float)}};
                             }})};
}

double firstBeatOf(size_t line) {
    return kCountIn + static_cast<double>(line) * kBeatsInLine;
}

/// What the dog has to do in one line. Beats count from `start`.
struct VoicePart {
    double start = 0; ///< seconds into the song
    std::string syllables;
    Track notes;
    std::vector<std::pair<double, Speech>> spoken;

    std::string recipe() const {
        std::string text = fmt::format("{} {}", start, singingRecipe(syllables, notes, kTempo));
        for (const auto& [beat, speech] : spoken) text += fmt::format(" {} {}", beat, speechRecipe(speech));
        return text;
    }
};

/// Every syllable that has a note to itself gets a full vowel.
std::string sungPhones(const Phones& phones) {
    Phones plain = withoutStress(phones);
    std::ranges::replace(plain, std::string("ax"), std::string("ah"));
    return join(plain, " ");
}

/// The voice draws out a closing consonant along with the vowel, so only a word that ends in a vowel is held long. A
/// little gap keeps a word that is shown apart from the next.
double soundingBeats(const SungWord& word) {
    if (word.length <= 1) return word.length - (word.shown.starts_with('\'') ? 0.15 : 0);
    const double syllables = static_cast<double>(syllablesOf(word.phones).size());
    if (word.length == syllables) return word.length;
    return std::min(word.length - 0.3, syllables + (isVowelPhone(word.phones.back()) ? 1 : 0.3));
}

VoicePart setToTune(const SungLine& line, double firstBeat, const Tune& tune) {
    VoicePart part{.start = (firstBeat - kBreath) * kBeat, .syllables = {}, .notes = {}, .spoken = {}};
    for (const SungWord& word : line) {
        if (word.isSpoken) {
            part.spoken.push_back(
                {kBreath + word.beat,
                 {.text = "/" + join(word.phones, " ") + "/", .speaker = Speaker::Dog, .most = 0.42}});
            continue;
        }
        const std::vector<Phones> syllables = syllablesOf(word.phones);
        const double count = static_cast<double>(syllables.size());
        const double step = word.length >= count ? 1 : word.length >= count / 2 ? 0.5 : word.length / count;
        const double end = word.beat + soundingBeats(word);
        double beat = word.beat;
        for (const Phones& syllable : syllables) {
            const double length = &syllable == &syllables.back() ? end - beat : step;
            part.syllables += "{" + sungPhones(syllable) + "} ";
            part.notes.notes.push_back({kBreath + beat, length, tune.keyAt(firstBeat + beat)});
            beat += step;
        }
    }
    return part;
}

/// Many songs share a line, so a worker keeps those that it has made.
const Audio& voiceOf(const VoicePart& part) {
    constexpr size_t kMostKept = 60;
    static std::map<std::string, Audio> kept;
    const std::string recipe = part.recipe();
    if (const auto found = kept.find(recipe); found != kept.end()) return found->second;

    Audio voice = sing(part.syllables, part.notes, kTempo).audio;
    for (const auto& [beat, speech] : part.spoken) voice.mix(speak(speech).audio, beat * kBeat, 1.2f);
    if (kept.size() >= kMostKept) kept.clear();
    return kept[recipe] = std::move(voice);
}

Product record(const std::string& band, const std::vector<VoicePart>& parts) {
    Audio song{kMusicRate, std::vector<float>(band.size() / sizeof(float))};
    std::memcpy(song.samples.data(), band.data(), band.size());
    for (const VoicePart& part : parts) song.mix(voiceOf(part), part.start);
    song.level(0.13f);
    return {encodeOgg(song, kOggQuality)};
}

std::string cueFile(const std::vector<SungLine>& lines, bool isStory) {
    std::string cues, lyrics;
    const auto cue = [&](double beat, CueCode code) {
        cues += fmt::format("<float>{:.3f}</float>\n<data>{}</data>\n", beat * kBeat, int(code));
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        cue(firstBeatOf(i) - 0.5, kDanceOff);
        cue(firstBeatOf(i), kDanceOn);
        if (isStory) lyrics += "|";
        for (const SungWord& word : lines[i]) {
            const double beat = firstBeatOf(i) + word.beat;
            // A shown word needs a moment to slide in, and a mouth to open.
            cue(beat - 0.25, kMouthOpen);
            const double length = soundingBeats(word);
            if (length > 1) cue(beat + 0.6, kMouthShaking);
            cue(beat + std::max(0.05, length - 0.55), kMouthClosed);
            lyrics += word.shown + (&word == &lines[i].back() ? "\n" : " ");
        }
    }
    cue(firstBeatOf(lines.size()), kAllOff);
    return fmt::format("<?xml version=\"1.0\"?>\n<song>\n{}<lyrics>\n{}</lyrics>\n</song>\n", cues, lyrics);
}

/// What is heard, as the simulated child writes it down: a sounded-out piece by its sounds, "/ih/ /z/ is".
std::string transcriptOf(const std::vector<SungLine>& lines) {
    std::string text = "(sung)";
    for (const SungLine& line : lines)
        for (const SungWord& word : line) {
            const std::string shown = word.shown.substr(word.shown.find_first_not_of("'/"));
            if (!word.isSound) {
                text += word.isSpoken ? " /" + shown + "/" : " " + shown;
                continue;
            }
            Words sounds;
            for (std::string phone : word.phones) sounds.push_back(replaceAll(phone, "1", ""));
            text += " /" + join(sounds, " ") + "/";
        }
    return text;
}

void addSong(Bake& bake, const std::string& name, const Verses& verses, const std::vector<Tune>& tunes,
             const Where& where) {
    const SongName song(name);
    if (song.kind == "srd") return;
    const std::vector<SungLine> lines = verses.lyricsOf(song);
    const Tune& tune = tunes[song.choose(tunes.size(), "tune")];
    const std::string path = "dogsongs/" + name;
    bake.write(Kind::Text, path, cueFile(lines, song.isStory()), where);
    addTranscript(bake, path, transcriptOf(lines));

    std::vector<VoicePart> parts;
    std::string recipe = "song 2 " + tune.band.key;
    for (size_t i = 0; i < lines.size(); ++i)
        recipe += parts.emplace_back(setToTune(lines[i], firstBeatOf(i), tune)).recipe();
    bake.later([&bake, path, recipe, where, parts, band = tune.band] {
        bake.add(
            {Kind::Sound, {path}, recipe, where, [&bake, band, parts] { return record(bake.bytes(band), parts); }});
    });
}

void bakeSongs(Bake& bake) {
    std::vector<Tune> tunes;
    for (const Section& section : readSections(bake, "songs/tunes.score"))
        bake.attempt(section.where, [&] { tunes.push_back(addTune(bake, section)); });
    if (tunes.empty()) throw Error({"songs/tunes.score"}, "there is no tune");

    std::map<std::string, Where> names;
    for (const Line& line : bake.lines("tables/song_list.tsv")) {
        const std::string name = replaceAll(line.fields(1)[0], ".xml", "");
        names.emplace(name, line.where);
        // The studio's own name for one of them.
        names.emplace(replaceAll(name, "_rhy_edn_", "_rhy_ed_"), line.where);
    }
    for (const Line& line : bake.lines("tables/dance_words.tsv")) names.emplace(line.fields(2)[1], line.where);

    const Verses verses(bake);
    for (const auto& entry : names)
        bake.attempt(entry.second, [&] { addSong(bake, entry.first, verses, tunes, entry.second); });
}

const Step kStep("songs", bakeSongs);

} // namespace
} // namespace blorvy::bake::songs
