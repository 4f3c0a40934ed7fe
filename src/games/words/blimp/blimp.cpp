/*
 * Runs a catching game in which prompts and movement go on side by side. In each unpaused step
 * runRound advances the spoken part, then the blimp flies and throws, the flea walks, and the
 * falling words are tested against the flea's new place. A catch goes through evaluate, which
 * records it and sends the state back to StartRound, so that runRound asks again once the sounds
 * are over. The asked word stays at the front of words until it has enough catches and is erased;
 * an empty list ends the throwing and brings the farewell.
 */
#include "games/words/blimp/blimp.h"

#include "coach/coin_counter.h"
#include "coach/hud.h"
#include "coach/music_player.h"
#include "coach/sound_manager.h"
#include "coach/subtitle.h"
#include "curriculum/curriculum_holder.h"
#include "curriculum/qz_consts.h"
#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "foundation/assets.h"
#include "foundation/buttons.h"
#include "foundation/common.h"
#include "foundation/ui.h"
#include "games/words/flat_set.h"
#include "profile/player_data.h"
#include "profile/pux_main.h"
#include "server/session.h"

#include <algorithm>

namespace blorvy {
namespace {

// The track runs out of the picture on both sides, so that every word falls in full view.
constexpr float kTrackEnd = 7, kQuietStretch = 4;
// At 3 per second squared the limit of 1.95 is reached after 0.65 s, so a word needs about 3 s
// from kBlimpHeight down to kCatchHeight.
constexpr float kGravity = 3, kFastestFall = 1.95f;
constexpr float kCatchHeight = 1.75f, kLostHeight = 0.5f, kReach = 0.5f;
constexpr float kRepeatAfter = 4;

int catchesOf(const std::string& word) {
    return std::max(static_cast<int>(PlayerData::getHFWProgress(word)), 0);
}

} // namespace

void Blimp::build() {
    scene::spawn<CurriculumHolder>();
    addGameHud({.scoreBoard = false});
    Node& camera = flat_set::createCamera(ui::kSky, ui::kHaze);
    camera.add<Blimp>();
    camera.add<SkipButton>();
}

void Blimp::start() {
    guiDepth = 5;
    MusicPlayer::PlayMusicTheme("bump");
    // boardPux reads actualSkin, so the look has to be drawn first.
    actualSkin = chooseLook();
    boardPux();
    PuxMain::EntersModule(QZ_Consts::BLIMP);
    PuxMain::RefreshCoin();
    Subtitle::inGame = true;

    // The two lists are read in parallel, and the smaller size keeps the index valid in both.
    for (size_t i = 0; i < std::min(PlayerData::HFWTargets.size(), PlayerData::HFWProgress.size()); ++i)
        if (PlayerData::HFWProgress[i].blimp < PlayerData::HFWMAXPROGRESS) words.push_back(PlayerData::HFWTargets[i]);
    Distractors = PlayerData::HFWDistractors;
    if (!words.empty()) {
        CorrectHitCountAll = CorrectHitCount = catchesOf(words.front());
        SoundManager::Add("sfx/blimp_intro_flea");
    }
    poseFlea("cheer");
    dropTime = 2 + Random::value();
}

void Blimp::update() {
    if (!Common::IsPaused()) {
        runRound();
        UpdateBlimp();
        UpdateFlea();
        CheckWordQuads();
    }
    drawSet();
}

void Blimp::runRound() {
    // Each state waits here for silence, so what one state has queued is heard out before the next
    // one acts.
    if (SoundManager::IsPlayingAny()) return;
    switch (state) {
    case State::StartRound:
        SkipButton::SetVisible(false);
        if (words.empty()) {
            SoundManager::Add("sfx/blimp_outro_flea");
            state = State::End;
            return;
        }
        target = words.front();
        CorrectHitCount = catchesOf(target);
        state = State::SayCatch;
        return;
    case State::SayCatch:
        SayPrompt();
        state = State::Interaction;
        return;
    case State::Interaction:
        // Only silent steps get this far, so the 4 s run from the end of the prompt and not from
        // its start.
        lastPrompt += Time::delta();
        if (lastPrompt > kRepeatAfter) return SayPrompt();
        return Time::dueIn(kRepeatAfter - lastPrompt);
    case State::End: return Common::QuitButtonExit(true);
    }
}

void Blimp::SayPrompt() {
    lastPrompt = 0;
    if (target.empty()) return SoundManager::Add("sfx/blimp_catch");
    SoundManager::Add("sfx/catch_word_flea");
    // The word to catch is the English one on the board, never its translation.
    const std::string english = "sfx_en/coach/coachwords/cwords_" + target;
    SoundManager::Add(AB::Find<AudioClip>(english) ? english : "sfx/coach/coachwords/cwords_" + target);
}

void Blimp::evaluate(const std::string& answer) {
    // Right or wrong, the round starts afresh; after a wrong word, or a right one that still lacks
    // catches, the same target is asked again.
    state = State::StartRound;
    if (answer != target) {
        Duvazuz::SendReport(QZevent::EVENT_GOTCONTENT, target, "0", answer);
        PlayerData::setHFWProgress(target, static_cast<int>(PlayerData::getHFWProgress(target, "wrong")) + 1, "wrong");
        SoundManager::Play("sfx/wrong_answer_01");
        return poseFlea("look");
    }
    SoundManager::Play("sfx/whoosh_01");
    ++CorrectHitCount;
    ++CorrectHitCountAll;
    Duvazuz::SendReport(QZevent::EVENT_GOTCONTENT, target, "1", target);
    if (PlayerData::addHFWProgress(target) >= PlayerData::HFWMAXPROGRESS) {
        std::erase(words, target);
        // Without a target CheckWordQuads catches nothing, so words still in the air fall past the
        // flea until StartRound sets the next one.
        target.clear();
        PuxMain::AddCoin(1);
    }
    SoundManager::Play("sfx/ca_count_end_short");
    poseFlea("cheer");
}

void Blimp::UpdateBlimp() {
    const float dt = Time::delta();
    // The product exceeds the limit only on the way out: at 7.1 flying right it turns once, and
    // then -7.1 cannot turn it back.
    if (blimpX * blimpDirection > kTrackEnd) blimpDirection = -blimpDirection;
    blimpX += blimpDirection * dt;
    dropTime -= dt;
    mSinceThrow += dt;

    const bool overFlea = fleaStands() && std::abs(blimpX - fleaX) < 1;
    // dropTime runs on below zero near the ends of the track, so a word that fell due there is
    // thrown once the blimp is less than 3 from the middle.
    if (std::abs(blimpX) >= kTrackEnd - kQuietStretch || overFlea || dropTime > 0 || words.empty()) return;
    dropTime = Random::range(1.f, 1.8f);
    DropAWord();
}

void Blimp::DropAWord() {
    // The asked word is thrown whenever none of it is in the air, so the child never waits for it
    // through a row of distractors. UpdateBlimp has made sure that words is not empty.
    const bool askedIsFalling = std::any_of(wordQuads.begin(), wordQuads.end(),
                                            [this](const FallingWord& quad) { return quad.word == words.front(); });
    const std::string word = !askedIsFalling ? words.front() : Random::pick(Distractors.empty() ? words : Distractors);
    wordQuads.push_back({word, {blimpX, kBlimpHeight}, {-0.06f * blimpDirection * Random::value(), 0}});
    mSinceThrow = 0;
    // Not through the sound manager, whose silence the prompts wait for.
    Common::PlaySFX("throw");
}

void Blimp::CheckWordQuads() {
    std::erase_if(wordQuads, [this](FallingWord& quad) {
        quad.speed.y = std::max(quad.speed.y - kGravity * Time::delta(), -kFastestFall);
        quad.place += quad.speed * Time::delta();
        const bool caught =
            !target.empty() && quad.place.y <= kCatchHeight && std::abs(quad.place.x - fleaX) <= kReach && fleaStands();
        if (caught) evaluate(quad.word);
        return caught || quad.place.y < kLostHeight;
    });
}

// Being within kReach of the goal is enough: on a walk from 0 to 3 the flea can catch from 2.5 on.
bool Blimp::fleaStands() const {
    return std::abs(fleaX - fleaTargetPos) <= kReach;
}

void Blimp::poseFlea(const char* pose) {
    mFleaPose = pose;
    mPoseLeft = 1.4f;
}

void Blimp::UpdateFlea() {
    // A walk takes two thirds of a second, however long the way is.
    walkTime = std::min(walkTime + 1.5f * Time::delta(), 1.f);
    fleaX = lerp(fleaLastPos, fleaTargetPos, walkTime);
    mPoseLeft -= Time::delta();
}

void Blimp::onGui() {
    drawFlea();
    drawWords();
    DrawCoinDisplay();
    if (!SkipButton::visible) drawStars();
    if (gui::button({550, 870, 80, 80}, assets::texture("questionmark_n")) && !SoundManager::IsPlayingAny())
        SayPrompt();
    if (!gui::button(kScreen, "ground")) return;
    // A tap during a walk starts the new one from where the flea is now, so it doesn't jump.
    fleaLastPos = fleaX;
    fleaTargetPos = flat_set::toWorld(gui::pointer()).x;
    walkTime = 0;
}

void Blimp::onMessage(const Message& message) {
    if (message.name == "OnSkip") SoundManager::StopAll();
    if (message.name == "OnQuestManagerEvent") SayPrompt();
}

} // namespace blorvy
