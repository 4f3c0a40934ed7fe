#pragma once

#include "engine/node.h"
#include "foundation/my_font.h"

#include <map>

namespace blorvy {

/// One word of a quiz page.
struct QDWord {
    std::string text;
    float time = -100; ///< milliseconds into its clip; negative for none
    std::string sfx;   ///< that clip's key
    int row = 0, idx = 0;
    int spaceafter = 0;
    std::string align = "center";
    int xshift = 0;     ///< moves it and the rest of its row
    float yshift = 0;   ///< moves it and the rest of the page
    float x = 0, y = 0; ///< its place in its row, and the height of its jump
    float width = 50, height = 0;
    Vec2 displayPos{0}; ///< where it was last written
    int HLindex = -1;   ///< its highlight group
    std::vector<std::string> tags;
    std::string voiceName;
    bool colorised = false, myunderline = false;

    bool IsClicked(Vec2 point) const;
    void setHighLight(int group) { HLindex = group; }
    /// With -1, whatever its group.
    void removeHighLight(int index = -1);
};

/// Shows a marked-up quiz page as centred rows, makes the words of a playing clip jump in turn, and finds the word
/// under a tap. Its driver plays the clips. The scene holds "fontPos", and "display_lefttop" and "display_rightbottom".
class QuizDemoPlayer final : public Component {
public:
    static constexpr float BUZZTIME = 400; ///< milliseconds of one jump
    /// The argument of the message `messageHandler`.
    static inline const std::string EVENT_WORD_SAYED = "EVENT_WORD_SAYED";

    bool visible = true, clickable = false;
    std::vector<QDWord> words;
    int mode = 0; ///< 1 and 2 set the text small
    float fontScale = 5, wordJumpMul = 1;
    std::string messageHandler; ///< the message in which the main camera's node hears that a word was said
    std::string wordPrefix = "mread_";

    // What the page's settings have said, for the driver.
    int fontheight = 18, SPACE = 4, maxrowheight = 37;
    std::vector<std::string> speakers{"host", "p0", "p1", "p2"};
    std::string currenthighlightcolor;
    std::map<std::string, int> sfxkeys; ///< a clip's key, and its first word
    int pageIdx = 0, lessonIndex = 0;

    /// `hl` lists the indices of the words of highlight group 0, separated by blanks.
    void init(std::string_view page, std::string_view hl = "", int pageIndex = 0, int lesson = 0);
    void SetVisible(bool on) { visible = clickable = on; }
    void SetFontColor(Color color) { mFont.SetColor(color); }
    void clear();

    /// The clip with that key has begun.
    void start(std::string_view sfx);
    using Component::start;
    void stop() { playedsfx.clear(); }
    void pause() { paused = true; }
    void resume() { paused = false; }
    bool IsPaused() const { return paused; }
    bool isJumping() const { return !playedsfx.empty(); }

    /// The tapped word without its punctuation, or "". The point counts y from the bottom of the screen.
    std::string CheckTapped(Vec2 point) const;
    /// From the display's top left corner, in widths of the display; (0, 0) outside it.
    Vec2 GetWordTapPos(Vec2 point) const;
    /// On the screen, of a rectangle in fractions of the display.
    Rect GetRect(Rect part) const;

    void playHighLighted(int index) const;
    void voComplete() const;
    /// Whether the row (-1: any) holds a word of one of these groups.
    bool blinkHighLighted(int row, const std::vector<int>& groups) const;
    void removeHighLights(int index);
    void removeAllHightLight() { removeHighLights(-1); }

    void onCreate() override;
    void update() override;

private:
    void applySetting(const std::vector<std::string>& fields, QDWord& next);
    void InitText();
    void RenderText();
    void jump();

    MyFont mFont;
    Handle<Node> display_lefttop, display_rightbottom;
    std::vector<float> lineWidths;
    std::string playedsfx;
    float mElapsed = 0; ///< milliseconds of the clip
    bool paused = false;
};

} // namespace blorvy
