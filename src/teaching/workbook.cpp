/*
 * Runs the workbook scene as a state machine that update() advances. start() picks the route:
 * ordinary lesson pages, or a step of the sequence table once lesson 2 is past its last ordinary
 * sublesson. While pages run, coins and progress arrive through static fields of
 * HtmlCommunication, which are consumed here. A normal finish goes through leave(), which resets
 * the page progress and records the letters as finished; pages that failed skip that.
 */
#include "teaching/workbook.h"

#include "coach/coach.h"
#include "coach/music_player.h"
#include "coach/sound_manager.h"
#include "curriculum/curriculum.h"
#include "foundation/assets.h"
#include "foundation/basics.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "server/session.h"
#include "teaching/interactive.h"
#include "teaching/teaching.h"
#include "teaching/web/bridge.h"
#include "teaching/web/page_driver.h"

#include <utility>

namespace blorvy {
namespace {

/// The letter of each page of the alphabet lessons.
constexpr std::string_view kLetterPages = "aabccdeefgghiijklmnoopqrstuuvwxyyz";
constexpr int kLastSublesson = 8;

// The entries are a space-separated list that is handed over whole as the teaching run's videos.
struct SequenceStep {
    std::string_view firstPage; ///< empty when the step has no pages
    std::string_view entries;
};
// The sublesson mode index selects a row, so the order of rows is the order of the steps. An index
// of 6 or more means that nothing is left to do.
constexpr SequenceStep kSequence[] = {
    {"", "06_finalsounds/teaching.swf 06_finalsounds/Interactive_G.swf 06_finalsounds/Interactive_N.swf "
         "06_finalsounds/Interactive_P.swf 06_finalsounds/Interactive_T.swf"},
    {"34", "07_cvc/teaching_A.swf 07_cvc/Interactive_A1.swf"},
    {"36", "07_cvc/teaching_E.swf 07_cvc/Interactive_E.swf"},
    {"37", "07_cvc/teaching_I.swf 07_cvc/Interactive_I1.swf"},
    {"39", "07_cvc/teaching_O.swf 07_cvc/Interactive_O.swf"},
    {"41", "07_cvc/teaching_U.swf 07_cvc/Interactive_U.swf"},
};

} // namespace

bool Workbook::IsEnabled() {
    return AB::findText("xml/Lesson_1").has_value();
}

WorkbookMain::WorkbookMain(Teaching& pagePlayer, IA2& engine) : teaching(pagePlayer), interactive(engine) {}

std::string WorkbookMain::ValidLetters(std::string letters) {
    if (const int lesson = PuxMain::GetLesson(); lesson != 1 && lesson != 2) return letters;
    if (letters.empty()) letters = "abc";
    // A letter stays until progress has passed its last page, hence rfind. With progress 3, "a"
    // (last at 1) and "b" (2) go, while "c" (4) stays. A character outside the table becomes -1
    // and is dropped even at progress 0.
    std::erase_if(letters, [progress = Curriculum::GetWorkbookData()](unsigned char letter) {
        return static_cast<int>(kLetterPages.rfind(std::tolower(letter))) < progress;
    });
    return letters;
}

void WorkbookMain::start() {
    MusicPlayer::PlayMusicTheme("none");
    PuxMain::EntersModule("workbook");
    // These are static and outlive the scene, so leftovers from earlier pages would otherwise be
    // paid or recorded here.
    HtmlCommunication::coinsGiven = HtmlCommunication::coinsToSay = HtmlCommunication::wbProgress = 0;
    workbookLetters = Curriculum::GetCurrentWorkbookLetters();
    // Returning here leaves sequenceIndex empty, which the later states read as an ordinary
    // lesson.
    if (PuxMain::GetLesson() != 2 || Curriculum::GetSublesson() <= kLastSublesson) return;

    sequenceIndex = Curriculum::GetSublessonModeIndex();
    if (*sequenceIndex >= std::size(kSequence))
        state = State::End;
    else if (kSequence[*sequenceIndex].firstPage.empty())
        state = State::StartInteractive;
}

void WorkbookMain::update() {
    // The value -1 is a request to reset the idle time. The exchange clears the field, so one
    // request acts once.
    if (std::exchange(HtmlCommunication::AFKStartTime, 0) == -1) Duvazuz::ResetAFKTime();
    switch (state) {
    case State::StartPages: return startPages();
    case State::WaitEnd: return followPages();
    case State::StartInteractive: return startInteractive();
    case State::PlayInteractive:
        // The run counts as over only when both flags are down.
        if (!Teaching::working && !IAFlags::IsWorking()) state = State::End;
        return;
    case State::End: return leave();
    case State::Left: return;
    }
}

void WorkbookMain::startPages() {
    GameSelector& driver = teaching->driver();
    driver.coins = Prefs::GetInt("Coins");
    // Set before the pages start, because the lookup of their sounds branches on it.
    HtmlCommunication::pageCategory = PageCategory::workbook;
    driver.CanvasPosition(1, 1, 1, 1, true);
    driver.StartWorkbook(PuxMain::GetLesson(), ValidLetters(workbookLetters), Prefs::GetString("workbookdata"),
                         std::string(sequenceIndex ? kSequence[*sequenceIndex].firstPage : ""));
    Duvazuz::EnableAFKCheck(true);
    state = State::WaitEnd;
}

void WorkbookMain::followPages() {
    // Reading and clearing in one step keeps the same coins from being added again on the next
    // update.
    if (const int coins = std::exchange(HtmlCommunication::coinsGiven, 0); coins > 0) PuxMain::AddCoin(coins);
    if (const int page = std::exchange(HtmlCommunication::wbProgress, 0); page > 0) Curriculum::SetWorkbookData(page);
    // The amount is cleared only when it is spoken, so it waits while another sound plays.
    if (HtmlCommunication::coinsToSay > 0 && !SoundManager::IsPlayingAny())
        Coach::SayNumberOfCoins(std::exchange(HtmlCommunication::coinsToSay, 0));

    GameSelector& driver = teaching->driver();
    if (driver.state != GameSelector::State::completed) return;
    driver.SetVisible(false);
    // This is the route for pages that succeeded. A failure overrides it below and bypasses
    // leave(), so the stored progress survives for the next visit.
    state = sequenceIndex ? State::StartInteractive : State::End;
    if (!driver.failed) return;
    // Pages that broke down are not done: the child takes them up again from the board.
    state = State::Left;
    Common::QuitButtonExit(true);
}

// Reached only with sequenceIndex set, from start() or followPages(). The video list has to be in
// place before the run starts.
void WorkbookMain::startInteractive() {
    IA2::alternateTeachingVideos = kSequence[*sequenceIndex].entries;
    interactive->StartInteractive();
    state = State::PlayInteractive;
}

void WorkbookMain::leave() {
    // Set first so that the next update does nothing and the finish is recorded once.
    state = State::Left;
    // Progress 0 makes ValidLetters keep all alphabet letters again the next time pages are
    // started.
    Curriculum::SetWorkbookData(0);
    // All of the lesson's letters: those whose pages an earlier visit did were left out of this one, and are done too.
    Curriculum::SetWorkBookFinished(workbookLetters);
    Duvazuz::EnableAFKCheck(true);
    Common::QuitButtonExit(true);
}

} // namespace blorvy
