/*
 * Plays key-framed clips on a tree of nodes and blends those that overlap. A call of `animate`
 * moves the times and fades of the enabled states on, gathers the events passed, has `pose` write
 * the nodes, halts what has ended, starts the front of the queue if its turn has come, and only
 * then runs the events. The states share one list of joints, each a node with its rest pose and
 * the blend under way; `bind` ties a state's channels to it when the state is first posed. The
 * queue and `mCurrent` keep raw pointers to states, which hold while `mStates` grows because each
 * state is allocated on its own.
 */
#include "engine/animation.h"

#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/inner/model.h"
#include "engine/inner/world.h"

#include <glm/ext/quaternion_common.hpp>
#include <glm/ext/quaternion_geometric.hpp>
#include <glm/ext/scalar_constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace blorvy {
namespace {

// Properties also serve as indices into a joint's `value`, `weight` and `moved`: 0 position, 1
// rotation, 2 scale.
constexpr int kRotation = static_cast<int>(AnimationClip::Property::Rotation);
/// Times are sums of steps, so a clip of a whole number of steps must not wait a step more for a rounding error.
constexpr float kSlack = 1e-3f;

Quat toQuat(Vec4 v) {
    return {v.w, v.x, v.y, v.z};
}

Vec4 toVec(Quat q) {
    return {q.x, q.y, q.z, q.w};
}

// A rotation and its negative are the same turn, so the sign is flipped where needed to mix the
// shorter way round; mixing shortens the result, hence the normalizing.
Vec4 mixValues(Vec4 from, Vec4 to, float t, int property) {
    if (property != kRotation) return glm::mix(from, to, t);
    return glm::normalize(glm::mix(from, glm::dot(from, to) < 0 ? -to : to, t));
}

/// The first key after the time. Time runs on from step to step, so the key found last time, or the one after it, is
/// tried before the keys are searched.
size_t nextKey(const std::vector<float>& times, float time, unsigned& hint) {
    // True when `next` is the first key after the time. A hint beyond the keys is refused before
    // anything is read. With keys at 0, 0.5 and 1, time 0.6 and hint 1, key 1 fails, key 2 fits
    // and no search is made.
    const auto fits = [&](size_t next) {
        return next <= times.size() && (next == 0 || times[next - 1] <= time) &&
               (next == times.size() || time < times[next]);
    };
    size_t next = hint;
    if (!fits(next) && !fits(++next)) next = std::ranges::upper_bound(times, time) - times.begin();
    hint = static_cast<unsigned>(next);
    return next;
}

/// What `slerp` gives, from the turn between the two keys that was worked out before.
Quat turnBetween(Quat from, Quat to, const AnimationClip::Turn& turn, float t) {
    // For keys this near the sine was left at 0 and cannot be divided by.
    if (turn.near) return slerp(from, to, t);
    const float a = clamp01(t);
    const Quat toward = turn.flip ? -to : to;
    return glm::normalize((std::sin((1 - a) * turn.angle) * from + std::sin(a * turn.angle) * toward) / turn.sine);
}

// The channel must have at least one value. Before the first key it gives the first value, from
// the last key on the last one; `hint` is updated for the next call.
Vec4 valueAt(const AnimationClip::Channel& channel, float time, unsigned& hint) {
    const size_t next = nextKey(channel.times, time, hint);
    if (next == 0) return channel.values.front();
    if (next == channel.times.size() || channel.stepped) return channel.values[next - 1];
    // Many keys of a baked clip hold a joint still.
    if (channel.values[next - 1] == channel.values[next]) return channel.values[next];
    // With keys at 0.5 and 1 and a time of 0.6, this is 0.1 / 0.5 = 0.2.
    const float t = (time - channel.times[next - 1]) / (channel.times[next] - channel.times[next - 1]);
    if (channel.property != AnimationClip::Property::Rotation)
        return glm::mix(channel.values[next - 1], channel.values[next], t);
    const Quat from = toQuat(channel.values[next - 1]), to = toQuat(channel.values[next]);
    // The count tells whether the turns were prepared for these keys; `turns[next - 1]` leads from
    // key `next - 1` to key `next`.
    if (channel.turns.size() + 1 == channel.values.size())
        return toVec(turnBetween(from, to, channel.turns[next - 1], t));
    return toVec(slerp(from, to, t));
}

Vec4 valueAt(const AnimationClip::Channel& channel, float time) {
    unsigned hint = 0;
    return valueAt(channel, time, hint);
}

/// Whether every key holds the same value, to the bit, so that any time gives the first.
bool holdsStill(const AnimationClip::Channel& channel) {
    return !channel.values.empty() && std::ranges::all_of(channel.values, [&](const Vec4& value) {
        return std::memcmp(&value, &channel.values.front(), sizeof value) == 0;
    });
}

/// Seconds of play until the end, which a loop never reaches.
float timeLeft(const AnimationState& state) {
    if (state.wrap == Wrap::Loop || state.speed == 0) return 1e30f;
    return (state.speed > 0 ? state.length() - state.time : state.time) / std::abs(state.speed);
}

// The time goes back to 0, so the next start is from the beginning. The fade rate and target
// weight are left as they are.
void halt(AnimationState& state) {
    state.enabled = false;
    state.time = state.weight = 0;
}

/// Figures hold other figures, whose nodes have the same names: the nearest owner's come first.
Node* findOwnNode(Node& node, const std::string& name) {
    const auto children = node.children();
    for (Node* child : children) {
        if (child->name == name) return child;
        // A child with an `Animation` of its own can match by name, but the search does not go
        // below it.
        if (Node* found = child->get<Animation>() ? nullptr : findOwnNode(*child, name)) return found;
    }
    return nullptr;
}

} // namespace

