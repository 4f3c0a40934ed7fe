/*
 * Plays a script one dialog at a time with the puppet and leaves the action points to the exercise
 * types. Each update runs Play, then the puppet, then the type's own step, and last the sounding
 * out. Play advances through NextDialog, which starts the following dialog by way of enterDialog.
 * The first dialog has to be started by begin, because lipSync passes over a clip that is not
 * running.
 */
#include "teaching/board/exercise.h"

#include "coach/coach.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/text.h"
#include "foundation/assets.h"
#include "foundation/ui.h"
#include "teaching/board/sound_out.h"

namespace blorvy::teaching {

// For "ANIM_ZOOM_LETTER b 0.5 2" the letter is "b", the delay 0.5 and the duration 2. Resizing to
// four fields keeps the indexing in range when the line is shorter.
ZoomParams AddZoomLetter(const std::string& cmd) {
    auto fields = text::split(cmd, ' ');
    fields.resize(4);
    return {fields[1], text::toFloat(fields[3]).value_or(0), Time::now(), text::toFloat(fields[2]).value_or(0)};
}

TexturePtr boardPicture(const std::string& name) {
    return AB::Find<Texture>("Interactive2/images/" + name + "_img");
}

void beckon(Rect rect) {
    ui::glow(rect.scaled(1.5f + 0.1f * std::sin(4 * Time::now())));
}

bool IsTapped(Rect rect, const std::string& name) {
    const bool down = gui::isPressed(rect);
    // The button stands first in the condition so that it is called on every pass, even while the
    // touch is down or time stands still.
    return (gui::button(rect, kBoardButton + name) || down) && Time::scale() > 0;
}

std::unique_ptr<Exercise> Exercise::create(int interactiveType, Script script) {
    std::unique_ptr<Exercise> exercise;
    if (script.mDialogList.empty())
        log::warning("The exercise has no dialogs");
    else if (interactiveType == 1 || interactiveType == 11)
        exercise = makePictureChoice(interactiveType, std::move(script));
    else if (interactiveType == 2)
        exercise = makeLetterPick(std::move(script));
    else
        exercise = makeWordBuilder(interactiveType, std::move(script));
    return exercise;
}

Exercise::Exercise(int type, Script source)
    : interactiveType(type), script(std::move(source)), mScreenCoach(bgRect.position()),
      backgroundTex(AB::Load<Texture>(type == 2 || type == 11 ? "Interactive2/background_letters"
                                                              : "Interactive2/background_table")) {}

float Exercise::row(float y) const {
    // If a picture 1000 units high is shown 500 high, row 200 lies 100 below the top of the board.
    // With no picture the units are taken as they are.
    return bgRect.y + y * (backgroundTex ? bgRect.height / backgroundTex->height() : 1);
}

void Exercise::update() {
    if (Time::scale() == 0) return;
    Play();
    mScreenCoach.Update();
    step();
    SoundOut::UpdateSoundOut();
}

void Exercise::draw() {
    gui::picture(bgRect, backgroundTex);
    drawContent();
    mScreenCoach.Draw();
}

void Exercise::Play() {
    if (isOver()) return;
    Dialog& dialog = script.mDialogList[mDialogListIndex];
    if (dialog.isActionPoint()) {
        pactionIndex = std::max(pactionIndex, 0);
        return atActionPoint();
    }
    if (dialog.mDialogName == "POINT_HERE")
        mScreenCoach.PointHere();
    else if (dialog.mDialogName == "JIGGLE_LETTER")
        jiggleTime = Time::now();
    else if (text::contains(dialog.mDialogName, "ZOOM_LETTER"))
        log::info("start zoom {}", AddZoomLetter(dialog.mDialogName).letter);
    else if (duringSayWord || !lipSync(dialog))
        return;
    // A keyword gets here in the step that meets it, a clip only once lipSync reports its end and
    // no word is being said.
    NextDialog();
}

bool Exercise::lipSync(Dialog& dialog) {
    if (!dialog.mRunning) return false;
    dialog.Update();
    if (const int index = dialog.GetActualListIndex(); index >= 0 && index < std::ssize(dialog.mTextureIndices))
        mScreenCoach.mMouthIndex = dialog.mTextureIndices[index];
    // A clip without control frames counts as past its last frame from the start, so it lasts as
    // long as the coach or the sounding out is busy.
    dialog.mRunning =
        !dialog.hasReachedLastFrame() || Coach::isBusy() || SoundOut::soundOutState != SoundOut::State::Idle;
    return !dialog.mRunning;
}

void Exercise::NextDialog() {
    ++mDialogListIndex;
    enterDialog();
}

void Exercise::enterDialog() {
    if (isOver()) return;
    Dialog& dialog = script.mDialogList[mDialogListIndex];
    log::info("Dialog{}: {}", mDialogListIndex, dialog.mDialogName);
    dialog.Start();
    if (!dialog.isActionPoint()) return;
    // Counted before the call below, so the type already sees the new index there: 0 at the first
    // action point.
    ++pactionIndex;
    arriveAtActionPoint();
}

} // namespace blorvy::teaching
