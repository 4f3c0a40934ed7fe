/*
 * Drives a test in the pool from its banner and the coach's introduction through the questions to
 * the exit. choose() decides from the Pool flags and the curriculum step which test is due and
 * builds its flow; the constructor ties handlers to states, and these move on with State.goTo().
 * For a section, startLevel() shows the score, generate() puts a question on the boards, and
 * answer() scores the choice and passes it to answered(). Subclasses supply the questions, the
 * counts and the reaction to an answer through virtual methods, and can use isSettled() and
 * leave() for their endings.
 */
#include "assessment/test_flow.h"

#include "assessment/letter_check.h"
#include "assessment/section_flow.h"
#include "coach/coach.h"
#include "coach/lesson_mode_display.h"
#include "coach/score_board.h"
#include "curriculum/curriculum.h"
#include "engine/clock.h"
#include "engine/gui.h"
#include "engine/random.h"
#include "engine/text.h"
#include "flow/lifetime.h"
#include "flow/settings.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/locale.h"
#include "foundation/ui.h"
#include "games/pool/prompts.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "profile/qz_event.h"
#include "server/session.h"

#include <algorithm>
#include <utility>

namespace blorvy {
namespace {

using Test = AssessmentQuestManager;

/// A learner is welcomed back to the pool at the first check after signing in, not at each of a lesson's checks.
bool welcomedBack = false;
// The flag lives outside the flow, because choose() builds a new object for each check and a
// member would forget the welcome.
const ResetAtEndOf kResetWelcome{Lifetime::Learner, [] { welcomedBack = false; }};

// A row is found by level index. The label also names the spoken number and the level in reports,
// so "3a" becomes Cnumbers_3a and lvl3a.
struct Level {
    const char* label;
    const char* topic; ///< what the coach says of it, as clips separated by blanks
    bool announcesLaterParts;
};
constexpr Level kLevels[] = {{"1", "", false},
                             {"1", "trophyroom-elevator-coach-3", false},
                             {"2", "trophyroom-elevator-coach-4 cch_Pool_11_4_12", false},
                             {"3a", "trophyroom-elevator-coach-3_new", true},
                             {"3b", "trophyroom-elevator-coach-3_new", true},
                             {"4", "trophyroom-elevator-coach-6", false},
                             {"5", "trophyroom-elevator-coach-7", false},
                             {"6", "trophyroom-elevator-coach-8", false},
                             {"7", "trophyroom-elevator-coach-9", false},
                             {"8", "trophyroom-elevator-coach-8_new", true},
                             {"9a", "trophyroom-elevator-coach-12", false},
                             {"9b", "trophyroom-elevator-coach-13", false},
                             {"10", "trophyroom-elevator-coach-16", false},
                             {"11", "trophyroom-elevator-coach-11_new", true},
                             {"12", "", false}};

// lerp() nears its target without quite reaching it, so kBannerSlack sets how close counts as
// arrived.
constexpr float kBannerTop = 0.26f * kScreenHeight, kBannerSpeed = 5, kBannerSlack = 15, kBannerSeconds = 3;
constexpr int kLastSublesson = 8;

const Level& levelAt(int index) {
    // Clamped, so an index outside the table gives the first or last row.
    return kLevels[std::clamp(index, 0, static_cast<int>(std::size(kLevels)) - 1)];
}

/// The step that is due in an alphabet lesson, or 0.
char sublessonStep() {
    const std::string steps = Curriculum::GetSublessonModes();
    const int index = Curriculum::GetSublessonModeIndex();
    // 0 equals none of the step characters that choose() asks for, so an index out of range means
    // that no step is due.
    return index >= 0 && index < std::ssize(steps) ? steps[index] : 0;
}

bool isDue(std::string_view mode, char step) {
    // A check comes due in one of two ways: as the current lesson mode, or as the pending step
    // from sublesson 8 on.
    return PuxMain::GetCurrentMode() == mode ||
           (Curriculum::GetSublesson() >= kLastSublesson && sublessonStep() == step);
}

} // namespace

std::unique_ptr<PoolFlow> TestFlow::choose(Pool& pool) {
    const auto test = [&pool](Test::GameType type) {
        Pool::IsAssessment = true;
        return std::make_unique<SectionFlow>(pool, type);
    };
    // The introduction and SectionFlow::endTest() read these flags, so those of an earlier test
    // are cleared first and a branch below sets the one that applies.
    Pool::IsLevelCheck = Pool::IsPreLevelCheck = Pool::IsLessonCheck = false;
    if (Pool::IsEoY) return test(Test::eEoY);
    if (Pool::IsBtS) return test(Test::eBtS);
    // Null means that no test is due. The order matters: end of year and back to school win over
    // buckets, and bucket play outside a test gets no test flow.
    if (Pool::IsBucket && !Pool::IsAssessment) return nullptr;

    // Assigns and tests in one step, so the flag is already set when the flow is built.
    if ((Pool::IsLevelCheck = isDue("levelcheck", '3'))) return test(Test::eLevelTest);
    if ((Pool::IsPreLevelCheck = isDue("prelevelcheck", '5'))) return test(Test::ePreLevelTest);
    if (const int lesson = PuxMain::GetLesson(); (lesson == 1 || lesson == 2) && sublessonStep() == '4') {
        Pool::IsLessonCheck = Pool::IsAssessment = true;
        return std::make_unique<LetterCheck>(pool);
    }
    return Pool::IsAssessment ? test(Test::eAssessment) : nullptr;
}

std::string TestFlow::GetLevel(int index) {
    return levelAt(index).label;
}

TestFlow::TestFlow(Pool& owner) : PoolFlow(owner), green_button(owner.node().add<GreenButton>()) {
    green_button->mSendMessage = true;
    green_button->visible = false;

    on("init", [this] { init(); });
    on("testbee_scrollin", [this] { showBanner(); });
    on("testbee_wait", [this] { lowerBanner(); });
    on("testbee_scrollout", [this] { raiseBanner(); });
    on("coachintrospeech", [this] { introduce(); });
    on("coachintrospeechend", [this] {
        // The skip button shows only in demo mode and while there is speech to skip. The state
        // lasts until the coach is silent, and only then does the figure start to climb.
        green_button->visible = coach().IsTalking() && PuxMain::GetDemoMode();
        if (coach().IsTalking()) return;
        pool.Pux->State.goTo("poolClimbupInit");
        State.goTo("divinglevel");
    });
    on("divinglevel", [this] { startLevel(); });
    on("generate", [this] { generate(); });
    on("rightAnswer", [this] { answer(true); });
    on("wrongAnswer", [this] { answer(false); });
}

TestFlow::~TestFlow() {
    // step() writes this shared label only in the end-of-year test, and without the clearing it
    // would outlive the flow.
    LessonModeDisplay::assesslevel.clear();
}

void TestFlow::step() {
    if (Pool::IsEoY) LessonModeDisplay::assesslevel = GetLevel(AssessmentIndex());
    PoolFlow::step();
}

void TestFlow::init() {
    mode() = askedMode();
    Curriculum::FreePlay = false;
    pool.set->divingBoardSpeed = 1.4f;
    // Level check, back to school and end of year show a banner in any case; the other tests show
    // one only with subtitles on.
    const bool hasBanner = LocaleSettings::showSubtitles || Pool::IsLevelCheck || Pool::IsBtS || Pool::IsEoY;
    State.goTo(hasBanner ? "testbee_scrollin" : "coachintrospeech");
}

void TestFlow::showBanner() {
    testBee = AB::Load<Texture>(Locale::GetGfxPath(Pool::IsEoY   ? "gfx/eoy_bee"
                                                   : Pool::IsBtS ? "gfx/bts_bee"
                                                                 : "gfx/leveltest_bee"));
    // Without the picture there is nothing to confirm, so the banner states and their speech are
    // skipped.
    if (!testBee) return State.goTo("coachintrospeech");
    // Centred and just above the screen, from where lowerBanner() slides it in.
    beePos = {(kScreenWidth - testBee->width()) / 2, -testBee->height(), testBee->width(), testBee->height()};
    if (Pool::IsLevelCheck) {
        coach().Say("level_check_cb1");
        coach().Say("level_check_cb3");
    } else if (Pool::IsEoY || Pool::IsBtS) {
        coach().Say(Pool::IsEoY ? "eoy_cb1" : "bts_cb1");
    }
    State.goTo("testbee_wait");
}

void TestFlow::lowerBanner() {
    // Each step covers a share of the remaining way, a tenth of it at 0.02 seconds, so the banner
    // slows down as it arrives.
    beePos.y = lerp(beePos.y, kBannerTop, kBannerSpeed * Time::delta());
    if (beePos.y < kBannerTop - kBannerSlack) return;
    beeWait += Time::delta();
    // beeWait counts only from the arrival. Level check and back to school move on as soon as the
    // coach is silent; the others also stay for at least 3 seconds. The next state has no handler
    // here: the OK button in onGui() ends it.
    const bool waitsOnlyForSpeech = Pool::IsLevelCheck || (Pool::IsBtS && !Pool::IsEoY);
    if (!coach().IsTalking() && (waitsOnlyForSpeech || beeWait >= kBannerSeconds)) State.goTo("testbee_scrollout_wait");
}

void TestFlow::raiseBanner() {
    beePos.y = lerp(beePos.y, -beePos.height, kBannerSpeed * Time::delta());
    if (beePos.bottom() > kBannerSlack) return;
    // onGui() draws the banner as long as this is set.
    testBee = nullptr;
    State.goTo("coachintrospeech");
}

void TestFlow::onGui() {
    if (!testBee) return;
    gui::picture(beePos, testBee);
    if (!State.is("testbee_scrollout_wait")) return;
    const Rect button = Rect::around({kScreenWidth / 2, beePos.bottom() + 20}, {170, 104});
    if (!ui::textButton(button, "OK", {.tone = ui::Tone::Go, .beckons = true, .name = "ok"})) return;
    Common::PlaySFX("click");
    State.goTo("testbee_scrollout");
}

void TestFlow::introduce() {
    // The end-of-year test gets no speech here, as showBanner() says its opening clip.
    if (!Pool::IsEoY) {
        if (Pool::IsLevelCheck || Pool::IsLessonCheck || Pool::IsPreLevelCheck) {
            // exchange() reads and sets the flag together, so the welcome is said once until the
            // learner's lifetime ends.
            if (!std::exchange(welcomedBack, true)) coach().Say("intropool_1.27_1");
            coach().Say("sio-assess-1c5");
        } else {
            coach().Say("sio-assess-1C1-new");
        }
        coach().Say("sio-assess-1c1a");
    }
    State.goTo("coachintrospeechend");
}

void TestFlow::GreenButtonClicked() {
    // A click outside the introduction is ignored, or it would cut off a question. Silencing the
    // coach is enough to move on, since coachintrospeechend waits only for that.
    if (!State.is("coachintrospeech") && !State.is("coachintrospeechend")) return;
    coach().Stop();
    Common::PlaySFX("click");
}

void TestFlow::startLevel() {
    // Fills RightAnswers, WrongAnswers and goal, so it has to come before the score is drawn.
    countLevel();
    board().ResetAssessmentProgress();
    board().SetAssessmentScore(RightAnswers, WrongAnswers, goal);
    announceLevel();
    State.goTo("waitingforcoach");
}

void TestFlow::announceLevel() {
    const Level& level = levelAt(AssessmentIndex());
    // Taken before the return below, so the special opening line is used up even if this section
    // goes unannounced.
    const bool opensLevelTest = std::exchange(sayLevelCheckIntro, false);
    // Level 3a has its later parts announced with the general clip, while level 4 enters them
    // silently.
    if (!isFirstPart() && !level.announcesLaterParts) return;
    coach().Say(opensLevelTest ? "assess_final_01" : "pool_11_20_09_49");
    coach().Say(std::string("Cnumbers_") + level.label, "sfx/fx/");
    for (const std::string& clip : text::words(isFirstPart() ? level.topic : "assessment-words-general"))
        coach().Say(clip);
}

void TestFlow::generate() {
    // Leaves the state as it is until the figure is on the trampoline and the coach is silent, so
    // the question waits for both.
    if (!pool.Pux->State.is("poolTrampoline") || coach().IsTalking()) return;
    // Asked again for each question, because the section, and with it the mode, may have changed
    // since the last one.
    mode() = askedMode();
    Choices choices = nextQuestion();
    // The target is first in the list only until the shuffle, so it has to be taken here.
    pool.Target = choices.front();
    pool.pastTargets.push_back(pool.Target);

    Random::shuffle(choices);
    std::vector<BoardFace> faces;
    for (const std::string& choice : choices)
        faces.push_back(mode() == "wordrecognition" ? BoardFace::ofWord(choice)
                                                    : BoardFace::ofLetterShape(choice, mode() == "capital"));
    pool.set->Bouncing();
    pool.set->floatBoards(faces);

    coach().RecordStart();
    coach().FadeOut();
    // Picture, text and cloud of the last question are cleared before ask(), which sets those that
    // the new one needs.
    board().SetImage("", 1, -1, 1);
    board().SetText("", 1, -1, 1);
    setCloud(pool.Target, "");
    ask();
    coach().RecordStop();
    State.goTo("waitingforcoach");
}

void TestFlow::ask() {
    const std::string& target = pool.Target;
    const auto askFor = [](const std::string& instruction, const std::string& item) {
        coach().Say(instruction);
        coach().Say("pause", false);
        coach().Say(item, false);
    };
    // A sound also shows its spelling in the cloud and a word its picture on the board; a letter
    // name is only heard.
    if (mode() == "phoneme") {
        askFor("assess_coach_inst_new_5_lettersound", "lettersounds/c_" + soundNameOf(target));
        board().CloudText = spellingOf(target);
    } else if (mode() == "wordrecognition") {
        askFor("assess_coach_inst_new_1_word", "coachwords/Cwords_" + text::lower(target));
        board().SetImage(target, 1, -1, 1);
    } else {
        askFor("assess_coach_inst_new_3_letter", "letternames/c_" + asShown(target));
    }
}

void TestFlow::answer(bool right) {
    // Reported before answered(), which may make another section current and so change
    // AssessmentIndex(). Target "m" in level 3a is reported as "lvl3a-m".
    Duvazuz::SendReport(QZevent::EVENT_GOTCONTENT, "lvl" + GetLevel(AssessmentIndex()) + "-" + pool.Target,
                        right ? "1" : "0", pool.ChosenOne);
    Prefs::SetString("assesslevelcheckstate", "");
    // The conditional yields the counter itself, not a copy, so the increment reaches the member.
    ++(right ? RightAnswers : WrongAnswers);
    board().SetAssessmentScore(RightAnswers, WrongAnswers, goal);
    if (right) {
        board().SetText(pool.Target, 1, 3, 1);
        // There may be no letter left to lift, hence the null check.
        if (FloatingLetter* dived = pool.Pux->PoolTargetObject.get()) dived->flyUp();
    }
    pool.set->sinkBoards();
    answered(right);
    // Comes last so that the save includes what answered() stored, such as the lesson found by a
    // placement.
    Duvazuz::SaveAssetNow();
}

bool TestFlow::isSettled() const {
    // The endings poll this, so a test closes only after the climb and the coach's last words.
    return !pool.Pux->isClimbing() && !coach().IsTalking();
}

void TestFlow::leave() {
    State.reset("none");
    // choose() reads this flag and would otherwise take the next visit to the pool for a
    // placement.
    Pool::IsAssessment = false;
    Common::QuitButtonExit(true);
}

} // namespace blorvy
