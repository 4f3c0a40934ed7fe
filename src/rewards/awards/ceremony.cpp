#include "rewards/awards/ceremony.h"

#include "curriculum/curriculum.h"
#include "engine/animation.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "flow/flags.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/timers.h"
#include "hub/film_sound.h"
#include "hub/films/films.h"
#include "profile/prefs.h"

#include <fmt/core.h>
#include <utility>

namespace blorvy {
namespace {

using hub::kLines;

// In frames: the pux's intro, one award, the dog's intro, and the pux's cheer once the last biscuit is gone.
constexpr int kPuxIntro = 80, kAward = 100, kDogIntro = 50, kCheer = 10;
/// The last award stays in view this long before the learner goes on; with nothing to award, from the start.
constexpr float kLingerSeconds = 2;
constexpr const char *kFlea = "films/flea", *kMedal = "award_dummy01", *kBone = "award_bone_dummy";

/// The ends of the intro clips' names: for a single item, to the pux and to the dog, and for several.
struct Wording {
    const char *puxOne, *dogOne, *several;
};

bool hasLetters(const std::string& mode) {
    return mode == "capital" || mode == "lowercase";
}

Wording wordingOf(const std::string& mode) {
    if (hasLetters(mode)) return {"2", "5", "letters"};
    return mode == "phoneme" ? Wording{"1", "6", "lettersounds"} : Wording{"3", "7", "words"};
}

std::vector<Cue> intros(const Wording& wording, bool isOneAward, int dogStart) {
    const std::string single = kLines + "AwardLesson_12_14_";
    if (isOneAward)
        return {{2, "coach", single + wording.puxOne + "a"},
                {50, "coach", single + wording.puxOne},
                {dogStart, "coach", single + "4"},
                {dogStart + 20, "coach", single + wording.dogOne}};
    return {{2, "coach", kLines + "Award_won_" + wording.several},
            {dogStart + 5, "coach", kLines + "Award_cookies_" + wording.several}};
}

} // namespace

Award_triggers::Award_triggers()
    : Film({.set = "rewards/ceremony",
            .cast = {{"camera", "cam_wide"},
                     {"pux", "pux_pos"},
                     {"dog", "dog_pos"},
                     {"coach", "coach_pos"},
                     {kFlea, "flea_pos"}},
            .seconds = frames::toSeconds(1),
            .stopsMusic = false}),
      mWonMode(Curriculum::The->Mode), mWonFull(Curriculum::The->GetEarned()),
      mAlreadyWon(Curriculum::The->GetAllRewarded()) {
    if (mWonFull.empty()) return;
    const int count = static_cast<int>(mWonFull.size());
    const int dogStart = kPuxIntro + count * kAward, end = dogStart + kDogIntro + count * kAward;
    const auto begin = [this](Film&) {
        justPlaySfx::gEffectVolume = 0.7f;
        actor("necklace").setParent(&actor("pux").require("chest"), Node::Keep::LocalPose);
        actor("necklace").setActive(false);
        SetFleaAnim();
    };
    mScript.seconds = frames::toSeconds(end + kCheer + 1);
    mScript.add(intros(wordingOf(mWonMode), count == 1, dogStart));
    mScript.add({{.frame = 0, .call = begin},
                 {.frame = 5, .who = "pux", .act = "wave"},
                 {.frame = 45, .who = "camera", .to = "cam_pux", .seconds = 1.3f},
                 {.frame = dogStart, .who = "camera", .to = "cam_dog", .seconds = 1.4f},
                 {.frame = dogStart + 10, .who = "dog", .act = "wave"},
                 {.frame = end, .who = "camera", .to = "cam_wide", .seconds = 1.1f},
                 {.frame = end, .who = "coach", .act = "clap"},
                 {.frame = end + kCheer, .who = "pux", .act = "cheer"}});
    for (int index = 0; index < count; ++index) {
        addPuxAward(kPuxIntro + index * kAward, index);
        addDogAward(dogStart + kDogIntro + index * kAward, index);
    }
}

void Award_triggers::addPuxAward(int start, size_t index) {
    mScript.add(
        {{.frame = start, .who = kMedal, .to = "medal_waits", .call = [=, this](Film&) { SetupNextOneForPux(index); }},
         {.frame = start + 1, .who = kMedal, .to = "medal_shown", .seconds = 0.7f},
         {start + 25, "coach", GetSayAward(mWonFull[index])},
         {.frame = start + 62, .who = kMedal, .to = "medal_worn", .seconds = 0.5f},
         {.frame = start + 76, .who = "pux", .act = "happy", .call = hub::starsAt("medal_worn")}});
    if (index + 1 == mWonFull.size()) mScript.add({{start + 70, "pux", "sfx/pux/thanks_coach"}});
}

void Award_triggers::addDogAward(int start, size_t index) {
    const auto chew = [] { return fmt::format("{}Chewing_shortest_v{}", kLines, Random::range(1, 4)); };
    const auto bark = [this, index](Film&) {
        justPlaySfx::barkSound(AB::Load<AudioClip>(GetBarkAward(mWonFull[index])));
    };
    mScript.add(
        {{.frame = start, .who = kBone, .to = "bone_waits", .call = [=, this](Film&) { SetupNextOneForDog(index); }},
         {.frame = start + 1, .who = kBone, .to = "bone_shown", .seconds = 0.5f},
         {.frame = start + 40, .who = kBone, .to = "bone_bitten", .seconds = 0.3f},
         {.frame = start + 49, .effect = chew()},
         {.frame = start + 57, .who = "dog", .act = "smallbark", .call = bark},
         {.frame = start + 71, .who = kBone, .effect = chew(), .to = "bone_half", .seconds = 0.15f},
         // The word is said once: at the second bite the dog only barks.
         {.frame = start + 75, .who = "dog", .effect = kLines + "Dog_Bark_04", .act = "smallbark"},
         {.frame = start + 83, .who = kBone, .effect = chew(), .to = "bone_gone", .seconds = 0.2f}});
}

void Award_triggers::SetupNextOneForPux(size_t index) {
    const char* face = mWonMode == "wordbuilding" ? "reward_word_medal_silver" : "reward_word_medal_gold";
    actor("necklace").setActive(true);
    if (!hangMedal(kMedal, mWonFull[index], 0.8f, face)) Common::Log(std::string("nincs meg : ") + kMedal);

    std::vector<std::string> smallOnes = mAlreadyWon;
    smallOnes.insert(smallOnes.end(), mWonFull.rend() - index, mWonFull.rend());
    for (size_t place = 0; place < smallOnes.size(); ++place) {
        if (!hangMedal(fmt::format("award_dummy{:02}", place + 2), smallOnes[place], 0.8f * 0.4f, face)) break;
        actor(fmt::format("ribbon{:02}", place + 2)).setActive(true);
    }
}

void Award_triggers::SetupNextOneForDog(size_t index) {
    if (!hangMedal(kBone, mWonFull[index], 1.2f, "reward_word_medal_bone"))
        Common::Log(std::string("nincs meg : ") + kBone);
}

Node* Award_triggers::hangMedal(const std::string& nodeName, const std::string& item, float size,
                                const char* face) const {
    Node* hook = scene::find(nodeName);
    if (!hook) return nullptr; // the necklace is full
    for (Node* old : hook->children()) old->destroyNow();
    Node& medal = scene::instantiate("reward_word_medal", hook);
    medal.localScale = Vec3(size);
    const TexturePtr faceTexture = AB::Load<Texture>(face);
    if (!faceTexture) Common::LogWarning("tex = null!");
    medal.require("medal").materials.at(0).texture = faceTexture;

    const bool isWord = !hasLetters(mWonMode) && mWonMode != "phoneme";
    Node& print = medal.require("word");
    print.materials.at(0).texture = isWord ? Common::getWordTexture(item) : Common::GetPhonemeTexture(item);
    print.localScale = isWord ? Vec3(0.8f, 0.4f, 1) : Vec3(nodeName == kBone ? 0.45f : 0.68f);
    return &medal;
}

std::string Award_triggers::GetSayAward(const std::string& item) const {
    if (hasLetters(mWonMode)) return "sfx/coach/letternames/m_" + item;
    if (mWonMode == "phoneme") return "sfx/coach/lettersounds/m_" + DataSet::GetPostFixSfx(item);
    return "sfx/coach/quovwords/Mwords_" + item;
}

std::string Award_triggers::GetBarkAward(const std::string& item) const {
    if (hasLetters(mWonMode)) return "sfx/coach/letternames/c_" + item;
    if (mWonMode == "phoneme") return "sfx/coach/lettersounds/c_" + DataSet::GetPostFixSfx(item);
    return "sfx/coach/coachwords/Cwords_" + item;
}

void Award_triggers::SetFleaAnim() {
    static constexpr std::array kTricks{"jump", "excited", "round", "dance0", "dance1"};
    Animation& flea = actor(kFlea).animation();
    const char* trick = Random::pick(kTricks);
    flea.crossFade(trick);
    after(flea[trick].length() + 0.05f, [this] { SetFleaAnim(); });
}

void Award_triggers::onLastFrame() {
    if (std::exchange(mEnded, true)) return;
    CallbackManager::Add(
        *this, [this] { MovieOver2(); }, kLingerSeconds);
}

void Award_triggers::MovieOver2() {
    if (std::exchange(mHasLeft, true)) return;
    stopCues();
    justPlaySfx::gEffectVolume = 1;
    if (!std::exchange(ActivityBoardFlags::mRewRoomEnabled, true)) Prefs::SetInt("RewRoomEnabled", 1);

    Curriculum& curriculum = *Curriculum::The;
    log::info("The award ceremony marks {} items rewarded", mWonFull.size());
    curriculum.SetRewarded();
    if (hasLetters(mWonMode) && Curriculum::NeedToPaintLetters()) {
        log::info("The ceremony goes on to painting the {} letters", mWonFull.size());
        return Common::ChangeScene("movie_trans_paint");
    }
    if (!curriculum.IsModeLearned() || curriculum.Mode == "rhyme") return curriculum.Transition();
    RewardRoomFlags::isLessoncheck = false;
    Common::ChangeScene("Rewardroom");
}

} // namespace blorvy
