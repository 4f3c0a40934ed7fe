/*
 * Makes the sounds that go with the letter pictures, from the same table. Every line has its word
 * spoken, and the first line of each run with the same letter also brings the letter's own sound
 * and a sung jingle. The jingle mixes a small band with a voice, both made from one tune and one
 * tempo.
 */
#include "bake/speech/singing.h"
#include "bake/text.h"

#include <fmt/format.h>
#include <utility>

namespace blorvy::bake {
namespace {

// Used for the band and for the voice; they would drift apart if the two differed.
constexpr double kTempo = 116;

struct Tune {
    const char *notes, *chords;
};
/// Each carries "B, B, B, I know B! B is in bat."
constexpr Tune kTunes[] = {
    {"r:2 C4 E4 G4:2 A4 A4 G4:2 F4 E4 D4 C4:2", "C:2 C F:2 C:2 G7:3 C:3"},
    {"r:2 G4 E4 C4:2 F4 A4 G4:2 G4 F4 D4 C4:2", "C:2 C F:2 C:2 G7:3 C:3"},
    {"r:2 E4 E4 G4:2 F4 F4 A4:2 G4 A4 B4 C5:2", "C:2 C F G7:3 C:3"},
};

// The character code picks the tune, so a letter keeps its tune while neighbours differ: "a" is 97
// and takes the second, "b" the third, "c" the first.
void addJingle(Bake& bake, char letter, const std::string& word, const Where& where) {
    const Tune& tune = kTunes[letter % std::size(kTunes)];
    const std::string text = fmt::format("[{0}], [{0}], [{0}], I know [{0}]! [{0}] is {1} {2}.", letter,
                                         word[0] == letter ? "for" : "in", word);
    std::vector<Line> lines;
    for (const std::string& line :
         {fmt::format("tempo {}", kTempo), std::string("peak 0.22"), fmt::format("glockenspiel 0.6: {}", tune.notes),
          fmt::format("guitar strum: {}", tune.chords), fmt::format("bass bass: {}", tune.chords),
          std::string("drums 0.4: kick tambourine")})
        lines.push_back({where, line});
    const Score band = parseScore(lines);
    const Track melody = parseNotes(tune.notes);
    const std::string path = fmt::format("music/{}", letter);
    // The lambda holds copies of the score, text and melody, so it does not depend on this call's
    // variables. The peak is set after the voice is mixed in, so it holds for the sum.
    bake.add({Kind::Sound, {path}, "jingle 1" + band.recipe() + singingRecipe(text, melody, kTempo), where, [=] {
                  Audio audio = renderScore(band);
                  audio.mix(sing(text, melody, kTempo).audio, 0);
                  audio.scaleToPeak(0.8f);
                  return Product{encodeOgg(audio)};
              }});
    addTranscript(bake, path, "(sung) " + shownText(text));
}

void bakeLetterSounds(Bake& bake) {
    char last = 0;
    for (const Line& line : bake.lines("tables/letter_pictures.tsv"))
        bake.attempt(line.where, [&] {
            const auto fields = line.fields(2);
            addSpeech(bake, {"sfx/Cwords_" + fields[1]}, {.text = fields[1]}, line.where);
            // `exchange` stores this line's letter and returns the one before. The table must keep
            // a letter's lines together, or the same paths would be added twice.
            if (std::exchange(last, fields[0].at(0)) == fields[0][0]) return;
            addSpeech(bake, {"sfx/C_" + fields[0], "sfx/CCH_" + fields[0]}, {.text = "[" + fields[0] + "]"},
                      line.where);
            addJingle(bake, last, fields[1], line.where);
        });
}

const Step kStep("letter-sounds", bakeLetterSounds);

} // namespace
} // namespace blorvy::bake
