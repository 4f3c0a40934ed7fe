#pragma once

#include "engine/node.h"

namespace blorvy {

class SoundPlayer;
class WebView;

struct EditorFlags {
    static constexpr bool AmazonBuild = false;
};

/// A new node with a hidden web view and a sound player, joined by the bridge.
WebView& createPageView(std::string nodeName, int guiDepth);

/// Drives one web view on the lesson pages. Nothing is loaded before the first start call: then the title page, and
/// then the page of `HtmlCommunication::pageCategory`, on which all later segments follow.
class GameSelector final : public Component {
public:
    using Text = const std::string&;
    enum class State { loading, ready, running, completed };

    /// The newest driver.
    static inline Handle<GameSelector> SP;
    static inline int l_port = 0;
    /// A 4:3 band across the middle of the screen.
    static constexpr Rect kDefaultFrame{0, 240, 640, 480};

    State state = State::loading;
    /// The page was not seen to its end: it did not load, broke down or lacks its soundtrack.
    bool failed = false;
    int coins = 0;

    /// On a new node "WebView".
    static GameSelector& create(int guiDepth);
    /// The address of a page on the local server, which it starts if need be.
    static std::string PrefixURL(Text aURL);

    // These two wait for the page to load, and do nothing while it runs or is completed.
    void StartTeaching(Text lessonName, bool teaching, int bookpart);
    void StartWorkbook(int lesson, Text abc, Text wbprogress, Text l2seq);
    /// Makes a completed page ready for the next segment.
    void NextTeaching();
    /// Breaks off whatever the page is doing; the next start call loads it anew.
    void stop();

    /// Four ones are the default frame.
    void CanvasPosition(float left, float top, float width, float height, bool show);
    void SetVisible(bool isVisible);
    /// Pauses the sounds and hides the view. The page is not told.
    void Pause(bool paused);
    WebView& view() const;

    // For the bridge and the sound player.
    void complete();
    /// Completes the page as failed.
    void giveUp();
    void MovieProgressUpdate(float currentTime, float duration);
    void SoundEnd(Text soundFileName);
    void SendCoachLip(int freq);
    void SoundLength(Text msg);

    void onCreate() override;
    void onDestroy() override;

private:
    void OnLoadComplete(Text url);
    void LoadTeachingUrl();
    void onFailure(Text reason);
    void begin(std::string call);

    Handle<GameSelector> mEarlier;
    std::string mWaitingCall;
    bool blank = true;
    bool visible = false, mPaused = false;
};

} // namespace blorvy
