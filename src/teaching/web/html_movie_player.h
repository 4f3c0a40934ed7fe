#pragma once

#include "engine/node.h"

namespace blorvy {

/// Shows one page in a web view of its own, without a driver: such a page hears nothing of its sounds' ends. The view
/// ends with the scene at the latest.
struct HtmlMoviePlayer {
    using Text = const std::string&;
    using MyDelegate = std::function<void()>;
    enum class State { NOP, Loading, Playing };

    static inline State mState = State::NOP;

    // The callback runs when the page has loaded. While a view exists these only replace it. They always give false.
    static bool PlayHtml(Text aMovie, Text aEvent, MyDelegate test);
    static bool PlayOutlineHtml(bool aInteractive, int aLesson, int aNdx, MyDelegate test);
    static bool PlayShowtimeHtml(int aLesson, Text aAnimName, MyDelegate test);
    static bool PlayPicturewalkHtml(int aLesson, MyDelegate test);

    static void OnLoadComplete();
    static void SendCommand(Text aCommand);
    static void Hide(bool aOnOff);
    /// Keeps the page running, unseen.
    static void HideAtOffScreen(bool aOnOff);
    static bool IsPlaying();
    static void CanvasPosition(float left, float top, float width, float height);
    static void SetCanvasPositionTracking(Node* lefttop, Node* rightbottom);
    static void Pause(bool paused);
    static void DestroyrHtml();

    static inline Handle<Node> display_lefttop, display_rightbottom;
};

} // namespace blorvy
