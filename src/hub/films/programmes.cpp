// What the television shows present, and the films that lead up to it.

#include "coach/coach.h"
#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "hub/films/films.h"
#include "hub/films/tv_show.h"
#include "profile/pux_main.h"
#include "stories/story_script.h"

#include <algorithm>

namespace blorvy::hub {
namespace {

using C = Curriculum;
using List = std::vector<std::string>;

const DataSet& lessonData() {
    return C::GetDataSet(PuxMain::GetLesson());
}

/// Each word once, without the rimes. With `filter`, only those still to be learned in this half of the book.
List AddWords(const List& words, List collected = {}, bool filter = false) {
    // An entry with an underscore anywhere in it counts as a rime and is dropped. The order of
    // first appearance is kept, and words already in `collected` stay in front: "_an pan ran pan"
    // gives pan, ran.
    for (const std::string& word : words) {
        if (text::contains(word, "_") || std::ranges::count(collected, word)) continue;
        if (!filter || (!C::The->IsDone(word) && C::IsWordInThisHalf(word))) collected.push_back(word);
    }
    return collected;
}

/// The rhyming words in their families, each family after its rime ("_an pan ran _at rat pat"), each word once. With
/// `filter`, only those still to be learned in this half of the book.
void addRhymes(Programme& programme, const List& rhymes, bool filter = false) {
    // Holds the latest rime read, which applies to each word up to the next one. For "_an pan ran
    // _at rat pat" the words become pan, ran, rat, pat and `rimes` becomes (0, "_an"), (2, "_at").
    std::string rime;
    for (const std::string& entry : rhymes) {
        if (entry.starts_with('_')) {
            rime = entry;
            continue;
        }
        // The size before the call is the index that the word gets if it is accepted, and so the
        // place where its rime belongs.
        const size_t before = programme.mAllWords.size();
        programme.mAllWords = AddWords({entry}, std::move(programme.mAllWords), filter);
        // An unchanged size means that `AddWords` turned the word down, as a duplicate or by the
        // filter. A family whose words are all turned down therefore leaves no rime behind. A word
        // that comes before any rime is still kept, but without one.
        if (programme.mAllWords.size() == before || rime.empty()) continue;
        // The first word of a family that is shown brings in its rime.
        if (programme.rimes.empty() || programme.rimes.back().second != rime)
            programme.rimes.emplace_back(before, rime);
    }
}

// Collects what the lesson's current mode has to teach. A mode that the switch does not name
// leaves both lists empty, and `playLessonIntro` then announces neither sounds nor words.
Programme lessonProgramme() {
    const DataSet& data = lessonData();
    Programme programme{.holdSeconds = 0.8f, .teaches = true};
    // A reference into `programme`, so that assigning to `words` fills the result itself.
    List& words = programme.mAllWords;
    switch (PuxMain::GetModeI()) {
    case C::ePhoneme:
        // Copied first, because the next step erases the sounds already learned and the lesson's
        // data must stay whole.
        programme.mAllPhoneme = data.PhonemeArray;
        std::erase_if(programme.mAllPhoneme, [](const std::string& sound) { return C::The->IsDone(sound); });
        break;
    case C::eSentenceBuilding:
        programme.mAllPhoneme = data.PhonemeArray;
        // The calls work from the inside out: building words come first, then rhyming words, then
        // those for recognition, and a word found in several lists keeps its earliest place.
        // Nothing is filtered, so learned words are included.
        words = AddWords(data.WordsWordRecognition, AddWords(data.WordsRhyme, AddWords(data.WordsWordBuilding)));
        break;
    case C::eWordBuilding: words = AddWords(data.WordsWordBuilding, {}, true); break;
    case C::eRhyme: addRhymes(programme, data.WordsRhyme, true); break;
    case C::eWordRecognition:
    case C::eL2Vocabulary:
    case C::eL2Exam:
        words = AddWords(data.WordsWordRecognition, {}, true);
        // With no recognition word left to learn, the building words are shown instead, learned or
        // not, so that the list is not left empty for want of new words.
        if (words.empty()) words = AddWords(data.WordsWordBuilding);
        break;
    }
    return programme;
}

/// The camera comes in over the audience, and rests on the television by the last frame.
FilmScript studioFilm(float seconds, std::vector<Cue> cues) {
    FilmScript film{.set = "films/studio",
                    .cast = {{"camera", "cam_wide"}, {"coach", "coach_pos"}, {"pux", "boy1"}, {"dog", "dog1"}},
                    .seconds = seconds,
                    .cues = std::move(cues),
                    .hasPauseButton = true,
                    .isResumePoint = true};
    // The move starts 70 frames before the end and lasts 2.2 seconds, or 66 frames: in an
    // 11-second film it runs from frame 260 to 326 of 330. A film shorter than 70 frames would get
    // a negative start.
    return film.add({{.frame = int(seconds * 30) - 70, .who = "camera", .to = "campos_end", .seconds = 2.2f}});
}

/// The coach praises the learner, who cheers, under applause.
FilmScript praiseFilm(float seconds, std::vector<Cue> lines, std::initializer_list<int> clapFrames) {
    // The other reactions are timed from the first clap, so the list must not be empty. With 15
    // first, the coach claps at 15, pux cheers at 20 and the dog flips at 35.
    const int applause = *clapFrames.begin();
    return studioFilm(seconds, std::move(lines))
        .add(claps(clapFrames))
        .add({{.frame = 20, .who = "camera", .to = "cam_cast", .seconds = 3},
              {.frame = applause, .who = "coach", .act = "clap"},
              {.frame = applause + 5, .who = "pux", .act = "cheer", .call = starsAt("overhead")},
              {.frame = applause + 20, .who = "dog", .act = "backflip"},
              {.frame = int(seconds * 30) - 60, .who = "coach", .act = "film_present"}});
}

} // namespace

void playLessonIntro() {
    const int lesson = PuxMain::GetLesson();
    // The book needs 27 frames to come up from frame 112, so it arrives at 139, as the stars burst
    // around it at 138. It is gone again before the film ends at 330.
    FilmScript film = studioFilm(11, {{.frame = 0, .who = "coach", .act = "wave"},
                                      {.frame = 10, .who = "camera", .to = "cam_cast", .seconds = 3},
                                      {.frame = 40, .who = "pux", .act = "wave"},
                                      {.frame = 100, .who = "camera", .to = "cam_book", .seconds = 1.4f},
                                      {.frame = 110, .who = "coach", .act = "film_present"},
                                      {.frame = 112, .who = "book", .to = "book_show", .seconds = 0.9f},
                                      {.frame = 138, .who = "pux", .act = "happyjumpA", .call = starsAt("book_show")},
                                      {.frame = 180, .who = "dog", .act = "wave"},
                                      {.frame = 275, .who = "book", .to = "book_hidden", .seconds = 0.8f}});
    // `studioFilm` does not cast the book, so it is added here, at the hidden place from which the
    // cue at frame 112 brings it.
    film.cast.emplace_back("book", "book_hidden");
    const auto addLine = [&](int frame, std::string path) { film.add({{frame, "coach", std::move(path)}}); };
    // The first two lessons present the capital and the lowercase letters: they get a title line
    // of their own and a programme without sounds or words, and skip the story and the
    // announcement below.
    if (lesson <= 2) {
        addLine(15, kCoachLines + (lesson == 1 ? "booktitle_capital" : "booktitle_lowercase"));
        scene::spawn<TvShow>(std::move(film), Programme{.teaches = true});
        return;
    }

    const Programme programme = lessonProgramme();
    const std::string story = StoryFolders::GetStoryPath();
    addLine(15, kCoachLines + "Transition_A1_1");
    // The title ends the sentence "Your next book is called", so it follows it at once.
    if (const auto book = StoryScript::load(story)) addLine(15, "viru/" + story + "/words/" + book->GetStoryNameSfx());
    // Sounds take precedence: a sentence-building lesson can have both sounds and words, and then
    // only the sounds are announced. A single sound has its own clip.
    if (const size_t sounds = programme.mAllPhoneme.size(); sounds > 0)
        addLine(220, kCoachLines + (sounds == 1 ? "Transition_12_23_3_lettersound" : "Transition_12_23_3"));
    else if (!programme.mAllWords.empty())
        addLine(220, kCoachLines + TvShow::wordsAnnouncement(programme.mAllWords.size()));
    scene::spawn<TvShow>(std::move(film), programme);
}

void playNextLetters() {
    // Lesson 2 stays 2, and any other lesson becomes 1.
    C::The->SetLesson(PuxMain::GetLesson() == 2 ? 2 : 1);
    Programme programme{.namesLetters = true, .closingLine = "new_lesson1_2_intro_2"};
    // Builds a string of one copy of the letter, since the programme holds strings and not
    // characters.
    for (const char letter : C::GetNextLetters()) programme.mAllPhoneme.emplace_back(1, letter);
    // Stands in when no next letters are returned, so that the show still has something to
    // present.
    if (programme.mAllPhoneme.empty()) programme.mAllPhoneme = {"a", "b", "c"};

    FilmScript film = studioFilm(4, {{.frame = 5, .who = "pux", .act = "cheer", .call = starsAt("overhead")},
                                     {.frame = 20, .who = "dog", .act = "backflip"},
                                     {.frame = 70, .who = "coach", .act = "film_present"}});
    film.atEnd = C::EndSublesson;
    // `studioFilm` turns the pause button on, so it has to be turned off after that call.
    film.hasPauseButton = false;
    scene::spawn<TvShow>(std::move(film), std::move(programme));
    Coach::The->Say("new_lesson1_2_intro_1", kLines);
}

void playWordsToBuild() {
    // Read for `teaches` below, which is false in lessons 25, 36 and 43 alone. The words are taken
    // unfiltered, so those already learned are shown too.
    const int lesson = PuxMain::GetLesson();
    scene::spawn<TvShow>(praiseFilm(11,
                                    {{10, "coach", kLines + "Transition_12_22_1"},
                                     {30, "coach", kLines + "Transition_12_22_2"},
                                     {190, "coach", kLines + "Transition_12_22_3a"}},
                                    {15, 26, 36, 46, 56}),
                         Programme{.mAllWords = AddWords(lessonData().WordsWordBuilding),
                                   .teaches = lesson != 25 && lesson != 36 && lesson != 43});
}

void playWordsToRhyme() {
    // The function in the second argument is called on the spot, because `addRhymes` fills an
    // existing programme rather than returning one.
    scene::spawn<TvShow>(
        praiseFilm(8.98f, {{10, "coach", kLines + "Transition_12_22_4"}, {52, "coach", kLines + "Transition_12_22_5"}},
                   {15, 26, 37, 46, 56}),
        [] {
            Programme programme;
            addRhymes(programme, lessonData().WordsRhyme);
            return programme;
        }());
}

void playWordsToFind() {
    // Here the applause waits until frame 65, after the second line has begun at 48, whereas the
    // other two praise films clap from frame 15.
    scene::spawn<TvShow>(
        praiseFilm(8.35f, {{10, "coach", kLines + "Transition_12_22_6"}, {48, "coach", kLines + "Transition_12_22_7"}},
                   {65, 76, 86, 95, 106}),
        Programme{.mAllWords = AddWords(lessonData().WordsWordRecognition)});
}

} // namespace blorvy::hub
