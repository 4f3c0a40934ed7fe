/*
 * Plays the activity board and the lesson list as a child would, one small step per call of play.
 * An open question comes first, then the choice about reward time, then the page, and last an
 * activity. What a player has done or decided stays in its fields between calls, so a choice made
 * by chance is not drawn again. The constants at the end tie a scene name to its player.
 */
#include "autoplay/frame/player.h"
#include "engine/scene.h"

#include <utility>

namespace blorvy::autoplay {
namespace {

/// The board's pictures, and where the child has learned that they lead.
constexpr std::pair<std::string_view, std::string_view> kActivities[] = {
    {"pool", "assessment"},         {"bounce", "MotionReading"},
    {"snowboard", "Snowboard"},     {"dog run", "dogrun"},
    {"four square", "foursquare"},  {"go-kart", "gokart_02"},
    {"bike", "bicyclegame"},        {"story bot", "movie_storybot_pump"},
    {"dance", "DanceStudio"},       {"blimp", "Blimp"},
    {"workbook", "Workbook"},       {"alphabet bot", "draw_letter"},
    {"game show", "GameShow"},      {"pre-level check", "assessment"},
    {"level check", "assessment"},  {"letter check", "assessment"},
    {"lesson check", "Rewardroom"}, {"recording", "Recording_fgc"},
    {"teaching", "Teaching"},       {"pumping", "Teaching"},
    {"interactive", "Teaching"},    {"painting", "Paint"},
    {"word wall", "Cleartheboard"}, {"shop", "PuxHome"},
    {"reward room", "Rewardroom"},  {"word pop", "wordpop"},
};

// Keeps the order of the buttons. A picture whose scene does not exist is left out, so it is not
// tapped.
std::vector<Rect> activitiesInSight(const Child& child) {
    std::vector<Rect> found;
    for (const gui::ButtonItem& button : child.buttons())
        for (const auto& [name, target] : kActivities)
            if (button.name == name && scene::exists(target)) found.push_back(button.rect);
    return found;
}

/// Takes whatever is on offer, now and then from the second page. Of reward time it spends one visit at most.
class BoardPlayer final : public Player {
public:
    void play(Child& child) override {
        if (!std::exchange(mHasLooked, true)) return child.wait(1);
        if (child.button("yes")) {
            child.snapshot("question");
            // A child who cannot read it yet waits to hear the question, though not for ever.
            if (child.silence() < kHeardOut && ++mWaitsForQuestion < kMostWaits) return child.wait(kHeardOut);
            // Reached after enough silence or on the twentieth try, as the counter lets 19 waits
            // through. The next question counts from zero again.
            mWaitsForQuestion = 0;
            child.tapButton(child.text("log out") || child.text("cerrar la") ? "no" : "yes");
            return;
        }
        const std::vector<Rect> activities = activitiesInSight(child);
        if (child.button("back")) {
            const bool isFreshGrant = child.lastHeard("rb_general_1") != nullptr;
            // Decided once, while the value is still empty. If the grant has not been heard, the
            // answer is no without a draw, and the next line goes back.
            if (!mWantsReward) mWantsReward = isFreshGrant && child.chance(0.4f);
            if (!*mWantsReward) return turnTo(child, "back");
        }
        // An empty page does not use up the one draw; it is kept for a page with something on
        // offer.
        const bool turnsPage = activities.empty() || (!std::exchange(mHasPondered, true) && child.chance(0.4f));
        if (turnsPage && (child.button("right") || child.button("left")))
            return turnTo(child, child.button("right") ? "right" : "left");
        // Nothing to tap and no arrow: with the reward given up, the next call leaves by the back
        // button if there is one.
        if (activities.empty()) {
            mWantsReward = false;
            return child.wait(1);
        }
        child.tap(activities[child.pick(activities.size())].center());
        child.wait(1);
    }

private:
    static void turnTo(Child& child, std::string_view button) {
        child.tapButton(button);
        child.wait(1.5f);
    }

    static constexpr float kHeardOut = 0.5f;
    static constexpr int kMostWaits = 20;
    bool mHasLooked = false, mHasPondered = false;
    int mWaitsForQuestion = 0;
    std::optional<bool> mWantsReward;
};

/// Scrolls a little, and starts the first lesson in sight.
class LessonListPlayer final : public Player {
public:
    void play(Child& child) override {
        child.wait(1);
        if (!std::exchange(mHasScrolled, true)) {
            child.drag({{120, 800}, {120, 300}}, 1);
            return child.wait(2);
        }
        // Takes the middle button: index 2 of five, index 1 of two. If there is none, the next
        // call looks again after its wait.
        if (const auto buttons = child.buttons("play"); !buttons.empty())
            child.tap(buttons[buttons.size() / 2].rect.center());
    }

private:
    bool mHasScrolled = false;
};

const Plays kBoard{{.scenes = {"ActivityBoard"}, .player = make<BoardPlayer>}};
const Plays kLessonList{{.scenes = {"LessonSelect"}, .player = make<LessonListPlayer>}};

} // namespace
} // namespace blorvy::autoplay
