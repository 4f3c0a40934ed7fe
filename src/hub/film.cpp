/*
 * Plays a scripted scene: the set and cast are built first, then each cue is hung as an event on
 * an empty clip whose running time is the film's clock. The events end in one routine that moves,
 * animates, shows or voices a node, while the update watches for the clip and the queued speech to
 * run out. Then, or on a click of the arrow, the film goes on to its teaching pages or, without
 * any, straight to the next scene. Flags for the end of the cues, the pages and the film keep each
 * of these steps from happening twice.
 */
#include "hub/film.h"

#include "avatar/avatar.h"
#include "avatar/backpack.h"
#include "avatar/figure.h"
#include "avatar/pux_name.h"
#include "coach/coach.h"
#include "coach/hud.h"
#include "coach/music_player.h"
#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/font.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/lifetime.h"
#include "foundation/assets.h"
#include "foundation/buttons.h"
#include "foundation/common.h"
#include "foundation/locale.h"
#include "foundation/triggers.h"
#include "hub/film_sound.h"
#include "server/session.h"
#include "teaching/teaching.h"

#include <utility>

namespace blorvy {
namespace {

constexpr const char* kTake = "Take 001";
constexpr float kFieldOfView = 45, kTurnSeconds = 0.25f;

const ResetAtEndOf kReset{Lifetime::Learner, [] { AwardFilmFlags::afterGraduation = false; }};

/// Brings its node to rest on its parent, from wherever it is.
class Move final : public Component {
public:
    // The starting pose is read relative to the present parent, so the node must already hang on
    // its mark: rest is then position 0, size 1 and no turn. A move begun during another simply
    // sets out from where the node has got to.
    void begin(const Cue& cue) {
        mFrom = node().localPosition;
        mTurn = node().localRotation;
        mSize = node().localScale;
        mSeconds = cue.seconds;
        mHop = cue.hop;
        // A figure practically on its mark has no direction to walk in, so it is moved without the
        // walker's turns.
        mIsOnFoot = (cue.act == "walk" || cue.act == "run") && glm::length(mFrom) > 0.01f;
        mHasArrived = false;
        mTime = 0;
        enabled = true;
        // Posing at once makes a move of 0 seconds a cut within the same frame.
        pose();
    }

    void update() override {
        mTime += Time::delta();
        pose();
    }

private:
    void pose() {
        const float done = mSeconds > 0 ? clamp01(mTime / mSeconds) : 1;
        // Walks and hops advance evenly, to suit the steps and the arc; other moves start and stop
        // softly.
        const float eased = mIsOnFoot || mHop != 0 ? done : easeInOut(done);
        // The arc is a parabola that reaches the full hop halfway: a hop of 0.8 adds 0.6 at a
        // quarter of the way, 0.8 at half and 0 at the end.
        node().localPosition = mFrom * (1 - eased) + kUp * (4 * mHop * done * (1 - done));
        node().localScale = lerp(mSize, Vec3(1), eased);
        node().localRotation = slerp(mTurn, kNoRotation, eased);
        if (mIsOnFoot) {
            // The parent's origin is the goal, so -mFrom points the way, without its height to
            // keep the figure upright. A walk of 4 seconds turns to its heading from 0 to 0.25 and
            // to its final pose from 4 to 4.25. Both fractions leave the range 0 to 1, so slerp
            // has to hold its end values there.
            const Quat heading = slerp(mTurn, lookRotation({-mFrom.x, 0, -mFrom.z}), mTime / kTurnSeconds);
            node().localRotation = slerp(heading, kNoRotation, (mTime - mSeconds) / kTurnSeconds);
            // Only the first frame of arrival starts the idle, so an act begun during the last
            // turn is not replaced by it.
            if (done == 1 && !std::exchange(mHasArrived, true)) node().animation().crossFade("idle");
        }
        enabled = mTime < mSeconds + kTurnSeconds;
    }

