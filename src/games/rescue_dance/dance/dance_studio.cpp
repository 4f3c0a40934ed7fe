/*
 * Runs a visit to the disco as a state machine. SetCurSong decides what the visit is for and which
 * songs it has, and advanceState then takes at most one step per update. BubbleWait and Dance are
 * left through a message or a callback, not by advanceState. silence() is the shared way out of a
 * song: it undoes what StartDisco set up and ends on Idle, so callers choose the next state after
 * it. Once the state is Over, onMessage and leave() do nothing.
 */
#include "games/rescue_dance/dance/dance_studio.h"

#include "assessment/remediation.h"
#include "avatar/avatar.h"
#include "avatar/pux_name.h"
#include "buckets/bucket_data.h"
#include "coach/hud.h"
#include "coach/music_player.h"
#include "coach/sound_manager.h"
#include "coach/subtitle.h"
#include "engine/animation.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "foundation/assets.h"
#include "foundation/buttons.h"
#include "foundation/common.h"
#include "foundation/timers.h"
#include "profile/player_data.h"

#include <utility>

namespace blorvy {
namespace {

constexpr const char* puxAnims[] = {"victory_dance_a", "victory_dance_b", "victory_dance_c", "victory_dance_d"};
constexpr int kFleaFrames = 4;

std::string firstOf(const std::vector<std::string>& list) {
    return list.empty() ? "" : list.front();
}

// Gives an empty dataset without a current game or its words, which firstOf then turns into an
// empty string.
BucketGameDataset bucketSong() {
    const BucketGameObject* game = BucketData::currentGame();
    return game && game->wordsAt(0) ? *game->wordsAt(0) : BucketGameDataset{};
}

// Climbs from the node to the root. If the handle is empty the climb ends at null, so a figure
// that the scene lacks is never hit.
bool isWithin(const Node* node, const Handle<Node>& whole) {
    while (node && node != whole.get()) node = node->parent();
    return node != nullptr;
}

} // namespace

void DanceStudio::Stop() {
    if (!The) return;
    // Comes before the change to Over, because silence() ends on Idle and would undo it.
    The->silence();
    // A sign-out or sign-in is changing the scene already: the studio's own way out would change it a second time.
    The->state = State::Over;
}

// The order matters: findCast must have found the figures and SetCurSong must have set mUse before
// the name labels are shown or hidden.
void DanceStudio::start() {
    PuxMain::EntersModule("dancestudio");
    The = *this;
    MusicPlayer::PlayMusicTheme("none");
    SkipButton::visible = false;
    findCast();
    mLights = node().add<dance::DiscoLights>();
    for (int i = 0; i < kFleaFrames; ++i)
        mLyrics.fleaAnims.push_back(AB::Load<Texture>("gfx/dance/flea" + std::to_string(i)));
    SetCurSong();
    showNameLabels(mUse == Use::Free);
}

void DanceStudio::findCast() {
    pux = Avatar::GetPux("puxPos");
    dog = Avatar::EnableDog("dogPos");
    flea = scene::find("flea");
    for (const char* name : {"dance_studio", "dance_studio_uj"})
        if (Node* room = scene::find(name)) studio = room;
    for (const char* name : {"hangfal05", "radio", "jukebox"})
        if (Node* gear = scene::find(name)) soundGear.emplace_back(gear);
    radio = scene::find("radio") ? scene::find("radio") : scene::find("jukebox");
    // Without a dog dogSing stays empty, and the song plays without it; its users check for that.
    if (!dog) return;

    // The tap on the dog is found by a raycast, which needs something to hit.
    if (!dog->collider) dog->collider = Collider::sphere({0, 0.9f, 0}, 0.85f);
    dogSing = dog->add<dance::DogSing>();
    dogSing->onWord = [this](int idx) { mLyrics.SayLyrics(idx); };
}

// The first use that applies wins: bucket game, sight words, remediation, then free choice. Free
// choice returns early and stays on Idle until a song is picked; the others begin at NextSong.
void DanceStudio::SetCurSong() {
    if (BucketData::checkBucketMode()) {
        // The board's bucket button leaves the words of an earlier visit in place.
        HFWtask.reset();
        HFWsongs.clear();
        HFWwords.clear();
        mUse = Use::Bucket;
        mPlaylist = {{firstOf(bucketSong().song)}};
    } else if (!HFWsongs.empty() && HFWwords.size() >= HFWsongs.size()) {
        mUse = Use::SightWords;
        mPlaylist = {HFWsongs};
    } else if (!remediationsong.empty()) {
        mUse = Use::Remediation;
        mPlaylist = {{remediationsong}};
    } else {
        mPlaylist = dance::Playlist::forLesson(PuxMain::GetLesson());
        return;
    }
    state = State::NextSong;
}

void DanceStudio::update() {
    if (Common::IsPaused()) return;
    // A song that is still playing when the reward time ends is heard to its end first.
    if (mUse == Use::Free && ActivityBoardFlags::rewardTimeElapsed && !musicIsPlaying) leave();
    advanceState();
    answerTap();
    // The child taps the jukebox for a song.
    if (radio) Subtitle::keepClear(*radio);
    UpdateSoundGear();
    keepPuxDancing();
    mLyrics.UpdateLyrics();
}

void DanceStudio::advanceState() {
    // prevstate starts out empty, so the very first state is logged as well, and after that each
    // change once.
    if (std::exchange(prevstate, state) != state) {
        // The names stand in the order of State, whose value is the index.
        static constexpr const char* kNames[] = {"idle",       "nextsong", "bubble",   "bubblewait",
                                                 "startdisco", "dance",    "quitting", "over"};
        log::info("The dance studio goes to {}", kNames[static_cast<int>(state)]);
    }
    switch (state) {
    case State::NextSong:
        SkipButton::visible = false;
        // Only these two uses have a word to weld before the song.
        state = mUse == Use::Bucket || mUse == Use::SightWords ? State::Bubble : State::StartDisco;
        return;
    case State::Bubble: return weldWord();
    case State::StartDisco: return StartDisco();
    case State::Quitting: return leave();
    case State::Idle:
    case State::BubbleWait:
    case State::Dance:
    case State::Over: return;
    }
}

void DanceStudio::onMessage(const Message& message) {
    if (state == State::Over) return;
    if (message.name == "OnWeldingEndCamera") OnWeldingEndCamera();
    if (message.name == "OnSkip" && state == State::Dance) StopDisco();
    if (message.name == "QuitButtonPushed") QuitButtonPushed();
}

void DanceStudio::weldWord() {
    const std::string word = mUse == Use::Bucket ? firstOf(bucketSong().words) : HFWwords.at(mPlaylist.songIndex);
    if (isTask("hfwdance")) PlayerData::setHFWProgress(word, 1, "dance");
    if (isTask("hfwdancewrong")) PlayerData::setHFWProgress(word, 0, "wrong");

    // Set before the shortcut below, since OnWeldingEndCamera ignores calls in any other state.
    // Without a board or a word the visit goes straight on.
    state = State::BubbleWait;
    ScoreBoard* board = ScoreBoard::The.get();
    if (!board || word.empty()) return OnWeldingEndCamera();
    ScoreBoard::onlyWelding = ScoreBoard::BubInCenter = ScoreBoard::sendCameraWeldingEnd = true;
    board->SetText(word, "wordrecognition", 1, -1, 1);
    board->StartScaffoldingWelding(false, !isTask("hfwdancewrong"));
    board->canGoFurtherCount = 5;
}

void DanceStudio::OnWeldingEndCamera() {
    // A repeated or late message must not start the disco again.
    if (state != State::BubbleWait) return;
    // A sight word may come without a song; it is then welded only.
    if (mUse == Use::SightWords && mPlaylist.current().empty()) return takeNextWord();
    state = State::StartDisco;
}

void DanceStudio::StartDisco() {
    // Set first, or advanceState would start the song again on the next update.
    state = State::Dance;
    SkipButton::visible = isTask("hfwdance");
    SoundManager::StopAll();
    dance::Song song = dance::LoadSong(mPlaylist.current());
    if (!song.clip) {
        Common::LogError("No song downloaded!");
        Common::PlaySFX("fx/bad");
        // Only a child with the hi-fi could go on alone.
        if (mUse != Use::Free) after(1, [this] { StopDisco(); });
        return;
    }

    // Stays false for the length of the song; silence() sets it back.
    ActivityBoardFlags::mIsSayRewardTimeUp = false;
    musicIsPlaying = true;
    showNameLabels(false);
    setMenuShown(false);
    mLyrics.begin(std::move(song.cues.lyrics));
    mLyrics.isStorySong = curSongName.find("Story Song") != std::string::npos;
    const float length = SoundManager::Play(song.clip);
    // An end left over from an earlier song would cut this one short.
    CallbackManager::Clear();
    CallbackManager::Add(
        *this, [this] { StopDisco(); }, length);

    if (dogSing) dogSing->StartSong(std::move(song.cues.cueList));
    if (radio) radio->animation().play("hifi_playing");
    if (studio) studio->animation().crossFade("disco");
    mLights->startShow();
    fleaActs("jump");
}

// Also called when no song is playing, so each figure and device is checked for before use.
// musicIsPlaying has to be false before fleaActs, which otherwise would queue another dance
// instead of the idle clip.
void DanceStudio::silence() {
    ActivityBoardFlags::mIsSayRewardTimeUp = true;
    // Among these is the delayed StopDisco of a song that could not be loaded.
    cancelTimers();
    CallbackManager::Clear();
    SoundManager::StopAll();
    musicIsPlaying = false;
    showNameLabels(mUse == Use::Free);
    setMenuShown(false);
    state = State::Idle;

    if (pux) pux->animation().crossFade("idle");
    if (dogSing) dogSing->StopSong();
    if (radio) radio->animation().play("hifi_shrink");
    if (studio) studio->animation().crossFade("idle", 0.5f);
    if (mLights) mLights->stopShow();
    fleaActs("jump");
    mLyrics.ClearLyrics();
}

// Sight words go on to the next word, a free visit stays on Idle for another pick, and the other
// uses end here.
void DanceStudio::StopDisco() {
    silence();
    if (mUse == Use::SightWords) return takeNextWord();
    if (mUse != Use::Free) leave();
}

void DanceStudio::takeNextWord() {
    state = State::NextSong;
    // With three songs the index goes from 2 to 3 and the visit ends; leave() then replaces the
    // NextSong set above.
    if (++mPlaylist.songIndex >= std::ssize(mPlaylist.songs)) leave();
}

void DanceStudio::QuitButtonPushed() {
    // Must come before the state is chosen. Quitting is carried out by advanceState, so not before
    // an update that finds the game unpaused.
    silence();
    // With a task it is the pause menu that leaves the scene.
    state = HFWtask ? State::Over : State::Quitting;
}

void DanceStudio::leave() {
    // Each exit counts the game as played, so there must be only one.
    if (state == State::Over) return;
    // Also needed when no song is playing, as it cancels whatever is still scheduled. Over has to
    // follow it.
    silence();
    state = State::Over;
    if (!remediationsong.empty()) {
        remediationsong.clear();
        Remediation::UpdateProgress();
    }
    Common::QuitButtonExit(false);
}

// If the scene goes away in the middle of a song, silence() may not have run, and the flag would
// stay false.
void DanceStudio::onDestroy() {
    ActivityBoardFlags::mIsSayRewardTimeUp = true;
}

// Acts when the finger or button is lifted. The sound gear answers only on a free visit and the
// dog only while the menu is closed, but the flea answers in both cases.
void DanceStudio::answerTap() {
    if (!input::released() || !Camera::main() || isOverMenu(input::position())) return;
    const auto hit = scene::raycast(Camera::main()->screenRay(input::position()));
    if (!hit) return;
    for (const Handle<Node>& gear : soundGear)
        if (mUse == Use::Free && isWithin(hit->node, gear)) HiFiClicked();
    if (dogSing && !showMenu && isWithin(hit->node, dog)) dogSing->ChangeDance();
    if (isWithin(hit->node, flea)) FleaTapped();
}

void DanceStudio::FleaTapped() {
    const bool jumps = Random::range(0, 2) == 0;
    if (jumps) Common::PlaySFX("movies/Boing3-1");
    fleaActs(jumps ? "jump" : "waving");
    // Has an effect only while the music plays.
    mLights->startStroboscope();
}

// Plays the clip once over whatever runs, then queues a dance or the idle clip. That one is set to
// loop, as nothing else would follow it before the next act.
void DanceStudio::fleaActs(std::string_view clip) {
    if (!flea) return;
    Animation& animation = flea->animation();
    const std::string next = musicIsPlaying ? "dance" + std::to_string(Random::range(0, 3)) : "idle";
    animation[next].wrap = Wrap::Loop;
    animation.crossFade(clip);
    animation.crossFadeQueued(next);
}

void DanceStudio::showNameLabels(bool shown) {
    for (const Handle<Node>& figure : {pux, dog})
        if (auto* label = figure ? figure->get<PuxName>() : nullptr) label->SetVisible(shown);
}

void DanceStudio::keepPuxDancing() {
    if (!musicIsPlaying || !pux) return;
    Animation& animation = pux->animation();
    // Checked on each update, so a new dance is picked as soon as the last one is over.
    if (animation.current().empty() || animation.current() == "idle") animation.crossFade(Random::pick(puxAnims));
}

void DanceStudio::UpdateSoundGear() {
    float brightness = 1;
    if (!musicIsPlaying && !showMenu && mUse == Use::Free) {
        // The clock runs at four units a second and starts at 15, so the first call for attention
        // comes after 2.5 seconds. While music plays or the menu is open it stands still and the
        // gear has its full brightness.
        soundGearTime += 4 * Time::delta();
        if (soundGearTime > 25) brightness = 0.75f + 0.25f * std::sin(soundGearTime);
        // The hint has a window of a quarter of a second, and the check for other sounds keeps it
        // from being added again once it plays.
        if (soundGearTime > 25 && soundGearTime < 26 && !SoundManager::IsPlayingAny())
            SoundManager::Add(PuxMain::GetLesson() < kFirstLessonOnTheRoof ? "sfx/coach/dancestudio_ins_1"
                                                                           : "sfx/coach/dancestudio_ins_2");
        // The pulse ends only near its brightest point, so that the gear does not jump to full
        // brightness. The sine gets there at about 45, some five units after the limit.
        if (soundGearTime > 40 && brightness >= 0.98f) soundGearTime = 0;
    }
    for (const Handle<Node>& gear : soundGear)
        if (gear)
            gear->forEachMaterial(
                [&](Material& material) {
                    material.color = {brightness, brightness, brightness};
                },
                "gear");
}

} // namespace blorvy
