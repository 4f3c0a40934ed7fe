#pragma once

#include "engine/audio.h"
#include "engine/node.h"
#include "foundation/basics.h"

/// The helpers that every scene uses: those of "foundation/basics.h", and these.
namespace blorvy::Common {

// Effects share one source that ends with the scene, so each cuts off the one before.
/// Plays "sfx/" + name in the active language, with its subtitle.
void PlaySFX(std::string_view name, float volume = 1);
/// Plays the path as it is, with its subtitle.
void PlaySFX2(std::string_view path);
void PlaySFX(ClipPtr clip, float volume);
void StopSFX();
bool IsSFXPlay();

// From a GUI pass.
/// Dims the screen behind a dialog.
void DrawFadeScreen();
/// The same, and resets the GUI matrix.
void FadeToBlack();
/// Covers the screen with white, and resets the GUI matrix.
void FadeToWhite();
/// Repeats the picture at the size of `tile` over `area`; the last tiles are drawn whole.
void TileTexture(const TexturePtr& texture, Rect tile, Rect area);

/// Sets the speed of every clip of the object to 0, or back to 1. Null is allowed.
void PauseAnim(bool pause, Node* object);
void SetLayerRecursively(Node& object, int layer);

std::string GetPhonemeTexPath(const std::string& phoneme);
/// The printed letter or letters, square, on a clear ground. "A" and "a_big" give the capital. Null for "".
TexturePtr GetPhonemeTexture(const std::string& phoneme);
inline TexturePtr GetPhonemeTex(const std::string& phoneme) {
    return GetPhonemeTexture(phoneme);
}
/// The printed word (twice as wide as high, on a clear ground), or with `picture` what it shows. Null, quietly, for ""
/// and for a word without a picture.
TexturePtr getWordTexture(const std::string& word, bool picture = false);
void ClearPhonemeTextures();

/// Whether a touch is down or has just lifted.
bool IsPossibleSelection();
/// These two count y UPWARDS from the bottom of the screen, unlike `input`, the GUI and the cameras.
Vec2 GetTouchPos();
Vec2 GetInputDelta();
/// The tilt, in g; upright is (0, -1).
float GetAccX();
float GetAccY();
/// On the step of a release, the name of the collider's node under the pointer; otherwise "".
std::string CheckCollision();

} // namespace blorvy::Common

namespace blorvy::CommonJax {

/// The movement of that touch in this step, y upwards. There is only touch 0.
Vec2 GetInputDelta(int index);

} // namespace blorvy::CommonJax
