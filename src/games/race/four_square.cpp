/*
 * Runs a round game in which answers lie on the squares of a court and a tap sends both hoppers to
 * a square or back to their start. UpdateGame() steps through the states each frame, quest events
 * lay out or blank the squares, and a tap counts only in the interactive state. mGameTargetsPos
 * links the two: SetMatrac() fills it with the square of each answer, and OnMatracMouseDown()
 * searches it to turn a tapped square into an answer. mCurrentPos, set by SetPuxPos(), keeps the
 * next answers off the square where the pux stands.
 */
#include "games/race/four_square.h"

#include "avatar/avatar.h"
#include "avatar/figure.h"
#include "avatar/pux_name.h"
#include "coach/score_board.h"
#include "coach/subtitle.h"
#include "curriculum/curriculum.h"
#include "curriculum/qz_consts.h"
#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/font.h"
#include "engine/log.h"
#include "engine/random.h"
#include "foundation/common.h"
#include "foundation/movers.h"
#include "games/race/obstacles.h"
#include "rounds/quest_manager.h"

#include <algorithm>

#include <utility>

namespace blorvy {
namespace {

// The order makes the numbers: "4sqare_jf", at index 2, is square 3.
constexpr std::array<std::string_view, 4> kSquares{"4sqare_ja", "4sqare_ba", "4sqare_jf", "4sqare_bf"};
constexpr float kReminderSeconds = 10, kHopSeconds = 0.8f;

bool isWordBuilding() {
    return QuestManager::Puzzle->type == Curriculum::eWordBuilding;
}

/// A word's own print is made for long words; on the ground a short one needs all the room there is.
TexturePtr printOf(const TargetPack& pack, int index) {
    if (QuestManager::Puzzle->offersLetters()) return pack.picture(index);
    return font::picture(pack.text(index), {.size = 96, .anchor = Anchor::MiddleCenter, .bold = true, .fit = true},
                         {192, 192});
}

} // namespace

void foursquare::onCreate() {
    Node& set = scene::instantiate("race/foursquare");
    set.animation().play("breeze");
    const Node& view = set.require("camera");
    node().setPosition(view.position());
    node().setRotation(view.rotation());
    node().get<Camera>()->fieldOfView = 52;

    coach = set.require("coach");
    setUp(QZ_Consts::FOUR_SQUARE, QZ_Consts::FOUR_SQUARE, "bump", &Figure::spawn(Cast::Coach, coach.get()).node());
    mHoppers[0] = {set.require("FS_mat_1"), set.require("PuxposBegin"), Avatar::GetPux("Puxpos").add<MoveCharacter>(),
                   "jumpfar"};
    // Without a dog the second hopper has no mover, but its court still shows the answers.
    Node* dog = Avatar::EnableDog("DogPos");
    mHoppers[1] = {set.require("FS_mat_2"), set.require("DogPosBegin"), dog ? &dog->add<MoveCharacter>() : nullptr,
                   "staticjump2"};
    SetMatrac(false);
}

void foursquare::UpdateGame() {
    // mPrevGameState starts empty, so the first state is logged too.
    if (std::exchange(mPrevGameState, mGameState) != mGameState) {
        static constexpr const char* kNames[] = {"ROUNDINIT", "INTERACTIVE", "WAITFORCLOUDEND"};
        log::info("**** GameState {}", kNames[static_cast<int>(mGameState)]);
    }
    // The words lie on the near court, where the captions would cover them.
    if (mHoppers[0].court) Subtitle::keepClear(*mHoppers[0].court);
    switch (mGameState) {
    case State::RoundInit:
        mDelayTime = kReminderSeconds;
        if (!QuestManager::isBusy()) mGameState = State::Interactive;
        return;
    case State::Interactive: return waitForTap();
    case State::WaitForCloudEnd:
        if (!IAFlags::IsWorking()) mGameState = mNextGameState;
        return;
    }
}

void foursquare::waitForTap() {
    ScoreBoard::The->enabledCloud = true;
    // Only silence counts: while the quest manager is busy the 10 seconds start again.
    mDelayTime = QuestManager::isBusy() ? kReminderSeconds : mDelayTime - Time::delta();
    if (mDelayTime <= 0) {
        mDelayTime = kReminderSeconds;
        QuestManager::CoachHelp();
    }
    if (!QuestManager::isBusy()) Time::dueIn(mDelayTime);
    for (const RayHit& hit : CheckCollision())
        if (const auto square = std::ranges::find(kSquares, hit.node->name); square != kSquares.end())
            return OnMatracMouseDown(static_cast<int>(square - kSquares.begin()) + 1);
}

void foursquare::OnMatracMouseDown(int square) {
    const int index = static_cast<int>(std::ranges::find(mGameTargetsPos, square) - mGameTargetsPos.begin());
    // With answers on squares 3, 1 and 4, a tap on 1 gives index 1, and a tap on 2 finds nothing
    // and is ignored. While the court is blank the list is empty, so no tap counts.
    if (index == std::ssize(mGameTargetsPos) || !pack.has(index) || QuestManager::isClosed()) return;
    ScoreBoard::The->enabledCloud = false;
    SetPuxPos(pack.isRight(index) ? square : 0);
    mGameState = State::RoundInit;
    pack.choose(index);
}

// Swaps the pux's square to the end of the shuffled list. With the pux on 2, a shuffle of 4, 2, 1,
// 3 becomes 4, 3, 1, 2, and the answers go to 4, 3 and 1. Position 0 is not in the list, so beside
// the court nothing is swapped.
void foursquare::SetMatrac(bool items) {
    std::vector<int> squares{1, 2, 3, 4};
    Random::shuffle(squares);
    // The last shows no answer.
    if (const auto taken = std::ranges::find(squares, mCurrentPos); taken != squares.end())
        std::iter_swap(taken, squares.end() - 1);
    mGameTargetsPos.assign(squares.begin(), squares.begin() + (items ? TargetPack::kSize : 0));

    for (int index = 0; index < 4; ++index) {
        TexturePtr picture = items && pack.has(index) ? printOf(pack, index) : nullptr;
        // From word building on, the square left over carries the target word instead of an
        // answer.
        if (items && index == TargetPack::kSize && QuestManager::Puzzle->type >= Curriculum::eWordBuilding)
            picture = Common::getWordTexture(pack.Target, true);
        for (const Hopper& hopper : mHoppers) {
            Node& square = hopper.court->require(kSquares[squares[index] - 1]);
            showOnQuad(square.require("letter"), picture);
            square.require("card").setActive(items && pack.has(index));
        }
    }
}

void foursquare::SetPuxPos(int position) {
    const auto goalOf = [&](const Hopper& hopper) -> Node& {
        return position == 0 ? *hopper.start : hopper.court->require("jumppos_" + std::string(kSquares[position - 1]));
    };
    for (const Hopper& hopper : mHoppers) {
        // On a square the name would cover the answer behind it.
        if (auto* label = hopper.mover ? hopper.mover->node().get<PuxName>() : nullptr) label->visible = position == 0;
        Node* stand = hopper.mover ? hopper.mover->node().parent() : nullptr;
        // A goal within 1 of the figure's parent node counts as reached, and no hop starts.
        if (stand && glm::distance(stand->position(), goalOf(hopper).position()) > 1)
            hopper.mover->MovePux(stand, goalOf(hopper), kHopSeconds, hopper.clip);
    }
    // Faces where the pux will land, not where it is now; y is dropped so that the coach turns
    // without tipping.
    const Vec3 toPux = goalOf(mHoppers[0]).position() - coach->position();
    coach->setRotation(lookRotation({toPux.x, 0, toPux.z}));
    mCurrentPos = position;
}

void foursquare::showPresented() {
    // The parts of a word come quickly one after another, so the child need not wait for the coach.
    SetMatrac(isWordBuilding());
    if (isWordBuilding()) mGameState = State::Interactive;
}

void foursquare::OnQuestManagerEvent(const std::string& event) {
    using Event = QuestEvents;
    // A second click while the cloud is open must not get in here: it would save WaitForCloudEnd
    // as the state to return to, and the game would stay there.
    if (event == "cloudclick" && mGameState != State::WaitForCloudEnd) {
        mNextGameState = mGameState;
        mGameState = State::WaitForCloudEnd;
    } else if (event == Event::FLAG_GameEndSpeakOver) {
        leave();
    } else if (event == Event::CLEAR_TARGETS) {
        pack.clear();
        SetMatrac(false);
    } else if (event == Event::START_PRESENT_NEW_TARGET) {
        pack.present();
        showPresented();
    } else if (event == Event::NEW_TARGET_PRESENTED) {
        if (!isWordBuilding()) SetMatrac(true);
    } else if (event == Event::SCAFFOLDING_NEXT_PHONEME) {
        pack.presentAsFound();
        showPresented();
        // Comes after showPresented(), which sets Interactive for word building; here the coach
        // must finish first.
        mGameState = State::RoundInit;
    } else if (event == Event::START_WARMUP || event == Event::RESUME_GAME_TARGETS) {
        pack.deal();
        SetMatrac(true);
        if (event == Event::START_WARMUP) mGameState = State::Interactive;
    } else if (event == Event::STOP_WARMUP) {
        pack.showOnBoard();
    }
}

} // namespace blorvy
