#include "reading_child.h"

#include "screen.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace blorvy::bench {
namespace {

/// The places were read off its screens at 640 x 960.
constexpr unsigned long kDarkButton = 0x373737, kAnswerButton = 0xCEB6A5;

/// A child's keys, as often as letters come in the words it reads.
constexpr std::string_view kLetters =
    "eeeeeeeeeeeettttttttaaaaaaaaooooooooiiiiiiinnnnnnnssssssrrrrrrhhhhhlllldddcccuuummmfffppgggwwyybbvk";

} // namespace

ReadingChild::ReadingChild(std::string display, std::string activity, unsigned seed)
    : mDisplay(std::move(display)), mActivity(std::move(activity)), mWhim(seed) {
    if (!plays(mActivity)) throw std::runtime_error("No child knows how to play " + mActivity);
}

bool ReadingChild::plays(const std::string& activity) {
    return activity == "readingh" || activity == "wordsgame" || activity == "imagename" ||
           activity == "click_on_letter" || activity == "letter-in-word";
}

double ReadingChild::turn() {
    // A message over the whole screen, as the one that says that its voices are not installed: its close button.
    if (coversTheScreen()) {
        click({595, 45});
        ++mClosed;
        return between(1, 2);
    }
    if (mActivity == "readingh") {
        // "I am Ready", then the words flash by, then "Yes, I saw it!" and "No, it was not there!".
        if (near({330, 455}, kDarkButton)) {
            click({418, 470});
            return between(0.5, 1);
        }
        if (near({340, 450}, kAnswerButton) && near({340, 560}, kAnswerButton)) {
            click(std::bernoulli_distribution(0.5)(mWhim) ? Place{470, 470} : Place{470, 545});
            return between(1.5, 2.5);
        }
        return 0.5; // the words are shown
    }
    if (mActivity == "wordsgame") {
        // The falling words are typed, a letter at a time.
        key(kLetters[std::uniform_int_distribution<size_t>(0, kLetters.size() - 1)(mWhim)]);
        return between(0.4, 1);
    }
    if (mActivity == "imagename") {
        // A picture of the bar at the top onto the place above a name; once the bar is empty, one already dropped.
        static constexpr Place kBar[] = {{54, 50}, {160, 50}, {264, 50}, {370, 50}};
        static constexpr Place kAboveNames[] = {{128, 256}, {320, 256}, {512, 256}, {128, 592}, {320, 592}, {512, 592}};
        std::vector<Place> pictures;
        for (const Place place : kBar)
            if (const auto bar = colourAt(mDisplay, place.x, 100); bar && !near(place, *bar)) pictures.push_back(place);
        const Place from = pictures.empty()
                               ? anyOf(kAboveNames)
                               : pictures[std::uniform_int_distribution<size_t>(0, pictures.size() - 1)(mWhim)];
        drag(from, anyOf(kAboveNames));
        return between(2, 3.5);
    }
    if (mActivity == "click_on_letter") {
        // The letter asked for is shown at the top right; the letters to choose from ride the train and its smoke.
        static constexpr Place kLetterPlaces[] = {{173, 686}, {280, 686}, {387, 686}, {168, 780},
                                                  {276, 780}, {383, 780}, {490, 780}};
        click(anyOf(kLetterPlaces));
        return between(1.5, 2.5);
    }
    // letter-in-word: the words that hold the letter at the top are chosen, then "OK".
    static constexpr Place kWords[] = {{97, 240}, {270, 240}, {441, 240}, {97, 412}, {270, 412}, {441, 412},
                                       {97, 584}, {270, 584}, {441, 584}, {97, 756}, {270, 756}};
    click(std::bernoulli_distribution(0.25)(mWhim) ? Place{588, 770} : anyOf(kWords));
    return between(1.2, 2);
}

std::string ReadingChild::done() const {
    return fmt::format("{} clicks, {} drags, {} keys, {} messages closed", mClicks, mDrags, mKeys, mClosed);
}

bool ReadingChild::xdotool(const std::string& actions) {
    const std::string command = fmt::format("DISPLAY={} xdotool {} >/dev/null 2>&1", mDisplay, actions);
    // A hand that slips now and then plays on; one that never reaches the screen does not play at all.
    constexpr int kMostSlips = 5;
    const bool reached = std::system(command.c_str()) == 0;
    mSlips = reached ? 0 : mSlips + 1;
    if (mSlips >= kMostSlips) throw std::runtime_error("The comparison program took no input: " + command);
    return reached;
}

void ReadingChild::click(Place place) {
    if (xdotool(fmt::format("mousemove {} {} click 1", place.x, place.y))) ++mClicks;
}

void ReadingChild::drag(Place from, Place to) {
    // Held, then moved in a few steps, as a hand drags: a jump straight to the end is not taken as a drag.
    std::string actions = fmt::format("mousemove {} {} mousedown 1", from.x, from.y);
    constexpr int kSteps = 5;
    for (int step = 1; step <= kSteps; ++step)
        actions += fmt::format(" sleep 0.1 mousemove {} {}", from.x + (to.x - from.x) * step / kSteps,
                               from.y + (to.y - from.y) * step / kSteps);
    if (xdotool(actions + " sleep 0.3 mouseup 1")) ++mDrags;
}

void ReadingChild::key(char letter) {
    if (xdotool(fmt::format("key {}", letter))) ++mKeys;
}

bool ReadingChild::near(Place place, unsigned long colour) const {
    const auto seen = colourAt(mDisplay, place.x, place.y);
    if (!seen) return false;
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((*seen >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF)) > 16)
            return false;
    return true;
}

bool ReadingChild::coversTheScreen() const {
    constexpr int kWhite = 0xE8;
    return std::ranges::all_of(std::initializer_list<Place>{{320, 300}, {320, 500}, {100, 600}}, [&](Place place) {
        const auto seen = colourAt(mDisplay, place.x, place.y);
        return seen && ((*seen >> 16) & 0xFF) >= kWhite && ((*seen >> 8) & 0xFF) >= kWhite && (*seen & 0xFF) >= kWhite;
    });
}

double ReadingChild::between(double least, double most) {
    return std::uniform_real_distribution<double>(least, most)(mWhim);
}

} // namespace blorvy::bench
