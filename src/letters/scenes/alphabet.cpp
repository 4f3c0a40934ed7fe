/*
 * Runs a painting visit as a state machine: `start` gathers the letters, then `update` calls one
 * handler per unpaused frame, picked by `mMode`, and the handlers move the mode on. A letter
 * passes from the overlay through instruction and painting to the interactive step, after which
 * `GoNextLetter` either loops back through `StartLetter` or goes on to the movie and the scene
 * change. The handlers share `mActLetter`, which must stay a valid index into `mLetters` until the
 * movie mode, and `DoPaintGameCnt`, whose being set marks the painting as finished.
 */
#include "letters/scenes/alphabet.h"

#include "avatar/avatar.h"
#include "avatar/figure.h"
#include "coach/coach.h"
#include "coach/music_player.h"
#include "coach/sound_manager.h"
#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/settings.h"
#include "foundation/buttons.h"
#include "foundation/common.h"
#include "foundation/movers.h"
#include "letters/overlay/overlay.h"
#include "teaching/interactive.h"
#include "teaching/movies.h"
#include "teaching/teaching.h"

#include <algorithm>

namespace blorvy {
namespace {

/// The corners of the canvas, in plane units.
const Vec2 kLowerLeft{-2.4f, -2.45f}, kUpperRight{2.1f, 2.05f};
// Bottom centres in canvas pixels, taken in the order of a letter's pictures. The array's length
// also caps how many pictures `StartLetter` takes.
const Vec2 kBasePictPos[] = {{105, 230}, {395, 230}, {93, 8}};
const Vec2 kBrushHome{470, 40};
constexpr float kLetterZ = 0.1f, kPictureZ = 0.5f, kBrushZ = -0.2f;

} // namespace

void letterMan::start() {
    // The end of play time is told on the board: here it would cut into the painting's words.
    ActivityBoardFlags::mIsSayRewardTimeUp = false;
    // Set before the lines below, since `fullLetterPos` and `StartLetter` depend on it.
    mLowerCase = PuxMain::GetLesson() != 1;
    MyIcon::SetIconMtx(node().matrix());
    mBrush = DrawPict("brush_base", kBrushHome, kBrushZ);
    // Plane units become canvas pixels, 512 to 4.5 units: a capital at y -0.6 gives about -68, a
    // lower-case letter 0.
    LetterPart::mYOffset = fullLetterPos().y * 512 / (kUpperRight.y - kLowerLeft.y);
    IA::alphabetBotActive = true;
    chooseLetters();
    if (mLetters.empty())
        mMode = Mode::Movie;
    else
        StartLetter();
}

void letterMan::onDestroy() {
    ActivityBoardFlags::mIsSayRewardTimeUp = true;
}

// The sources are tried in order, each only if those before it gave nothing: rewarded letters, the
// board's letters to paint, then letters of the current data set with a progress count of at most
// 2.
void letterMan::chooseLetters() {
    Curriculum& curriculum = *Curriculum::The;
    mLetters = curriculum.GetRewarded();
    if (mLetters.empty())
        for (const char letter : ActivityBoardFlags::lettersToPaint) mLetters.emplace_back(1, letter);
    // Counted before the last fallback, so letters taken from the data set leave it at 0. `leave`
    // uses it to choose the next scene.
    rewardCount = mLetters.size();
    if (mLetters.empty())
        for (const std::string& letter : curriculum.CurrentDataSet.Right)
            if (curriculum.GetProgressCount(letter) <= 2) mLetters.push_back(letter);
    for (std::string& letter : mLetters) letter = text::lower(letter);
    // Later code builds file names and table keys from a single character, so longer entries such
    // as "sh" go. The list can end up empty, and then `start` goes straight to the movie.
    std::erase_if(mLetters, [](const std::string& letter) { return letter.size() != 1; });
}

// Resets what the previous letter left in the timers and flags. `mActLetter` must be a valid index
// here.
void letterMan::StartLetter() {
    const std::string& letter = mLetters[mActLetter];
    MusicPlayer::PlayMusicTheme("letterpaint");
    mFullLetter.Create(letter, mLowerCase);
    mMode = Mode::Overlay;
    mFCnt = 0;
    mOverlayStarted = mSongStarted = false;
    DoPaintGameCnt.reset();

    mTargetPictures.clear();
    mLetterPosition = Vec2(0);
    // Scale and shift are overwritten on each pass, so those of the last picture taken count.
    for (const auto& [word, scale, shift] : drawPictInfo::pictures(letter)) {
        if (mTargetPictures.size() == std::size(kBasePictPos)) break;
        const std::string path = "pictures/" + letter + "_" + word;
        // The pale picture ends in 1, the coloured one in 2 for lower case or 3 for capitals:
        // "cat" for a small c gives "pictures/c_cat1" and "pictures/c_cat2".
        mTargetPictures.emplace_back(path + "1", path + (mLowerCase ? "2" : "3"), "Cwords_" + word,
                                     kBasePictPos[mTargetPictures.size()], kPictureZ);
        mScalePaintLetter = scale * (mLowerCase ? 1 : 0.7f);
        mLetterPosition = shift;
    }
    // The table's shift is relative to the full-size place, which differs between the two cases.
    mLetterPosition += fullLetterPos();
}

void letterMan::SetCamera(int aMode, float aTime) {
    // If the scene has no such node, the camera keeps its present target.
    if (const Node* target = scene::find(aMode != 0 ? "NearTarget" : "FarTarget"))
        VIruCamera::setMainTarget(VIruCamTrg::at(*target, aTime));
}

void letterMan::RenderLetter(bool aDispCenter) {
    mFullLetter.mSprite.Render(Vec3(fullLetterPos(), kLetterZ), 1, 1);
    if (aDispCenter) mFullLetter.mCenterLine.Render(Vec3(fullLetterPos(), 0), 1, 1);
}

void letterMan::update() {
    mSfxPlayer.CheckPause();
    // Comes before the pause check so that the pictures are still drawn while the game is paused.
    if (mMode == Mode::Instruction || mMode == Mode::Painting) drawPictures();
    if (Common::IsPaused()) return;
    switch (mMode) {
    case Mode::Overlay: return DoLetterDraw();
    case Mode::Instruction: return instruct();
    case Mode::Painting: return DoPaintGame();
    case Mode::Interactive: return startInteractive();
    case Mode::NextLetter: return GoNextLetter();
    case Mode::Movie: return startMovie();
    case Mode::Leave: return leave();
    case Mode::Done: return;
    }
}

// Passes through here twice per letter: first a second's wait and the start of the overlay, then,
// once that has stopped working, the step to the instruction. It relies on `IA::IsWorking()` being
// true by the frame after the start, or the overlay would count as finished at once.
void letterMan::DoLetterDraw() {
    if (IA::IsWorking()) return;
    if (mOverlayStarted) {
        IA::mBGScreen = true;
        mMode = Mode::Instruction;
    } else if ((mFCnt += Time::delta()) >= 1) {
        RenderLetter(false);
        IA::mBGScreen = false;
        IA::The->StartWithLetters(mLetters[mActLetter], mLowerCase ? "lowercase" : "capital", IA::kPaintAndPump);
        mOverlayStarted = true;
    }
}

void letterMan::instruct() {
    // Waits until sounds and coach are quiet, so that the instruction does not talk over them.
    if (mSfxPlayer.IsPlayingAny() || Coach::isBusy() || SoundManager::IsPlayingAny()) return;
    mSfxPlayer.PlaySfx("Alphabetbook_paintpicture");
    mMode = Mode::Painting;
    // Only demo mode gets the skip button, whose message comes back through `onMessage`.
    if (!PuxMain::GetDemoMode()) return;
    green_button = node().add<GreenButton>();
    green_button->mSendMessage = true;
    green_button->SetCallBackFunction("SkipLetterPaint");
}

void letterMan::drawPictures() {
    for (TargetPicture& picture : mTargetPictures) picture.mPictureBase.Render();
    mFullLetter.mSprite.Render(Vec3(mLetterPosition, kLetterZ), mScalePaintLetter, mScalePaintLetter);
    // Until it is picked up the brush pulses between 0.98 and 1.18 of its size, and it stops doing
    // so for good when the last picture is painted.
    const bool beckons = !mBrush.IsDragged() && !DoPaintGameCnt;
    mBrush.Render(beckons ? 1.08f + 0.1f * std::sin(5 * Time::now()) : 1);
}

// `DoBrush` starts the count at 0 with the last picture. The song follows after 0.9 seconds, which
// leaves room for the fade of two thirds of a second, and the mode ends after 2 seconds at the
// earliest, or later when the song does.
void letterMan::DoPaintGame() {
    DoBrush();
    if (!DoPaintGameCnt) return;
    *DoPaintGameCnt += Time::delta();
    if (*DoPaintGameCnt > 0.9f && !mSongStarted) {
        mSongStarted = true;
        // Cuts off a word still being said, so that the song starts alone.
        mSfxPlayer.StopAll();
        MusicPlayer::PlayMusicTheme("none");
        SoundManager::Add("music/" + mLetters[mActLetter]);
        if (Node* pux = Avatar::mPux.get()) Figure::of(*pux).act("cheer");
    }
    if (!mSongStarted) Time::dueIn(0.9f - *DoPaintGameCnt);
    if (*DoPaintGameCnt > 2 && !SoundManager::IsPlayingAny()) mMode = Mode::Interactive;
}

std::optional<Vec2> letterMan::touchOnCanvas() const {
    const Camera* camera = Camera::main();
    if (!camera || !input::held()) return std::nullopt;
    const auto hit = hitPlane(camera->screenRay(input::position()), node().position(), node().forward());
    if (!hit) return std::nullopt;
    // Maps the canvas corners to 0 and 512: the local point (-0.15, -0.2) lies 2.25 of 4.5 units
    // in on both axes and gives (256, 256). Clamping keeps a finger beyond the edge on the border,
    // so a drag goes on there.
    return glm::clamp((Vec2(node().toLocal(*hit)) - kLowerLeft) / (kUpperRight - kLowerLeft), 0.f, 1.f) * 512.f;
}

void letterMan::DoBrush() {
    const auto touch = touchOnCanvas();
    // Tests a held touch, not a fresh press, so a finger that slides onto the brush picks it up
    // too.
    if (touch && !mBrush.IsDragged() && mBrush.IsInRect(*touch)) {
        mBrush.StartDrag(*touch);
        mBrushFliesHome = false;
    } else if (!touch && mBrush.IsDragged()) {
        mBrush.StopDrag();
        mBrushFliesHome = true;
    }
    // `DoHoming` damps by a fixed factor per call, so it runs on whole frames only; otherwise the
    // flight would change with the frame rate.
    if (mBrushFliesHome && frames::isWholeFrame())
        mBrushFliesHome = !mBrush.DoHoming(5 * frames::toSeconds(1), kBrushHome, 0.2f, 0.15f, 0.85f);
    // A brush still dragged here implies a touch, because the branch above drops it when the touch
    // ends. The dereferences below depend on that.
    if (!mBrush.IsDragged()) return;

    mBrush.DoDrag(*touch);
    // The brush follows the finger at all times, but one word is said at a time.
    if (mSfxPlayer.IsPlayingAny()) return;
    for (TargetPicture& picture : mTargetPictures) {
        if (picture.painted || !picture.mPictureBase.IsInRect(*touch)) continue;
        picture.painted = true;
        picture.mPictureBase.FadeToPicture(1);
        mSfxPlayer.PlaySfx(picture.mSfx);
    }
    // Reached only with the brush in hand. `all_of` is true for an empty list, so a letter without
    // pictures is finished as soon as the brush is held and no sound plays. The first test keeps a
    // running count from starting over.
    if (!DoPaintGameCnt && std::ranges::all_of(mTargetPictures, &TargetPicture::painted)) DoPaintGameCnt = 0;
}

void letterMan::onMessage(const Message& message) {
    if (message.name == "SkipLetterPaint") SkipLetterPaint();
}

void letterMan::SkipLetterPaint() {
    // The mode check makes a message that arrives after the painting harmless to the later steps.
    if (mMode == Mode::Painting) mMode = Mode::Interactive;
}

void letterMan::startInteractive() {
    if (green_button) green_button->destroy();
    mBrush.StopDrag();
    mBrush.SetXY(kBrushHome);
    // Set before the early return, so a letter without an interactive part moves on as well.
    mMode = Mode::NextLetter;

    const std::string& letter = mLetters[mActLetter];
    IA2* interactive = node().get<IA2>();
    if (PuxMain::GetLesson() != 2 || !interactive || Common::IsWovel(letter)) return;
    IA2::SetFistOrLastLetter(letter);
    IA2::alternateTeachingVideos = "05_InitialSounds/Interactive_" + text::upper(letter) + ".swf";
    interactive->StartInteractive();
}

void letterMan::GoNextLetter() {
    if (IA::IsWorking()) return;
    log::info("GoNextLetter() {} painted", mLetters[mActLetter]);
    // Saved after each letter, so quitting midway keeps the letters already painted.
    Curriculum::The->SetPainted(mLetters[mActLetter]);
    Curriculum::The->SaveCurriculumData();
    if (++mActLetter < mLetters.size())
        StartLetter();
    else
        mMode = Mode::Movie;
}

void letterMan::startMovie() {
    if (IA::IsWorking()) return;
    const std::string story = StoryFolders::GetStoryPath(0);
    if (LocaleSettings::useScaleForm) {
        Teaching::StartMovies("viru/" + story + "/linear_as3", nullptr, "DrawingPlane", Curriculum::bookHalf);
        Teaching::Play();
    } else {
        AB::PlayMovieSafe(story + ".mp4", true);
    }
    ActivityBoardFlags::shouldAddRewardTime = true;
    mMode = Mode::Leave;
}

void letterMan::leave() {
    if (Teaching::working) return;
    // Set first, so the scene change is requested just once.
    mMode = Mode::Done;
    if (Curriculum::GetSublesson() == 8) return Common::ChangeScene("movie_trans_from_story");
    // Letters painted over several visits, when a game was quit in between, still pass through the reward room
    // together once none is left to paint: only the room gives a painted letter the trophy that completes it.
    Curriculum& curriculum = *Curriculum::The;
    const bool trophiesWait = !curriculum.GetPainted().empty() && curriculum.GetRewarded().empty();
    // The board is next only if the lesson is unlearned, at most two letters were counted and no
    // trophies wait. Three rewarded letters lead to the reward room even in an unlearned lesson.
    if (!curriculum.IsModeLearned() && rewardCount <= 2 && !trophiesWait) {
        log::info("AlphabetBot ends. lesson not yet learned, go to activity board...");
        return Common::ChangeScene("ActivityBoard");
    }
    log::info("AlphabetBot ends. load rewardroom");
    RewardRoomFlags::isLessoncheck = false;
    Common::ChangeScene("Rewardroom");
}

} // namespace blorvy
