/*
 * Gathers helpers that many scenes call: scene changes, pausing, sound effects, fades, phoneme and
 * word pictures, and touch input. Effects played by name, path or clip end at one shared audio
 * source, created when first needed, and pausing, stopping and asking whether an effect plays all
 * act on that source. Work such as the lesson page, the coach, the music and subtitles is reached
 * through `calls`.
 */
#include "foundation/common.h"

#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/device.h"
#include "engine/gui.h"
#include "engine/http.h"
#include "engine/input.h"
#include "engine/preferences.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/calls.h"
#include "flow/flags.h"
#include "foundation/assets.h"
#include "foundation/locale.h"
#include "foundation/printed.h"

#include <set>

namespace blorvy::Common {
namespace {

struct SharedEffect final : Component {
    AudioSource source;
};
Handle<SharedEffect> sharedEffect;

void playWithSubtitle(std::string_view path, std::string_view subtitle, float volume) {
    const ClipPtr clip = AB::Load<AudioClip>(path);
    PlaySFX(clip, volume);
    // The subtitle is requested even when the clip is missing; its length is then given as -1.
    calls::showSubtitle(std::string(subtitle), clip ? clip->length() : -1);
}

} // namespace

void ChangeScene(const std::string& target) {
    // A waiting sign-on replaces the requested scene with the start screen. The check on the
    // current scene lets the start screen itself move on; without it, each change would lead back
    // there while the sign-on waits.
    const bool signOnWaits = DevicePrefs::getString("urlSchemeNew") == "1" && scene::name() != "StartScreen";
    if (signOnWaits)
        LoginFlags::message = "Thank you for using Blorvy Puxes, we are currently processing your log in request.";
    LoaderSceneFlags::mTargetScene = signOnWaits ? "StartScreen" : target;
    scene::load("LoaderScene");
}

void QuitButtonExit(bool sendMessage) {
    calls::quitButtonExit(sendMessage);
}

bool IsPaused() {
    return Time::scale() == 0;
}

void togglePause() {
    // Read once before the scale changes, because `IsPaused` looks at that very scale. The lesson
    // page and the effect are told the new state, while the coach and music calls get no argument.
    // Resuming sets the scale to 1, not to a remembered value.
    const bool pausing = !IsPaused();
    calls::pauseLessonPage(pausing);
    if (sharedEffect) pausing ? sharedEffect->source.pause() : sharedEffect->source.resume();
    Time::setScale(pausing ? 0 : 1);
    calls::toggleCoachPause();
    calls::toggleMusicPause();
}

bool IsInGamePlayButton() {
    return calls::isPlayButtonShown();
}

bool InternetAvailable() {
    // After a failed contact the answer is no at once, without asking about the host.
    return internetCheckResult && http::client().isReachable(serverAddress);
}

std::string GetUID() {
    return device::id();
}

void PlaySFX(std::string_view name, float volume) {
    // The path is localised, but the subtitle is looked up by the bare name; `PlaySFX2` uses its
    // path for both.
    playWithSubtitle(Locale::GetSfxPath("sfx/" + std::string(name)), name, volume);
}

void PlaySFX2(std::string_view path) {
    playWithSubtitle(path, path, 1);
}

void PlaySFX(ClipPtr clip, float volume) {
    if (!sharedEffect) sharedEffect = scene::create("audio_gameobject").add<SharedEffect>();
    sharedEffect->source.volume = volume;
    sharedEffect->source.play(std::move(clip));
}

void StopSFX() {
    if (sharedEffect) sharedEffect->source.stop();
}

bool IsSFXPlay() {
    return sharedEffect && sharedEffect->source.isPlaying();
}

void DrawFadeScreen() {
    gui::fill(kScreen, kBlack.withAlpha(0.75f));
}

void FadeToBlack() {
    DrawFadeScreen();
    gui::setMatrix({});
}

void FadeToWhite() {
    gui::fill(kScreen, kWhite);
    gui::setMatrix({});
}

void TileTexture(const TexturePtr& texture, Rect tile, Rect area) {
    // A tile without width or height would never advance the loops below.
    if (tile.width <= 0 || tile.height <= 0) return;
    // Tiles are not cut at the edge: over an area 250 wide, tiles of 100 start at 0, 100 and 200,
    // and the last reaches 50 past the end.
    for (tile.y = area.y; tile.y < area.bottom(); tile.y += tile.height)
        for (tile.x = area.x; tile.x < area.right(); tile.x += tile.width) gui::picture(tile, texture);
}

void PauseAnim(bool pause, Node* object) {
    if (!object) return;
    Animation& animation = object->animation();
    // Resuming puts every clip at speed 1, whatever speed it had before.
    for (const std::string& clip : animation.clipNames()) animation[clip].speed = pause ? 0 : 1;
}

void SetLayerRecursively(Node& object, int layer) {
    object.setLayerRecursively(layer);
}

// Marks keep their own name; others ask `calls` first and fall back to the phoneme without its
// leading star. With no name from there, "*a" gives "gfx/phonemes/a" and "A" gives
// "gfx/phonemes/A_big". The capital is judged by the phoneme passed in, not by the name found.
std::string GetPhonemeTexPath(const std::string& phoneme) {
    const bool isMark = phoneme == "." || phoneme == "_" || phoneme == "'";
    const bool isCapital = phoneme.size() == 1 && phoneme[0] >= 'A' && phoneme[0] <= 'Z';
    std::string name = isMark ? phoneme : calls::phonemePictureName(phoneme);
    if (name.empty()) name = phoneme.starts_with('*') ? text::replace(phoneme, "*", "") : phoneme;
    return "gfx/phonemes/" + name + (isCapital ? "_big" : "");
}

namespace {
/// The phoneme pictures found missing since the score board last started, each reported once.
std::set<std::string> gMissingPhonemePictures;
} // namespace

TexturePtr GetPhonemeTexture(const std::string& phoneme) {
    if (phoneme.empty()) return nullptr;
    const std::string path = GetPhonemeTexPath(phoneme);
    TexturePtr texture = AB::Load<Texture>(path);
    // `insert` reports true only for a path not yet in the set, so repeated requests warn once
    // until `ClearPhonemeTextures` empties it.
    if (!texture && gMissingPhonemePictures.insert(path).second) LogWarning("missing texture : " + path);
    return texture;
}

TexturePtr getWordTexture(const std::string& word, bool picture) {
    if (word.empty()) return nullptr;
    // Uses `Find`, so a word without a picture gives null and no report. "cat" leads to
    // "gfx/pictures/cat.picture" or "gfx/words/word_cat.picture".
    return AB::Find<Texture>((picture ? "gfx/pictures/" : "gfx/words/word_") + word + ".picture");
}

void ClearPhonemeTextures() {
    forgetPrintedPictures();
    gMissingPhonemePictures.clear();
}

bool IsPossibleSelection() {
    return input::touch().has_value();
}

Vec2 GetTouchPos() {
    return flipY(input::position());
}

Vec2 GetInputDelta() {
    const auto& touch = input::touch();
    // A touch that has just begun, rests or ends gives zero; only the moving phase passes its
    // delta on.
    return touch && touch->phase == Touch::Phase::Moved ? CommonJax::GetInputDelta(0) : Vec2(0);
}

float GetAccX() {
    return input::acceleration().x;
}

float GetAccY() {
    return input::acceleration().y;
}

// Answers only in a step where the touch is released, with the name of the node under it. No
// release, no camera and no hit all give an empty string.
std::string CheckCollision() {
    const Camera* camera = Camera::main();
    if (!input::released() || !camera) return {};
    const auto hit = scene::raycast(camera->screenRay(input::position()));
    if (!hit) return {};
    Log("Tapped on: " + hit->node->name + " tag: " + hit->node->tag);
    return hit->node->name;
}

} // namespace blorvy::Common

blorvy::Vec2 blorvy::CommonJax::GetInputDelta(int index) {
    const auto& touch = input::touch();
    // The y is negated to agree with the flipped positions of `GetTouchPos`. Only one touch is
    // tracked, so any index but 0 gives zero.
    return touch && index == 0 ? Vec2(touch->delta.x, -touch->delta.y) : Vec2(0);
}
