#include "engine/clock.h"
#include "engine/display.h"
#include "engine/preferences.h"
#include "foundation/ui.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>

// These need a display of their own, as ./check gives them.
namespace blorvy {
namespace {

using testing::HasSubstr;
using Window = test::EngineTest;

std::string outputOf(const std::string& command) {
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1; echo status $?").c_str(), "r"), pclose);
    std::string output;
    for (int c; (c = std::fgetc(pipe.get())) != EOF;) output += static_cast<char>(c);
    return output;
}

TEST_F(Window, ARealClickPressesAButtonAtAnySizeAndItsLineReachesTheSoundDevice) {
    const auto recording = data.path() / "out.wav", settings = data.path() / "openal.conf";
    files::write(settings,
                 fmt::format("[general]\ndrivers=wave\nsample-type=int16\n[wave]\nfile={}\n", recording.string()));
    setenv("ALSOFT_CONF", settings.c_str(), true);
    const auto xdotool = [](const char* command) {
        return outputOf(
            fmt::format("xdotool search --sync --all --pid {} --name 'Blorvy Puxes' {}", getpid(), command));
    };

    AudioSource voice;
    int presses = 0;
    auto& screen = scene::spawn<test::Scripted>();
    screen.drawing = [&] {
        if (ui::iconButton({480, 100, 100, 100}, ui::Icon::Speaker) && ++presses == 1)
            voice.play(assets::clip("sfx/coach/S_CMO_3"));
        if (presses == 2 && !voice.isPlaying()) engine::requestQuit();
    };
    screen.after(0.3f, [&] { xdotool("windowraise %1 mousemove --window %1 530 150 click 1"); });
    screen.after(1, [&] { xdotool("windowsize --sync %1 900 480"); });
    // Half the size, in the middle of the window.
    screen.after(2, [&] { xdotool("mousemove --window %1 555 75 click 1"); });
    screen.after(30, engine::requestQuit);
    Display(Display::Kind::Window).run();

    EXPECT_EQ(presses, 2);
    const ClipPtr heard = AudioClip::decode("", files::read(recording).value_or(""));
    ASSERT_TRUE(heard);
    EXPECT_GT(std::ranges::max(heard->samples()), 3000);
}

TEST_F(Window, TheVerdictOnSmoothedEdgesIsKeptFromOneStartToTheNext) {
    const auto start = [] {
        scene::spawn<test::Scripted>().after(0.5f, engine::requestQuit);
        Display display(Display::Kind::Window);
        display.run();
        engine::shutDown(); // which stores the preferences
        return display.smoothsEdges();
    };
    const bool judged = start();
    EXPECT_EQ(DevicePrefs::getInt("smoothededges", -1), judged);
    // A stored verdict holds, whatever judging would say now.
    DevicePrefs::setInt("smoothededges", !judged);
    EXPECT_EQ(start(), !judged);
    EXPECT_EQ(DevicePrefs::getInt("smoothededges", -1), !judged);
}

TEST_F(Window, TheGameSaysWhatToDoWithoutADisplayOrContent) {
    const std::string game =
        fmt::format("timeout 20 '{}/blorvy' --data '{}'", files::programFolder().string(), data.path().string());
    const std::pair<std::string, std::string> cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY " + game, "There is no display"},
        {"BLORVY_CONTENT=/nowhere " + game, "Bake it with ./play"},
        {game + " --server file:///etc", "not an http(s) address"},
    };
    for (const auto& [command, message] : cases)
        EXPECT_THAT(outputOf(command), testing::AllOf(HasSubstr(message), testing::Not(HasSubstr("status 0"))));
}

} // namespace
} // namespace blorvy
