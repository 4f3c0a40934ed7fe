/*
 * Sends the lesson's words flying one after another from "StartPos" to "EndPos", then changes to
 * the "viru" scene. mPhase leads from taking the backpack through the flight to leaving, and the
 * green button can cut this short. mSniffMan holds the flying words; update advances and draws
 * them, and the flight counts as over once it is empty.
 */
#include "stories/storybot/pump.h"

#include "avatar/avatar.h"
#include "avatar/backpack.h"
#include "avatar/figure.h"
#include "coach/music_player.h"
#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "engine/animation.h"
#include "engine/clock.h"
#include "engine/draw.h"
#include "engine/scene.h"
#include "foundation/assets.h"
#include "foundation/basics.h"
#include "foundation/buttons.h"

#include <algorithm>

namespace blorvy {
namespace {

const Vec3 kArc{0, 1.9f, -1.2f}; ///< takes a word over the heads while it is large

} // namespace

void storybot_pump::onCreate() {
    MusicPlayer::PlayMusicTheme("none");
    mPux = Avatar::GetPux("dummy_forPux");
    putOnBackpack(*mPux);
    node().add<GreenButton>().mSendMessage = true;
    if ((dog = Avatar::EnableDog("dog_dummy"))) dog->animation().play("sitlook");
    mPux->animation().crossFade("backpacktake");
    VIru = Figure::spawn(Cast::StoryBot, &node().require("bot_pos")).node();
    mSniffMan.Init(0.95f, 0.2f, 3, 3);
}

void storybot_pump::update() {
    mSniffMan.mSfxPlayer.CheckPause();
    // launchWords switches to Flying, so the next line looks for arrivals in this same frame. By
    // then the icons have been added and the list is not mistaken for a finished one.
    if (mPhase == Phase::TakingBackpack && !mPux->animation().isPlaying("backpacktake")) launchWords();
    if (mPhase == Phase::Flying) finishWhenAllArrived();
    mSniffMan.Execute(Time::delta());
    drawCards();
    mSniffMan.RenderIt();
}

void storybot_pump::launchWords() {
    mPhase = Phase::Flying;
    if (dog) {
        dog->animation().crossFade("lookletter");
        dog->animation().crossFadeQueued("sitlook");
    }
    mPux->animation().crossFade("backpackshake");
    VIru->animation().crossFade("pump");

    const DataSet& lesson = DataSet::ofLesson(Curriculum::The->Lesson);
    const Vec3 from = node().require("StartPos").position(), to = node().require("EndPos").position();
    float delay = 0.5f;
    for (const std::string& word : lesson.WordsWordRecognition) {
        // A reinforcement lesson shows its whole list, other lessons the words of the current
        // half. If no word is left, the scene moves on after about a second.
        if (!lesson.mIsReinforcementLesson && !Curriculum::IsWordInThisHalf(word)) continue;
        const std::string folder = "viru/" + StoryFolders::GetStoryPath() + "/words/";
        mSniffMan.AddIcon(delay, from, to, "gfx/words/word_" + word + ".picture", word, folder, -1, true);
        mSniffMan.mIcons.back().mDiff += kArc;
        // A long word is heard out before the next one comes.
        const ClipPtr clip = AB::Find<AudioClip>(folder + word);
        // The gap is the clip's length plus 0.15, but at least 0.9, also when there is no clip.
        // Clips of 0.6 and 1.2 seconds start the first three words at 0.5, 1.4 and 2.75.
        delay += std::max(0.9f, clip ? clip->length() + 0.15f : 0);
    }
}

void storybot_pump::finishWhenAllArrived() {
    if (!mSniffMan.IsEmpty()) return;
    // Zero marks the first frame after the last arrival, so the reactions start once. The time
    // added below then leaves them a good second to be seen.
    if (mDelay == 0) {
        if (dog) dog->animation().crossFade("sitlook");
        Figure::of(*VIru).act("happy");
    }
    mDelay += Time::delta();
    if (mDelay > 1) leave();
}

void storybot_pump::drawCards() const {
    // A word whose delay is still running has not set out and gets no card yet.
    for (const SniffedWord& word : mSniffMan.mIcons)
        if (word.mDelay <= 0)
            draw::billboard(AB::Load<Texture>("viru/word_card"), word.position(),
                            word.mIcon->mSize * word.mSize * word.mSin * 1.12f, kWhite, 0, -1);
}

void storybot_pump::leave() {
    // Leaving the Flying phase keeps update from asking for the scene change again. The name below
    // has to match the one registered in addStoryScenes.
    mPhase = Phase::Leaving;
    Common::ChangeScene("viru");
}

void storybot_pump::onMessage(const Message& message) {
    if (message.name == "GreenButtonClicked") leave();
}

} // namespace blorvy
