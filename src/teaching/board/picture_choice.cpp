// Exercise types 1 and 11: the child taps each of up to three pictures and hears its word.
#include "engine/clock.h"
#include "engine/log.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/ui.h"
#include "profile/pux_main.h"
#include "teaching/board/exercise.h"
#include "teaching/board/lettering.h"
#include "teaching/board/sound_out.h"
#include "teaching/interactive.h"

#include <algorithm>

namespace blorvy::teaching {
namespace {

constexpr int kBesideLetter = 11;
constexpr size_t kMostPictures = 3;
constexpr float kFrameScale = 0.94f, kLabelScale = 0.55f;
// Offsets from the top left corner of the board. Both tables need an entry for each of the
// kMostPictures, since the constructor indexes them without a check.
const Vec2 mSelectablesPos[] = {{250, 155}, {450, 155}, {350, 370}};
// Offsets from the middle of the board's left edge, hence the negative y of the upper picture.
const Vec2 mSelectablesPos11[] = {{405, -150}, {415, 0}, {405, 150}};

// Holds its own copy of the clip, so that its clock and running flag are apart from the script's.
struct Selectable {
    Dialog mDialog;
    std::string word;
    Vec2 center;
    bool mClicked = false;
    std::optional<float> mSinAngle; ///< the phase of its pulse
};

// At an action point drawContent offers the pictures, and a tap starts the clip of one.
// atActionPoint advances that clip, opens the choice again when it ends, and lets the script go on
// once every picture has been tapped and the last clip is over.
class PictureChoice final : public Exercise {
public:
    PictureChoice(int type, Script source) : Exercise(type, std::move(source)) {
        for (const Dialog& dialog : script.mWordList) {
            const size_t index = mSelectables.size();
            const Vec2 center = type == kBesideLetter ? Vec2(bgRect.x, bgRect.center().y) + mSelectablesPos11[index]
                                                      : bgRect.position() + mSelectablesPos[index];
            mSelectables.push_back({dialog, wordOfClip(dialog.mDialogName), center});
        }
    }

private:
    void arriveAtActionPoint() override { mEnableSelect = true; }

    void atActionPoint() override {
        bool speaking = false;
        for (Selectable& choice : mSelectables) {
            // The result is not needed here, as mRunning tells below whether a clip is still being
            // spoken.
            lipSync(choice.mDialog);
            speaking |= choice.mDialog.mRunning;
        }
        const bool allTapped = std::ranges::all_of(mSelectables, &Selectable::mClicked);
        mEnableSelect = !speaking && !allTapped;
        // With no pictures all_of is true, so the script passes the action point at once.
        if (!speaking && allTapped) NextDialog();
    }

    void step() override {
        for (Selectable& choice : mSelectables) {
            if (!choice.mSinAngle) continue;
            // Outside type 11 the pulse stops just past its peak, at a phase of half pi, and keeps
            // the picture enlarged until its word has been spoken.
            const bool onHold =
                interactiveType != kBesideLetter && choice.mDialog.mRunning && choice.mSinAngle > kPi / 2;
            if (!onHold) *choice.mSinAngle += 3 * Time::delta();
            // At pi the sine is back near 0, so dropping the phase causes no visible jump. Without
            // a hold the pulse takes about one second.
            if (choice.mSinAngle > kPi) choice.mSinAngle.reset();
        }
    }

    void drawContent() override {
        if (interactiveType == kBesideLetter && PuxMain::GetLesson() <= 2) drawTeachingLetter();
        for (Selectable& choice : mSelectables) drawChoice(choice);
    }

    void drawTeachingLetter() const {
        if (IA2::letterTeaching.empty()) return;
        const Rect box =
            Rect::around({0.38f * kScreenWidth, 0.5f * kScreenHeight}, 0.4f * kScreenWidth * Vec2(1, 403.f / 382));
        // Printed from the font, which stays sharp at this size, unless a picture replaces it.
        const Rect jiggled = JiggleLetter(box, Time::now() - jiggleTime);
        if (const auto picture = assets::findTexture("gfx/phonemes/" + IA2::letterTeaching))
            return gui::picture(jiggled, picture);
        const gui::Scope scope;
        // The label has a fixed font size, so the jiggle is applied by scaling the drawing by the
        // ratio of the two widths.
        gui::scaleAround(Vec2(jiggled.width / box.width), box.center());
        gui::label(box.moved(0, -14), IA2::letterTeaching, {.size = 190, .anchor = Anchor::MiddleCenter, .bold = true});
    }

    void drawChoice(Selectable& choice) {
        const TexturePtr frame = AB::Load<Texture>("Interactive2/n_selectionframe");
        const Rect box = Rect::around(choice.center, frame ? frame->size() : Vec2(150));
        // Read anew for each picture, because a tap on an earlier one in the same pass clears
        // mEnableSelect.
        const bool tappable = mEnableSelect && !choice.mClicked;
        if (tappable) beckon(box);
        if (tappable && IsTapped(box, choice.word)) take(choice);

        // The frame rests at 0.94 of its box and swells to 1.04 at the peak of the pulse.
        const Rect shown = box.scaled(kFrameScale + 0.1f * std::sin(choice.mSinAngle.value_or(0)));
        gui::picture(shown, frame);
        if (choice.mDialog.mRunning) gui::picture(shown, AB::Load<Texture>("Interactive2/h_selectionframe"));
        gui::pictureFitted(shown.scaled(0.82f), boardPicture(choice.word));
        if (choice.mClicked) ui::icon({shown.right() - 40, shown.y + 6, 34, 34}, ui::Icon::Yes, ui::kGo);
        if (interactiveType != kBesideLetter && choice.word.size() > 1)
            Write({box.x, box.bottom() - 6, box.width, 36}, choice.word, kLabelScale);
    }

    void take(Selectable& choice) {
        choice.mClicked = true;
        choice.mSinAngle = 0;
        jiggleTime = Time::now();
        // Closes the choice at once, so that a second picture cannot be taken before atActionPoint
        // next runs.
        mEnableSelect = false;
        Common::PlaySFX("click");
        // Sets mRunning, by which atActionPoint knows that it has to wait for this word.
        choice.mDialog.Start();
    }

    std::vector<Selectable> mSelectables;
    bool mEnableSelect = false;
};

} // namespace

Rect JiggleLetter(Rect rect, float seconds) {
    if (seconds > 1) return rect;
    // The factor begins and ends at 1 and dips three times to 0.85 within the second; the square
    // root makes the first dips quicker than the later ones. Negative seconds count as 0.
    const float factor = 0.85f + 0.15f * (1 - std::cos(6 * kPi * std::sqrt(std::max(seconds, 0.f)) + kPi)) / 2;
    // At a factor of 0.85 the side is 0.075 and about 0.856 is kept, so a box 100 wide moves in by
    // 7.5 and becomes about 85.6 wide.
    const float side = (1 - factor) / 2, kept = (1 - side) * (1 - side);
    return {rect.x + side * rect.width, rect.y + side * rect.height, kept * rect.width, kept * rect.height};
}

std::unique_ptr<Exercise> makePictureChoice(int interactiveType, Script script) {
    // An empty word list is accepted, but more pictures than there are positions must be refused
    // before the constructor runs.
    if (script.mWordList.size() <= kMostPictures)
        return std::make_unique<PictureChoice>(interactiveType, std::move(script));
    log::warning("The board has room for {} pictures, not {}", kMostPictures, script.mWordList.size());
    return nullptr;
}

} // namespace blorvy::teaching