void AnimationClip::prepare() {
    for (Channel& channel : channels) {
        channel.turns.clear();
        // One turn for each pair of neighbouring keys, so n keys give n - 1; other properties get
        // none.
        for (size_t key = 1; channel.property == Property::Rotation && key < channel.values.size(); ++key) {
            // As `slerp` finds them.
            Turn& turn = channel.turns.emplace_back();
            // For two keys 90 degrees apart the dot product is the cosine of half that, about
            // 0.707, so the angle kept is 0.785.
            float cosine = glm::dot(toQuat(channel.values[key - 1]), toQuat(channel.values[key]));
            turn.flip = cosine < 0;
            if (turn.flip) cosine = -cosine;
            turn.near = cosine > 1 - glm::epsilon<float>();
            if (turn.near) continue;
            turn.angle = std::acos(cosine);
            turn.sine = std::sin(turn.angle);
        }
    }
}

AnimationState* Animation::find(std::string_view clip) const {
    for (const auto& state : mStates)
        if (state->name == clip) return state.get();
    return nullptr;
}

AnimationState& Animation::operator[](std::string_view clip) {
    if (AnimationState* state = find(clip)) return *state;
    assets::reportMissing("clip \"" + std::string(clip) + "\" of " + node().name);
    // The one spare is wiped at each miss, so nothing written to it earlier lasts. Its null
    // `mClip` is what `begin`, `crossFadeQueued` and the others test for.
    return mSpare = {};
}

std::vector<std::string> Animation::clipNames() const {
    std::vector<std::string> names;
    for (const auto& state : mStates) names.push_back(state->name);
    return names;
}

void Animation::begin(AnimationState& state, float fade) {
    if (!state.mClip) return;
    // Weight per second: a fade of 0.25 seconds gives 4. A rate of 0 means that no fade is under
    // way.
    const float rate = fade > 0 ? 1 / fade : 0;
    for (const auto& other : mStates) {
        if (other.get() == &state || other->layer != state.layer || !other->enabled) continue;
        other->mTargetWeight = 0;
        other->mFadeRate = rate;
        if (fade <= 0) halt(*other);
    }
    // These lines come before `enabled` is set, since they depend on whether the clip was already
    // playing. Played backward from a time of 0, it would be over at once, so it starts at its
    // end; a time set beforehand is kept.
    if (!state.enabled && state.speed < 0 && state.time == 0) state.time = state.mLength;
    if (!state.enabled) state.weight = 0;
    if (fade <= 0) state.weight = 1;
    state.enabled = true;
    state.mTargetWeight = 1;
    state.mFadeRate = rate;
    if (state.layer == 0) mCurrent = &state;
}

