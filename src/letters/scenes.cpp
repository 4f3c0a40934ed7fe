/*
 * Builds the two art room scenes and connects the overlay to the coach's hooks. buildArtRoom()
 * sets up what both scenes share and returns the node that already carries the IA; "draw_letter"
 * adds the drawing components to it, "Paint" adds paintmain. paintmain takes a letter from the
 * current bucket, hands it to the overlay and ends the game when mWorking falls.
 */
#include "letters/scenes.h"

#include "avatar/avatar.h"
#include "avatar/backpack.h"
#include "buckets/bucket_data.h"
#include "coach/hooks.h"
#include "coach/hud.h"
#include "coach/music_player.h"
#include "curriculum/curriculum_holder.h"
#include "curriculum/qz_consts.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "foundation/movers.h"
#include "letters/overlay/overlay.h"
#include "letters/scenes/alphabet.h"
#include "teaching/interactive.h"
#include "teaching/teaching.h"

namespace blorvy {
namespace {

/// The scene "Paint": a skill bucket's one letter, painted in the overlay.
class paintmain final : public Component {
public:
    // Needs IA::The, set by the IA that buildArtRoom() has put on the same node. The path
    // "01_Uppercase/Interactive_A" gives the letter "a" in "capital"; it is put in lower case
    // first, so the search for "lowercase" does not depend on how the path is written.
    void start() override {
        const std::string path = text::lower(letterPath());
        IA::mBGScreen = false;
        IA::The->StartWithLetters(path.substr(path.size() - 1),
                                  text::contains(path, "lowercase") ? "lowercase" : "capital", IA::kPaintOnly, false);
    }

    void update() override {
        if (IA::mWorking) return;
        // Switched off first, so that the game is ended once and not again in later updates.
        enabled = false;
        PuxMain::EndGame();
    }

private:
    /// Its last character is the letter.
    static std::string letterPath() {
        const BucketData* bucket = BucketData::getBucketByIndex();
        const int game = BucketData::getGame();
        // The tests stand in this order because the later ones read games[game], which needs a
        // bucket and an index in range. If one fails, the capital A is painted.
        const bool paints = bucket && game >= 0 && game < std::ssize(bucket->games) &&
                            bucket->games[game].id == QZ_Consts::BUCKET_PAINTING &&
                            !bucket->games[game].moviePath().empty();
        return paints ? bucket->games[game].moviePath() : "01_Uppercase/Interactive_A";
    }
};

/// The art room with its easel, the pux and the coach's voice. Gives the drawing plane's origin.
Node& buildArtRoom() {
    scene::spawn<CurriculumHolder>();
    Node& room = scene::instantiate("letters/art_room");
    // The camera is placed by the room's FarTarget, so the room has to be there first.
    Node& camera = Camera::createMain(room.require("FarTarget").position(), Vec3(0)).node();
    camera.localRotation = kNoRotation;
    camera.get<Camera>()->fieldOfView = 45;
    camera.add<VIruCamera>().after(0, [] { letterMan::SetCamera(1, 1); });

    putOnBackpack(Avatar::GetPux("PuxPos"));
    addGameHud({.scoreBoard = false});
    MusicPlayer::PlayMusicTheme("letterpaint");

    Node& root = room.require("drawLetterRoot");
    root.add<IA>();
    return root;
}

} // namespace

void addLetterScenes() {
    scene::add("draw_letter", [] {
        // The room comes first, because it makes the main camera that the next line adds Teaching
        // to.
        Node& root = buildArtRoom();
        Camera::main()->node().add<Teaching>();
        root.add<IA2>();
        root.add<letterMan>();
    });
    scene::add("Paint", [] { buildArtRoom().add<paintmain>(); });
}

void connectLetterOverlay() {
    CoachHooks::canPumpLetter.connect(IA::CanPumpLetter);
    CoachHooks::startPaintAndPump.connect([](const std::string& letters, const std::string& mode, int paintPumpMode) {
        // The result tells whether there is an overlay to ask, not whether it can use the letters.
        // No fourth argument is given, so the skip button is allowed.
        if (IA::The) IA::The->StartWithLetters(letters, mode, paintPumpMode);
        return static_cast<bool>(IA::The);
    });
}

} // namespace blorvy