    Vec3 mFrom{0}, mSize{1};
    Quat mTurn = kNoRotation;
    float mSeconds = 0, mHop = 0, mTime = 0;
    bool mIsOnFoot = false, mHasArrived = false;
};

// Makes one key out of a cue's path and the path of the clip that really plays, which may differ
// in folder or case.
std::string clipName(const std::string& path) {
    return text::lower(AB::GetFileName(path));
}

void putOn(Node& thing, std::string_view material, const TexturePtr& picture) {
    thing.forEachMaterial([&](Material& found) { found.texture = picture; }, material);
}

} // namespace

void putOnBookCover(Node& book) {
    putOn(book, "cover", AB::Load<Texture>("viru/" + StoryFolders::GetStoryPath() + "/rewardbook_cover"));
    const TextStyle style{.size = 40, .anchor = Anchor::MiddleCenter, .bold = true, .fit = true, .outline = 3};
    putOn(book, "name", font::picture(PuxMain::GetPuxName() + " Pux", style, {220, 50}));
}

void putOnDvdCover(Node& dvd) {
    putOn(dvd, "cover", AB::Load<Texture>("viru/" + StoryFolders::GetStoryPath() + "/rewardDVD_front"));
}

void SetCurAnimScene::start() {
    Duvazuz::SetCurAnimScene();
}

void SetCurAnimScene::onDestroy() {
    Duvazuz::OnExitScene();
}

FilmScript& FilmScript::add(std::vector<Cue> more) {
    cues.insert(cues.end(), more.begin(), more.end());
    return *this;
}

void Film::onCreate() {
    // The speech player holds its source while the game is paused, so a film must not open in that
    // state.
    if (Common::IsPaused()) Common::togglePause();
    if (mScript.stopsMusic) MusicPlayer::PlayMusicTheme("none");
    if (mScript.isResumePoint) node().add<SetCurAnimScene>();
    gButton = node().add<GreenButton>();
    gButton->mSendMessage = !mScript.arrowOpensBoard;
    addGameHud({.scoreBoard = false, .pauseMenu = mScript.hasPauseButton});

    // The frames are counted by a clip that moves nothing.
    mChild = node().createChild("movie");
    // Queued speech is dropped while the scene has no player, so one is there before any cue can
    // speak.
    mChild->add<justPlaySfx>();
    Animation& take = mChild->animation();
    take.addClip(std::make_shared<AnimationClip>(AnimationClip{kTake, mScript.seconds, Wrap::Once, {}})).speed =
        mScript.speed;
    take.play(kTake);

    mSet = scene::instantiate(mScript.set);
    if (mSet->animation().has("ambient")) mSet->animation().play("ambient");
    Camera& camera = Camera::createMain({0, 0, 0}, kForward);
    camera.fieldOfView = kFieldOfView;
    // The camera is entered before the cast, because bringOn creates nothing for it and only sends
    // it to its mark.
    mCast["camera"] = camera.node();
    if (mScript.pages) camera.node().add<Teaching>();
    scene::environment().hazeStart = 25;
    scene::environment().hazeEnd = 130;
    for (const auto& [who, mark] : mScript.cast) bringOn(who, mark);
    for (const Cue& cue : mScript.cues) place(cue);
}

void Film::bringOn(const std::string& who, const std::string& mark) {
    if (who == "pux") {
        mCast[who] = Avatar::GetPux(mark);
        if (mScript.wearsBackpack) putOnBackpack(actor(who));
    } else if (who == "dog") {
        mCast[who] = Avatar::EnableDog(mark);
    } else if (who == "coach" || who == "bot") {
        mCast[who] = Figure::spawn(who == "bot" ? Cast::StoryBot : Cast::Coach).node();
    } else if (who == "book" || who == "dvd") {
        mCast[who] = scene::instantiate("films/" + who);
        (who == "book" ? putOnBookCover : putOnDvdCover)(actor(who));
    } else if (who != "camera") {
        mCast[who] = scene::instantiate(who);
        if (actor(who).animation().has("idle")) actor(who).animation().play("idle");
    }
    // The opening mark goes the way of any later cue, as a move of 0 seconds.
    stage({.who = who, .to = mark});
    if (auto* label = actor(who).get<PuxName>()) label->SetVisible(mScript.showsNames);
    if (auto* figure = actor(who).get<Figure>())
        figure->speaksWhile([this, who] { return isSpeaking(who); }, *this, who == "dog" ? "talks" : "talk");
}

Node& Film::actor(const std::string& who) const {
    const auto found = mCast.find(who);
    return found != mCast.end() ? *found->second : mSet->require(who);
}

void Film::giveLine(const std::string& who, const std::string& path) {
    mSpeakerOf[clipName(path)] = who;
}

// A mouth moves for the film's queued speech, the coach's present line, or a timed sound of its
// own. A queued clip given to nobody moves no mouth, while an unassigned line of the coach falls
// to "coach"; the test for an empty path keeps that mouth shut when nothing is said.
bool Film::isSpeaking(const std::string& who) const {
    const auto says = [&](const std::string& path, const char* usualSpeaker) {
        const auto speaker = mSpeakerOf.find(clipName(path));
        return !path.empty() && who == (speaker == mSpeakerOf.end() ? usualSpeaker : speaker->second);
    };
    const auto until = mTalksUntil.find(who);
    return says(justPlaySfx::playingPath(), "") || says(Coach::The->GetCurrentSfx(), "coach") ||
           (until != mTalksUntil.end() && Time::now() < until->second);
}

// The triggers make the sounds and the event does the rest, so stage must not play anything
// itself. The event holds its own copy of the cue. Cues are placed only while the film is created;
// later ones go through perform.
void Film::place(const Cue& cue) {
    if (!cue.say.empty()) Common::soundTrigger(*mChild, cue.frame, cue.say);
    if (!cue.effect.empty()) Common::soundEffectTrigger(*mChild, cue.frame, cue.effect);
    if (!cue.sound.empty()) Common::soundTriggerMC(*mChild, cue.frame, cue.sound);
    mChild->animation().addEvent(kTake, frames::toSeconds(cue.frame), *this, [this, cue] { stage(cue); });
}

void Film::perform(const Cue& cue) {
    if (!cue.say.empty()) justPlaySfx::playSound(AB::Load<AudioClip>(Locale::GetSfxPath(cue.say)));
    if (!cue.effect.empty()) justPlaySfx::playEffect(AB::Load<AudioClip>(Locale::GetSfxPath(cue.effect)));
    if (!cue.sound.empty()) {
        Common::addNamedSoundPlayer(*mChild);
        mChild->send("playSoundMC", cue.sound);
    }
    stage(cue);
}

void Film::stage(const Cue& cue) {
    if (!cue.who.empty()) {
        Node& who = actor(cue.who);
        if (!cue.say.empty()) giveLine(cue.who, cue.say);
        // These sounds bypass the speech queue, so the mouth is timed by the clip's length
        // instead. A second sound for the same speaker replaces the first one's end.
        if (const ClipPtr clip = cue.sound.empty() ? nullptr : AB::Find<AudioClip>(Locale::GetSfxPath(cue.sound)))
            mTalksUntil[cue.who] = Time::now() + clip->length();
        if (cue.visible) who.setActive(*cue.visible);
        if (!cue.act.empty()) Figure::of(who).act(cue.act);
        if (!cue.to.empty()) {
            // The new parent comes first, since begin measures from it. Reusing the node's Move
            // keeps two of them from pulling at one node.
            who.setParent(&mSet->require(cue.to));
            (who.get<Move>() ? *who.get<Move>() : who.add<Move>()).begin(cue);
        }
    }
    // Called last, and also for a cue without `who`, so the callback finds the cue's own changes
    // made.
    if (cue.call) cue.call(*this);
}

void Film::update() {
    if (mShowsPages) {
        if (!mPagesBegun && Time::now() >= mPagesFrom)
            beginPages();
        else if (mPagesBegun && !Teaching::working)
            MovieOver();
        return;
    }
    if (mCuesEnded || mChild->animation().isPlaying(kTake) || justPlaySfx::IsPlayingAny()) return;
    // Set before the call, so that an override of onLastFrame that keeps the film open is not
    // called again on the next frame.
    mCuesEnded = true;
    onLastFrame();
}

void Film::stopCues() {
    // Without this, update would take the stopped clip for the last frame and call onLastFrame.
    mCuesEnded = true;
    mChild->animation().stop();
    justPlaySfx::ClearSoundQueue();
}

void Film::showPages() {
    if (mIsOver || mShowsPages) return;
    mPages = mScript.pages ? mScript.pages() : std::vector<std::string>{};
    if (mPages.empty()) return MovieOver();
    log::info("The film of {} goes on to its teaching pages", scene::name());
    // The old speech is cleared before the closing cue is performed, or its own line would be cut
    // as well.
    stopCues();
    Coach::The->Stop();
    perform(mScript.toPages);
    mShowsPages = true;
    // Shown where the screen has come to rest.
    mPagesFrom = Time::now() + mScript.toPages.seconds;
    if (mScript.toPages.seconds <= 0) beginPages();
}

void Film::beginPages() {
    // The player reports working from here on, so that the film waits for the pages from its next step on.
    Teaching::StartMovies(std::exchange(mPages, {}), nullptr, "kivetito_2", Curriculum::bookHalf);
    Teaching::Play();
    mPagesBegun = true;
}

void Film::MovieOver() {
    // The arrow, the end of the pages and a derived film can each ask for the end; the flag is up
    // before atEnd runs, so a call from there changes nothing.
    if (std::exchange(mIsOver, true)) return;
    log::info("The film of {} is over; {} is next", scene::name(), mScript.next);
    stopCues();
    Coach::The->Stop();
    if (mScript.atEnd) mScript.atEnd();
    Common::ChangeScene(mScript.next);
}

void Film::onMessage(const Message& message) {
    if (message.name == "GreenButtonClicked") GreenButtonClicked();
}

} // namespace blorvy
