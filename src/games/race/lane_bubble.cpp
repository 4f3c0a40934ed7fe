/*
 * Holds an answer in a bubble, speaks and explains it, and draws the lane bubbles. hold() stores
 * the item with its mode and picks the print; SayCoach() and SetCloud() later choose by that
 * stored mode. StartMoveSin() starts a float that update() carries on until it ends, and
 * lateUpdate() draws shell and print from the node's pose.
 */
#include "games/race/lane_bubble.h"

#include "coach/coach.h"
#include "coach/score_board.h"
#include "curriculum/curriculum.h"
#include "curriculum/tables.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/draw.h"
#include "engine/scene.h"
#include "foundation/assets.h"
#include "foundation/common.h"

namespace blorvy {
namespace {

using Text = const std::string&;

bool isAlphabet(Text mode) {
    return mode == "capital" || mode == "lowercase";
}

bool isWholeWords(Text mode) {
    return mode == "wordrecognition" || mode.starts_with("vocabulary");
}

std::string firstSoundOf(Text rhymeWord) {
    return DataSet::GetPhoneme("rhyme_" + rhymeWord, 0);
}

void drawInFront(TexturePtr texture, const Mat4& matrix, Vec2 size, int sortOrder) {
    const auto corner = [&](float x, float y) { return transformPoint(matrix, {x * size.x / 2, y * size.y / 2, 0}); };
    draw::quad({.texture = std::move(texture),
                .corners = {corner(-1, 1), corner(1, 1), corner(1, -1), corner(-1, -1)},
                .color = kWhite,
                .sortOrder = sortOrder,
                .onTop = true});
}

} // namespace

bubbleletternew& bubbleletternew::CreateBubbleLetter(Text word, Text item, Text mode, int index) {
    Node& node = scene::create("DogrunBubble" + std::to_string(index));
    node.collider = Collider::sphere(Vec3(0), kSize / 2);
    node.add<bubbleclick>().str = std::to_string(index);
    auto& bubble = node.add<bubbleletternew>();
    bubble.mPicture = bubble.hold(word, item, mode);
    bubble.mShell = AB::Load<Texture>("race/bubble" + std::to_string(index));
    bubble.mPhase = static_cast<float>(index) * 2;
    return bubble;
}

TexturePtr Bubble::hold(Text word, Text item, Text mode) {
    const bool isRhyme = mode == "rhyme";
    // In a rhyme round a right answer shows the word's first sound, any other the item as it came;
    // mRhymeWord keeps the whole word for the coach and the cloud.
    mText = isRhyme && listHolds(Curriculum::The->CurrentDataSet.Right, item) ? firstSoundOf(item) : item;
    mMode = mode;
    mRhymeWord = isRhyme ? item : "";
    mBuildWord = word;
    return isWholeWords(mode) ? Common::getWordTexture(item) : Common::GetPhonemeTexture(mText);
}

void Bubble::SayCoach(bool needToLocalize) const {
    Coach* coach = Coach::The.get();
    if (!coach) return;
    // The order matters: "wordrecognition" also counts as whole words, but is taken by an earlier
    // branch, so only the vocabulary modes reach SayVocab().
    if (isAlphabet(mMode))
        coach->Say("letternames/c_" + mText, needToLocalize);
    else if (mMode == "phoneme" || mMode == "wordbuilding")
        coach->Say("lettersounds/c_" + DataSet::GetPostFixSfx(mText), needToLocalize);
    else if (mMode == "rhyme" || mMode == "wordrecognition")
        coach->Say("coachwords/Cwords_" + (mMode == "rhyme" ? mRhymeWord : mText), needToLocalize);
    else if (isWholeWords(mMode))
        coach->SayVocab("coachwords/Cwords_" + mText, needToLocalize);
}

void Bubble::SetCloud() const {
    const auto explain = [](Text item, Text word) {
        if (!ScoreBoard::The) return;
        ScoreBoard::The->CloudText = item;
        ScoreBoard::The->CloudWord = word;
    };
    // Word building without a word being built matches no branch and leaves the cloud as it was.
    if (isAlphabet(mMode) || mMode == "phoneme")
        explain(mText, "");
    else if (mMode == "rhyme")
        explain(firstSoundOf(mRhymeWord), mRhymeWord);
    else if (mMode == "wordbuilding" && !mBuildWord.empty())
        explain(Curriculum::The->GetProgressCount(mBuildWord) != 0 ? mBuildWord : mText, mBuildWord);
    else if (isWholeWords(mMode))
        explain(mText, mText);
}

void bubbleletternew::SetPos(Vec3 position) {
    SetActive(true);
    mMoveSinAngle.reset();
    node().localPosition = position;
}

void bubbleletternew::SetActive(bool active) {
    // Hiding resets the age, not showing, so a call on a bubble already shown does not make it
    // swell again.
    if (!active) mAge = 0;
    node().setActive(active);
}

void bubbleletternew::update() {
    mAge += Time::delta();
    Bubble::update();
}

void Bubble::update() {
    const Camera* camera = mMoveSinAngle ? Camera::main() : nullptr;
    if (!camera) return;
    *mMoveSinAngle += 2 * Time::delta();
    // The angle grows by 2 a second and ends at a quarter turn, after about 0.79 seconds;
    // meanwhile the goal comes from 20 to 12 in front of the camera.
    const Vec3 goal = camera->viewportToWorld({0.5f, 0.33f}, 20 - 8 * std::sin(*mMoveSinAngle));
    node().setPosition(lerp(node().position(), goal, 5 * Time::delta()));
    if (*mMoveSinAngle > kPi / 2) mMoveSinAngle.reset();
}

void bubbleletternew::lateUpdate() {
    // Only the drawing bobs; the node and its collider stay where they are.
    const Vec3 bob{0, 0.1f * std::sin(2 * Time::sinceSceneStart() + mPhase), 0};
    const Mat4 matrix = node().matrix() * compose(bob, kNoRotation, Vec3(overshoot(mAge / 0.3f)));
    drawInFront(mShell, matrix, Vec2(kSize), 10);
    if (!mPicture) return;
    // A picture of 200 by 100 is drawn 4.224 wide and 2.112 high; one no wider than high gets a
    // width of 3.84.
    const float width = kSize * (mPicture->width() > mPicture->height() ? 0.88f : 0.8f);
    drawInFront(mPicture, matrix, mPicture->size() * width / mPicture->width(), 11);
}

} // namespace blorvy
