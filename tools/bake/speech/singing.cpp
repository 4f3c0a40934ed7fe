/*
 * Sings a marked-up text through Festival, one word to each note. sing turns beats into seconds,
 * writes the notes as a Scheme list and has bake_sing set pitch, length and rest on the tokens.
 * The result is played kSpeedUp times faster, so lengths are multiplied by that factor beforehand
 * and pitches divided by it.
 */
#include "bake/speech/singing.h"

#include "bake/speech/festival.h"

#include <cmath>
#include <fmt/format.h>

namespace blorvy::bake {
namespace {

/// The voice is a man's. It sings an octave below the tune and slowly, and playing that faster makes it a small
/// creature's.
constexpr double kSpeedUp = 1.28;
// In seconds of Festival's own time; after the speeding up it lasts 0.1 / 1.28, about 0.078 s.
constexpr double kLeadIn = 0.1;

/// Festival's singing mode, fed through the features of the tokens in place of its mark-up. A note is (hertz seconds
/// rest).
constexpr std::string_view kSinger = R"(
(define (bake_sing text notes lead)
  (let ((utt (eval (list 'Utterance 'Text text))) (token nil))
    (mapcar (lambda (module) (module utt)) (list Initialize Text Token_POS Token POS Phrasify Word))
    (set! token (utt.relation.first utt 'Token))
    (while (and token notes)
      (let ((note (car notes)) (syllables nil))
        (mapcar (lambda (word)
                  (if (item.relation word 'SylStructure)
                      (set! syllables (append syllables (item.daughters (item.relation word 'SylStructure))))))
                (item.daughters token))
        (item.set_feat token 'freq (list (mapcar (lambda (s) (list (car note))) syllables)))
        (item.set_feat token 'dur (list (mapcar (lambda (s) (list (/ (cadr note) (length syllables)))) syllables)))
        (item.set_feat token 'rest (list (car (cddr note)))))
      (set! notes (cdr notes))
      (set! token (item.next token)))
    (mapcar (lambda (module) (module utt)) (list Pauses Intonation PostLex))
    (set! singing_global_time lead)
    (item.set_feat (utt.relation.first utt 'Segment) 'end lead)
    (mapcar (lambda (module) (module utt)) (list Duration Int_Targets Wave_Synth))
    utt))
)";

} // namespace

Spoken sing(std::string_view text, const Track& tune, double tempo) {
    std::vector<Token> words = readMarkup(text);
    if (words.empty() || words.size() != tune.notes.size())
        throw Error(fmt::format("{} words for {} notes: {}", words.size(), tune.notes.size(), text));

    Spoken result;
    const double beat = 60 / tempo;
    std::string notes;
    for (size_t i = 0; i < words.size(); ++i) {
        const Note& note = tune.notes[i];
        const double end = note.beat + note.length;
        // Overlapping notes get a rest of 0, and the last note one of 0.3 beats. The gap is
        // measured to the next note in the list, so the notes have to be in order of time.
        const double rest = i + 1 < words.size() ? std::max(0.0, tune.notes[i + 1].beat - end) : 0.3;
        // Key 69 gives 220 Hz and key 60 about 130.8 Hz. At tempo 120 a note of one beat is asked
        // for at 0.64 s, so that it lasts 0.5 s.
        notes += fmt::format("({:.2f} {:.4f} {:.4f})", 220 * std::exp2((note.key - 69) / 12.0),
                             note.length * beat * kSpeedUp, rest * beat * kSpeedUp);
        result.words.push_back({words[i].shown(), note.beat * beat, end * beat});
        // Has to follow the call of shown(), which keeps the punctuation for the reported word.
        words[i].after.clear();
    }
    // Pitches are given as they are to sound after the speeding up.
    const auto [entries, plain] = festivalText(words);
    const Audio sung =
        runFestival(
            fmt::format("(begin (require 'singing-mode) (voice_kal_diphone) {} {} (singing_init_func)"
                        " (let ((utt (bake_sing \"{}\" (mapcar (lambda (n) (cons (/ (car n) {}) (cdr n))) '({})) {})))"
                        " (singing_exit_func) utt))",
                        kSinger, entries, plain, kSpeedUp, notes, kLeadIn))
            .audio.resampled(kMusicRate, kSpeedUp);

    result.audio.rate = kMusicRate;
    // The lead-in comes before the first note, so the sound is placed that much earlier. For a
    // first note at 0 this would be -0.078 s, and that much is cut off the front instead.
    const double start = result.words.front().start - kLeadIn / kSpeedUp;
    result.audio.mix(sung.slice(std::max(0.0, -start), sung.seconds()), std::max(0.0, start));
    result.audio.level(0.16f);
    return result;
}

// The number has to be raised by hand when the singing code or its constants change, as the
// arguments do not show that.
std::string singingRecipe(std::string_view text, const Track& tune, double tempo) {
    return fmt::format("singing 1 {} {}", text, Score{.tempo = tempo, .tracks = {tune}}.recipe());
}

} // namespace blorvy::bake
