/*
 * Runs the costume award as a state machine: update advances it once a frame unless the game is
 * paused, while onGui draws the choice and passes taps back through selected and state. Steps that
 * wait for speech set State::None and queue a callback behind the sounds, which sets the next
 * state when its turn comes. The value of selected is a place from 0 to 4, shared by the
 * rectangles, costumeIDs, hasCostume and clothes. In free play the places stand for whole outfits,
 * one a stage; closing the choice then skips the question and leads to the rescue.
 */
#include "games/rescue_dance/rescue/select_costume.h"

#include "avatar/avatar.h"
#include "avatar/figure.h"
#include "coach/music_player.h"
#include "coach/sound_manager.h"
#include "coach/yes_no_panel.h"
#include "engine/animation.h"
#include "engine/clock.h"
#include "engine/gui.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/locale.h"
#include "foundation/ui.h"
#include "games/rescue_dance/rescue/hero.h"
#include "profile/player_data.h"
#include "profile/rescue_progress.h"
#include "server/content_loader.h"

#include <fmt/core.h>

#include <algorithm>

#include <utility>

namespace blorvy {
namespace {

// Both tables are indexed by place and need kIcons entries. Their order must match the order of
// the ids in costumeIDs.
constexpr Rect kPieceRects[] = {
    {37, 277, 150, 150}, {245, 150, 150, 150}, {453, 277, 150, 150}, {55, 469, 150, 150}, {435, 469, 150, 150}};
constexpr Rect kOutfitRects[] = {
    {8, 240, 190, 190}, {225, 134, 190, 190}, {442, 240, 190, 190}, {8, 442, 190, 190}, {442, 442, 190, 190}};
constexpr Rect kTitle{64, 32, 512, 100}, kOkButton{240, 695, 160, 95}, kClock{270, 810, 100, 100};
// The backpack pose has to stay last: wearAward draws from the first three and keeps this one for
// the backpack, while a whole outfit may take any of the four.
constexpr const char* kPoses[] = {"karate_chop", "flex_muscle", "jump_for_joy", "show_off_backpack"};
constexpr int kBackpackPlace = 4, kStarCount = 15;
constexpr float kFarthestStar = 600;
/// The pux stands from about 360 to 670.
constexpr float kBelowThePux = 820;
/// Behind the pause board.
constexpr int kScreenDepth = 5;

} // namespace

// The mode is read first because CheckCostumes depends on it.
void SelectCostume::start() {
    mFreePlay = RescueProgress::isFreePlay();
    MusicPlayer::PlayMusicTheme("superhero");
    pux = Avatar::GetPux("puxPos");
    pux->animation().addClipsOf(rescue::kHeroClips);
    CheckCostumes();
    AddStars();
}

void SelectCostume::onMessage(const Message& message) {
    if (message.name == "QuitButtonPushed") QuitButtonPushed();
    if (message.name == "OnSkip") Common::ChangeScene("ActivityBoard");
}

void SelectCostume::update() {
    UpdateStars();
    if (Common::IsPaused()) return;
    runState();
    // The countdown stands still during a pause, as update returns before this line.
    if (time) *time -= Time::delta();
    // Chosen sets anglePlus to 30, which spins the ring behind the chosen icon. The speed decays
    // to about 0.1 and then stays there, so the ring keeps turning slowly.
    if (anglePlus > 0.1f) anglePlus *= frames::damping(0.97f);
    angle += frames::increment(anglePlus);
    titleScale = lerp(titleScale, 1, 2 * Time::delta());
    if (showClothes) iconScale = lerp(iconScale, 1, 3 * Time::delta());
}

void SelectCostume::runState() {
    // Logs a state once, on entry; since last starts empty, Init is logged too. The names are
    // looked up by number and must follow the order of the enum.
    if (std::exchange(last, state) != state) {
        static constexpr const char* kNames[] = {"init", "delay",  "choose", "chosen", "asktowear",
                                                 "ask",  "sayyes", "sayno",  "end",    "none"};
        log::info("The costume award goes to {}", kNames[static_cast<int>(state)]);
    }
    switch (state) {
    case State::Init: return introduce();
    case State::Delay:
        showClothes = true;
        iapTime = rescue::MAX_IAP_TIME;
        state = State::Choose;
        return;
    case State::Choose: return waitForChoice();
    case State::Chosen: anglePlus = 30; return closeChoice("sfx/ar_costume_4");
    case State::AskToWear: return askToWear();
    case State::SayYes: return wearAward();
    case State::SayNo:
        SoundManager::Add("sfx/ar_wear_no");
        Figure::of(*pux).act("wave");
        state = State::End;
        return;
    case State::End: return finish();
    case State::Ask:
    case State::None: return;
    }
}

// Leaving Init at once keeps the next frame from queueing the sounds again. The callbacks take
// their place in the queue: the icons open after the alert, but the countdown starts only after
// the last instruction, so the child can already choose before the clock shows.
void SelectCostume::introduce() {
    state = State::None;
    SoundManager::Add("sfx/ar_costume_appear");
    SoundManager::Add("sfx/ar_costume_alert");
    SoundManager::Add(*this, [this] { state = State::Delay; });
    SoundManager::Add("sfx/ar_costume_sfx");
    if (!mFreePlay) SoundManager::Add("sfx/ar_costume_1");
    SoundManager::Add("sfx/ar_costume_2");
    SoundManager::Add(*this, [this] { time = rescue::MAX_TIME; });
}

// When the time is up, a random piece that is not owned replaces whatever is highlighted. Until
// then the reminder sounds after every ten seconds in this state.
void SelectCostume::waitForChoice() {
    if (time && *time <= 0) {
        selected = PickACostume();
        return closeChoice("sfx/ar_costumechosen_sfx");
    }
    iapTime -= Time::delta();
    if (iapTime >= 0) return Time::dueIn(iapTime);
    SoundManager::Add("sfx/ar_costume_3");
    iapTime = rescue::MAX_IAP_TIME;
}

// State None keeps this from running twice, and dropping the time ends the countdown. The old
// sounds are stopped before the new one is added, so that the callback waits only for that one.
void SelectCostume::closeChoice(const std::string& sound) {
    state = State::None;
    time.reset();
    SoundManager::StopAll();
    SoundManager::Add(sound);
    SoundManager::Add(*this, [this] { state = mFreePlay ? State::End : State::AskToWear; });
}

// Ask is set first, so this step runs once and onGui can put the question. The piece is given
// before the answer: a no only means that it is not worn now. Its model is loaded here so that a
// yes can show it.
void SelectCostume::askToWear() {
    state = State::Ask;
    award();
    if (const int row = Avatar::GetClothesIndexFromID(selectedId()); row >= 0)
        AB::LoadClothes(Avatar::mClothes[row].item.model);
}

// With nothing selected, as when no piece was left to pick, the yes only leads to the end.
// Otherwise the clothes list changes first and Refresh then shows it on the pux.
void SelectCostume::wearAward() {
    SoundManager::Add("sfx/ar_wear_yes");
    state = State::End;
    if (selectedId() < 0) return;
    CostumeClicked();
    Avatar::Refresh("pux");
    Figure::of(*pux).act(selected == kBackpackPlace ? "show_off_backpack" : kPoses[Random::range(0, 2)]);
}

// In free play the place is the stage number for the rescue, and with no selection a random stage
// is taken. The scene changes only when the queue reaches the callback, so the closing sound is
// heard out.
void SelectCostume::finish() {
    state = State::None;
    PlayerData::rescueFinished();
    if (mFreePlay)
        RescueProgress::freePlayStage = selected >= 0 ? selected : Random::range(0, 4);
    else
        SoundManager::Add(RescueProgress::GetOwnedCostumeCount() >= kIcons ? "sfx/ar_costume_6" : "sfx/ar_costume_5");
    SoundManager::Add(*this, [this] { Common::ChangeScene(mFreePlay ? "AnimalRescue" : "ActivityBoard"); });
}

// Always leaves five entries, so each place can be looked up. A stage with three pieces gets -1 in
// places 3 and 4, which award treats as nothing to give.
void SelectCostume::RefreshCostumeIDs(int stage) {
    costumeIDs = RescueProgress::costumesOf(stage);
    costumeIDs.resize(kIcons, -1);
}

// A negative stage number counts as stage 0. In free play hasCostume stays false throughout, so
// that every outfit can be tapped, and place 0 loads the picture numbered 1.
void SelectCostume::CheckCostumes() {
    RefreshCostumeIDs(std::max(RescueProgress::getStageNum(), 0));
    Avatar::InitClothes();
    for (int i = 0; i < kIcons; ++i) {
        hasCostume[i] = !mFreePlay && PlayerData::HasItem(costumeIDs[i]);
        if (mFreePlay)
            clothes[i] = AB::Load<Texture>(fmt::format("gfx/full_{}_{}", rescue::isBoy() ? "boy" : "girl", i + 1));
        else if (costumeIDs[i] >= 0)
            clothes[i] = AB::Load<Texture>("gfx/" + Catalog::GetIconName(costumeIDs[i]));
    }
}

int SelectCostume::PickACostume() const {
    std::vector<int> open;
    for (int i = 0; i < kIcons; ++i)
        if (!hasCostume[i]) open.push_back(i);
    if (open.empty()) Common::LogError("Could not pick a random costume!");
    return open.empty() ? -1 : Random::pick(open);
}

void SelectCostume::PickRandom() {
    selected = PickACostume();
    award();
}

// Leaving early still earns a random piece, unless one was given already. An empty costumeIDs
// means that start has not filled the list yet, so there is nothing to pick from.
void SelectCostume::QuitButtonPushed() {
    if (!mAwarded && !costumeIDs.empty()) PickRandom();
    PlayerData::rescueFinished();
}

int SelectCostume::selectedId() const {
    return selected < 0 ? -1 : costumeIDs.at(selected);
}

// Can be reached through the question and through quitting; mAwarded limits it to one piece a
// visit. An id of -1 or a piece already owned changes nothing.
void SelectCostume::award() {
    const int id = selectedId();
    if (mAwarded || id < 0 || PlayerData::HasItem(id)) return;
    mAwarded = true;
    PlayerData::AddItem(id);
    // Worn or not, the wardrobe must know it, or it would not show there before the next sign-in.
    if (std::ranges::count(PuxMain::mPuxClothes, id) == 0) PuxMain::mPuxClothes.push_back(id);
}

void SelectCostume::CostumeClicked() {
    rescue::putOn({selectedId()});
}

// Here selected is a stage, not a piece: a tap on place 2 replaces costumeIDs with the pieces of
// stage 2 and puts the whole set on.
void SelectCostume::TakeCostumeOn() {
    RefreshCostumeIDs(selected);
    rescue::putOn(costumeIDs);
    Avatar::Refresh("pux");
    Figure::of(*pux).act(Random::pick(kPoses));
}

// Spaced 40 apart, from 600 down to 40, so the stream has no gap when it wraps.
void SelectCostume::AddStars() {
    for (int k = 0; k < kStarCount; ++k) {
        Node& star = scene::instantiate("star");
        star.localPosition.z = kFarthestStar - k * kFarthestStar / kStarCount;
        stars.emplace_back(star);
    }
}

void SelectCostume::UpdateStars() {
    for (const Handle<Node>& star : stars)
        star->localPosition.z = wrap(star->localPosition.z - 50 * Time::delta(), kFarthestStar);
}

void SelectCostume::onGui() {
    gui::setDepth(kScreenDepth);
    for (int i = 0; showClothes && i < kIcons; ++i) drawIcon(i);
    // The title's scale must be reset before the question and the buttons, or they would be drawn
    // and tapped at the wrong size.
    gui::scaleAround(Vec2(titleScale), kTitle.center());
    ui::banner(kTitle, Locale::Get("Pick a costume!"), ui::Tone::Pink);
    gui::setMatrix({});
    if (Common::IsPaused()) return;

    if (state == State::Ask) {
        // Below the pux, who shows the costume that the question is about.
        const YesNo answer = askYesNo("Do you want to wear it right now?", "sfx/ar_wear_q", kBelowThePux);
        if (answer != YesNo::Undecided) state = answer == YesNo::Yes ? State::SayYes : State::SayNo;
    }
    if (state != State::Choose) return;
    if (time && *time > 0 && *time < rescue::MAX_TIME) {
        const int seconds = static_cast<int>(*time);
        rescue::drawClock(kClock, seconds, seconds);
    }
    // OK appears only after a choice, so Chosen is never entered from here with selected at -1.
    if (selected >= 0 && ui::iconButton(kOkButton, ui::Icon::Yes, {.beckons = true, .name = "ok"})) {
        Common::PlaySFX("click");
        state = State::Chosen;
    }
}

void SelectCostume::drawIcon(int index) {
    const Rect rect = (mFreePlay ? kOutfitRects : kPieceRects)[index].scaled(iconScale);
    if (index == selected) ui::glow(rect.scaled(1.7f));
    gui::picture(rect, AB::Load<Texture>("gfx/rescue/costume_back"));
    if (index == selected) {
        // The scope confines the rotation to the ring; the piece drawn after it stays upright.
        const gui::Scope spinning;
        gui::rotateAround(angle, rect.center());
        gui::picture(rect.scaled(1.14f), AB::Load<Texture>("gfx/rescue/costume_chosen"));
    }
    gui::pictureFitted(rect.scaled(0.8f), clothes[index], kWhite.withAlpha(hasCostume[index] ? 0.45f : 1));
    // An owned piece gets a tick at its lower right and returns before the button, so it cannot be
    // selected.
    if (hasCostume[index]) {
        const Rect mark = Rect::around(rect.center() + rect.size() * 0.33f, rect.size() * 0.38f);
        gui::fill(mark, ui::kGo, mark.width / 2);
        return ui::icon(mark.scaled(0.7f), ui::Icon::Yes, kWhite);
    }
    if (state != State::Choose || Common::IsPaused() || !gui::button(rect, fmt::format("costume{}", index))) return;
    selected = index;
    if (mFreePlay) TakeCostumeOn();
}

} // namespace blorvy
