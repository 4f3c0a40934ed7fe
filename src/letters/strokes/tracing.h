#pragma once

#include "engine/math.h"

#include <optional>
#include <vector>

namespace blorvy {

class MyIcon;

/// A straight piece of a stroke.
struct Line {
    Vec2 start{0}, end{0};

    float length() const { return glm::distance(start, end); }
    /// Where the foot of the perpendicular from `point` lies: 0 at the start, 1 at the end. Absent without a length.
    std::optional<float> GetTime(Vec2 point) const;
    Vec2 at(float time) const { return glm::mix(start, end, time); }
};

/// One stroke that a finger traces, in world units of 100 table units.
class LetterPart {
public:
    static constexpr float mSensRad = 1, mScaleLines = 0.01f;
    /// Table units added to every y; the alphabet scene lowers its capitals with it.
    static inline float mYOffset = 0;

    /// False for a dot, which has no lines and is done from the start.
    bool Build(Vec2 position, const std::vector<Vec2>& points, Vec2 scale, float italic = 0);
    void Reset();

    /// False when the point is off the path. Progress never goes back.
    bool Track(Vec2 point);
    bool CheckPoint(Vec2 point, size_t line) const;
    bool IsAtStartPoint(Vec2 point) const;

    float GetLength() const { return mSumLen; }
    float GetDone() const;
    bool IsDone() const { return mLenDone >= mSumLen; }
    int GetActiveLine() const { return static_cast<int>(mActiveLine); }
    Vec2 GetPos(float distance) const;
    /// Dots along the first `distance` of it, and a blinking one where to start or to go.
    void MarkPath(float distance, float step, MyIcon& sprite) const;

private:
    void passLine();

    std::vector<Line> mLine;
    float mSumLen = 0, mLenDone = 0, mActiveTime = 0;
    size_t mActiveLine = 0;
};

/// A letter that a finger traces stroke by stroke.
class DLetter {
public:
    void Init(Vec2 origin);
    bool AddLetterPart(Vec2 offset, const std::vector<Vec2>& points, Vec2 scale, float italic = 0);
    void Reset();

    /// False when the finger has left the path. After a stroke, a finger that stays down must come to the next one's
    /// start.
    bool Track(bool down, Vec2 point);
    bool CheckPoint(Vec2 point, size_t line) const;

    size_t partCount() const { return mLetterParts.size(); }
    float GetLength() const;
    float GetDone() const;
    bool IsDone() const;
    /// -1 without parts.
    int GetActiveLine() const;
    Vec2 GetPos(float distance) const;
    void MarkPath(float distance, float step, MyIcon& sprite) const;

private:
    Vec2 mPos{0};
    std::vector<LetterPart> mLetterParts;
    size_t mActivePart = 0;
    bool mNeedToRelease = false;
};

} // namespace blorvy
