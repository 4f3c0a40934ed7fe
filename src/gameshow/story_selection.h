#pragma once

#include "engine/component.h"
#include "engine/texture.h"
#include "flow/flags.h"

namespace blorvy {

/// The row of story covers that slides over the activity board. The covers' buttons are named "story 3" and so on.
class StorySelection final : public Component, public StorySelectionFlags {
public:
    /// That of the running scene.
    static inline Handle<StorySelection> The;
    static bool IsActive() { return storySelect; }

    /// Shows the covers; when the course offers only one story, chooses it at once.
    void StartStorySelection();
    void Stop() { storySelect = false; }
    /// Leaves for the game show.
    void Select(int id);
    void GoLeft();
    void GoRight();

    void onCreate() override;
    void update() override;
    void onGui() override;

private:
    struct Story {
        int id;
        TexturePtr tex;
    };

    void DrawStorySelection();
    void drawCovers();

    std::vector<Story> stories;
    float scrollX = 0, inertia = 0;
    float speed = 0;              ///< of the last swipe, in units a frame
    bool tappingOnButton = false; ///< the touch began over the carousel and has not become a swipe
};

} // namespace blorvy
