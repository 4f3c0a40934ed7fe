#pragma once

#include "curriculum/story_folders.h"
#include "flow/flags.h"
#include "rewards/room/earned_show.h"

namespace blorvy {

/// The scene "Rewardroom", on its main camera. What the opener left in `RewardRoomFlags`, and what is in the backpack,
/// make a visit one of four: free reading, the show of earned items, the lesson check, or the dog's show.
class rewardroom final : public Component, public RewardRoomFlags, public StoryFolders {
public:
    static void build();
    /// Starts the current lesson's story video. The scene needs a `Teaching`.
    static void PlayDVD();

    void start() override;
    void update() override;
    void onMessage(const Message& message) override;
    void onDestroy() override;

private:
    enum class DogShow { None, Reading, Closing, Telling, Resting, Watching, Praising, Flipping, Sitting, Ending };

    static bool isDvdEarned();
    bool CanLeave() const;
    void runDogShow();
    void goOn(DogShow step, std::string_view dogClip = {});
    void showMovie(bool isShowing);
    void showNameTags(bool areShown);
    void GreenButtonClicked();
    void leave();

    Handle<RRBook> mBook;
    Handle<Node> mPux, dog, canvas, mDVDSensor;
    Handle<Light> sunlight;
    Handle<GreenButton> mArrow;
    std::optional<EarnedShow> mEarnedShow;
    DogShow mMovieMode = DogShow::None;
    float mMovieCnt = 0; ///< seconds in that step
    bool removeDVD = true;
    bool mQuitAsked = false, mHasLeft = false;
};

} // namespace blorvy
