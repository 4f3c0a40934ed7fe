#pragma once

#include "engine/component.h"

#include <array>

namespace blorvy {

/// The tester's list of the placement test and all lessons, scene "LessonSelect". It scrolls by dragging.
class lessonselect final : public Component {
public:
    /// Brings up a notice. It can also be sent as a message.
    void ErrorMessage(std::string message) { lastError = std::move(message); }

    void start() override;
    void update() override;
    void onGui() override;
    void onMessage(const Message& message) override;

private:
    static constexpr int mNumOfStories = 70, mStoryRectHeight = 236;

    void RefreshLessons();
    void scroll(float drag);
    void drawEntry(int entry, float top);
    void DrawModeSelection(int lesson, float top);
    void StartLesson(int lesson);

    std::array<bool, mNumOfStories> mComleted{};
    std::array<int, mNumOfStories> mModes{};
    int mStartLessonIndex = 0;   ///< 1 once the placement test is no longer listed
    int mOnScreenIndexStart = 0; ///< the first entry on the screen, counted from `mStartLessonIndex`
    int mY = 0;                  ///< where that entry begins
    float mDeltaY = 0, mDrag = 0, mDragged = 0;
    int mLoadedLevelIndex = 0;
    int mHighLightLesson = -1;
    float mHighlightUntil = 0;
    std::string lastError;
};

} // namespace blorvy
