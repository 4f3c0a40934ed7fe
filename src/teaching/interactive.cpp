/*
 * Plays the teaching entries of a run as a state machine that update moves on one step at a time.
 * StartInteractive collects the entries and sets a counter that runs down. For each entry, Set
 * first tries a board exercise, then a movie, and drops the entry when it has neither. Play, or
 * PlayMp4 and AfterMp4, lead to the lowering of the counter and back to Set, which turns to End
 * once the counter is used up. End frees the exercise, and Over clears mWorking, without which
 * neither update nor onGui does anything.
 */
#include "teaching/interactive.h"

#include "coach/coach.h"
#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "curriculum/tables.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/text.h"
#include "foundation/assets.h"
#include "foundation/buttons.h"
#include "foundation/common.h"
#include "foundation/locale.h"
#include "profile/pux_main.h"
#include "profile/qz_event.h"
#include "server/session.h"
#include "teaching/board/exercise.h"
#include "teaching/classroom.h"
#include "teaching/movies.h"

#include <utility>

namespace blorvy {
namespace {

constexpr float kPauseBeforeMovie = 0.5f;

// The predicate sees only a row's first field. Without a match the result is a row with one empty
// field, so row[0] can still be read.
TableRow findRow(const char* table, const std::function<bool(const std::string&)>& matches) {
    for (TableRow& row : readTable(table))
        if (matches(row[0])) return row;
    return {""};
}

TableRow listRow(const std::string& listName) {
    return findRow("teaching_lists",
                   [&](const std::string& name) { return text::lower(name) == text::lower(listName); });
}

// Lesson 0 has no entries, nor has a curriculum whose mode is not listed here. Without a
// curriculum the mode is not checked.
std::vector<std::string> entriesOfLesson() {
    const std::string_view teachingModes[] = {"phoneme", "wordbuilding", "vocabulary", "lowercase", "capital"};
    if (PuxMain::GetLesson() == 0 || (Curriculum::The && !listHolds(teachingModes, Curriculum::The->Mode))) return {};
    return DataSet::ofLesson(PuxMain::GetLesson()).TeachingLessons;
}

} // namespace

IA2::IA2() = default;
IA2::~IA2() = default;

std::string IA2::FindLib(Name listName) {
    return fieldOf(listRow(listName), 1);
}

// A known list whose row has fewer than three fields also gives "99".
std::string IA2::FindType(Name listName) {
    const TableRow row = listRow(listName);
    return row.size() > 2 ? row[2] : "99";
}

// A story of any lesson up to the maximum gives 2 without a look at the table. Other movies give
// the number in their row, or 0 when the row or a readable number is missing.
int IA2::GetMovieParams(Name movie) {
    for (int lesson = 1; lesson <= DataSet::maxLessonLevel1stgrd; ++lesson)
        if (movie == StoryFolders::storyOfLesson(lesson) + ".mp4") return 2;
    return text::toInt(fieldOf(findRow("teaching_movies", [&](Name name) { return name == movie; }), 1)).value_or(0);
}

// The levels build on each other: 1 opens only the sound modes, 2 opens the word modes too. A
// movie with level 1 is thus refused in "rhyme" and allowed in "phoneme".
bool IA2::IsPlayable(Name movie, Name mode) {
    const std::string_view soundModes[] = {"phoneme", "capital", "lowercase"};
    const std::string_view wordModes[] = {"wordbuilding", "rhyme", "wordrecognition", "story"};
    const int flags = GetMovieParams(movie);
    return (flags >= 1 && listHolds(soundModes, mode)) || (flags >= 2 && listHolds(wordModes, mode));
}

std::vector<IA2::Entry> IA2::GetInteractiveName() {
    std::vector<Entry> entries;
    // The exchange empties the override as it is read, so it serves one run and the next falls
    // back to the lesson's entries.
    for (const std::string& written : alternateTeachingVideos.empty()
                                          ? entriesOfLesson()
                                          : text::words(std::exchange(alternateTeachingVideos, {}))) {
        Entry entry{.written = written, .movie = AB::movieOfEntry(written)};
        // "07_cvc/teaching_A.swf" gives the folder "07_CVC" and, once "_" and ".swf" are dropped,
        // the postfix "teachingA".
        if (const auto steps = text::split(written, '/'); steps.size() > 1) {
            entry.folder = text::upper(steps[0]);
            entry.postfix = steps[1];
            for (const char* dropped : {"Interactive", "_", ".swf"})
                entry.postfix = text::replace(entry.postfix, dropped, "");
        }
        // An entry without a folder names nothing that a run could play.
        if (!text::trim(entry.folder).empty()) entries.push_back(std::move(entry));
    }
    return entries;
}

void IA2::onCreate() {
    mWorking = false;
    guiDepth = kGuiDepth;
}

bool IA2::StartInteractive() {
    if (!green_button) {
        green_button = node().add<GreenButton>();
        green_button->mSendMessage = true;
        green_button->SetCallBackFunction("SkipInteractives");
    }
    // The button is kept from run to run, so a click left from an earlier one is cleared.
    green_button->mClicked = false;
    showSkipButton(true);
    interactives = GetInteractiveName();
    teachingMovieIndex = static_cast<int>(interactives.size());
    mWorking = true;
    mState = interactives.empty() ? State::End : State::Set;
    return !interactives.empty();
}

void IA2::showSkipButton(bool show) {
    if (green_button) green_button->SetVisible(show && PuxMain::GetDemoMode());
}

// The counter runs down while the index runs up: with three entries, 3 gives index 0 and 1 gives
// index 2. At 0 the index would be past the end and at() would throw, so startEntry tests the
// counter first.
const IA2::Entry& IA2::currentEntry() const {
    return interactives.at(interactives.size() - teachingMovieIndex);
}

void IA2::update() {
    if (!mWorking) return;
    switch (mState) {
    case State::None: return;
    case State::Set: return startEntry();
    case State::Play:
        mExercise->update();
        if (mExercise->isOver()) mState = State::Stop;
        return;
    case State::PlayMp4: return playMovie();
    case State::AfterMp4:
        // The scene stands still during a movie, so this step runs after it and the answer
        // concerns this entry. The fall through is needed to lower the counter; without it the
        // same state would repeat.
        if (AB::wasLastMovieShown())
            Duvazuz::SendReport(QZevent::EVENT_WATCHEDMOVIE, currentEntry().written, "TeachingLesson", "1");
        [[fallthrough]];
    case State::Stop:
        --teachingMovieIndex;
        mState = State::Set;
        return;
    case State::End: return CleanUp();
    case State::Over: mWorking = false; return showSkipButton(false);
    }
}

void IA2::startEntry() {
    mExercise.reset();
    if (teachingMovieIndex < 1) {
        mState = State::End;
        return;
    }
    const Entry& entry = currentEntry();
    const bool started = StartInteractive(entry.folder, entry.postfix);
    // Only an exercise gets this button; it is hidden for a movie.
    showSkipButton(started);
    delay = 0;
    const bool hasMovie = !started && Curriculum::The && IsPlayable(entry.movie, Curriculum::The->Mode);
    mState = started ? State::Play : hasMovie ? State::PlayMp4 : State::Stop;
}

// "07_CVC" with "A1" asks for "07_CVC_LIST_A1", and with no postfix for "07_CVC_LIST". The library
// comes from the locale's folder, the list from the common one. If either text is missing, no
// exercise is made and the result is false.
bool IA2::StartInteractive(Name aName, Name aNamePostFix) {
    const std::string list = aName + (aNamePostFix.empty() ? "_LIST" : "_LIST_" + aNamePostFix);
    const std::string library = FindLib(list);
    const auto libraryText = library.empty() ? std::nullopt : AB::loadText(Locale::GetPath("Interactive2/" + library));
    if (const auto listText = libraryText ? AB::loadText("Interactive2/" + text::upper(list)) : std::nullopt) {
        const int type = text::toInt(FindType(list)).value_or(0);
        mExercise = teaching::Exercise::create(
            type, teaching::ProcessDialogList(*listText, teaching::ProcessDialogLib(*libraryText), type));
    }
    log::info("{} LIST: {} LIB: {}", mExercise ? "StartInteractive() -" : "Skipping interactive.", list, library);
    if (mExercise) mExercise->begin();
    return mExercise != nullptr;
}

void IA2::playMovie() {
    // startEntry sets the delay to 0, so each movie gets the full pause. After 0.2 of it, 0.3 is
    // passed on as still due.
    if ((delay += Time::delta()) <= kPauseBeforeMovie) return Time::dueIn(kPauseBeforeMovie - delay);
    AB::PlayMovieSafe(currentEntry().movie);
    mState = State::AfterMp4;
}

void IA2::CleanUp() {
    mExercise.reset();
    mState = State::Over;
}

// Leaves mWorking set, since the next updates must still pass through End and Over to free the
// exercise and finish the run.
void IA2::SkipInteractives() {
    showSkipButton(false);
    if (Coach::The) Coach::The->FadeOut();
    mState = State::End;
}

void IA2::onMessage(const Message& message) {
    if (message.name == "SkipInteractives") SkipInteractives();
}

void IA2::onGui() {
    if (!mWorking || mState == State::None) return;
    // Nothing of the scene beneath shows through, not even where the classroom has gaps.
    Common::FadeToWhite();
    teaching::drawClassroom();
    if (mExercise) mExercise->draw();
    gui::blockTouches();
}

// These values are static and would outlive the component, so the next scene's run would otherwise
// start with them.
void IA2::onDestroy() {
    mWorking = false;
    SetFistOrLastLetter("");
    alternateTeachingVideos.clear();
}

} // namespace blorvy