void Animation::play(std::string_view clip) {
    crossFade(clip, 0);
}

void Animation::crossFade(std::string_view clip, float seconds) {
    AnimationState& state = (*this)[clip];
    // Only entries on the clip's own layer are dropped. A missing clip gives the spare state,
    // which is on layer 0.
    std::erase_if(mQueue, [&](const Queued& queued) { return queued.state->layer == state.layer; });
    begin(state, seconds);
}

void Animation::playQueued(std::string_view clip) {
    crossFadeQueued(clip, 0);
}

void Animation::crossFadeQueued(std::string_view clip, float seconds) {
    AnimationState& state = (*this)[clip];
    if (!state.mClip) return;
    mQueue.push_back({&state, seconds});
    // With others ahead of it, the clip waits for `animate` to work through the queue, which is
    // one for all layers: an entry that waits holds up those behind it, whatever their layer.
    if (mQueue.size() == 1) startQueued();
}

void Animation::startQueued() {
    if (mQueue.empty()) return;
    // Copied, as the entry is erased before the two are used for the last time.
    const auto [next, fade] = mQueue.front();
    float wait = 0;
    for (const auto& state : mStates) {
        // A clip on its way out is not waited for, or a loop being faded out would block the
        // queue.
        const bool fadingOut = state->mFadeRate > 0 && state->mTargetWeight == 0;
        if (state->enabled && state->layer == next->layer && !fadingOut) wait = std::max(wait, timeLeft(*state));
    }
    // The fade lies over the end of the clip before, unless that is the same clip.
    if (wait > (next->enabled ? 0 : fade) + kSlack) return;
    mQueue.erase(mQueue.begin());
    // Rewound first, so that `begin` sees a clip that is not playing and starts it afresh.
    halt(*next);
    begin(*next, fade);
}

void Animation::stop() {
    mQueue.clear();
    for (const auto& state : mStates) halt(*state);
}

void Animation::stop(std::string_view clip) {
    std::erase_if(mQueue, [&](const Queued& queued) { return queued.state->name == clip; });
    if (AnimationState* state = find(clip)) halt(*state);
}

bool Animation::isPlaying() const {
    // A queued clip counts as playing even before it has started.
    return !mQueue.empty() || std::ranges::any_of(mStates, [](const auto& state) { return state->enabled; });
}

bool Animation::isPlaying(std::string_view clip) const {
    const AnimationState* state = find(clip);
    return state && state->enabled;
}

std::string Animation::current() const {
    return mCurrent && mCurrent->enabled ? mCurrent->name : "";
}

// A clip added under a known name replaces that state in place: pointers to it stay good, but its
// events, layer, speed and joints are reset. `clip` must not be null.
AnimationState& Animation::addClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (name.empty()) name = clip->name;
    AnimationState* known = find(name);
    AnimationState& state = known ? *known : *mStates.emplace_back(std::make_unique<AnimationState>());
    state = {};
    state.name = std::move(name);
    state.wrap = clip->wrap;
    state.mLength = clip->length;
    // Moved last, since the lines above still read through `clip`.
    state.mClip = std::move(clip);
    return state;
}

AnimationState& Animation::addSubClip(std::string_view source, std::string name, int firstFrame, int lastFrame) {
    AnimationState& whole = (*this)[source];
    if (!whole.mClip) return whole;
    // Worked out before `addClip`, which overwrites `whole` when the part takes the source's name.
    // Adding `mStart` lets a part be cut from a part. Frames 30 to 75 give a start of 1 second and
    // a length of 1.5.
    const float start = whole.mStart + frames::toSeconds(firstFrame);
    AnimationState& part = addClip(whole.mClip, std::move(name));
    part.wrap = Wrap::Once;
    part.mStart = start;
    part.mLength = frames::toSeconds(std::max(0, lastFrame - firstFrame));
    return part;
}

