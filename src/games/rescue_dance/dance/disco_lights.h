#pragma once

#include "engine/camera.h"

namespace blorvy::dance {

/// The room's light show: the coloured lamp, the stroboscope, the floor, the ball and its spots on the wall. Whatever
/// the scene lacks is left out.
class DiscoLights final : public Component {
public:
    void startShow();
    /// The ball runs down afterwards.
    void stopShow();
    /// For five seconds, and only during the show.
    void startStroboscope();

    void onCreate() override;
    void update() override;

private:
    void followSwipe();
    void ChangeLight();
    void UpdateBall();
    void UpdateWall();
    void UpdateFloor();
    void UpdateStroboscope();
    void StopStroboscope();
    void ChangeFloorLightPattern();
    void paintTile(Node& tile, Color face, Color glow);
    void setDiscoLight(Color color);

    bool musicIsPlaying = false;

    Handle<Light> discoLight, sunLight;
    Vec3 mPhases{0}; ///< of red, green and blue
    Color sunLightColor;
    bool stroboscope = false, strobeLight = false;
    float strobeTime = 0;

    std::vector<Handle<Node>> tiles;
    float floorTime = 0;
    int floorLightPattern = 0;
    size_t pattern1Index = 0;

    Handle<Node> discoBall, wall;
    float discoBallAngle = 0, inertia = 0, sweepSpeed = 0;
    bool ballTapped = false;
    std::optional<float> mSwipeStart;

    std::vector<TexturePtr> reflectionTextures;
    int wallTextureIndex = 0;
    float wallTime = 0;
};

} // namespace blorvy::dance
