#include "autoplay/frame/player.h"
#include "engine/scene.h"
#include "flow/flags.h"

namespace blorvy::autoplay {
namespace {

/// Picks a song or two from the hi-fi, pokes the dog and the flea while they dance, and then quits. With sight words
/// it listens, and a "wrong answer" is to skip a song.
class DancePlayer final : public Player {
public:
    void play(Child& child) override {
        if (child.tapButton("quit")) return child.wait(1);
        if (child.lastHeard("dogsongs/") && child.lastHeard("dogsongs/")->start != mSongStart) return dance(child);
        if (child.button("close")) return pickSong(child);
        if (child.picture("dance/hand") && mSongs < 2) {
            child.wait(3);
            child.snapshot("room");
            poke(child, scene::find("radio") ? "radio" : "jukebox");
        } else if (child.picture("dance/hand")) {
            child.tapButton("pause");
        }
        child.wait(1);
    }

private:
    static void poke(Child& child, std::string_view name) {
        if (const Node* node = scene::find(name)) child.tap(child.placeOf(*node));
    }

    static void pickSong(Child& child) {
        child.snapshot("menu");
        if (!child.chance(0.6f) || !child.tapButton("right")) child.tapButton("play");
        child.wait(0.6f);
    }

    void dance(Child& child) {
        mSongStart = child.lastHeard("dogsongs/")->start;
        ++mSongs;
        child.wait(4);
        if (!child.answersRight() && child.tapButton("skip")) return;
        poke(child, "dog");
        child.wait(3);
        poke(child, "flea");
    }

    double mSongStart = -1;
    int mSongs = 0;
};

const Plays kStudio{{.scenes = {"DanceStudio"}, .player = make<DancePlayer>, .lesson = 13, .prepare = [] {
                         ActivityBoardFlags::boardType = 1;
                         ActivityBoardFlags::rewardTime = 180;
                     }}};

} // namespace
} // namespace blorvy::autoplay
