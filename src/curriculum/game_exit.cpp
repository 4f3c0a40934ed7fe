/*
 * Leaves a scene by one of three ways out, tried in this order: the award film, the curriculum's
 * own transition, the activity board. The film returns early, so the lesson's content is put back
 * only for the other two. What decides is partly stored (the lesson's learned flag) and partly
 * asked of the current curriculum, which may be absent.
 */
#include "curriculum/game_exit.h"

#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "engine/clock.h"
#include "engine/scene.h"
#include "flow/flags.h"
#include "foundation/basics.h"
#include "foundation/buttons.h"
#include "profile/learner_hooks.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

#include <fmt/core.h>

namespace blorvy {
namespace {

using C = Curriculum;

// Earned items alone do not bring the film: without a curriculum, in the vocabulary exam or during
// a lesson check the answer is false before they are looked at.
bool isAwardDue() {
    if (!C::The || C::The->Mode == "vocabularyexam" || PoolFlags::IsLessonCheck) return false;
    const bool earned = !C::The->GetEarned().empty();
    Common::LogWarning(earned ? "earned > 0 => starting award movie" : "earned = 0 => award movie skipped");
    return earned;
}

/// Three scenes replace the lesson's content with their own.
void returnToLessonContent(int lesson) {
    // Only these three scenes call `SetAssetBundle`, and any unloading comes before it. Elsewhere
    // the loader is merely told to skip bundle and video.
    const std::string& here = scene::name();
    if (here == "GameShow") GameExitHooks::UnloadSGSBundle();
    if (here == "DanceStudio") Common::LogWarning("Exit from DanceStudio");
    if (here == "PuxHome") GameExitHooks::UnloadClothesIcons();
    if (here == "GameShow" || here == "PuxHome" || here == "DanceStudio")
        GameExitHooks::SetAssetBundle(lesson);
    else
        LoaderSceneFlags::skipBundleAndVideo = true;
}

} // namespace

void leaveGame(bool tellCamera) {
    Common::LogWarning("*************** QuitButtonExit() ********************");
    if (tellCamera) sendToMainCamera("QuitButtonPushed");
    // A scene can be left while time stands still at scale 0, which would carry over into the next
    // one. Any other scale is kept.
    if (Time::scale() == 0) Time::setScale(1);
    if (isAwardDue()) return Common::ChangeScene("movie_award");

    const int lesson = PuxMain::GetLesson(), mode = PuxMain::GetModeI();
    const bool lessonLearned = Prefs::GetInt(lessonLearnedKey(lesson)) == 1;
    const bool modeLearned = C::The && C::The->IsModeLearned(PuxMain::GetMode(mode));
    // A scene entered before a lesson is loaded has no curriculum yet; that is not a failure of play, so a warning.
    if (!C::The) Common::LogWarning("No Curriculum, modelearned = false");
    Common::LogWarning(fmt::format(
        "level = {} lessonlearned = {} modelearned = {} lesson = {} mode = {} BookPrinted = {}", scene::name(),
        lessonLearned, modeLearned, lesson, mode, Prefs::GetInt(fmt::format("BookPrinted.{}", lesson))));
    if (C::The) Common::LogWarning(fmt::format("mode = {} Curriculum.The.Mode = {}", mode, C::The->Mode));
    returnToLessonContent(lesson);

    // The stored lesson flag outranks the mode, so a learned lesson moves on even if the current
    // mode is not learned.
    if (lessonLearned) {
        if (scene::name() == "assessment") LoaderSceneFlags::skipVideo = true;
        LearnerHooks::ChangeLessonLearned();
    } else if (modeLearned && mode != C::eSentenceBuilding) {
        // `modeLearned` can be true only when `C::The` is set, so this branch needs no null test
        // of its own.
        if (mode == C::eCapital || mode == C::eLowerCase) C::The->Mode = PuxMain::GetMode(mode);
        C::The->Transition();
    } else {
        // A learned sentence-building mode ends here too, as does a scene without a curriculum
        // unless its lesson is learned.
        Common::LogWarning(" QUIT, load ActivityBoard");
        // Not `ChangeScene`: a waiting school sign-on does not divert this way out.
        LoaderSceneFlags::mTargetScene = "ActivityBoard";
        scene::load("LoaderScene");
    }
}

} // namespace blorvy
