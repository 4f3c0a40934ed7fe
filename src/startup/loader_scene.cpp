#include "startup/loader_scene.h"

#include "buckets/bucket_data.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "foundation/assets.h"
#include "foundation/basics.h"
#include "foundation/ui.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "server/content_loader.h"
#include "server/session.h"

#include <utility>

namespace blorvy {
namespace {

constexpr float kLastFrame = 20, kFramesPerSecond = 10, kBarDelay = 0.5f;
constexpr int kBarSteps = 25;
/// Of the content loader's steps in one update: more than a scene's garments and the steps before them come to.
constexpr int kMostPasses = 200;

int lessonToPaint() {
    const BucketData* bucket = BucketData::getBucketByIndex();
    return bucket && bucket->id == BucketData::SB_LOWERCASE ? 2 : 1;
}

} // namespace

void LoaderScene::Load(const std::string& target) {
    mTargetScene = target;
    scene::load("LoaderScene");
}

void LoaderScene::leaveFailedScene(const std::string& failed) {
    mTargetScene.clear();
    // Without a start screen there is nothing to show; what failed is in the log.
    if (failed == "StartScreen" || failed == "LoadNewScene") return;
    if (!Duvazuz::loginOK || failed == "ActivityBoard" || failed == "LoaderScene")
        return Duvazuz::isOnline && Duvazuz::loginOK ? Duvazuz::ForceLogOut() : scene::load("StartScreen");
    Common::ChangeScene("ActivityBoard");
}

void LoaderScene::onCreate() {
    if (mTargetScene.empty() || mTargetScene == "StartScreen") return;
    Prefs::SetString("curanimscene", "");
    Duvazuz::SaveAsset();
}

void LoaderScene::start() {
    if (mTargetScene.empty()) {
        log::warning("there is no target scene!");
        mTargetScene = "ActivityBoard";
    }
    log::info("LoaderScene.Start() - LOADING: {}", mTargetScene);
    AB::needClothesIcons = mTargetScene == "PuxHome";
    startLoading();
}

void LoaderScene::startLoading() {
    if (mTargetScene == "GameShow") {
        AB::Unload();
        AB::StartLoadingSGSBundle();
    } else if (mTargetScene == "Paint") {
        AB::SetAssetBundle(lessonToPaint());
        AB::StartLoadingBundle();
    } else if (mTargetScene == "PuxHome") {
        AB::Unload();
        AB::StartLoadingClothesIcons();
    } else if (mTargetScene == "Workbook" || mTargetScene == "DanceStudio" || mTargetScene == "LessonSelect") {
        if (mTargetScene != "Workbook") AB::Unload();
        // They need no load, but a lesson that was selected and never loaded would keep us here for ever.
        if (AB::IsLessonToLoad()) AB::StartLoadingBundle();
    } else {
        if (skipBundleAndVideo) AB::SetAssetBundle(PuxMain::GetLesson());
        skipVideo ? AB::StartLoadingBundle() : AB::StartLoading();
    }
}

void LoaderScene::update() {
    mAnimFrame += Time::kStep * kFramesPerSecond;
    if (mAnimFrame > kLastFrame) mAnimFrame = 1 + wrap(mAnimFrame, 1);
    delay += Time::kStep;
    if (delay > kBarDelay && frames::isWholeFrame()) loadingIndex = std::min(loadingIndex + 1, kBarSteps);

    if (mTargetScene.empty()) return;
    if (mTargetScene == "LessonSelect") return scene::load(std::exchange(mTargetScene, ""));
    // The loader's steps only note what is held, so they all pass in this one: one a step had every scene change,
    // the learner's Start among them, wait five or six steps, each with its frame drawn, before the scene opened.
    for (int pass = 0; pass < kMostPasses && !AB::IsLoadingFinished() && !AB::IsLoadingFailed(); ++pass) AB::Refresh();
    if (AB::IsLoadingFailed()) {
        mTargetScene.clear();
        Duvazuz::isOnline ? Duvazuz::ForceLogOut() : scene::load("StartScreen");
    } else if (AB::IsLoadingFinished() && !AB::IsLessonToLoad()) {
        openTarget();
    }
}

void LoaderScene::openTarget() {
    log::info("------------ LOADED ASSET BUNDLES: {}", AB::GetLoadedBundleCount());
    skipBundleAndVideo = skipVideo = false;
    scene::load(std::exchange(mTargetScene, ""));
}

void LoaderScene::onGui() {
    ui::meadow();
    gui::picture(Rect::around(kScreen.center(), {180, 300}),
                 AB::Load<Texture>(fmt::format("gfx/LoadinPux{:04}", static_cast<int>(mAnimFrame))));
    if (delay > kBarDelay)
        ui::progressBar({220, 672, 200, 32}, static_cast<float>(loadingIndex) / kBarSteps, ui::Tone::Sun);
}

} // namespace blorvy
