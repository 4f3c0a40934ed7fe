#pragma once

#include <random>
#include <string>

/// A child at the comparison program's reading activities, which it plays through real input into its screen.
namespace blorvy::bench {

/// Looks at the screen that `display` names, where the activity fills 640 x 960 pixels, and answers where its answers
/// are, at a child's pace: right and wrong, as a child who is learning to read guesses.
class ReadingChild {
public:
    ReadingChild(std::string display, std::string activity, unsigned seed = 1);

    /// Whether it knows how the activity is played.
    static bool plays(const std::string& activity);

    /// Looks and, where it sees something to do, does it; says how many seconds it then takes before it looks again.
    double turn();

    /// What it did so far, as "12 clicks, 3 drags, 40 keys, 5 messages closed".
    std::string done() const;
    int actions() const { return mClicks + mDrags + mKeys; }

private:
    struct Place {
        int x, y;
    };
    void click(Place place);
    void drag(Place from, Place to);
    void key(char letter);
    bool near(Place place, unsigned long colour) const;
    bool coversTheScreen() const;
    double between(double least, double most);
    template <size_t N>
    Place anyOf(const Place (&places)[N]) {
        return places[std::uniform_int_distribution<size_t>(0, N - 1)(mWhim)];
    }
    /// Says whether the input reached the screen; throws once it has failed a few times in a row.
    bool xdotool(const std::string& actions);

    std::string mDisplay, mActivity;
    std::mt19937 mWhim;
    int mClicks = 0, mDrags = 0, mKeys = 0; ///< that reached the screen
    int mClosed = 0;
    int mSlips = 0; ///< the input that failed since the last that went through
};

} // namespace blorvy::bench
