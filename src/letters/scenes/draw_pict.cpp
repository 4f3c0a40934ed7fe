/*
 * Places, fades and moves flat pictures, and reads the tables that say which pictures and balloon
 * shapes belong to a letter. A `DrawPict` holds several pictures at one position and shows the
 * active one; `FadeToPicture` only notes the goal, and the work is done by the `Render` without a
 * scale, which must be called each frame for a fade to advance. `TargetPicture` builds on this
 * with the pale picture at index 0 and the coloured one at 1.
 */
#include "letters/scenes/draw_pict.h"

#include "curriculum/dataset.h"
#include "curriculum/tables.h"
#include "engine/clock.h"
#include "engine/text.h"

#include <utility>

namespace blorvy {
namespace {

// A field that does not read as a number counts as 0.
float numberAt(const TableRow& row, size_t field) {
    return text::toFloat(fieldOf(row, field)).value_or(0);
}

/// "cat" begins with the sound of c that the scene says, "city" does not.
bool beginsWithSoundOf(const std::string& word, const std::string& letter) {
    // A word without phonemes fails the test, however it is spelled.
    const std::vector<std::string> sounds = DataSet::getWord(word).Phonemes;
    return !sounds.empty() && text::lower(sounds.front()) == letter;
}

} // namespace

DrawPict::DrawPict(std::string_view picture, Vec2 pixel, float z, float size) : mPos(toPlane(pixel), z), mSize(size) {
    AddPicture(picture);
}

void DrawPict::AddPicture(std::string_view name) {
    // Uses the size in force now, so a later `SetSize` leaves this picture as it is.
    mPictures.emplace_back().Init(8.6f * mSize, 8.6f * mSize, name);
    if (mPictures.size() == 1) SetActPicture(0);
}

void DrawPict::SetActPicture(int index) {
    if (has(index)) mActPicture = index;
}

void DrawPict::FadeToPicture(int index) {
    if (!has(index)) return;
    mFadeTo = index;
    mFadeCnt = 0;
}

void DrawPict::SetColor(int index, Color color) {
    if (has(index)) mPictures[index].SetColor(color);
}

Vec2 DrawPict::pictureSize() const {
    return has(mActPicture) ? Vec2(mPictures[mActPicture].mWidth, mPictures[mActPicture].mHeight) : Vec2(0);
}

bool DrawPict::IsInRect(Vec2 pixel) const {
    // The factor turns a full size in pixels into half a size in plane units: 100 pixels give
    // about 0.44 to either side. With no picture shown the size is 0 and nothing hits.
    const Vec2 off = glm::abs(toPlane(pixel) - Vec2(mPos)), half = pictureSize() * (4.5f / 1024);
    return off.x < half.x && off.y < half.y;
}

// `mV` carries the momentum from call to call: `spring` feeds it, `damping` shrinks it, while
// `pull` moves the picture directly.
bool DrawPict::DoHoming(float aDt, Vec2 pixel, float pull, float spring, float damping) {
    constexpr float kArrived = 0.015f;
    const Vec2 home = toPlane(pixel);
    Vec2 at = mPos;
    mV += (home - at) * spring * aDt;
    at += (home - at) * pull * aDt + mV;

    const Vec2 left = home - at;
    const float distance = glm::length(left);
    if (distance > 1.5f) {
        // Far from home a push at right angles to the way left bends the path. It grows with the
        // cube of the distance.
        mV += 0.05f * aDt * spring * distance * distance * Vec2(left.y, -left.x);
    } else {
        // Near home each axis gets an extra step of at least 0.6 * 0.015 = 0.009, so the flight
        // does not creep ever more slowly towards its end.
        for (int axis = 0; axis < 2; ++axis)
            at[axis] += 0.6f * std::copysign(std::max(std::abs(pull * left[axis] * aDt), kArrived), left[axis]);
    }
    mV *= damping;
    const bool arrived = distance < kArrived;
    // Lands exactly on the goal, so no small error remains after arrival.
    mPos = Vec3(arrived ? home : at, mPos.z);
    return arrived;
}

void DrawPict::Render() {
    if (mFadeTo >= 1) {
        mFadeCnt = std::min(mFadeCnt + 1.5f * Time::delta(), 1.f);
        // At a count of 0.25 the old picture has alpha 0.75 and the new one 0.25. At 1 the old one
        // returns to full alpha, ready to be shown again.
        SetColor(mActPicture, kWhite.withAlpha(mFadeCnt < 1 ? 1 - mFadeCnt : 1));
        SetColor(mFadeTo, kWhite.withAlpha(mFadeCnt));
        if (mFadeCnt < 1)
            mPictures[mFadeTo].Render(mPos, 1, 1);
        else
            mActPicture = std::exchange(mFadeTo, -1);
    }
    Render(1);
}

void DrawPict::Render(float scale) const {
    if (has(mActPicture)) mPictures[mActPicture].Render(mPos, scale, scale);
}

TargetPicture::TargetPicture(const std::string& pale, const std::string& colored, std::string sfx, Vec2 bottomCenter,
                             float z)
    : mPictureBase(pale, bottomCenter, z), mSfx(std::move(sfx)) {
    mPictureBase.AddPicture(colored);
    // The position is the picture's centre, so it is raised by half the pale picture's height:
    // bottom 230 and height 200 put it at 330.
    mPictureBase.SetXY(bottomCenter + Vec2(0, mPictureBase.pictureSize().y / 2));
}

std::vector<drawPictInfo::Picture> drawPictInfo::pictures(const std::string& letter) {
    // The scene says the letter's sound: a word that does not begin with it is no example. The first word stays, for
    // a letter such as x, whose sound no word begins with.
    std::vector<Picture> found;
    // Field 4 is the shift's x and field 3 its y, negated: 0.5 in field 3 and 1 in field 4 give
    // (1, -0.5).
    for (const TableRow& row : readTable("letter_pictures"))
        if (row[0] == letter && (found.empty() || beginsWithSoundOf(fieldOf(row, 1), letter)))
            found.push_back({fieldOf(row, 1), numberAt(row, 2), {numberAt(row, 4), -numberAt(row, 3)}});
    return found;
}

drawPictInfo::Morph drawPictInfo::morph(const std::string& letter, bool capital) {
    // Each row holds four fields for the small letter from 1 and four for the capital from 5: x,
    // y, hose cover, scale. A letter without a row gets the defaults of `Morph`.
    const size_t first = capital ? 5 : 1;
    for (const TableRow& row : readTable("letter_morphs"))
        if (row[0] == letter)
            return {{numberAt(row, first), numberAt(row, first + 1)},
                    numberAt(row, first + 2) != 0,
                    numberAt(row, first + 3)};
    return {};
}

} // namespace blorvy
