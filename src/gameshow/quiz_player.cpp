// The player's own machine, and the page play.

#include "gameshow/quiz_player.h"

#include "coach/coach.h"
#include "coach/sound_manager.h"
#include "curriculum/curriculum.h"
#include "engine/animation.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "engine/text.h"
#include "flow/lifetime.h"
#include "flow/settings.h"
#include "foundation/basics.h"
#include "foundation/buttons.h"
#include "gameshow/display.h"
#include "gameshow/game_show.h"
#include "profile/pux_main.h"
#include "stories/quiz_markup.h"

#include <algorithm>
#include <fmt/core.h>

namespace blorvy {
namespace {

constexpr float kCameraSeconds = 2;
constexpr int kLastAlphabetLesson = 2;

// The flag is static and outlasts each player, so its reset is tied to the learner's lifetime.
const ResetAtEndOf kLearnerReset{Lifetime::Learner, [] { QuizPlayer::startedFromRewardBoard = false; }};

// The first page that contains the mark anywhere in its string.
std::optional<size_t> pageWith(const QuizStory& story, const std::string& mark) {
    for (size_t index = 0; index < story.text.size(); ++index)
        if (text::contains(story.text[index], mark)) return index;
    return std::nullopt;
}

} // namespace

// Members are initialised in the order in which the class declares them. The questions read
// quizStory before story takes it over, so they must stay declared ahead of story.
QuizPlayer::QuizPlayer(GameShow& main, std::shared_ptr<const QuizStory> quizStory, std::optional<SGSProgress> resumed)
    : questions(Curriculum::GetSGSQuestions(quizStory->origidx)), qmain(main), story(std::move(quizStory)),
      CLICKMODE(LocaleSettings::LANGUAGE != "en" || LocaleSettings::ORIGINAL_LANGUAGE != "en") {
    if (qmain.host) qmain.host->animation().crossFade("reader_idle_a");
    if (resumed) resume(*resumed);
    // An empty story goes straight to finish on the first step.
    if (story->text.empty()) state = State::End;
}

bool QuizPlayer::canResume(const QuizStory& story, const SGSProgress& record) {
    const auto mark = record.resumeMark();
    // The mark must also occur in this story, or the jump would have no target.
    return mark && pageWith(story, *mark);
}

void QuizPlayer::resume(const SGSProgress& record) {
    playstate = record.storystate;
    // Only noted here: the first page is still set up, and playPage then makes the jump.
    jumpto = record.resumeMark().value_or("");
    Common::LogWarning("jumpto = " + jumpto);
    updatePuxes(playstate == SGSProgress::kIntro || playstate == SGSProgress::kQuestionIntro ? "st_1" : "st_2");
    // Adds to the points, so it counts on their being 0 when the player is made.
    for (int k = 0; k < GameShow::kContestants; ++k) qmain.AddPoints(k, record.score[k]);
}

void QuizPlayer::player() {
    // Returns before the clock is advanced, so a [W wait stands still during a pause.
    if (Common::IsPaused()) return;
    elapsedTime += Time::delta();
    if (!Coach::isBusy()) {
        // These names hold back the page and its next talk line; clearing them once the coach is
        // silent lets both go on.
        playedsfx.clear();
        playedsound.clear();
        if (talkerpux >= 0) updatePuxes("st_10");
    }

    if (state != laststate) {
        static constexpr const char* kNames[] = {"Init", "Play", "Click", "End", "Over"};
        Common::Log(fmt::format("QuizPlayer state = {} on page {}", kNames[static_cast<int>(state)], page));
        laststate = state;
    }
    switch (state) {
    case State::Init: beginPage(); break;
    case State::Play: play(); break;
    case State::Click: awaitWordTaps(); break;
    case State::End: finish(); break;
    case State::Over: break;
    }

    updateReader();
    moveMouths();
    bounceSpokenWords();
    UpdateQWords();
    UpdateSounds();
}

void QuizPlayer::beginPage() {
    initPage();
    state = State::Play;
    if (highlighted < 1) return;
    beginWordTaps();
    // Plays the tags up to the first picture at once, so that it can be on the board during the
    // word taps. The outcome is not needed.
    playPage('G');
}

void QuizPlayer::play() {
    if (!playedsound.empty()) return;
    switch (playPage()) {
    case Outcome::Waiting: break;
    // With five pages, leaving page 3 sets up page 4, and leaving page 4 ends the story.
    case Outcome::Next: state = ++page < story->text.size() ? State::Init : State::End; break;
    // The page was already set by jumpTo and must not be advanced.
    case Outcome::Jumped: state = State::Init; break;
    case Outcome::Background:
        if (playstate == SGSProgress::kStory && highlighted > 0) beginWordTaps();
        break;
    }
}

// Over keeps this from running twice. Up to lesson 2 the progress is also reset, which SaveReset
// does not do for a forced show.
void QuizPlayer::finish() {
    qmain.state = GameShow::State::Stop;
    state = State::Over;
    if (!startedFromRewardBoard) Curriculum::SetGameShowFinished();
    if (PuxMain::GetLesson() <= kLastAlphabetLesson) qmain.SaveReset();
}

// Continues the page from cmd, which keeps its place between steps. A running wait comes first,
// then an open question, then a pending jump, and only then the tags. Words are passed over, as
// initPage has dealt with them.
QuizPlayer::Outcome QuizPlayer::playPage(char until) {
    if (elapsedTime < waittimer) return Outcome::Waiting;
    if (qstate != QState::None) return processQuestion();
    if (!jumpto.empty() && jumpTo(jumpto)) {
        jumpto.clear();
        return Outcome::Jumped;
    }
    for (; cmd < pagetext.size(); ++cmd) {
        const std::string& segment = pagetext[cmd];
        if (!markup::tagOf(segment)) continue;
        if (const auto outcome = playTag(segment)) return *outcome;
        if (segment[1] == until) return Outcome::Waiting;
    }
    return Outcome::Next;
}

/// An outcome ends the step; the tag is tried again unless it has moved `cmd` on.
std::optional<QuizPlayer::Outcome> QuizPlayer::playTag(const std::string& segment) {
    const char letter = segment[1];
    const std::string argument = segment.substr(2);
    const auto number = text::toInt(argument);
    // Leaves cmd on the tag, so it is tried again each step until player() has cleared playedsfx.
    if ((letter == 'T' || letter == 'A') && !playedsfx.empty()) return Outcome::Waiting;
    if ((letter == 'C' || letter == 'M' || letter == 'W') && !number) {
        Common::LogWarning("malformed tag:" + segment);
        return std::nullopt;
    }

    switch (letter) {
    case 'T': playTalkLine(argument); break;
    case 'X': playSound(text::lower(argument), Sound::Effect); break;
    case 'A': playActor(segment); break;
    case 'C':
    case 'M': qmain.SetCamera(*number, kCameraSeconds); break;
    case 'L': qmain.SetLightShow(1); break;
    case '$': lastRow = -1; break;
    case 'G':
        if (const PagePicture* picture = findPicture(text::lower(argument))) {
            qmain.display->SetBackground(picture->texture, picture->rect);
            // Returning skips the loop's own increment; without this the same picture tag would be
            // played again on every step.
            ++cmd;
            return Outcome::Background;
        }
        break;
    case 'W':
        // The argument is in milliseconds: [W1500 met at 10 s holds the page until 11.5 s.
        waittimer = elapsedTime + *number / 1000.f;
        ++cmd;
        return Outcome::Waiting;
    case 'Q':
        // Starting a question leaves cmd on this tag; here it is passed only when no question is
        // left.
        if (pageQuestions.empty()) break;
        startQuestion();
        return Outcome::Waiting;
    case 'J':
        if (jumpTo("[M" + argument + "]")) return Outcome::Jumped;
        break;
    case 'S':
    case 'O':
        // The other settings were applied by initPage and need nothing now.
        if (const std::string key = text::split(argument, '^')[0]; key == "end" || key == "coin") payCoinAward();
        break;
    default: Common::Log("unknown command:" + segment);
    }
    return std::nullopt;
}

void QuizPlayer::playTalkLine(const std::string& argument) {
    std::tie(talker, csfx) = talkerAndClip(argument);
    // Clips with "wordclick" in their name are played only in click mode.
    if (CLICKMODE || !text::contains(csfx, "wordclick")) playSound(csfx, Sound::Talk);
    if (talker != talkPuxes) return;
    talkerpux = -1;
    updatePuxes("st_10");
}

void QuizPlayer::playActor(const std::string& segment) {
    const auto field = text::split(text::lower(segment.substr(2)), '^');
    if (field[0] == "noise")
        playSound(fmt::format("Studio_misc_emote_{}", Random::range(17, 28)), Sound::Effect);
    else if (field[0] == "host" && field.size() > 1)
        updateReader(field[1]);
    else if (field[0] == "puxes" && field.size() > 1)
        updatePuxes(field[1]);
    else if (field[0] != "aud")
        Common::Log("unknown [A command:" + segment);
}

// Sets the page only; the caller must report Jumped so that the new page is set up. It fails when
// jumps are disabled or no page has the mark.
bool QuizPlayer::jumpTo(const std::string& mark) {
    const auto target = qmain.jumpenabled ? pageWith(*story, mark) : std::nullopt;
    if (target) page = *target;
    return target.has_value();
}

void QuizPlayer::payCoinAward() {
    const int best = std::max({qmain.GetPoints(0), qmain.GetPoints(1), qmain.GetPoints(2)});
    // A tie for the lead pays too: with 3, 3 and 1 points the child gets the coins, with 0 for all
    // nobody does.
    if (best != 0 && qmain.GetPoints(GameShow::kChild) == best) qmain.payCoins(GOODANSWERPOINTS);
}

void QuizPlayer::stop() {
    playedsfx = playedsound = questiontimer = exclusivesound = "";
    stopQuestion();
    imagerects.clear();
    highlightrects.clear();
    // A new list instead of clearing the old one, which the display was given as well.
    words = std::make_shared<std::vector<QWord>>();
    state = State::Over;
}

void QuizPlayer::OnSkip() {
    SkipButton::visible = false;
    const auto& pages = story->text;
    // The page can equal the number of pages once the story has ended, so the start of the search
    // is capped. Only a page that consists of this tag alone matches.
    const auto skipPage = std::find(pages.begin() + std::min(page, pages.size()), pages.end(), "[Sskip^0]");
    if (skipPage != pages.end()) {
        page = skipPage - pages.begin();
        // Makes the current page run out of tags, so that play() moves on to the page after the
        // marker.
        cmd = pagetext.size();
        playedsfx.clear();
        playedsound.clear();
    } else if (const std::string next = fmt::format("[Spage^{:02}]", pageindex + 1); pageWith(*story, next)) {
        // Without a marker ahead, the next numbered page is the target: from page 3 it is
        // "[Spage^04]". If the story lacks that too, the skip only stops the sound and hides the
        // buttons.
        ++pageindex;
        jumpto = next;
    }
    SoundManager::StopAll();
    Coach::The->Stop();
    qmain.skipVisible = false;
}

} // namespace blorvy
