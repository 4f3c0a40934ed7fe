#pragma once

#include "bake/bake.h"
#include "bake/sound/audio.h"

namespace blorvy::bake {

/// `Coach` is also the host and the narrator; `Bot` is also the second word voice.
enum class Speaker { Coach, Bot, Pux, Friend, Dog };
enum class Language { English, Spanish, Korean };

Speaker speakerNamed(std::string_view name);

/// Something to say. The text may hold, each as a word of its own:
///   read{r eh1 d}  a word with its phones (CMU names, stress digits optional); "{ae t}" is said and not shown
///   /m/  /k s/     a letter sound from phones: held if it can be, clipped if it is a stop
///   sh/sh/         the same with the spelling to show
///   [b]            the name of a letter
///   <0.4>          a pause, in seconds
/// In Spanish and Korean these are said by the English voice.
struct Speech {
    std::string text;
    Speaker speaker = Speaker::Coach;
    Language language = Language::English;
    double stretch = 0; ///< above 1 is slower; 0 is the speaker's own pace, which is slower for a single word
    double least = 0;   ///< seconds; silence is added to reach it
    double most = 0;    ///< seconds; it is said faster to fit
};

/// When one shown word of the text is said, in seconds from the clip's start.
struct WordTime {
    std::string word; ///< with its punctuation
    double start = 0;
    double end = 0;
};

struct Timing {
    double seconds = 0;
    std::vector<WordTime> words;
};

/// Bakes one clip under exactly these paths, and lists its words in "transcript". Only a letter, a sound or a word
/// said alone gets a subtitle, its words, and that in both languages.
Ticket addSpeech(Bake& bake, std::vector<std::string> paths, const Speech& speech, const Where& where = {});

/// What a row of a script holds.
struct ScriptLine {
    std::vector<std::string> paths; ///< as the game names them before it localises them
    Speech english;
    std::string spanish = {}; ///< none: Spanish learners hear the English clip
    std::string korean = {};  ///< the Korean subtitle
};

/// Bakes the English and Spanish clips under their localised paths, with both subtitles. The ticket is the English one.
Ticket addLine(Bake& bake, const ScriptLine& line, const Where& where = {});

/// For a `Bake::later` call.
Timing timingOf(const Bake& bake, const Ticket& clip);

/// Gives a clip such as a book's title a subtitle in both languages, unless a line of a script has its file name.
void addCaption(Bake& bake, std::string_view path, std::string_view text);

/// Lists the words of a clip that is made in another way, such as a song, in "transcript".
void addTranscript(Bake& bake, std::string_view path, std::string_view words);

/// The text without its marks, as a subtitle shows it.
std::string shownText(std::string_view text);

/// The path under which the game asks for a clip in a language; empty when that language has no folder for it.
std::string localisedPath(std::string_view path, Language language);

struct Spoken {
    Audio audio;
    std::vector<WordTime> words;
};

/// The trimmed and levelled sound itself, for a job that mixes speech with something else. Slow.
Spoken speak(const Speech& speech);
/// Everything that `speak` depends on, for such a job's recipe.
std::string speechRecipe(const Speech& speech);

} // namespace blorvy::bake
