#pragma once

#include "bake/models/builder/model.h"

#include <array>

/// The kit for the rescue's stages. Times are frames of the clip, as in tables/rescue_scripts.tsv.
namespace blorvy::models::rescue {

/// Where something is at a frame. Its turn and size count from its rest; a size of 0 hides it.
struct Stop {
    float frame;
    Vec3 at;
    Vec3 turn{0};
    float size = 1;
    Ease ease = Ease::Smooth;
};
using Track = std::vector<Stop>;

/// Where the hero waits, and where it and the saved animal end up.
inline const Vec3 kHome{0, 0, -2}, kHeroEnd{-0.8f, 0, -2}, kAnimalEnd{0.95f, 0, -2};
/// Turns of the hero, who rests facing the camera.
inline const Vec3 kFacingLeft{0, 65, 0}, kFacingRight{0, -65, 0};

/// One clip "rescue1" to "rescue3".
class Rescue {
public:
    Rescue(Model& model, int number, float lastCue);

    /// From home, and back to the photo's place by the last cue.
    Rescue& hero(Track track);
    /// The same from the animal's place.
    Rescue& animal(Track track);
    /// A node that is part of the set.
    Rescue& move(const std::string& node, const Track& track);
    /// Shrinks such a node away at that frame.
    Rescue& vanish(const std::string& node, float frame, float frames = 5);
    /// A new node that pops up at the track's first stop and away after its last.
    Rescue& prop(const std::string& name, const Shape& shape, Track track);
    /// Rocks a node about its axes between two frames.
    Rescue& rock(const std::string& node, Vec3 degrees, float period, float from, float to);
    /// A rope between two moving points, for as long as the second track lasts.
    Rescue& rope(const std::string& name, const Track& from, const Track& to);

private:
    Model& mModel;
    Clip& mClip;
    int mNumber;
    float mLastCue;
};

struct StageLayout {
    std::array<Vec3, 3> animals;
    float animalSize;
    Vec3 camera, lookAt;
    float fieldOfView = 40;
};

/// Adds the markers, the mounts and the clips "intro" and "idle". The nodes named in `bobbing` rise and fall together.
void layOut(Model& m, const StageLayout& layout, const std::vector<std::string>& bobbing = {});

/// The tools, drawn in the xy plane with their grip at the origin, pointing up.
namespace tool {
Shape hook();
Shape ladder(float length);
Shape scissorBlade();
Shape reel();
Shape slingshot();
Shape noose();
Shape straw(Vec3 to);
Shape lifeRing();
Shape log(float length);
Shape fanStand();
Shape fanBlades();
Shape hairdryer();
Shape hammer();
Shape magnet();
Shape knife();
Shape crowbar();
} // namespace tool

} // namespace blorvy::models::rescue