void Animation::addClipsOf(std::string_view modelPath) {
    if (const ModelPtr model = assets::model(modelPath))
        for (const auto& clip : model->clips) addClip(clip);
}

void Animation::addEvent(std::string_view clip, float seconds, Component& owner, std::function<void()> action) {
    (*this)[clip].mEvents.push_back({seconds, [owner = Handle(owner), action = std::move(action)] {
                                         if (owner) World::guarded(owner.get(), action);
                                     }});
}

void Animation::clearEvents(std::string_view clip) {
    if (AnimationState* state = find(clip)) state->mEvents.clear();
}

void Animation::collectEvents(const AnimationState& state, float from, std::vector<std::function<void()>>& due) {
    // Backward play is forward play of the mirrored clip.
    const float length = state.mLength;
    const auto forward = [&](float time) { return state.speed < 0 ? length - time : time; };
    // With a length of 2, backward play from 0.5 to 0.3 becomes 1.5 to 1.7, and an event at 0.4 is
    // met at 1.6.
    const float begin = forward(from), end = forward(state.time);
    const bool loops = state.wrap == Wrap::Loop && length > 0;
    // `endsNow` also lets through events on the very last frame, which the half-open range below
    // would miss. A clamped clip ends only once, though its time runs on; `endedBefore` keeps it
    // quiet afterwards.
    const bool endsNow = !loops && end >= length - kSlack && (begin < length - kSlack || state.wrap == Wrap::Once);
    const bool endedBefore = !loops && !endsNow && begin >= length - kSlack;
    if (begin == end || endedBefore) return;

    std::vector<std::pair<float, const AnimationState::Event*>> passed;
    for (const auto& event : state.mEvents) {
        // Event times count from the state's own start, so for a part they are not times in the
        // source clip.
        if (event.time > length + kSlack) continue;
        float at = forward(event.time);
        // Moves the event to its first turn at or after `begin`: with a length of 2, an event at
        // 0.5 and `begin` at 4.3, two rounds are added, giving 4.5. The lower bound of 0 keeps an
        // event on the last frame from being due as a loop sets out from 0. An event is due at
        // most once a step, even if the step spans several rounds.
        if (loops) at += std::max(std::ceil((begin - at) / length), begin >= 0 ? 0.f : -1e9f) * length;
        if (at >= begin && (at < end || endsNow)) passed.emplace_back(at, &event);
    }
    std::ranges::stable_sort(passed, {}, [](const auto& entry) { return entry.first; });
    // The actions are copied, so one that clears or adds events does not disturb those still to
    // run.
    for (const auto& [at, event] : passed) due.push_back(event->action);
}

void Animation::animate() {
    std::vector<std::function<void()>> due;
    std::vector<AnimationState*>& playing = mPlaying;
    playing.clear();
    for (const auto& state : mStates) {
        if (!state->enabled || !state->mClip) continue;
        const float from = state->time;
        state->time += Time::delta() * state->speed;
        if (state->mFadeRate > 0) {
            state->weight = moveTowards(state->weight, state->mTargetWeight, state->mFadeRate * Time::delta());
            // Only a finished fade-in clears its rate here; a fade-out keeps it, as the rate is
            // what marks it as fading out below.
            if (state->weight == 1 && state->mTargetWeight == 1) state->mFadeRate = 0;
        }
        if (!state->mEvents.empty()) collectEvents(*state, from, due);
        playing.push_back(state.get());
    }
    // Posed before anything is halted, since halting sets the weight to 0 and the last pose of an
    // ending clip would be lost.
    pose(playing);
    for (AnimationState* state : playing) {
        const bool fadedOut = state->mFadeRate > 0 && state->mTargetWeight == 0 && state->weight == 0;
        if (!fadedOut && (state->wrap != Wrap::Once || timeLeft(*state) > kSlack)) continue;
        halt(*state);
        state->mFadeRate = 0;
    }
    // After the halts, so that a clip that has just ended no longer counts as something to wait
    // for.
    startQueued();
    // Last, when the nodes are posed and the states settled, so actions may play or stop clips.
    // Once one has set a scene loading, the rest are skipped.
    for (const auto& action : due)
        if (!scene::isLoading()) action();
}

