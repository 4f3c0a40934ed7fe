/*
 * Turns the points of a letter's strokes into straight lines in world units and measures how far
 * along them a finger has come. A letter hands each touch to its active stroke, which projects the
 * point onto its nearby lines and moves its progress forward; once that stroke is done, the next
 * becomes active. Init must come before the parts are added, because a part takes in the letter's
 * origin while it is built. Distances for a whole letter run through the strokes in order, as if
 * they were joined end to end.
 */
#include "letters/strokes/tracing.h"

#include "engine/clock.h"
#include "foundation/my_icon.h"

#include <algorithm>

namespace blorvy {

// The result is not clamped, so callers can tell a point before the start from one beyond the end.
// For a line from (0, 0) to (2, 0), the point (3, 1) gives 6 / 4 = 1.5.
std::optional<float> Line::GetTime(Vec2 point) const {
    const Vec2 way = end - start;
    const float squared = glm::dot(way, way);
    return squared > 1e-10f ? std::optional(glm::dot(point - start, way) / squared) : std::nullopt;
}

bool LetterPart::Build(Vec2 position, const std::vector<Vec2>& points, Vec2 scale, float italic) {
    // Slants, scales and shifts in table units, and only then converts to world units. With scale
    // 1, no slant, no offsets and position 0, (320, 0) becomes (160, 240) and then (1.6, 2.4).
    const auto place = [&](Vec2 p) {
        return (Vec2(p.x + p.y * italic, p.y) * scale + Vec2(-160, 240 + mYOffset)) * mScaleLines + position;
    };
    // Lines and length are added to those already there, so a part is built once.
    for (size_t i = 1; i < points.size(); ++i)
        mSumLen += mLine.emplace_back(Line{place(points[i - 1]), place(points[i])}).length();
    Reset();
    return !mLine.empty();
}

void LetterPart::Reset() {
    mLenDone = mActiveTime = 0;
    mActiveLine = 0;
}

// Clamping makes this the distance to the line itself, with round ends. An index past the last
// line gives false, which ends the search in Track.
bool LetterPart::CheckPoint(Vec2 point, size_t line) const {
    const auto time = line < mLine.size() ? mLine[line].GetTime(point) : std::nullopt;
    return time && glm::distance(point, mLine[line].at(clamp01(*time))) < mSensRad;
}

bool LetterPart::IsAtStartPoint(Vec2 point) const {
    return !mLine.empty() && glm::distance(point, mLine[0].start) < 0.3f * mSensRad;
}

void LetterPart::passLine() {
    mLenDone += mLine[mActiveLine++].length();
    mActiveTime = 0;
}

bool LetterPart::Track(Vec2 point) {
    if (IsDone()) return true;
    if (!CheckPoint(point, mActiveLine)) return false;
    // Only an unbroken run of near lines counts, so a finger can skip short lines but cannot jump
    // to a far part of the stroke that happens to pass close by.
    size_t reach = mActiveLine;
    while (CheckPoint(point, reach + 1)) ++reach;

    std::optional<size_t> best;
    float bestTime = 0, bestDistance = 0;
    for (size_t line = mActiveLine; line <= reach; ++line) {
        const float time = *mLine[line].GetTime(point), distance = glm::distance(point, mLine[line].at(time));
        // A foot beyond the last line completes the stroke. The full length is assigned rather
        // than summed, so rounding cannot leave it just short of done.
        if (time > 1 && line + 1 == mLine.size()) {
            mLenDone = mSumLen;
            return true;
        }
        // The next line then becomes the active one, so one touch can pass several lines. The last
        // line is never passed here, which keeps mActiveLine a valid index.
        if (time > 1 && line == mActiveLine) passLine();
        if (time < 0 || time > 1 || (best && distance >= bestDistance)) continue;
        best = line;
        bestTime = time;
        bestDistance = distance;
    }
    // The point is near a corner or an end but beside no line: still on the path, with no new
    // position.
    if (!best) return true;
    while (mActiveLine < *best) passLine();
    // passLine has zeroed the time if the line changed; otherwise the larger value keeps progress
    // from going back.
    mActiveTime = std::max(mActiveTime, bestTime);
    return true;
}

float LetterPart::GetDone() const {
    return IsDone() ? mSumLen : mLenDone + mActiveTime * mLine[mActiveLine].length();
}

// A distance below 0 gives the start and one past the length gives the end. With lines of 2 and 3,
// distance 4 lies 2/3 along the second.
Vec2 LetterPart::GetPos(float distance) const {
    for (const Line& line : mLine) {
        if (distance <= line.length()) return line.at(distance > 0 ? distance / line.length() : 0);
        distance -= line.length();
    }
    return mLine.empty() ? Vec2(0) : mLine.back().end;
}

void LetterPart::MarkPath(float distance, float step, MyIcon& sprite) const {
    // A step of 0 or less would never end the loop below.
    if (mLine.empty() || step <= 0) return;
    const auto mark = [&](float at) { sprite.Render(GetPos(at).x, GetPos(at).y, -0.4f); };
    for (float at = 0; at <= distance; at += step) mark(at);
    const bool blinkOn = Time::stepCount() / frames::toSteps(8) % 2 == 1;
    // The blinking mark sits at the start during the first step, then at the end until the whole
    // stroke is covered.
    const bool atStart = distance >= 0 && distance < step;
    if (blinkOn && (atStart || distance < mSumLen)) mark(atStart ? 0 : mSumLen);
}

void DLetter::Init(Vec2 origin) {
    *this = {};
    mPos = origin;
}

bool DLetter::AddLetterPart(Vec2 offset, const std::vector<Vec2>& points, Vec2 scale, float italic) {
    return mLetterParts.emplace_back().Build(mPos + offset, points, scale, italic);
}

void DLetter::Reset() {
    for (LetterPart& part : mLetterParts) part.Reset();
    mActivePart = 0;
    mNeedToRelease = false;
}

// After a stroke, touches are ignored but still count as on the path until the finger lifts or
// comes near the next start. A dot has no start point, so only lifting helps there, and the next
// touch anywhere completes it.
bool DLetter::Track(bool down, Vec2 point) {
    if (mLetterParts.empty()) return false;
    LetterPart& part = mLetterParts[mActivePart];
    if (!down || part.IsAtStartPoint(point)) mNeedToRelease = false;
    if (!down || mNeedToRelease) return true;

    const bool onPath = part.Track(point);
    if (part.IsDone() && mActivePart + 1 < mLetterParts.size()) {
        ++mActivePart;
        mNeedToRelease = true;
    }
    return onPath;
}

bool DLetter::CheckPoint(Vec2 point, size_t line) const {
    return !mLetterParts.empty() && mLetterParts[mActivePart].CheckPoint(point, line);
}

float DLetter::GetLength() const {
    float sum = 0;
    for (const LetterPart& part : mLetterParts) sum += part.GetLength();
    return sum;
}

float DLetter::GetDone() const {
    float sum = 0;
    for (const LetterPart& part : mLetterParts) sum += part.GetDone();
    return sum;
}

bool DLetter::IsDone() const {
    return std::ranges::all_of(mLetterParts, &LetterPart::IsDone);
}

int DLetter::GetActiveLine() const {
    return mLetterParts.empty() ? -1 : mLetterParts[mActivePart].GetActiveLine();
}

Vec2 DLetter::GetPos(float distance) const {
    Vec2 position(0);
    for (const LetterPart& part : mLetterParts) {
        // Dots have no length and are passed over, so they never move the position to the origin.
        if (part.GetLength() > 0) position = part.GetPos(distance);
        if (distance <= part.GetLength()) break;
        distance -= part.GetLength();
    }
    return position;
}

void DLetter::MarkPath(float distance, float step, MyIcon& sprite) const {
    for (size_t i = 0; i < mLetterParts.size(); ++i) {
        const LetterPart& part = mLetterParts[i];
        part.MarkPath(std::min(distance, part.GetLength()), step, sprite);
        if (distance <= part.GetLength()) {
            // At the exact end of a finished stroke, distance 0 makes the next one show where to
            // begin.
            if (part.IsDone() && i + 1 < mLetterParts.size()) mLetterParts[i + 1].MarkPath(0, step, sprite);
            return;
        }
        distance -= part.GetLength();
    }
}

} // namespace blorvy
