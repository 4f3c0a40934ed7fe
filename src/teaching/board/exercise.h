#pragma once

#include "teaching/board/dialog.h"
#include "teaching/board/puppet.h"

#include <memory>

namespace blorvy::teaching {

/// A square as wide as the screen.
inline constexpr Rect bgRect{0, 0.16f * kScreenHeight, kScreenWidth, kScreenWidth};
/// Whatever the child may tap on the board is a button whose name begins with this.
inline const std::string kBoardButton = "board:";

/// A request to zoom a letter: "ANIM_ZOOM_LETTER b 0.5 2". It is read, but nothing shows it.
struct ZoomParams {
    std::string letter;
    float duration = 0, time = 0, delay = 0;
};
ZoomParams AddZoomLetter(const std::string& cmd);

/// The picture "Interactive2/images/NAME_img"; null when there is none.
TexturePtr boardPicture(const std::string& name);
/// From a GUI pass: a gentle glow, to put behind what the child is to tap.
void beckon(Rect rect);
/// From a GUI pass: whether a touch is down on something that may be tapped.
bool IsTapped(Rect rect, const std::string& name);

/// One exercise at the board. This plays the script with the puppet; the types fill the board and say what happens at
/// the script's action points, where it waits for the child. Each exercise starts with all its state fresh.
class Exercise {
public:
    /// Null, with a line in the log, when the script cannot be played as that type.
    static std::unique_ptr<Exercise> create(int interactiveType, Script script);
    virtual ~Exercise() = default;

    /// Starts the first dialog.
    void begin() { enterDialog(); }
    void update();
    void draw();
    bool isOver() const { return mDialogListIndex >= script.mDialogList.size(); }
    void NextDialog();

    const int interactiveType;
    Script script;
    ScreenCoach mScreenCoach;
    /// How many action points have been reached, less one.
    int pactionIndex = -1;

protected:
    Exercise(int type, Script source);

    /// On every step in which the script stands at one. It is left only through `NextDialog`.
    virtual void atActionPoint() = 0;
    virtual void arriveAtActionPoint() {}
    virtual void step() {}
    virtual void drawContent() = 0;

    /// Advances a running dialog and the puppet's mouth. True, once, when the coach has finished it.
    bool lipSync(Dialog& dialog);
    /// The y of a row of the board, given in the board picture's own units.
    float row(float y) const;

    float jiggleTime = -10;
    bool duringSayWord = false; ///< holds the script

private:
    void Play();
    void enterDialog();

    TexturePtr backgroundTex;
    size_t mDialogListIndex = 0;
};

// The types. Each gives null for a script that it cannot play.
std::unique_ptr<Exercise> makePictureChoice(int interactiveType, Script script); ///< 1 and 11
std::unique_ptr<Exercise> makeLetterPick(Script script);                         ///< 2
std::unique_ptr<Exercise> makeWordBuilder(int interactiveType, Script script);   ///< 3 to 10

/// The box of the teaching letter, that many seconds after a jiggle began.
Rect JiggleLetter(Rect rect, float seconds);

} // namespace blorvy::teaching
