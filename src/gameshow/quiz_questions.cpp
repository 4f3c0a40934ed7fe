// The one machine that asks all three kinds of question.

#include "coach/coach.h"
#include "coach/sound_manager.h"
#include "engine/random.h"
#include "engine/text.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "gameshow/game_show.h"
#include "gameshow/quiz_player.h"
#include "profile/qz_event.h"
#include "server/session.h"

#include <cctype>
#include <fmt/core.h>
#include <utility>

namespace blorvy {
namespace {

using Kind = Question::Kind;

/// Shares of the timer clip: the host asks again, a friend has an idea, the friend answers.
constexpr float QS_WARNTIME[] = {0.45f, 0.66f, 0.92f};
constexpr float kBreathSeconds = 0.8f;

// Trims the answer, turns spaces into dashes and otherwise keeps only ASCII letters and digits:
// "ice cream!" becomes ice-cream. No underscore survives, which matters because gotContent
// separates the fields of its key with them.
std::string cleanedForReport(const std::string& answer) {
    std::string cleaned;
    for (const unsigned char letter : text::trim(answer))
        if (letter == ' ' || (letter < 128 && std::isalnum(letter))) cleaned += letter == ' ' ? '-' : letter;
    return cleaned;
}

} // namespace

// Needs at least one entry in pageQuestions. The random pick stands unless the course's next entry
// names a variant that this page has: "12_b" gives 'b' - 'a' = 1, the second question. A plain "9"
// yields the list's size, which fails the range test.
void QuizPlayer::startQuestion() {
    size_t chosen = Random::range(0, static_cast<int>(pageQuestions.size()));
    if (questionCounter < questions.size()) {
        const auto entry = text::split(questions[questionCounter++], '_');
        const size_t variant = entry.size() > 1 && entry[1].size() == 1 ? entry[1][0] - 'a' : pageQuestions.size();
        if (variant < pageQuestions.size()) chosen = variant;
    }
    currentQuestion = pageQuestions[chosen];
    Common::Log("currentQuestion = " + currentQuestion->text);
    if (currentQuestion->type == Kind::Choice && currentQuestion->answers.size() > kMostTiles) {
        Common::LogWarning("too many answers: " + currentQuestion->text);
        currentQuestion->answers.resize(kMostTiles);
    }
    qstate = QState::Init;
}

// Runs one state per call and returns Waiting until End hands over with Next. States that speak
// use say() and move on at once; the page play waits for that clip, which keeps the steps from
// talking over each other. startQuestion must have filled currentQuestion, which the states read
// unchecked.
QuizPlayer::Outcome QuizPlayer::processQuestion() {
    if (qstate != lastqstate) {
        // In the order of QState, whose value is the index.
        static constexpr const char* kNames[] = {"none",         "init",         "question",   "listanswers",
                                                 "listanswers2", "waitanswer",   "goodanswer", "goodanswer2",
                                                 "wronganswer",  "wronganswer2", "end"};
        Common::Log(fmt::format("The question goes to {}", kNames[static_cast<int>(qstate)]));
        lastqstate = qstate;
    }
    switch (qstate) {
    case QState::Init:
        answerpux = aianswerpux = -1;
        warnindex = goodanswers = 0;
        say(talkNoone, "Studio_SFX_Question");
        qstate = QState::Question;
        break;
    case QState::Question:
        say(talkHost, currentQuestion->sfx);
        qstate = QState::ListAnswers;
        break;
    case QState::ListAnswers: currentQuestion->type == Kind::Choice ? listNextTile() : listRegions(); break;
    case QState::ListAnswers2: startTimer(); break;
    case QState::WaitAnswer: waitAnswer(); break;
    case QState::GoodAnswer: celebrate(); break;
    case QState::GoodAnswer2:
        if (goodanswer) say(talkHost, goodanswer->sfx);
        qstate = QState::End;
        break;
    case QState::WrongAnswer: console(); break;
    case QState::WrongAnswer2:
        if (const int comment = Random::range(0, 4); comment == 0)
            say(talkHost, "QS_SHTolk_41");
        else
            say(talkAudience, fmt::format("Studio_misc_emote_{:02}", 8 + comment));
        qstate = QState::End;
        break;
    case QState::End:
    case QState::None:
        stopQuestion();
        waittimer = elapsedTime + kBreathSeconds;
        return Outcome::Next;
    }
    return Outcome::Waiting;
}

// The number of tiles laid out so far is the index of the next answer: with three answers, three
// calls add tiles 0 to 2 and the fourth starts the timer. A tile without an icon is not read out.
void QuizPlayer::listNextTile() {
    if (answerTables.size() == currentQuestion->answers.size()) return startTimer();
    AnswerBoard tile;
    tile.answer = currentQuestion->answers[answerTables.size()];
    if (!tile.answer->icon.empty()) {
        say(talkHost, tile.answer->sfx);
        tile.texture = AB::Load<Texture>(GetQImgPath(tile.answer->icon));
    }
    answerTables.push_back(std::move(tile));
}

// A loaded picture whose name begins with x is a place to hit. Its answer key ends at the first
// underscore, "xcat_2" giving cat, so several pieces can share one answer.
void QuizPlayer::listRegions() {
    for (const PagePicture& piece : imagerects) {
        if (!piece.name.starts_with('x')) continue;
        const std::string key = text::split(piece.name.substr(1), '_')[0];
        answerTables.push_back({currentQuestion->type, currentQuestion->answerFor(key), piece.texture, piece.rect,
                                highlightrects[piece.name]});
    }
    if (currentQuestion->type == Kind::Find) qmain.animateContestants("idle_back");
    waittimer = elapsedTime + kBreathSeconds;
    qstate = QState::ListAnswers2;
}

// The timer clip is the clock: playSound keeps its path in questiontimer, and waitAnswer compares
// the position in it with QS_WARNTIME.
void QuizPlayer::startTimer() {
    playSound("fmqs_shtolk_167", Sound::Timer);
    talker = talkNoone;
    for (AnswerBoard& board : answerTables) board.enabled = board.visible = true;
    qstate = QState::WaitAnswer;
}

// Count questions are won here, since onMouseClick only adds to goodanswers: with goodCount 3, the
// step after the third hit goes to GoodAnswer. The test precedes the time limit, so a count that
// the friend completes still wins.
void QuizPlayer::waitAnswer() {
    if (currentQuestion->type == Kind::Count && goodanswers >= currentQuestion->goodCount) {
        stopSounds();
        hideBoards();
        qstate = QState::GoodAnswer;
        return;
    }
    if (warnindex == static_cast<int>(std::size(QS_WARNTIME))) {
        // Not even the friend could answer.
        stopSounds();
        stopTimer();
        hideBoards();
        qmain.animateContestants("idle");
        say(talkHost, "QS_SHTolk_40");
        qstate = QState::End;
        return;
    }
    // At most one warning per step. A position of 0.5 is past 0.45, so the question is asked again
    // and warnindex becomes 1; the next warning waits for 0.66.
    if (Coach::The->GetPos(questiontimer) <= QS_WARNTIME[warnindex]) return;
    switch (warnindex++) {
    case 0: return repeatQuestion();
    case 1:
        // Twice a whole number is even, so contestant 1 is never the friend.
        answerpux = aianswerpux = 2 * Random::range(0, 2);
        talker = talkNoone;
        qmain.SetAnimXFade(aianswerpux, "quiz_waiting");
        return playSound(fmt::format("Studio_misc_emote_{:02}", Random::range(1, 6)), Sound::Effect);
    default: return answerForFriend();
    }
}

void QuizPlayer::repeatQuestion() {
    talker = talkHost;
    playSound(currentQuestion->sfx, Sound::Repeat);
}

// Does nothing while a sound plays, so taps cannot pile up copies of the question. warnindex is
// untouched, and the timed repeat still comes.
void QuizPlayer::hostClicked() {
    Common::Log("hostClicked()");
    if (awaitsAnswer() && !SoundManager::IsPlayingAny()) repeatQuestion();
}

// Hits the right board through onMouseClick, as a tap would, under the index picked at the second
// warning. One good board is enough except for Count, where those already found are hidden and
// passed over.
void QuizPlayer::answerForFriend() {
    for (AnswerBoard& board : answerTables) {
        if (!board.isGood()) continue;
        const bool foundByChild = !board.visible;
        if (!foundByChild) onMouseClick(board, aianswerpux);
        if (board.questiontype != Kind::Count) break;
    }
    // Set last, because onMouseClick writes the answer's text here; gotContent sends this when the
    // answer was not the child's.
    currentanswer = "TIMESUP";
}

// For Choice and Find, a hit silences what plays and decides the question at once. A good Count
// hit only hides the piece and adds one, leaving the timer clip running.
void QuizPlayer::onMouseClick(AnswerBoard& board, int contestant) {
    const bool counts = board.questiontype == Kind::Count;
    currentanswer = board.answer ? board.answer->text : "";
    answerpux = contestant;
    if (!counts) {
        Common::PlaySFX("click");
        if (!exclusivesound.empty()) stopSound(std::exchange(exclusivesound, ""));
        stopSounds();
        if (board.isTile() && board.answer) playSound(board.answer->sfx, Sound::Answer);
    }
    // A wrong tile stays in view under its cross until the question ends; a wrong part of the picture goes.
    board.visible = (board.isGood() || board.isTile()) && !counts;
    board.enabled = board.enabled && board.visible && board.isGood();
    if (!board.isGood()) {
        qstate = QState::WrongAnswer;
        return;
    }
    goodanswer = board.answer;
    board.animating = true;
    if (counts)
        ++goodanswers;
    else
        qstate = QState::GoodAnswer;
}

void QuizPlayer::celebrate() {
    qmain.animateContestants("idle");
    qmain.SetAnimXFade(answerpux, "happyjumpA");
    qmain.SetAnimXFadeQueued(answerpux, currentQuestion->type == Kind::Find ? "idle_front" : "idle");
    // Only the child's own answer is reported as correct, though the friend's scores too.
    gotContent(answerpux == GameShow::kChild);
    for (AnswerBoard& board : answerTables) {
        board.enabled = false;
        if (board.questiontype == Kind::Find && !board.isGood()) board.visible = false;
        // What was counted comes back for the host to sum up.
        if (board.questiontype == Kind::Count) board.visible = board.isGood();
    }
    stopTimer();
    say(talkNoone, "Studio_SFX_Answer_Correct");
    // This clip's key is in kCrowdClips, so playSound turns it into a cheer and starts the
    // applause. As an Effect it leaves playedsound on the line before, for which the page play
    // waits.
    playSound("fmQS_SHTolk_160", Sound::Effect);
    qmain.SetLightShow(1);
    qmain.AddPoints(answerpux);
    // An index of -1 means nobody and must not reach the scores. The save comes after, so that it
    // includes the new point.
    if (answerpux >= 0) ++qmain.progress.score[answerpux];
    qmain.SaveProgress();
    qstate = QState::GoodAnswer2;
}

void QuizPlayer::console() {
    qmain.animateContestants("idle");
    stopTimer();
    // The tile that was chosen stays under its cross.
    for (AnswerBoard& board : answerTables) {
        board.visible =
            board.visible && board.isTile() && !board.isGood() && board.answer && board.answer->text == currentanswer;
        board.enabled = false;
    }
    // A Count hit leaves the sounds running in onMouseClick, so they are stopped here.
    if (currentQuestion->type == Kind::Count) Coach::The->Stop();
    say(talkNoone, "Studio_SFX_Answer_Wrong");
    gotContent(false);
    qstate = QState::WrongAnswer2;
}

void QuizPlayer::stopTimer() {
    if (!questiontimer.empty()) stopSound(std::exchange(questiontimer, ""));
}

void QuizPlayer::hideBoards() {
    for (AnswerBoard& board : answerTables) board.enabled = board.visible = false;
}

// Must follow the report, since gotContent reads currentQuestion. With qstate at None,
// awaitsAnswer() is false and clicks on the host are ignored.
void QuizPlayer::stopQuestion() {
    answerTables.clear();
    pageQuestions.clear();
    goodanswer.reset();
    currentQuestion.reset();
    currentanswer.clear();
    qstate = QState::None;
}

// The key names the right answer even after a wrong one: the last good hit, or else the first good
// answer that has a text. Underscores in the clip become dashes, so story 7, clip q_12 and "red
// ball" give SGS_7_Q_q-12_A_red-ball.
void QuizPlayer::gotContent(bool correct) {
    std::string right = goodanswer ? goodanswer->text : "";
    for (const Question::Answer& answer : currentQuestion->answers)
        if (right.empty() && answer.good) right = answer.text;
    const std::string key = fmt::format("SGS_{}_Q_{}_A_{}", GameShow::selectedStory,
                                        text::replace(currentQuestion->sfx, "_", "-"), cleanedForReport(right));
    Duvazuz::SendReport(QZevent::EVENT_GOTCONTENT, key, correct ? "1" : "0",
                        correct ? "" : cleanedForReport(currentanswer));
}

} // namespace blorvy
