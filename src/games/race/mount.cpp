/*
 * Puts together a vehicle with its riders and plays their clips in step. create() seats the crew
 * first, then gathers the face parts of the figures, and begins the first clip of the vehicle's
 * table. From then on playSequence() and keepPlaying() fill mQueue, begin() starts one clip on
 * mount, rider and passenger together, and update() moves on when the time of the mount's own clip
 * runs out. lateUpdate() hides faces that look away from the camera.
 */
#include "games/race/mount.h"

#include "avatar/avatar.h"
#include "avatar/figure.h"
#include "avatar/pux_name.h"
#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "foundation/palette.h"
#include "games/race/round_game.h"
#include "profile/player_data.h"
#include "profile/prefs.h"

#include <algorithm>

namespace blorvy {
namespace {

constexpr float kFade = 0.15f;
/// The cosine of the angle between a face and the line of sight, from which on the head hides it.
constexpr float kLooksAway = 0.6f;

// The number is the pace: 0 sets the traveler's speed limit to 0, 0.9 to nine tenths of the
// running speed, and an empty one leaves the limit as it was. The first row is the clip a new
// mount starts with.
constexpr MountClip kDogClips[] = {
    {"stand", "riding_stand", 0},
    {"run", "riding_run", 1},
    {"staticjump", "saddle_jump", 0.9f},
    {"staticjump_twist", "saddle_twist", 0.9f},
    {"sudden_stop_turn", "saddle_suddenstop_turn", 0},
    {"standhappya", "saddle_happya", 0},
    {"standhappyb", "saddle_happyb", 0},
    {"walk", "riding_walk", {}},
    {"barkstand", "barkstand", {}},
    {"jump", "saddle_jump", {}},
    {"staticjump_big", "saddle_jump", {}},
    {"staticjump_long", "saddle_jump", {}},
    {"staticjump_hand", "saddle_handturn", {}},
    {"staticjump_twisthand", "saddle_twistturn", {}},
    {"staticjump_twisthand2", "saddle_twist2turn", {}},
    {"sudden_stop", "saddle_suddenstop", {}},
    {"sudden_stop_b", "saddle_suddenstopc", {}},
    {"sudden_stop_c", "saddle_suddenstopc", {}},
    {"sudden_stop_d", "saddle_suddenstopd", {}},
    {"standidle", "saddle_stand_idle", {}},
    {"standidle2", "saddle_stand_idle2", {}},
};
constexpr MountClip kSnowboardClips[] = {
    {"idle", "idle", 0},
    {"boardleft", "boardleft", 1},
    {"boardright", "boardright", 1},
    {.name = "boardjump", .rider = "boardjump", .pace = 1.2f, .variant = "boardjump2"},
    {"boardjump2", "boardjump2", {}},
    {"boardjumpfall", "boardjumpfall", 0.8f},
    {"snowoff", "snowoff", 0},
    {"happy", "happy", 0},
};
constexpr MountClip kKartClips[] = {
    {"idle", "sitidle", 0, "idle"},
    {"run", "drive_idle", 1, "drive_idle"},
    {"wheely", "drive_start", 1, "drive_start"},
    {"jump", "drive_jump", 1.2f, "drive_start"},
    {"jump_fail", "drive_stop", {}, "drive_stop"},
    {.name = "spin", .rider = "drive_turn_right", .pace = 0, .passenger = "drive_turn_right", .playsOut = true},
    {"happy", "happycar", 0, "idle"},
    {"happy_loop", "happy", 0, "idle"},
};
constexpr MountClip kBicycleClips[] = {
    {"idle", "bicycle_idle", 0},
    {"teker", "bicycle_teker", 1},
    {"jumpidle", "bicycle_jumpidle", 0.8f},
    {"sideflip", "bicycle_sideflip", 0.8f},
    {"backflip", "bicycle_backflip", 1.2f},
    {.name = "falldown", .rider = "bicycle_falldown", .pace = 0, .playsOut = true},
    {"victory", "bicycle_victory", 0},
};

/// Taps are for the track, and a label would hide it.
Node& makeCrew(Node& figure, Node& seat, const char* shadow) {
    figure.setParent(&seat, Node::Keep::LocalPose);
    figure.forEach([](Node& part) { part.collider.reset(); });
    if (auto* label = figure.get<PuxName>()) label->visible = false;
    if (Component* reactions = figure.get("DogClick")) reactions->enabled = false;
    if (Node* spot = figure.find(shadow)) spot->setActive(false);
    return figure;
}

// Counts rivals from 1. With at least two friends the part before the underscore decides, so "2_7"
// gives a boy and "3_7" a girl; with fewer, rival 1 is a boy and rival 2 a girl.
bool isBoy(int rival) {
    const auto& learner = PlayerData::selectedPuxData;
    if (!learner || learner->friends.size() < 2) return rival == 1;
    const std::string code = text::split(learner->friends[rival - 1], '_')[0];
    return code == "0" || code == "1" || code == "2";
}

Node& seatPux(Node& seat, int rival) {
    if (rival == 0) return makeCrew(Avatar::GetPux(seat.name), seat, "shadow");
    const bool boy = isBoy(rival);
    Node& pux = Figure::spawn(boy ? Cast::Boy : Cast::Girl, nullptr, false).node();
    pux.name = "playerAI" + std::to_string(rival);
    Avatar::wear(pux, boy ? "tshirt02" : "SkirtOrange");
    Avatar::wear(pux, boy ? "pants01" : "TrikoHeart");
    return makeCrew(pux, seat, "shadow");
}

Node& seatDog(Node& seat, int rival, const char* shadow) {
    Node* own = rival == 0 ? Avatar::EnableDog(seat.name) : nullptr;
    Node& dog = own ? *own : Figure::spawn(Cast::Dog).node();
    // With a saved colour of 3, rivals 1 and 2 get 0 and 1, so neither has the saved one.
    if (!own) Avatar::updateDogColor(&dog, "dog_head", "dog_body", (Prefs::GetInt("dogColor") + rival) % 4);
    return makeCrew(dog, seat, shadow);
}

Node& saddledDog(Node& parent, int rival) {
    Node& dog = seatDog(parent, rival, "");
    scene::instantiate("race/saddle", dog.find("dog_seat"));
    return dog;
}

} // namespace

Mount& Mount::create(Vehicle vehicle, Node& parent, int rival) {
    struct Kind {
        const char* model;
        const char* seat;
        float scale;
        std::span<const MountClip> clips;
    };
    const char* board = Prefs::GetInt("PuxSex") == 1 ? "Board/puxboy_snowboard" : "Board/puxgirl_snowboard";
    const Kind kinds[] = {{nullptr, "nyeregM", 2.6f, kDogClips},
                          {board, "PuxPos", 1.6f, kSnowboardClips},
                          {"race/gokart_car", "pux_biphandler", 1.75f, kKartClips},
                          {"race/bmx", "PuxPos", 2.2f, kBicycleClips}};
    // The vehicle's number is the index, so the rows above must keep the order of the enumeration.
    const Kind& kind = kinds[static_cast<int>(vehicle)];

    Node& node = kind.model ? scene::instantiate(kind.model, &parent) : saddledDog(parent, rival);
    node.localScale = Vec3(kind.scale);
    constexpr Color kPaints[] = {Color::hex(0xF0504F), ui::kWater, ui::kGo};
    // There are three paints, so rival must be 0 to 2.
    node.forEachMaterial([&](Material& paint) { paint.color = kPaints[rival]; }, "bodywork");

    auto& mount = node.add<Mount>();
    mount.mClips = kind.clips;
    if (Node* seat = node.find("dog_biphandler")) mount.mPassenger = seatDog(*seat, rival, "dog_shadow");
    mount.mRider = seatPux(node.require(kind.seat), rival);
    // Runs after the seating, so that the crew's faces are found too. Parts are grouped by parent,
    // which lets lateUpdate() work out a holder's matrix just once for all its parts.
    node.forEach([&](Node& part) {
        if (!part.parent() || (!text::contains(part.name, "eyes_") && !part.name.ends_with("mouth"))) return;
        const auto holder = std::ranges::find_if(
            mount.mFaces, [&](const FaceParts& face) { return face.holder.get() == part.parent(); });
        if (holder == mount.mFaces.end())
            mount.mFaces.push_back({*part.parent(), {part}});
        else
            holder->parts.emplace_back(part);
    });
    // Crews 0 and 2 look at their faces in the first step, crew 1 in the second.
    mount.mSteps = static_cast<unsigned>(rival);
    mount.begin(kind.clips[0].name);
    return mount;
}

// Replaces whatever was queued. An empty list only clears the queue, and while the mount is out of
// control the new clips wait for update() to reach them.
void Mount::playSequence(const ClipList& clips) {
    mQueue.assign(clips.begin(), clips.end());
    if (isOutOfControl() || mQueue.empty()) return;
    begin(mQueue.front());
    mQueue.pop_front();
}

// Can be called every frame: with "staticjump" under way, a call for "staticjump" and "run" lets
// the jump go on and only queues the run again.
void Mount::keepPlaying(const ClipList& clips) {
    if (clips.empty() || !isPlaying(clips[0])) return playSequence(clips);
    mQueue.assign(clips.begin() + 1, clips.end());
}

void Mount::setSpeed(Traveler& traveler, float runningSpeed) const {
    if (mClip && mClip->pace) traveler.mMaxSpeed = *mClip->pace * runningSpeed;
}

void Mount::begin(std::string_view name) {
    const auto clip = std::ranges::find(mClips, name, &MountClip::name);
    // An unknown name is logged and changes nothing, so the clip before goes on.
    if (clip == mClips.end()) return log::error("{} has no clip \"{}\"", node().name, name);
    // About half the time the variant plays instead. The row of "boardjump2" names no variant, so
    // this goes only one level deep.
    if (!clip->variant.empty() && Random::value() <= 0.5f) return begin(clip->variant);
    mClip = &*clip;

    const auto play = [](Node* figure, std::string_view clipName) {
        if (!figure) return;
        AnimationState& state = figure->animation()[clipName];
        if (state.wrap != Wrap::Loop) state.time = 0;
        figure->animation().crossFade(clipName, kFade);
    };
    play(&node(), name);
    play(mRider.get(), clip->rider);
    play(mPassenger.get(), clip->passenger);

    const AnimationState& state = node().animation()[name];
    // The mount's own clip sets the time for the whole crew, however long the rider's is; a loop
    // has none.
    mTimeLeft = state.wrap == Wrap::Loop ? std::nullopt : std::optional(state.length());
}

void Mount::update() {
    // A loop has no end, so clips queued behind it wait until playSequence() or keepPlaying()
    // begins another.
    if (!mTimeLeft) return;
    *mTimeLeft -= Time::delta();
    // The next clip fades in over the end of this one.
    if (*mTimeLeft > (mQueue.empty() ? 0 : kFade)) return;
    // With nothing queued, a clip that has ended is begun again; with a successor, a clip of 1
    // second gives way after 0.85.
    if (mQueue.empty()) return begin(mClip->name);
    begin(mQueue.front());
    mQueue.pop_front();
}

void Mount::lateUpdate() {
    // Faces are a seventh of a figure's triangles, and in a race they mostly look away.
    const Camera* camera = Camera::main();
    if (!camera) return;
    // Every other step, the crews taking turns: a face is hidden only while it looks well away, and it would have
    // to turn by more than a third of a right angle in a step to show before the next look.
    if (mSteps++ % 2 != 0) return;
    const Vec3 eye = camera->node().position();
    // The holders share most of their skeleton, which this hook does not move.
    const Node::PosesHold hold;
    for (const FaceParts& face : mFaces) {
        if (!face.holder) continue;
        // Each part's pose from its holder's, which animation has just changed: one walk up the skeleton for all.
        const Mat4 holder = face.holder->matrix();
        const glm::mat3 turn(holder);
        for (const Handle<Node>& part : face.parts) {
            // A part that has gone or moved to another parent is skipped, as its local pose no
            // longer refers to this holder.
            if (!part || part->parent() != face.holder.get()) continue;
            const Vec3 sight = normalized(transformPoint(holder, part->localPosition) - eye);
            const Vec3 facing = normalized(turn * (part->localRotation * kForward));
            // A face turned straight away gives 1 and is hidden, one seen from the side gives 0
            // and shows; the limit of 0.6 lies at about 53 degrees.
            part->layer = glm::dot(facing, sight) > kLooksAway ? RoundGame::kHiddenLayer : 0;
        }
    }
}

} // namespace blorvy
