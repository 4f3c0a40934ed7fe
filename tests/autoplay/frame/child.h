#pragma once

#include "engine/gui.h"
#include "engine/input.h"
#include "engine/node.h"

#include <deque>
#include <random>

namespace blorvy::autoplay {

/// A clip that started.
struct Heard {
    std::string path;  ///< lower case
    std::string words; ///< in English; "" for music and effects
    double start = 0, end = 0;

    /// The last step of the path.
    std::string name() const { return path.substr(path.rfind('/') + 1); }
};

/// The simulated child's eyes, ears, hands and whims. Gestures are queued and take their time; a player is asked again
/// only when the hands are free.
class Child {
public:
    Child(float accuracy, unsigned seed) : mAccuracy(accuracy), mRandom(seed) {}

    // Eyes. A name matches when it contains the given text, whatever the letter case; an exact match is preferred.

    const gui::Frame& screen() const { return gui::recordedFrame(); }
    /// The buttons that a tap would reach.
    std::vector<gui::ButtonItem> buttons(std::string_view name = "") const;
    std::optional<Rect> button(std::string_view name) const;
    /// The front-most picture of that name, in the GUI or as a quad in the world.
    std::optional<Rect> picture(std::string_view name) const;
    /// The front-most label, printed picture or text in the world.
    std::optional<Rect> text(std::string_view words) const;
    /// The middle of the node's collider, or else of its meshes, as the main camera shows it.
    Vec2 placeOf(const Node& node) const;
    Vec2 placeOf(Vec3 point) const;

    // Ears

    /// What has started in this scene, oldest first.
    const std::vector<Heard>& heard() const { return mHeard; }
    /// The last clip of this scene whose path contains the text.
    const Heard* lastHeard(std::string_view partOfPath) const;
    /// Seconds since words were last to be heard; 0 while they are.
    float silence() const;

    // Hands and voice

    void tap(Vec2 position);
    /// False when there is no such button.
    bool tapButton(std::string_view name);
    /// Presses at the first point, moves along the others at an even speed, and lets go.
    void drag(const std::vector<Vec2>& path, float seconds);
    /// The pieces of a gesture that follows something as it moves.
    void press(Vec2 position);
    void moveTo(Vec2 position, float seconds = 0);
    void release();
    void pressKey(Key key, float seconds = 0);
    void type(const std::string& text);
    /// Makes a voice-like sound into the microphone, without keeping the hands busy.
    void speak(float seconds);
    void wait(float seconds);

    // Whims, from the child's own seed, so that they leave the game's random source alone

    /// Whether to give the next answer rightly, by the run's accuracy.
    bool answersRight() { return chance(mAccuracy); }
    float accuracy() const { return mAccuracy; }
    void setAccuracy(float accuracy) { mAccuracy = accuracy; }
    bool chance(float probability) { return mRandom() % 10000 < probability * 10000; }
    /// From 0 up to but not including `count`.
    int pick(int count) { return count > 0 ? static_cast<int>(mRandom() % count) : 0; }

    /// Asks for a picture of this moment when the run takes pictures; one for each label and scene.
    void snapshot(std::string label) { mSnapshots.push_back(std::move(label)); }

    // For the run

    bool isBusy() const { return !mGestures.empty(); }
    /// When the screen or a key was last pressed; long ago before that.
    double lastTouch() const { return mLastTouch; }
    bool isSpeaking() const;
    /// Feeds one step's input.
    void move();
    /// Lets go, and forgets the scene's sounds and gestures.
    void leaveScene();
    void hear(Heard clip, const void* source);
    void stopHearing(const void* source);
    std::vector<std::string> takeSnapshots();

private:
    float mAccuracy;
    std::mt19937 mRandom;
    std::deque<std::function<void()>> mGestures; ///< one for each step
    Vec2 mHand{0};
    bool mPressing = false;
    std::vector<Heard> mHeard;
    std::vector<std::pair<const void*, double>> mVoices; ///< a source, and when its words end
    double mSpeakingUntil = 0, mLastTouch = -1e9;
    std::vector<std::string> mSnapshots;
};

} // namespace blorvy::autoplay