void Animation::sample() {
    std::vector<AnimationState*> playing;
    for (const auto& state : mStates)
        if (state->enabled && state->mClip) playing.push_back(state.get());
    pose(playing);
}

void Animation::sample(std::string_view clip, float seconds) {
    AnimationState& state = (*this)[clip];
    if (!state.mClip) return;
    // Binds the real state, so that the copy below takes the joints along and later calls need not
    // look for them again. The copy leaves the clip's own time and weight untouched.
    bind(state);
    AnimationState still = state;
    still.time = seconds;
    still.weight = 1;
    pose({&still});
}

void Animation::bind(AnimationState& state) {
    if (state.mJoints.size() == state.mClip->channels.size()) return;
    state.mNextKeys.assign(state.mClip->channels.size(), 0);
    state.mStill.clear();
    for (const auto& channel : state.mClip->channels) {
        state.mStill.push_back(holdsStill(channel));
        Node* target = findOwnNode(node(), channel.node);
        // Falls back on a search that is not limited to the figure's own nodes.
        if (!target) target = node().find(channel.node);
        // States that move the same node share its joint, which is where their values meet.
        // Channels whose node is not found get a joint without one, so that joints and channels
        // keep the same numbering.
        auto joint = std::ranges::find_if(mJoints, [&](const Joint& known) { return known.node == target; });
        if (joint == mJoints.end()) {
            joint = mJoints.insert(joint, Joint{target});
            // The rest pose is what the node has when a clip that moves it is first bound, not
            // when the clip is added.
            if (target)
                joint->rest = {
                    {Vec4(target->localPosition, 0), toVec(target->localRotation), Vec4(target->localScale, 0)}};
        }
        // An index, as `mJoints` may move in memory while it grows.
        state.mJoints.push_back(joint - mJoints.begin());
    }
}

