/*
 * Tests the two loading steps that come before a scene opens. LoadNewScene copies the files named
 * in a list from the content folder to the data folder and goes on to StartScreen, or asks the
 * program to quit if a file is absent. LoaderScene gets the bundles and the item list for a
 * requested target and then opens it. Target scenes are registered with empty bodies, so only the
 * way to them is tested.
 */
#include "engine/preferences.h"
#include "foundation/basics.h"
#include "server/content_loader.h"
#include "startup/first_run.h"
#include "startup/loader_scene.h"
#include "support/log_capture.h"
#include "support/small_course.h"

namespace blorvy {
namespace {

using testing::ElementsAreArray;

class FirstRun : public test::EngineTest {
protected:
    void start(const std::string& list) {
        files::setContentFolder(content.path());
        files::write(content.path() / "tables/first_run_files.txt", list);
        files::write(content.path() / "public/a/b.txt", "packaged");
        assets::clear();
        scene::add("StartScreen", [] {});
        scene::spawn<LoadNewScene>();
        engine::stepFor(3);
    }

    test::TemporaryFolder content;
};

TEST_F(FirstRun, CopiesWhatIsListedAndStaysInItsFolder) {
    // The empty entry between the semicolons is skipped. The path that climbs out of the folder is
    // reported as an error, yet it does not keep the start screen from opening.
    start("a/b.txt;;../../escape;\n");
    EXPECT_EQ(files::read(data.path() / "public/a/b.txt"), "packaged");
    EXPECT_EQ(scene::name(), "StartScreen");
    EXPECT_THAT(logged.errors, testing::Contains(testing::HasSubstr("outside their folder")));
}

TEST_F(FirstRun, AFileThatCannotBeCopiedEndsTheProgramWithAReason) {
    start("absent.txt");
    EXPECT_TRUE(engine::isQuitRequested());
    // The step is not marked as done when a copy fails.
    EXPECT_EQ(DevicePrefs::getInt("LoadNewSceneDone"), 0);
    EXPECT_THAT(logged.errors, testing::Contains(testing::HasSubstr("public/absent.txt")));
}

using Loader = test::LearnerTest;

TEST_F(Loader, OpensEveryTargetWithTheBundlesThatItNeeds) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"ActivityBoard", {"lesson12bundle"}}, {"Paint", {"lesson1bundle"}},     {"GameShow", {"SGS_05"}},
        {"PuxHome", {"clothesicons"}},         {"Workbook", {"lesson12bundle"}}, {"DanceStudio", {"lesson12bundle"}}};
    scene::add("LoaderScene", [] { scene::spawn<LoaderScene>(); });
    for (const auto& [target, bundles] : cases) {
        scene::add(target, [] {});
        // Bundles held for the previous target would otherwise be counted for this one.
        AB::UnloadAll();
        AB::SetAssetBundle(12);
        // Set anew for each target, so the check at the end of the loop shows that every load
        // clears it.
        Prefs::SetString("curanimscene", "movie_award");
        // A capture for each target, so that messages of an earlier one cannot satisfy the check.
        const test::LogCapture logged;
        Common::ChangeScene(target);
        // The scene opens at once: the loader's own steps are no reason to wait a frame each.
        int steps = 0;
        while (scene::name() != target && steps < 60) engine::step(), ++steps;
        EXPECT_EQ(scene::name(), target);
        EXPECT_LE(steps, 2) << target;
        EXPECT_THAT(AB::heldBundles(), ElementsAreArray(bundles)) << target;
        const std::string first = target == "GameShow"  ? "quiz story"
                                  : target == "PuxHome" ? "clothes icons"
                                                        : "lesson";
        EXPECT_THAT(logged.infos,
                    testing::IsSupersetOf({"Loading state = " + first, std::string("Loading state = item list"),
                                           std::string("Loading state = none")}))
            << target;
        EXPECT_EQ(Prefs::GetString("curanimscene"), "");
    }
    EXPECT_GT(AB::itemIDList.size(), 14);
}

} // namespace
} // namespace blorvy
