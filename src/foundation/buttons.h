#pragma once

#include "engine/node.h"

// The arrows that many scenes share, a sliding picture button, and taps on things in the world. For the buttons of a
// screen of your own see "foundation/ui.h".
namespace blorvy {

/// The green arrow at the top right, in front of a game's own GUI. It fires once, until `mClicked` is cleared: it opens
/// the activity board or, with `mSendMessage`, sends `callBackFunction` to its own node. Its button is named "next".
class GreenButton final : public Component {
public:
    /// The arrow that started last; absent once any arrow is destroyed.
    static inline Handle<GreenButton> activeObject;

    bool mClicked = false;
    bool visible = true;
    bool mSendMessage = false;
    std::string callBackFunction = "GreenButtonClicked";
    int mPosX = 530, mPosY = 22;

    void SetCallBackFunction(std::string message) { callBackFunction = std::move(message); }
    void SetVisible(bool isVisible) { visible = isVisible; }
    bool GetVisible() const { return visible; }

    void onCreate() override { guiDepth = -5; }
    void start() override { activeObject = this; }
    void onGui() override;
    void onDestroy() override { activeObject = nullptr; }
};

/// An arrow at the top right that sends "OnSkip" to the main camera's node on every press. Its button is named "skip".
class SkipButton final : public Component {
public:
    /// Of all skip arrows; true again whenever one is created.
    static inline bool visible = true;
    static void SetVisible(bool isVisible) { visible = isVisible; }

    TexturePtr skipTexture; ///< in place of the green arrow
    Rect rect{550, 30, 80, 80};

    void onCreate() override { visible = true; }
    void onGui() override;
};

/// The pictures of a button at rest and, optionally, while it is pressed.
struct ButtonStyle {
    TexturePtr normal, active;

    /// From a GUI pass: draws it, and tells whether it was pressed. Without `name` it is named after its picture.
    bool draw(Rect rect, std::string_view name = {}) const;
};

/// A picture button that its owner draws, and that can slide into place. Only a slide downwards is seen; one upwards
/// ends at once.
class Button {
public:
    ButtonStyle button;
    bool visible = true;
    bool enabled = true, mouseEnabled = true; ///< a press counts only while both are set
    Rect rect, origRect;                      ///< where it is, and its home

    /// Once in each GUI pass: slides, draws, and tells whether it was pressed.
    bool DrawAndCheck();
    /// Puts it at `y`, ready to slide home.
    void MoveOut(float y);
    void SlideIn(std::function<void()> onComplete = {});
    void SlideOut(float y, std::function<void()> onComplete = {});

private:
    void slide();

    float mTargetY = 0;
    bool moveIn = false;
    std::function<void()> mOnComplete;
};

class DialogPanel : public Button {
public:
    ButtonStyle button1, button2;

    /// A panel draws nothing of its own; its owner draws the two buttons.
    int DrwAndCheck() { return 0; }
};

struct DisplayPicture {
    Rect rect;
    TexturePtr bm;
    bool visible = false;
};

/// Sends "Clicked" to the node whose collider a touch begins on. One to a scene.
class doInput final : public Component {
public:
    void update() override;
};

/// Passes its node's "Clicked" on to another node as "GetClicked" with a number.
class doClicked final : public Component {
public:
    doClicked(Node& target, int id) : mTargetObject(target), mId(id) {}

    Handle<Node> mTargetObject;
    int mId;

    void onMessage(const Message& message) override;
};

/// Nobody need be listening, and there need be no camera.
void sendToMainCamera(std::string_view message, Message::Argument argument = {});

} // namespace blorvy