void Animation::pose(const std::vector<AnimationState*>& unsorted) {
    // With nothing to play the nodes are left as they stand, without a return to rest.
    if (unsorted.empty()) return;
    std::vector<AnimationState*>& states = mSorted;
    states.assign(unsorted.begin(), unsorted.end());
    // Plain clips come before additive ones and higher layers before lower; equal ones keep their
    // order.
    if (states.size() > 1)
        std::ranges::stable_sort(states, {}, [](auto* state) { return std::pair(state->additive, -state->layer); });
    for (AnimationState* state : states) bind(*state);
    for (Joint& joint : mJoints) std::ranges::fill(joint.weight, 0);

    // From the top layer down, each clip takes its share of the weight that is still free.
    const auto forEachValue = [&](bool additive, const auto& use) {
        for (AnimationState* state : states) {
            if (state->additive != additive || state->weight <= 0) continue;
            const float time =
                state->mStart + (state->wrap == Wrap::Loop ? wrap(state->time, state->mLength)
                                                           : std::clamp(state->time, 0.f, state->mLength));
            // `bind` made one of each for every channel.
            const AnimationClip::Channel* channels = state->mClip->channels.data();
            const int* joints = state->mJoints.data();
            const char* still = state->mStill.data();
            unsigned* nextKeys = state->mNextKeys.data();
            for (size_t i = 0; i < state->mJoints.size(); ++i) {
                const auto& channel = channels[i];
                use(*state, channel, mJoints.data()[joints[i]], static_cast<int>(channel.property),
                    still[i] ? channel.values.front() : valueAt(channel, time, nextKeys[i]));
            }
        }
    };
    forEachValue(false, [](const AnimationState& state, const auto&, Joint& joint, int property, Vec4 value) {
        float& taken = joint.weight[property];
        const float share = std::min(state.weight, 1 - taken);
        if (share <= 0) return;
        Vec4& blend = joint.blend.value[property];
        // Keeps a running average. After 0.5 taken, a share of 0.25 is mixed in at 0.25 / 0.75, a
        // third, which leaves the first clip two thirds.
        blend = taken == 0 ? value : mixValues(blend, value, share / (taken + share), property);
        taken += share;
    });

    // What is left goes to the rest pose, or, when fading in after a clip has ended, to the pose that it left.
    float baseWeight = 0;
    for (const AnimationState* state : states) baseWeight += state->additive || state->layer != 0 ? 0 : state->weight;
    // In a cross fade from full weight the two add up to 1, say 0.6 and 0.4, so this holds only
    // when nothing fades out to match.
    const bool fadingIn = baseWeight > 0 && baseWeight < 0.999f;
    const auto toBase = [&](Joint& joint, const Node* target) {
        for (int property = 0; target && property < 3; ++property) {
            const float taken = joint.weight[property];
            // Either the clips have taken all the weight, or no clip moves this property now or
            // did before, and it stays free for code.
            if (taken >= 1 || (taken == 0 && !joint.moved[property])) continue;
            Vec4 base = joint.rest.value[property];
            if (fadingIn) {
                const Pose now{
                    {Vec4(target->localPosition, 0), toVec(target->localRotation), Vec4(target->localScale, 0)}};
                base = mixValues(now.value[property], base, taken == 0 ? baseWeight : 0, property);
                // A tiny weight makes `write` count the property as driven, so `moved` stays set
                // and the way back to rest goes on at the next step.
                if (taken == 0) joint.weight[property] = 1e-6f;
            }
            Vec4& blend = joint.blend.value[property];
            blend = taken == 0 ? base : mixValues(base, blend, taken, property);
        }
    };
    const auto write = [](Joint& joint, Node* target) {
        if (!target) return;
        const auto writes = [&](int property) {
            const bool driven = joint.weight[property] > 0;
            // The exchange comes first so that `moved` is updated in either case. A property that
            // the clips have let go is written once more, with its rest pose, and then left alone.
            return std::exchange(joint.moved[property], driven) || driven;
        };
        if (writes(0)) target->localPosition = joint.blend.value[0];
        if (writes(1)) target->localRotation = toQuat(joint.blend.value[1]);
        if (writes(2)) target->localScale = joint.blend.value[2];
    };
    // Each joint moves only its own node, so without clips that add, one pass over the joints does both.
    const bool adds =
        std::ranges::any_of(states, [](const auto* state) { return state->additive && state->weight > 0; });
    for (Joint& joint : mJoints) {
        Node* target = joint.node.get();
        toBase(joint, target);
        if (!adds) write(joint, target);
    }
    if (!adds) return;

    // Additive clips take no share of the weight: each adds its whole change since its first
    // frame, scaled by its own weight. A position going from 1 to 3 at weight 0.5 adds 1; a
    // rotation from 10 to 40 degrees about one axis adds 15.
    forEachValue(true, [](const AnimationState& state, const auto& channel, Joint& joint, int property, Vec4 value) {
        Vec4& blend = joint.blend.value[property];
        if (joint.weight[property] == 0) blend = joint.rest.value[property];
        // Marks the property as driven, so that it is written below and returns to rest later.
        joint.weight[property] = 1;
        const Vec4 first = valueAt(channel, state.mStart);
        if (property == kRotation)
            blend =
                toVec(toQuat(blend) * slerp(kNoRotation, glm::conjugate(toQuat(first)) * toQuat(value), state.weight));
        else
            blend += (value - first) * state.weight;
    });

    for (Joint& joint : mJoints) write(joint, joint.node.get());
}

} // namespace blorvy
