/*
 * Plays two word games, "Blimp" and "Cleartheboard", by taking the asked word from the last
 * matching clip and looking for it on the screen. Both do nothing until there is a question, and
 * both can err on purpose. The prepare functions at the end set up the learner's progress or the
 * bucket before the scene starts.
 */
#include "autoplay/frame/player.h"
#include "buckets/bucket_data.h"
#include "engine/text.h"
#include "profile/player_data.h"
#include "profile/pux_main.h"

namespace blorvy::autoplay {
namespace {

/// What follows the marker in the last clip that has it.
std::string lastWord(const Child& child, const std::string& marker) {
    // "coachwords/cwords_the" with the marker "coachwords/cwords_" gives "the"; with no such clip
    // yet the result is empty.
    const Heard* clip = child.lastHeard(marker);
    return clip ? clip->path.substr(clip->path.find(marker) + marker.size()) : "";
}

/// Sends the flea under the asked word, or by mistake under another, and out of the way of the rest.
class BlimpPlayer final : public Player {
public:
    void play(Child& child) override {
        child.wait(0.1f);
        const std::string asked = lastWord(child, "coachwords/cwords_");
        if (asked.empty()) return;
        if (!mWantsRight) mWantsRight = child.answersRight();

        // The first card is the lowest.
        for (const gui::Item& item : child.screen().items) {
            const Vec2 place = item.screenRect().center();
            if (item.text.empty() || place.y < 540 || place.y > 640 || item.style.size < 30) continue;
            // When the child is to be right, only the asked word is caught; when it is to err,
            // every other word is caught and the asked one dodged. To dodge, it taps the far side:
            // a card at 200 sends the flea to 620, one at 400 to 20.
            const bool takes = (text::lower(item.text) == asked) == *mWantsRight;
            child.snapshot("falling");
            child.tap({takes ? place.x : place.x < 320 ? 620 : 20, 760});
            child.wait(takes ? 1.35f : 0.5f);
            // The wish holds until something is caught, however many cards are dodged before that.
            if (takes) mWantsRight.reset();
            return;
        }
    }

private:
    std::optional<bool> mWantsRight;
};

class WordWallPlayer final : public Player {
public:
    void play(Child& child) override {
        child.wait(0.5f);
        if (!child.button("questionmark_n")) return;
        child.snapshot("asked");
        // A clip such as "words_cat2" asks for "cat", so the digit has to go before tiles are
        // compared.
        const std::string asked = text::replace(lastWord(child, "words_"), "2", "");
        std::vector<Rect> others;
        // The width keeps smaller buttons from being taken for word tiles.
        for (const gui::ButtonItem& tile : child.buttons())
            if (tile.rect.width > 150 && text::lower(tile.name) != asked) others.push_back(tile.rect);
        if (child.answersRight() || others.empty())
            child.tapButton(asked);
        else
            child.tap(others[child.pick(others.size())].center());
    }
};

void danceToSightWords() {
    for (const std::string& word : PlayerData::HFWTargets) PlayerData::setHFWProgress(word, 1, "dance");
}

void enterBucketWithWall() {
    constexpr int kDoubleL = 7, kWallGame = 1;
    PuxMain::SetBucketList({kDoubleL});
    BucketData::setLevel(0);
    BucketData::setGame(kWallGame);
}

const Plays kBlimp{
    {.scenes = {"Blimp"}, .player = make<BlimpPlayer>, .lesson = 13, .mode = 7, .prepare = danceToSightWords}};
const Plays kWordWall{
    {.scenes = {"Cleartheboard"}, .player = make<WordWallPlayer>, .lesson = 21, .prepare = enterBucketWithWall}};

} // namespace
} // namespace blorvy::autoplay
