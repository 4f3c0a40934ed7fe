#pragma once

#include "engine/node.h"

namespace blorvy {

enum class Wrap {
    Once,  ///< stops at the end, in the last pose, with its time back at 0
    Loop,  ///< its time runs on past the length
    Clamp, ///< holds the last pose and counts as playing
};

/// Key frames for nodes, by name.
struct AnimationClip {
    enum class Property { Position, Rotation, Scale };
    /// How a rotation turns from one key to the next, which sampling would otherwise work out again at every step.
    struct Turn {
        float angle = 0, sine = 0;
        /// Whether the next key is taken the other way round, and whether the two are so near that they are mixed.
        bool flip = false, near = false;
    };
    struct Channel {
        std::string node;
        Property property = Property::Position;
        bool stepped = false;
        std::vector<float> times;
        std::vector<Vec4> values; ///< a rotation is x, y, z, w
        std::vector<Turn> turns;  ///< of a rotation, one for each key after the first, once prepared
    };

    std::string name;
    float length = 0;
    Wrap wrap = Wrap::Once;
    std::vector<Channel> channels;

    /// Works out the turns of every rotation, for clips that are played often. One that is not prepared, or changed
    /// since, is sampled the same way, only more slowly.
    void prepare();
};

/// One clip of one `Animation`. The fields may be written at any time.
class AnimationState {
public:
    std::string name;
    float time = 0, speed = 1, weight = 0;
    Wrap wrap = Wrap::Once;
    bool enabled = false;
    /// Playing a clip stops only those of its own layer. A higher layer wins on the nodes that it moves.
    int layer = 0;
    /// Adds its movement since its first frame to the other clips' pose.
    bool additive = false;

    float length() const { return mLength; }
    float normalizedTime() const { return mLength > 0 ? time / mLength : 0; }
    void setNormalizedTime(float fraction) { time = fraction * mLength; }
    float frame() const { return time * 30; }

private:
    friend class Animation;
    friend class Node;
    struct Event {
        float time;
        std::function<void()> action;
    };
    std::shared_ptr<const AnimationClip> mClip;
    float mStart = 0, mLength = 0, mTargetWeight = 0, mFadeRate = 0;
    std::vector<int> mJoints;
    /// For each channel: the key after the time last sampled, where the next time is most likely to be found.
    std::vector<unsigned> mNextKeys;
    /// For each channel: whether all its keys hold one value.
    std::vector<char> mStill;
    std::vector<Event> mEvents;
};

/// Plays clips on the nodes at and below its own. A node that the playing clips leave alone returns to its rest pose if
/// an earlier clip moved it, and is otherwise free for code to move. Naming a missing clip is reported as a missing
/// asset.
class Animation final : public Component {
public:
    bool has(std::string_view clip) const { return find(clip) != nullptr; }
    AnimationState* find(std::string_view clip) const;
    /// For a missing clip, a spare state that moves nothing.
    AnimationState& operator[](std::string_view clip);
    std::vector<std::string> clipNames() const;

    /// Clears the queue. A clip that is already playing is not rewound.
    void play(std::string_view clip);
    void crossFade(std::string_view clip, float seconds = 0.3f);
    /// From its start, once everything before it has reached its end; at once when nothing plays. A loop has no end.
    void playQueued(std::string_view clip);
    void crossFadeQueued(std::string_view clip, float seconds = 0.3f);
    /// Stopping also rewinds.
    void stop();
    void stop(std::string_view clip);

    bool isPlaying() const;
    bool isPlaying(std::string_view clip) const;
    /// The clip last started on layer 0 while it plays, else "".
    std::string current() const;

    /// Poses the nodes now, from the enabled states.
    void sample();
    /// Poses the nodes now as that clip has them at that time, without playing it.
    void sample(std::string_view clip, float seconds);

    AnimationState& addClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    /// A new clip cut from another by frame numbers, at 30 a second.
    AnimationState& addSubClip(std::string_view source, std::string name, int firstFrame, int lastFrame);
    /// Adds the clips of a baked model, which move the nodes of the same names here.
    void addClipsOf(std::string_view modelPath);

    /// Calls `action` whenever playing passes that time, the first and last frame included, but not when the time is
    /// set past it. The event is dropped with `owner`.
    void addEvent(std::string_view clip, float seconds, Component& owner, std::function<void()> action);
    void clearEvents(std::string_view clip);

private:
    friend class Node;
    struct Pose {
        Vec4 value[3];
    };
    struct Joint {
        Handle<Node> node;
        Pose rest, blend;
        float weight[3] = {};
        bool moved[3] = {};
    };
    struct Queued {
        AnimationState* state;
        float fade;
    };

    void animate() override;
    void begin(AnimationState& state, float fade);
    void startQueued();
    void bind(AnimationState& state);
    void pose(const std::vector<AnimationState*>& states);
    static void collectEvents(const AnimationState& state, float from, std::vector<std::function<void()>>& due);

    std::vector<std::unique_ptr<AnimationState>> mStates;
    std::vector<Joint> mJoints;
    std::vector<Queued> mQueue;
    AnimationState* mCurrent = nullptr;
    AnimationState mSpare;
    std::vector<AnimationState*> mPlaying, mSorted; ///< kept from step to step
};

} // namespace blorvy
