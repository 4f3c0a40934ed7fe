#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/display.h"
#include "engine/draw.h"
#include "engine/files.h"
#include "engine/gui.h"
#include "engine/inner/gl_objects.h"
#include "engine/inner/renderer.h"
#include "engine/input.h"
#include "engine/random.h"
#include "support/engine_fixture.h"

#include <dlfcn.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <malloc.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <thread>

namespace {
int gDriverCompiles = 0;
/// While set, the sets of the renderer's preparation in whose drawing the driver made code, as it counts them drawn;
/// that code then takes longer to make than a step's share of the preparation.
const blorvy::Renderer* gPreparing = nullptr;
std::vector<size_t> gSetsWithCode;
long gWindowPixelsCleared = 0; ///< of their colour
int gWindowWidth = 0, gWindowHeight = 0;
long gTrianglesLookingUpPictures = 0, gTrianglesOfOneColour = 0; ///< drawn as arrays, as pictures and fills are
long gMeshTriangles = 0;                                         ///< drawn by their indices, as meshes are
long gHazyMeshTriangles = 0;                                     ///< of those, drawn by a program that mixes in a haze
bool gSlowFrames = false;
bool gBusyFrames = false; ///< each drawing takes 25 ms more of the processor, as on a slower one
double gBusierBy = 0;     ///< else each takes this many seconds more of it
/// Of the fills drawn while asked, how many were drawn and how many of those left a pixel.
int gLightsSet = 0; ///< calls that set a program's three numbers, as of a light or the haze
bool gAskWhetherFillsShow = false;
int gFillsDrawn = 0, gFillsShown = 0;
int gHandOvers = 0; ///< of what was sent so far, to the driver
bool gCountPicturePixels = false;
long gPicturePixels = 0; ///< that programs which look up a picture may fill, while counted
long gFillPixels = 0;    ///< that the GUI's fills of one colour may fill, while counted
/// While set, how the pictures drawn by programs that look them up were filtered, where smaller than them.
bool gNoteFilters = false;
std::set<GLint> gFilters;
} // namespace

// Counts what hands the driver what has been sent. Defined here, this is called in place of the library's.
extern "C" void glFlush() {
    using Flush = void (*)();
    static const auto flush = reinterpret_cast<Flush>(dlsym(RTLD_NEXT, "glFlush"));
    ++gHandOvers;
    flush();
}

// Makes frames slower than 60 a second when asked. Defined here, this is called in place of the library's.
extern "C" void glFinish() {
    using Finish = void (*)();
    static const auto finish = reinterpret_cast<Finish>(dlsym(RTLD_NEXT, "glFinish"));
    if (gSlowFrames) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto processor = [] {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
    };
    for (const double start = processor(); processor() - start < (gBusyFrames ? 0.025 : gBusierBy);) {}
    finish();
}

// The software graphics driver makes a module of code for each new way of drawing. Defined here, this is called first.
extern "C" void* LLVMModuleCreateWithNameInContext(const char* name, void* context) {
    using Create = void* (*)(const char*, void*);
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "LLVMModuleCreateWithNameInContext"));
    ++gDriverCompiles;
    if (gPreparing) {
        gSetsWithCode.push_back(gPreparing->setsPrepared());
        std::this_thread::sleep_for(blorvy::Renderer::kPreparingPerStep);
    }

    return create(name, context);
}

// Counts the pixels of the window whose colour is cleared. Defined here, this is called in place of the library's.
extern "C" void glClear(GLbitfield mask) {
    using Clear = void (*)(GLbitfield);
    static const auto clear = reinterpret_cast<Clear>(dlsym(RTLD_NEXT, "glClear"));
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    if (mask & GL_COLOR_BUFFER_BIT && framebuffer == 0) {
        GLint box[4] = {0, 0, gWindowWidth, gWindowHeight};
        if (glIsEnabled(GL_SCISSOR_TEST)) glGetIntegerv(GL_SCISSOR_BOX, box);
        const long width = std::min(box[0] + box[2], gWindowWidth) - std::max(box[0], 0),
                   height = std::min(box[1] + box[3], gWindowHeight) - std::max(box[1], 0);
        gWindowPixelsCleared += std::max(width, 0L) * std::max(height, 0L);
    }
    clear(mask);
}

// Counts what sets three numbers of a program. Defined here, this is called in place of the library's.
extern "C" void glUniform3fv(GLint location, GLsizei count, const GLfloat* value) {
    using Set = void (*)(GLint, GLsizei, const GLfloat*);
    static const auto set = reinterpret_cast<Set>(dlsym(RTLD_NEXT, "glUniform3fv"));
    ++gLightsSet;
    set(location, count, value);
}

// Counts the triangles drawn by a program that looks up a picture at each pixel, and those drawn by one that does not.
// Defined here, this is called in place of the library's.
extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    using Draw = void (*)(GLenum, GLint, GLsizei);
    static const auto draw = reinterpret_cast<Draw>(dlsym(RTLD_NEXT, "glDrawArrays"));
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    const bool lookingUp = glGetUniformLocation(program, "picture") >= 0;
    (lookingUp ? gTrianglesLookingUpPictures : gTrianglesOfOneColour) += count / 3;
    if (gNoteFilters && lookingUp) {
        GLint filter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        gFilters.insert(filter);
    }
    // What it may fill: the scissor's box, or else all that it draws into.
    const bool fillsGui = !lookingUp && glGetUniformLocation(program, "toClip") >= 0;
    if (gCountPicturePixels && (lookingUp || fillsGui)) {
        GLint box[4] = {};
        glGetIntegerv(GL_VIEWPORT, box);
        if (glIsEnabled(GL_SCISSOR_TEST)) {
            GLint scissor[4] = {};
            glGetIntegerv(GL_SCISSOR_BOX, scissor);
            const GLint left = std::max(box[0], scissor[0]), bottom = std::max(box[1], scissor[1]),
                        right = std::min(box[0] + box[2], scissor[0] + scissor[2]),
                        top = std::min(box[1] + box[3], scissor[1] + scissor[3]);
            box[2] = std::max(right - left, 0);
            box[3] = std::max(top - bottom, 0);
        }
        (lookingUp ? gPicturePixels : gFillPixels) += long(box[2]) * box[3];
    }
    // A fill of the GUI, rather than the background, has a place on the screen.
    if (!gAskWhetherFillsShow || lookingUp || glGetUniformLocation(program, "toClip") < 0)
        return draw(mode, first, count);
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_ANY_SAMPLES_PASSED, query);
    draw(mode, first, count);
    glEndQuery(GL_ANY_SAMPLES_PASSED);
    GLuint shown = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &shown);
    glDeleteQueries(1, &query);
    ++gFillsDrawn;
    gFillsShown += shown != 0;
}

// Counts the triangles of meshes. Defined here, this is called in place of the library's.
extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    using Draw = void (*)(GLenum, GLsizei, GLenum, const void*);
    static const auto draw = reinterpret_cast<Draw>(dlsym(RTLD_NEXT, "glDrawElements"));
    gMeshTriangles += count / 3;
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    if (glGetUniformLocation(program, "haze") >= 0) gHazyMeshTriangles += count / 3;
    draw(mode, count, type, indices);
}

namespace blorvy {
namespace {

using test::Scripted;
using Gui = test::EngineTest;

/// A main camera over a sky and two flat blue figures side by side, left and right, that a test may move.
std::vector<Node*> twoFiguresUnderASky() {
    Camera::createMain({0, 0, -5}, Vec3(0)).backgroundTop = Color(0.3f, 0.6f, 1, 1);
    std::vector<Node*> figures;
    for (const float x : {-1.5f, 1.5f}) {
        Node& figure = *figures.emplace_back(&scene::create("figure"));
        figure.mesh = Mesh::quad();
        figure.materials = {{.color = Color(0, 0, 1, 1), .lit = false}};
        figure.localPosition.x = x;
        figure.localScale = Vec3(0.8f);
    }
    return figures;
}

TEST(SmoothingBudget, IsGivenUpForGoodOnceTwoOfEightFramesInARowAreOverABudgetOfSixtyASecond) {
    constexpr double fast = 0.016, slow = 0.017;
    const struct {
        const char* what;
        std::vector<double> frames;
        bool allows;
    } cases[] = {
        {"always in time", std::vector<double>(500, fast), true},
        {"one frame over", {fast, slow, fast, fast}, true},
        {"two over, eight apart", {slow, fast, fast, fast, fast, fast, fast, fast, slow, fast}, true},
        {"two over, seven apart", {slow, fast, fast, fast, fast, fast, fast, slow}, false},
        {"two in a row, then in time", {slow, slow, fast, fast, fast, fast, fast, fast, fast, fast, fast}, false},
    };
    for (const auto& [what, frames, allows] : cases) {
        SmoothingBudget budget;
        bool allowed = true;
        for (const double seconds : frames) allowed = budget.allows(seconds);
        EXPECT_EQ(allowed, allows) << what;
    }
}

// Frames whose time is some of their own and some of the world's pixels, the share that each judgement chooses drawn
// at the next. A heavy part of a scene that began at all the pixels took two frames over the budget at each of the
// shares it stepped down through, and frames that left room with the computer to itself but not on the clock, where
// the frame's thread and the driver's threads take turns at the cores and the window system copies the frame, had the
// share grow to where they missed; a heavy part that stayed just under the budget, where the clock has some of its
// frames over, was left at its share; and so was a part that left a tenth of the budget, which the clock had over now
// and then on cores whose speed changes from moment to moment.
TEST(ShareBudget, ComesAtOnceToAShareThatFitsAndGrowsOnlyWhereTheClockLeavesRoomToo) {
    const std::span<const float> shares = Renderer::kWorldShares;
    const struct {
        const char* what;
        double own, pixels, idle; ///< ms of a frame: its own, its pixels' at all of them, and what the clock adds
        int every;                ///< and where each so many frames waits 25 ms more on the clock, how many
        float from;
        int frames;
        float after;
        int mostOver; ///< frames over the budget with the computer to itself
    } cases[] = {
        {"a heavy part from all the pixels", 8, 12.4, 0.4, 0, 1, 400, 0.45f, 2},
        {"a heavy part from three quarters", 8, 12.4, 0.4, 0, 0.75f, 400, 0.55f, 2},
        {"room only without what the clock adds", 7.6, 10.7, 1.8, 0, 0.5f, 900, 0.5f, 0},
        {"room on the clock too", 5.3, 14.2, 0.4, 0, 0.5f, 900, 0.55f, 0},
        {"room on the clock but for a few frames that others kept from the cores", 5.3, 14.2, 0.4, 40, 0.5f, 900, 0.55f,
         0},
        {"a busy computer, whose clock runs long", 5.3, 21.3, 26.7, 0, 0.55f, 900, 0.55f, 0},
        {"over on the clock only by the window system's copy", 8, 6.2, 0.9, 0, 1, 400, 0.75f, 0},
        {"a heavy part from half the pixels, which the least share leaves room to grow from", 1.8, 51.6, 0.4, 0, 0.5f,
         900, 0.45f, 2},
        {"over at the least share", 17.8, 17.8, 0.4, 0, Renderer::kLeastWorldScale, 100, Renderer::kLeastWorldScale,
         100},
        {"a heavy part that stays just under the budget", 8, 9.8, 0.3, 0, 0.75f, 400, 0.65f, 0},
        {"a part that leaves a fifth of the budget", 8, 8.9, 0.3, 0, 0.75f, 400, 0.75f, 0},
        {"a part that leaves only a tenth of the budget", 9, 10, 0.3, 0, 0.75f, 400, 0.55f, 0},
    };
    for (const auto& frame : cases) {
        ShareBudget budget;
        float share = frame.from;
        int over = 0;
        for (int i = 0; i < frame.frames; ++i) {
            const double seconds = (frame.own + frame.pixels * share * share) / 1000;
            const double wall = seconds + (frame.idle + (frame.every && i % frame.every == 0 ? 25 : 0)) / 1000;
            over += seconds > 1.0 / 60;
            const auto now = std::ranges::find(shares, share) - shares.begin();
            share = budget.judge(seconds, wall, shares, static_cast<size_t>(now)).value_or(share);
        }
        EXPECT_EQ(share, frame.after) << frame.what;
        EXPECT_LE(over, frame.mostOver) << frame.what;
    }
}

TEST_F(Gui, ATapGoesOnceToTheFrontButtonThatItBeganAndEndedOn) {
    std::string taps;
    scene::spawn<Scripted>().drawing = [&] {
        if (gui::button({0, 0, 200, 200}, "first")) taps += "first";
        if (gui::button({100, 100, 200, 200}, "second")) taps += "second";
        gui::beginGroup({400, 400, 100, 100});
        if (gui::button({50, 50, 200, 200}, "clipped")) taps += "clipped";
        gui::endGroup();
        gui::rotateAround(90, {0, 700});
        if (gui::button({0, 600, 200, 100}, "turned")) taps += "turned";
    };
    auto& front = scene::spawn<Scripted>();
    front.guiDepth = -1;
    front.drawing = [] { gui::blockTouches({0, 0, 50, 50}); };

    const std::tuple<Vec2, Vec2, std::string> cases[] = {
        {{150, 150}, {150, 150}, "first"}, {{250, 250}, {250, 250}, "second"},  {{250, 250}, {350, 350}, ""},
        {{20, 20}, {20, 20}, ""},          {{460, 460}, {460, 460}, "clipped"}, {{520, 520}, {520, 520}, ""},
        {{50, 850}, {50, 850}, "turned"},  {{150, 650}, {150, 650}, ""},
    };
    for (const auto& [down, up, expected] : cases) {
        taps.clear();
        input::feedPress(down);
        input::feedRelease(up); // within one step
        engine::stepFor(0.1f);
        EXPECT_EQ(taps, expected) << down.x << ", " << down.y;
    }
}

TEST_F(Gui, AButtonIsCoveredWhereItsCentreLiesOnAnEarlierEnabledButtonOrBlockOfItsPass) {
    int passes = 0;
    auto& front = scene::spawn<Scripted>();
    front.guiDepth = -1;
    front.drawing = [&] {
        ++passes;
        gui::blockTouches({0, 0, 50, 50});
        if (passes % 2) gui::button({600, 0, 40, 40}, "odd");
    };
    scene::spawn<Scripted>().drawing = [&] {
        gui::button({0, 0, 200, 200}, "first");
        gui::button({100, 100, 50, 50}, "on the first");
        gui::button({10, 10, 20, 20}, "under the block");
        gui::setEnabled(false);
        gui::button({300, 0, 100, 100}, "disabled");
        gui::setEnabled(true);
        gui::button({325, 25, 50, 50}, "on the disabled");
        gui::button({500, 0, 100, 100}, "before a block");
        gui::blockTouches({500, 0, 100, 100});
        gui::beginGroup({600, 0, 100, 100});
        gui::button({0, 0, 40, 40}, passes % 2 ? "on the odd" : "alone");
        gui::endGroup();
    };
    const auto covered = [] {
        std::string names;
        for (const gui::ButtonItem& button : gui::recordedFrame().buttons)
            if (button.covered) names += button.name + "; ";
        return names;
    };
    const std::string odd = "on the first; under the block; on the odd; ", even = "on the first; under the block; ";
    // Also when the frame is read only now and then, it is the last pass's.
    for (const auto& [steps, expected] :
         {std::pair(1, odd), std::pair(1, even), std::pair(2, even), std::pair(3, odd)}) {
        for (int step = 0; step < steps; ++step) engine::step();
        EXPECT_EQ(covered(), expected) << passes;
        EXPECT_EQ(covered(), expected) << passes;
    }
}

TEST_F(Gui, ItemsAreShownBackToFrontByDepthAndThoseOfOneDepthInTheOrderDrawn) {
    const auto labels = [](std::vector<std::pair<int, std::string>> drawn) {
        return [drawn] {
            for (const auto& [depth, text] : drawn) {
                gui::setDepth(depth);
                gui::label({0, 0, 100, 100}, text, {});
            }
        };
    };
    Scripted& first = scene::spawn<Scripted>();
    first.drawing = labels({{0, "a"}, {2, "b"}, {-1, "c"}, {2, "d"}, {0, "e"}});
    scene::spawn<Scripted>().drawing = labels({{1, "f"}, {1, "g"}, {3, "h"}, {-1, "i"}});
    const auto shown = [] {
        std::string shown;
        for (const gui::Item& item : gui::recordedFrame().items) shown += item.text;
        return shown;
    };
    // The second draws first in the next pass, as it ended in front.
    for (const char* expected : {"hbdfgaeci", "hbdfgaeic"}) {
        engine::step();
        EXPECT_EQ(shown(), expected);
    }
    // Looked at only now and then, as on a still screen, the frame is that of the last pass, whose size is known first.
    int passes = 0;
    scene::spawn<Scripted>().drawing = labels({{-2, "x"}});
    scene::spawn<Scripted>().drawing = [&] {
        gui::setDepth(passes % 2 ? 4 : -3);
        gui::label({0, 0, 100, 100}, std::to_string(++passes), {});
    };
    for (const auto& [steps, expected] :
         {std::pair(1, "hbdfgaeicx1"), std::pair(2, "hbdfgaeicx3"), std::pair(3, "6hbdfgaeicx")}) {
        for (int step = 0; step < steps; ++step) engine::step();
        EXPECT_EQ(gui::recordedItemCount(), 11u);
        EXPECT_EQ(shown(), expected);
        EXPECT_EQ(shown(), expected);
    }
    // One that goes draws no more, and the others keep their order.
    first.node().destroy();
    engine::step();
    engine::step();
    EXPECT_EQ(shown(), "8hfgix");
}

TEST_F(Gui, KeptItemsAreAddedAgainOnlyWhileWhatTheyShowAndTheStateUnderThemStayTheSame) {
    struct {
        bool same = true, offersButton = false, enabled = true;
        Color tint = kWhite;
        Vec2 shift{0};
        int depth = 0;
    } now;
    gui::Kept kept;
    int built = 0, taps = 0;
    scene::spawn<Scripted>().drawing = [&] {
        gui::fill({0, 0, 10, 10}, kWhite);
        const gui::Scope scope;
        gui::setColor(now.tint);
        gui::setEnabled(now.enabled);
        gui::translate(now.shift);
        gui::setDepth(now.depth);
        if (!kept.replays(now.same)) {
            ++built;
            gui::picture({20, 20, 50, 50}, Texture::white(), Color::hex(0x336699));
            gui::label({20, 80, 200, 40}, "kept", {});
            if (now.offersButton && gui::button({20, 20, 50, 50}, "kept")) ++taps;
            if (now.offersButton) gui::blockTouches({0, 0, 100, 100});
            kept.keep();
        }
        // Later buttons still find what the kept ones take.
        gui::button({40, 40, 10, 10}, "under");
    };
    std::vector<gui::Item> whenBuilt;
    std::vector<gui::ButtonItem> buttonsWhenBuilt;
    const auto step = [&] {
        const int before = built;
        engine::step();
        if (built > before) {
            whenBuilt = gui::recordedFrame().items;
            buttonsWhenBuilt = gui::recordedFrame().buttons;
        }
        EXPECT_EQ(gui::recordedFrame().items, whenBuilt);
        EXPECT_EQ(gui::recordedFrame().items.size(), 3u);
        const auto& buttons = gui::recordedFrame().buttons;
        EXPECT_EQ(buttons.size(), buttonsWhenBuilt.size());
        for (size_t i = 0; i < std::min(buttons.size(), buttonsWhenBuilt.size()); ++i) {
            EXPECT_EQ(buttons[i].name, buttonsWhenBuilt[i].name);
            EXPECT_EQ(buttons[i].rect, buttonsWhenBuilt[i].rect);
            EXPECT_EQ(buttons[i].enabled, buttonsWhenBuilt[i].enabled);
            EXPECT_EQ(buttons[i].covered, buttonsWhenBuilt[i].covered);
        }
        return built - before;
    };

    const struct {
        const char* change;
        std::function<void()> make;
        int builtThen, builtAfter;
    } cases[] = {
        {"first pass", [] {}, 1, 0},
        {"what it shows", [&] { now.same = false; }, 1, 0},
        {"the tint", [&] { now.tint = kWhite.withAlpha(0.5f); }, 1, 0},
        {"the matrix",
         [&] {
             now.shift = {5, 0};
         },
         1, 0},
        {"the depth", [&] { now.depth = 3; }, 1, 0},
        {"a button and a block among them", [&] { now.same = false, now.offersButton = true; }, 1, 0},
        {"the enabled flag", [&] { now.enabled = false; }, 1, 0},
        {"enabled again", [&] { now.enabled = true; }, 1, 0},
        {"a touch held elsewhere",
         [&] {
             input::feedPress({600, 900});
         },
         1, 1},
        {"the touch let go",
         [&] {
             input::feedRelease({600, 900});
             engine::step();
         },
         1, 0},
        {"no more button", [&] { now.same = false, now.offersButton = false; }, 1, 0},
    };
    for (const auto& [change, make, builtThen, builtAfter] : cases) {
        make();
        EXPECT_EQ(step(), builtThen) << change;
        now.same = true;
        EXPECT_EQ(step(), builtAfter) << change;
        EXPECT_EQ(step(), builtAfter) << change;
    }
    EXPECT_EQ(taps, 0);

    // A tap on a kept button is seen in the step in which it ends.
    now.same = false, now.offersButton = true;
    step();
    now.same = true;
    EXPECT_EQ(step(), 0);
    input::feedPress({30, 30});
    EXPECT_EQ(step(), 1);
    input::feedRelease({30, 30});
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(step(), 1); // drawn once more after the touch, without it
    EXPECT_EQ(step(), 0);
}

TEST_F(Gui, KeptItemsAreCopiedOutOnlyForAPassThatIsReadAndShowAsThatPassHadThemWhateverBecomesOfThemAfter) {
    const TexturePtr before = Texture::fromImage("before", Image(1, 1)),
                     after = Texture::fromImage("after", Image(1, 1));
    std::optional<gui::Kept> kept{std::in_place};
    TexturePtr shown = before;
    bool same = true, readsInPass = false;
    const auto names = [] {
        std::string names;
        for (const gui::Item& item : gui::recordedFrame().items)
            names += (item.texture ? item.texture->name() : item.text) + " ";
        return names;
    };
    scene::spawn<Scripted>().drawing = [&] {
        gui::label({0, 0, 10, 10}, "own", {});
        if (kept && !kept->replays(same)) {
            gui::picture({20, 20, 50, 50}, shown);
            gui::label({20, 80, 200, 40}, "kept", {});
            kept->keep();
        }
        gui::label({0, 200, 10, 10}, "last", {});
    };
    // Read in the next pass, after the part above has drawn itself anew.
    std::string readInPass;
    scene::spawn<Scripted>().drawing = [&] {
        if (readsInPass) readInPass = names();
    };

    engine::step();
    EXPECT_EQ(names(), "own before kept last ");
    // Passes that nobody reads hold no copies of what the part keeps.
    const long held = before.use_count();
    for (int step = 0; step < 6; ++step) engine::step();
    EXPECT_EQ(gui::recordedItemCount(), 4u);
    EXPECT_EQ(before.use_count(), held);
    EXPECT_EQ(names(), "own before kept last ");
    engine::step();
    // The part draws something else and keeps that, and the pass before is read after that.
    shown = after, same = false, readsInPass = true;
    engine::step();
    EXPECT_EQ(readInPass, "own before kept last ");
    EXPECT_EQ(names(), "own after kept last ");
    same = true, readsInPass = false;
    engine::step();
    engine::step();
    // The part goes before its last pass is read.
    kept.reset();
    EXPECT_EQ(gui::recordedItemCount(), 4u);
    EXPECT_EQ(names(), "own after kept last ");
    engine::step();
    EXPECT_EQ(names(), "own last ");
    EXPECT_EQ(before.use_count(), 1);
}

TEST_F(Gui, ATextFieldEditsWholeCharacters) {
    TextField field("민", 3);
    input::feedText("준ab");
    engine::step();
    for (int i = 0; i < 2; ++i) input::feedKey(Key::Backspace, true);
    input::feedKey(Key::Enter, true);
    engine::stepFor(0.1f);
    EXPECT_EQ(field.text, "민");
    EXPECT_TRUE(field.done);
}

TEST_F(Gui, TextWrapsAndShrinksIntoItsRectangle) {
    const Rect box(10, 10, 200, 80);
    const auto layout = font::layout("the cat sat on a very big mat", {.size = 44, .wrap = true, .fit = true}, box);
    EXPECT_EQ(layout.lines.size(), 2u);
    for (const auto& line : layout.lines) EXPECT_LE(line.rect.right(), box.right() + 0.5f);
    EXPECT_LE(layout.lines.back().rect.bottom(), box.bottom() + 0.5f);
    EXPECT_TRUE(font::canDraw("¿Cuál? ñ"));
    EXPECT_TRUE(font::canDraw("글자 A를 찾아보세요"));
}

TEST_F(Gui, AWrappedLineNeverEndsInAWordAlone) {
    const TextStyle style{.size = 30, .wrap = true};
    const struct {
        std::string text, widestThatFits;
        std::vector<std::string> lines;
    } cases[] = {
        {"Do you want to wear it right now?", "Do you want to wear it right", {"Do you want to wear it", "right now?"}},
        // A word after a comma is a phrase of its own.
        {"Do you want to wear it, Sam?", "Do you want to wear it,", {"Do you want to wear it,", "Sam?"}},
        // Rather at a comma than inside the phrase after it.
        {"Yes, it is Meg!", "Yes, it is Meg", {"Yes,", "it is Meg!"}},
        // The line above keeps two words rather than give one away.
        {"big cat sat", "big cat", {"big cat", "sat"}},
    };
    for (const auto& row : cases) {
        const Rect box(0, 0, font::width(row.widestThatFits, style.size) + 1, 400);
        std::vector<std::string> lines;
        for (const font::Line& line : font::layout(row.text, style, box).lines) lines.push_back(line.text);
        EXPECT_EQ(lines, row.lines) << row.text;
    }
}

TEST_F(Gui, DrawsWorldTargetsAndGuiTheRightWayUpAndTheSameEveryTimeWithSmoothedAndHardEdges) {
    Image corners(2, 2, {0, 0, 255, 255});
    corners.set(0, 0, {255, 0, 0, 255});
    const auto marked = Texture::fromImage("red at the top left", corners);
    // Pictures of white shades and of one colour are kept smaller than they are.
    Image halfClear(2, 1, {255, 255, 255, 255});
    halfClear.set(1, 0, {255, 255, 255, 0});
    const auto shades = Texture::fromImage("white, then clear", halfClear);
    const auto plain = Texture::fromImage("plain", Image(64, 64, {40, 80, 120, 255}));
    constexpr int kFlatLayer = 3;
    scene::add("picture", [&] {
        Random::seed(7);
        Camera& main = Camera::createMain({0, 0, -5}, Vec3(0));
        main.orthographic = true; // 96 units of the screen to one of the world
        main.layerMask = ~(1u << kFlatLayer);
        Node& card = scene::create("card");
        card.mesh = Mesh::quad();
        card.materials = {{.texture = marked, .lit = false, .blended = true}};
        card.localScale = Vec3(2);
        // One target sees the card, which is a mesh, and one a picture alone, which is drawn straight into it.
        std::vector<TexturePtr> targets;
        for (const char* name : {"close", "flat"}) {
            auto& close = scene::spawn<Camera>();
            close.node().localPosition = {0, 0, -5};
            close.orthographic = true;
            close.orthographicSize = 1;
            close.layerMask = name == std::string("flat") ? 1u << kFlatLayer : ~(1u << kFlatLayer);
            close.target = targets.emplace_back(Texture::renderTarget(name, 64, 64));
        }
        burst({0, -3, 0}, {});
        Scripted& script = scene::spawn<Scripted>();
        script.updating = [&] { draw::quad(marked, Mat4(1), Vec2(2), kWhite, kFlatLayer); };
        script.drawing = [targets, shades, plain] {
            gui::picture({0, 0, 100, 100}, targets[0]);
            gui::picture({100, 0, 100, 100}, targets[1]);
            gui::picture({200, 0, 100, 100}, shades);
            gui::picture({300, 0, 100, 100}, plain);
            const gui::Scope scope;
            gui::setDepth(1);
            gui::fill({0, 0, 200, 200}, {0, 1, 0, 1}, 30);
        };
    });
    Display display(Display::Kind::OffScreen);
    const auto play = [&] {
        scene::load("picture");
        engine::stepFor(0.2f);
        return display.capture();
    };
    const Pixel red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    for (const bool smoothed : {true, false}) { // hard edges are drawn straight into the window
        display.keepEdges(smoothed);
        const Image picture = play();
        EXPECT_EQ(picture.at(240, 400), red) << smoothed;
        EXPECT_EQ(picture.at(240, 560), blue) << smoothed;
        for (const int left : {0, 100}) {
            EXPECT_EQ(picture.at(left + 10, 10), red) << left << smoothed;
            EXPECT_EQ(picture.at(left + 90, 10), blue) << left << smoothed;
        }
        EXPECT_EQ(picture.at(150, 150), (Pixel{0, 255, 0, 255})) << smoothed;
        EXPECT_EQ(picture.at(210, 50), (Pixel{255, 255, 255, 255})) << smoothed;
        EXPECT_EQ(picture.at(290, 50), picture.at(450, 50)) << smoothed;
        EXPECT_EQ(picture.at(350, 50), (Pixel{40, 80, 120, 255})) << smoothed;
        EXPECT_TRUE(play() == picture) << smoothed;
    }
}

// A small computer draws the world at a share of the window's pixels, hard edges too, and scales it up: the world's
// edges are blended across a pixel or two, and the GUI keeps its own.
TEST_F(Gui, AWorldAtAShareOfThePixelsIsScaledUpBehindAGuiThatKeepsItsOwnWithEitherEdges) {
    scene::add("card under a band", [] {
        Camera& main = Camera::createMain({0, 0, -5}, Vec3(0));
        main.orthographic = true; // 96 units of the screen to one of the world
        Node& card = scene::create("card");
        card.mesh = Mesh::quad();
        card.materials = {{.color = Color(1, 0, 0, 1), .lit = false}};
        card.localScale = Vec3(2.3f); // its sides between pixels, at either share
        scene::spawn<Scripted>().drawing = [] { gui::fill({0, 700, 333.3f, 100}, Color(0, 1, 0, 1)); };
    });
    struct Case {
        bool smoothed;
        float share;
        bool blended; ///< whether the side of the card is blended across pixels
    };
    for (const Case& shown : {Case{false, 1, false}, {false, 0.5f, true}, {true, 0.5f, true}}) {
        const std::string what = fmt::format("{} edges at {}", shown.smoothed ? "smoothed" : "hard", shown.share);
        Display display(Display::Kind::OffScreen);
        display.keepEdges(shown.smoothed);
        display.keepWorldScale(shown.share);
        scene::load("card under a band");
        engine::step();
        const Image picture = display.capture();
        const auto between = [&](int y, int from, int to) {
            const Pixel outside = picture.at(from, y), inside = picture.at(to, y);
            int count = 0;
            for (int x = from; x <= to; ++x) count += !(picture.at(x, y) == outside) && !(picture.at(x, y) == inside);
            return count;
        };
        EXPECT_EQ(picture.at(320, 480), (Pixel{255, 0, 0, 255})) << what;
        EXPECT_EQ(between(480, 150, 250) > 0, shown.blended) << what;
        EXPECT_EQ(between(750, 300, 360), 0) << what << ": the GUI's own side";
    }
}

// A software driver samples a picture several times slower than the game's own code scales it over the cores, and
// copies a picture of the window's size and order of channels as plain memory: the world's picture is scaled so and
// copied in, pixel for pixel as the driver would have drawn it as a quad, and the driver is handed no quad for it.
TEST_F(Gui, TheWorldsPictureIsScaledIntoTheWindowOnTheProcessorAndShowsWhatTheDriversQuadWould) {
    // A world in which every pixel differs from the next, under a band of the GUI.
    Image noise(97, 61);
    for (int y = 0; y < noise.height; ++y)
        for (int x = 0; x < noise.width; ++x)
            noise.set(x, y, {std::uint8_t(x * 37 + y * 11), std::uint8_t(x * y * 7), std::uint8_t((x ^ y) * 29), 255});
    const auto noisy = Texture::fromImage("noise", noise);
    scene::add("noise under a band", [&] {
        const std::vector<Node*> figures = twoFiguresUnderASky();
        Node& wall = scene::create("wall");
        wall.mesh = Mesh::quad();
        wall.materials = {{.texture = noisy, .lit = false}};
        wall.localPosition.z = 1;
        wall.localScale = Vec3(6, 4, 1);
        scene::spawn<Scripted>().drawing = [] { gui::fill({0, 800, 640, 60}, Color(0.9f, 0.5f, 0.1f, 1)); };
    });
    Display display(Display::Kind::OffScreen);
    scene::load("noise under a band");
    engine::step();
    const struct {
        bool smoothed;
        float share;
        int width, height; ///< of the window, letterboxed where not of the screen's shape
    } cases[] = {{false, 0.4f, 640, 960},   {false, 0.45f, 640, 960}, {false, 0.5f, 640, 960}, {false, 0.55f, 640, 960},
                 {false, 0.65f, 640, 960},  {true, 1, 640, 960},      {true, 0.85f, 640, 960}, {true, 0.5f, 640, 960},
                 {true, 0.4f, 640, 960},    {false, 0.5f, 701, 903},  {true, 0.45f, 701, 903}, {true, 0.75f, 563, 845},
                 {false, 0.65f, 300, 1000}, {true, 0.4f, 300, 1000}};
    for (const auto& shown : cases)
        for (const bool keepsPicture : {false, true}) {
            const std::string what =
                fmt::format("{} edges at {} in {}x{}{}", shown.smoothed ? "smoothed" : "hard", shown.share, shown.width,
                            shown.height, keepsPicture ? ", in a window that loses its pixels at each swap" : "");
            Renderer scaling, drawing;
            drawing.scalesOnProcessor = false;
            scaling.supersamples = false; // the same picture as the quad's, with the driver's samples
            const auto drawn = [&](Renderer& renderer) {
                renderer.useEdges(shown.smoothed);
                renderer.useWorldScale(shown.share);
                renderer.keepPicture(keepsPicture);
                renderer.drawFrame(shown.width, shown.height);
                return renderer.readScreen();
            };
            const Image scaled = drawn(scaling), quad = drawn(drawing);
            EXPECT_EQ(scaling.triangleCount(), drawing.triangleCount() - 2) << what;
            ASSERT_EQ(scaled.width, quad.width) << what;
            // The driver places each pixel's centre in the picture with single precision, and may round otherwise
            // where the sizes are odd.
            int wrong = 0, unlike = 0;
            for (size_t i = 0; i < quad.pixels.size(); ++i) {
                const Pixel a = scaled.pixels[i], b = quad.pixels[i];
                const int most = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                wrong += most > 1;
                unlike += most > 0;
            }
            EXPECT_EQ(wrong, 0) << what;
            EXPECT_LE(unlike, int(quad.pixels.size() / 100)) << what;
            if (shown.width == 640) {
                EXPECT_EQ(unlike, 0) << what;
            }
        }
}

// A software driver takes longer over four samples of a pixel than over four pixels: where the world's picture is
// scaled on the processor, smoothed edges are drawn at twice its pixels each way, with one sample each, and each two by
// two are averaged to one of its pixels. At half the window's pixels that is what hard edges draw at all of them,
// averaged and scaled up; drawn with the driver's samples, the slanted edges and the noise, sampled once a pixel,
// differ.
TEST_F(Gui, SmoothedEdgesOfAWorldScaledOnTheProcessorAreTheMeanOfFourPixelsDrawnWithHardEdges) {
    Image noise(97, 61);
    for (int y = 0; y < noise.height; ++y)
        for (int x = 0; x < noise.width; ++x)
            noise.set(x, y, {std::uint8_t(x * 37 + y * 11), std::uint8_t(x * y * 7), std::uint8_t((x ^ y) * 29), 255});
    const auto noisy = Texture::fromImage("noise", noise);
    scene::add("a slanted card before noise", [&] {
        twoFiguresUnderASky();
        Node& card = scene::create("card");
        card.mesh = Mesh::quad();
        card.materials = {{.color = Color(1, 0.2f, 0, 1), .lit = false}};
        card.localRotation = angleAxis(23, Vec3(0, 0, 1));
        card.localScale = Vec3(1.7f);
        Node& wall = scene::create("wall");
        wall.mesh = Mesh::quad();
        wall.materials = {{.texture = noisy, .lit = false}};
        wall.localPosition = {0, -2, 1};
        wall.localScale = Vec3(3, 1.5f, 1);
    });
    Display display(Display::Kind::OffScreen);
    scene::load("a slanted card before noise");
    engine::step();
    const struct {
        int width, height; ///< of the window, letterboxed where not of the screen's shape
        bool keepsPicture; ///< the game's own picture of the window, where the window loses its pixels at each swap
    } cases[] = {{640, 960, false}, {640, 960, true}, {600, 960, false}, {480, 800, true}};
    for (const auto& shown : cases) {
        const std::string what = fmt::format("{}x{}{}", shown.width, shown.height,
                                             shown.keepsPicture ? ", in a window that loses its pixels" : "");
        const auto drawn = [&](bool smoothed, bool supersamples) {
            Renderer renderer;
            renderer.supersamples = supersamples;
            renderer.useEdges(smoothed);
            renderer.useWorldScale(smoothed ? 0.5f : 1);
            renderer.keepPicture(shown.keepsPicture);
            renderer.drawFrame(shown.width, shown.height);
            return renderer.readScreen();
        };
        const Image hard = drawn(false, true);
        // The mean of each two by two, rounded, then scaled up as the driver samples, in the letterbox.
        const Rect box = Renderer::letterbox(shown.width, shown.height); // of an even size, centred
        const int left = int(box.x), top = int(box.y);
        const glm::ivec2 to(box.width, box.height), world = to / 2;
        std::vector<Pixel> averaged(size_t(world.x) * world.y), expected(size_t(to.x) * to.y);
        for (int y = 0; y < world.y; ++y)
            for (int x = 0; x < world.x; ++x) {
                const auto mean = [&](std::uint8_t Pixel::*channel) {
                    int sum = 2;
                    for (const int dy : {0, 1})
                        for (const int dx : {0, 1}) sum += hard.at(left + 2 * x + dx, top + 2 * y + dy).*channel;
                    return std::uint8_t(sum / 4);
                };
                averaged[size_t(y) * world.x + x] = {mean(&Pixel::r), mean(&Pixel::g), mean(&Pixel::b), 255};
            }
        Scaler(0).scale({averaged.data(), world.x}, world, to, {0, 0, to.x, to.y}, {expected.data(), to.x}, false);
        for (const bool supersamples : {true, false}) {
            const Image smoothed = drawn(true, supersamples);
            ASSERT_EQ(smoothed.width, hard.width) << what;
            // Where an edge passes through the centre of a pixel, the driver may take it for either side.
            int wrong = 0;
            for (int y = 0; y < to.y; ++y)
                for (int x = 0; x < to.x; ++x) {
                    const Pixel a = smoothed.at(left + x, top + y), b = expected[size_t(y) * to.x + x];
                    wrong += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 1;
                }
            if (supersamples)
                EXPECT_LE(wrong, to.x * to.y / 2000) << what;
            else
                EXPECT_GT(wrong, to.x * to.y / 200) << what << ", with the driver's samples";
        }
    }
}

// What else runs while the world's share is judged takes the driver's threads' cores for a while, and the clock runs on
// meanwhile; the processor time of the drawing hardly changes. A share judged on the clock alone was kept for good at
// the least, on a computer that has room for all the pixels once it is left to itself.
TEST_F(Gui, TheWorldsShareIsJudgedAsOnTheComputerLeftToItselfWhileOthersTakeItsCores) {
    Display display(Display::Kind::OffScreen, 64, 96); // so small that the test set leaves room at all its pixels
    display.keepEdges(false);
    for (const bool busy : {false, true}) {
        gSlowFrames = busy; // each drawing waits 20 ms more for its end, as for cores that others took
        display.judgeWorldScale();
        gSlowFrames = false;
        EXPECT_EQ(display.worldScale(), 1) << (busy ? "while others take the cores" : "alone");
    }
}

namespace {
/// One card before a still camera, stepped once: a world as light as any, for the verdicts on how frames are drawn.
void showACard() {
    scene::add("a card", [] {
        Camera::createMain({0, 0, -5}, Vec3(0));
        scene::create("card").mesh = Mesh::quad();
    });
    scene::load("a card");
    engine::stepFor(0.1f);
}
} // namespace

// The test set stands for the heaviest scenes only roughly. Where the frames that draw most of the world take longer
// than the budget, each as it would with the computer to itself, the world's share of the pixels is made smaller, to
// the share whose pixels would fit them, down to the least; where they have room to spare, larger again, up to all of
// them. Frames that take longer on the clock alone, as while others take the cores, do not make it smaller, and a
// share that was held stays.
TEST_F(Gui, TheWorldsShareFollowsWhatItsFramesTakeOfTheProcessorUnlessItIsHeld) {
    showACard();
    Display display(Display::Kind::OffScreen, 64, 96); // so small that the test set leaves room at all its pixels
    display.keepEdges(false);
    const struct {
        const char* what;
        bool busy, slow, held;
        float before, after;
        int frames;
    } cases[] = {
        {"frames that take longer on the processor", true, false, false, 1, Renderer::kLeastWorldScale, 60},
        {"frames that take longer on the clock alone", false, true, false, 1, 1, 60},
        {"frames that take longer on the processor with the share held", true, false, true, 1, 1, 60},
        {"frames with room to spare", false, false, false, Renderer::kLeastWorldScale, 1, 2500},
    };
    for (const auto& frames : cases) {
        if (frames.held) {
            display.keepWorldScale(frames.before);
        } else {
            gBusyFrames = frames.before < 1; // the test set too
            display.judgeWorldScale();
            gBusyFrames = false;
        }
        ASSERT_EQ(display.worldScale(), frames.before) << frames.what;
        display.draw(); // the first frame also makes what it draws with
        gBusyFrames = frames.busy;
        gSlowFrames = frames.slow;
        for (int frame = 0; frame < frames.frames; ++frame) display.draw();
        gBusyFrames = gSlowFrames = false;
        EXPECT_EQ(display.worldScale(), frames.after) << frames.what;
    }
}

// Below all the pixels the world is drawn into a picture of its own and scaled up into the window; hard edges at all
// the pixels are drawn straight into the window. Scaled by the driver as a quad, that cost about as much as filling the
// window once with a picture, and a share just below all the pixels took longer than all of them; scaled by the game's
// own code, 85 % saves more than its scaling costs (the dog run on 2 cores: 24.4 and 24.9 ms of the processor a frame
// at 85 %, 27.4 and 27.5 at all the pixels). So with hard edges as with smoothed ones the share comes down from all
// the pixels to the step whose pixels would fit the frames (25 ms of the processor, the frame's own: the least), and
// back by the share just below, each step up reckoned by the pixels: frames of 8 ms at 85 % have room at all the
// pixels.
TEST_F(Gui, WithHardEdgesTheWorldsShareStepsFromAllThePixelsToOneThatSavesMoreThanItsScalingUpCosts) {
    showACard();
    Display display(Display::Kind::OffScreen, 64, 96); // so small that the test set leaves room at all its pixels
    const struct {
        bool smoothed, busy;
        float before, after;
        int frames;
        double busierBy = 0; ///< seconds of the processor more in each frame with room to spare
    } cases[] = {
        {false, true, 1, Renderer::kLeastWorldScale, 3},
        {false, false, 0.85f, 1, 400},
        {false, false, 0.85f, 1, 400, 0.008},
        {false, false, 0.65f, 0.75f, 400},
        {true, true, 1, Renderer::kLeastWorldScale, 3},
        {true, false, 0.85f, 1, 400},
    };
    for (const auto& frames : cases) {
        const std::string what = fmt::format("{} edges, {} from {}", frames.smoothed ? "smoothed" : "hard",
                                             frames.busy ? "over the budget" : "with room to spare", frames.before);
        display.holdEdges(frames.smoothed);
        gBusyFrames = frames.before < 1; // the test set too
        display.judgeWorldScale();
        gBusyFrames = false;
        if (frames.before < 1) {
            // A share that the judging took where all the pixels did not fit, as a slower computer's.
            ASSERT_EQ(display.worldScale(), Renderer::kLeastWorldScale) << what;
            for (int frame = 0; frame < 2000 && display.worldScale() < frames.before; ++frame) display.draw();
        }
        ASSERT_EQ(display.worldScale(), frames.before) << what;
        // The first frame also makes what it draws with, and on a busy computer may take longer than a frame: the
        // frames after it leave it out of the frames that judge.
        for (int frame = 0; frame < 40; ++frame) display.draw();
        gBusyFrames = frames.busy;
        gBusierBy = frames.busierBy;
        // Its first step, which a slower frame of a busy computer among those before could bring a frame sooner.
        const float start = display.worldScale();
        for (int frame = 0; frame < frames.frames && display.worldScale() == start; ++frame) display.draw();
        gBusyFrames = false;
        gBusierBy = 0;
        EXPECT_EQ(display.worldScale(), frames.after) << what << (frames.busierBy > 0 ? ", frames of 8 ms" : "");
    }
}

TEST_F(Gui, AnOpaquePictureSparesWhatItHidesAndNothingMore) {
    const Pixel red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255};
    Image nearlyOpaque(64, 96, green), clearCorners(64, 96, green);
    nearlyOpaque.set(32, 48, {0, 255, 0, 254});
    for (const int x : {0, 63})
        for (const int y : {0, 95}) clearCorners.set(x, y, {0, 0, 0, 0});
    const auto opaque = Texture::fromImage("green", Image(2, 2, green));
    const auto newOpaque = Texture::fromImage("green, not yet drawn", Image(2, 2, green));
    const auto seeThrough = Texture::fromImage("green with a clear pixel in the middle", nearlyOpaque);
    const auto rounded = Texture::fromImage("green with clear corners", clearCorners);
    struct Case {
        const char* what;
        bool world, card;
        TexturePtr cover;
        Rect coverRect = kScreen;
        float coverAlpha = 1;
        bool newMesh = false;
    };
    const auto show = [&](const Case& shown) {
        scene::add(shown.what, [&] {
            if (shown.world) {
                Camera& camera = Camera::createMain({0, 0, -5}, Vec3(0));
                camera.backgroundTop = camera.backgroundBottom = Color(1, 0, 0, 1);
                Node& card = scene::create("card");
                card.mesh = shown.newMesh ? std::make_shared<Mesh>(Mesh::quad()->parts()) : Mesh::quad();
                card.materials = {{.color = Color(1, 0, 0, 1), .lit = false}};
            }
            scene::spawn<Scripted>().drawing = [&] {
                if (shown.card) gui::fill({100, 100, 100, 100}, Color(0, 0, 1, 1));
                if (shown.cover) gui::picture(shown.coverRect, shown.cover, Color(1, 1, 1, shown.coverAlpha));
            };
        });
        scene::load(shown.what);
        engine::stepFor(0.2f);
    };
    Display display(Display::Kind::OffScreen);
    display.judgeSmoothing(); // which leaves nothing of its test set behind
    const auto draw = [&] {
        const Image picture = display.capture();
        return std::tuple(picture.at(150, 150), picture.at(400, 700), display.triangleCount());
    };

    show({"uncovered", true, true, nullptr});
    const auto [uncoveredCard, uncoveredWorld, uncovered] = draw();
    EXPECT_EQ(uncoveredCard, blue);
    EXPECT_EQ(uncoveredWorld, red);
    show({"the cover alone", false, false, opaque});
    const long aloneCover = std::get<2>(draw());
    // A quad of the GUI is two triangles. In its first frame a cover new to the GPU hides nothing, and a world whose
    // meshes are new to it is drawn even when hidden.
    const struct {
        Case shown;
        Pixel card, world;
        long firstTriangles, triangles;
    } cases[] = {
        {{"an opaque cover", true, true, opaque}, green, green, aloneCover, aloneCover},
        {{"a cover never drawn before", true, true, newOpaque}, green, green, uncovered + 2, aloneCover},
        {{"a mesh new to the GPU", true, true, opaque, kScreen, 1, true}, green, green, uncovered, aloneCover},
        {{"a cover with a clear pixel", true, true, seeThrough}, green, green, uncovered + 2, uncovered + 2},
        // What lies between its corners hides the card and the world's card, not the world, which shows in them.
        {{"a cover with clear corners", true, true, rounded}, green, green, uncovered + 2, uncovered - 2},
        {{"an opaque cover, faded", true, true, opaque, kScreen, 0.5f},
         {0, 128, 128, 255},
         {128, 128, 0, 255},
         uncovered + 2,
         uncovered + 2},
        {{"an opaque cover on the top half", true, true, opaque, {0, 0, 640, 480}}, green, red, uncovered, uncovered},
    };
    const auto difference = [](Pixel a, Pixel b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
    };
    for (const auto& [shown, card, world, firstTriangles, triangles] : cases) {
        show(shown);
        for (const long expected : {firstTriangles, triangles}) {
            const auto [cardPixel, worldPixel, drawn] = draw();
            EXPECT_LE(difference(cardPixel, card), 1) << shown.what;
            EXPECT_LE(difference(worldPixel, world), 1) << shown.what;
            EXPECT_EQ(drawn, expected) << shown.what;
        }
    }
}

TEST_F(Gui, TheWorldIsDrawnOnlyWhereBandsOfOpaquePicturesAcrossTheScreenLeaveItToBeSeen) {
    const Pixel red{255, 0, 0, 255};
    const auto opaque = Texture::fromImage("green", Image(2, 2, {0, 255, 0, 255}));
    Image nearlyOpaque(64, 96, {0, 255, 0, 255}), clearBelow(64, 96, {0, 255, 0, 255});
    nearlyOpaque.set(32, 48, {0, 255, 0, 254});
    for (const int x : {0, 63}) clearBelow.set(x, 95, {0, 0, 0, 0});
    const auto seeThrough = Texture::fromImage("green with a clear pixel in the middle", nearlyOpaque);
    const auto roundedBelow = Texture::fromImage("green with clear corners below", clearBelow);
    const struct {
        const char* what;
        std::vector<std::pair<Rect, TexturePtr>> covers;
        Rect world;                ///< drawn, in pixels of the window from its top left
        std::vector<Vec2> seams{}; ///< pixels right beside what is hidden, which show the world
        float alpha = 1;
    } cases[] = {
        {"nothing over it", {}, {0, 0, 640, 960}},
        {"the top half", {{{0, 0, 640, 480}, opaque}}, {0, 479, 640, 481}, {{320, 480}}},
        {"a band at the top and one at the bottom",
         {{{0, 0, 640, 100}, opaque}, {{0, 800, 640, 160}, opaque}},
         {0, 99, 640, 702},
         {{320, 100}, {320, 799}}},
        {"a column on the left, then the top under it",
         {{{0, 0, 640, 300}, opaque}, {{0, 0, 200, 960}, opaque}},
         {199, 299, 441, 661},
         {{200, 500}, {400, 300}}},
        {"a panel that leaves the world on both sides", {{{100, 100, 300, 300}, opaque}}, {0, 0, 640, 960}},
        {"the top half in a picture with a clear pixel", {{{0, 0, 640, 480}, seeThrough}}, {0, 0, 640, 960}},
        // Its opaque band from side to side ends a few filtered pixels above the corners.
        {"the top half in a picture with clear corners below", {{{0, 0, 640, 480}, roundedBelow}}, {0, 444, 640, 516}},
        {"the top half, faded", {{{0, 0, 640, 480}, opaque}}, {0, 0, 640, 960}, {}, 0.5f},
    };
    Display display(Display::Kind::OffScreen);
    for (const auto& shown : cases) {
        scene::add(shown.what, [&] {
            Camera& camera = Camera::createMain({0, 0, -5}, Vec3(0));
            camera.backgroundTop = camera.backgroundBottom = Color(1, 0, 0, 1);
            scene::spawn<Scripted>().drawing = [&] {
                for (const auto& [rect, texture] : shown.covers)
                    gui::picture(rect, texture, Color(1, 1, 1, shown.alpha));
            };
        });
        scene::load(shown.what);
        engine::stepFor(0.1f);
        for (const bool smoothed : {false, true}) {
            display.keepEdges(smoothed);
            display.capture(); // a picture is taken for the GPU before it is known to hide anything
            const Image picture = display.capture();
            EXPECT_EQ(display.worldDrawn(), shown.world) << shown.what << smoothed;
            for (const Vec2 seam : shown.seams) EXPECT_EQ(picture.at(seam.x, seam.y), red) << shown.what << smoothed;
        }
    }
}

TEST_F(Gui, TheWindowIsClearedOnlyWhereNoWorldWithABackgroundCoversIt) {
    const Pixel sky{255, 0, 0, 255}, card{0, 0, 255, 255}, green{0, 255, 0, 255};
    const Color barsColour = TextStyle{}.color;
    const auto near = [](Pixel a, Pixel b) {
        return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
    };
    const Pixel bars{std::uint8_t(std::round(barsColour.r * 255)), std::uint8_t(std::round(barsColour.g * 255)),
                     std::uint8_t(std::round(barsColour.b * 255)), 255};
    const auto band = Texture::fromImage("green", Image(2, 2, green));
    std::vector<Rect> tiles, tilesWithAGap;
    for (float y = 0; y < 960; y += 160)
        for (float x = 0; x < 640; x += 160) tiles.push_back({x, y, 160, 160});
    tilesWithAGap = tiles;
    tilesWithAGap.erase(tilesWithAGap.begin() + 9);
    const struct {
        const char* what;
        int width; ///< of the window, 960 pixels high
        std::optional<Camera::Clear> clear;
        std::vector<Rect> opaque; ///< pictures over it
        long least, most;         ///< pixels of the window whose colour is cleared
    } cases[] = {
        {"a world with its background", 640, Camera::Clear::Background, {}, 0, 0},
        {"the same in a wider window: only the bars", 800, Camera::Clear::Background, {}, 160 * 960, 160 * 960},
        {"under an opaque band across the top",
         640,
         Camera::Clear::Background,
         {{0, 0, 640, 100}},
         640 * 98,
         640 * 100},
        {"a world that clears only depth", 640, Camera::Clear::DepthOnly, {}, 640 * 960, 640 * 960},
        {"no world", 640, std::nullopt, {}, 640 * 960, 640 * 960},
        {"no world, under a picture over the whole screen", 640, std::nullopt, {{0, 0, 640, 960}}, 0, 0},
        {"the same in a wider window: only the bars", 800, std::nullopt, {{0, 0, 640, 960}}, 160 * 960, 160 * 960},
        {"a world that clears only depth, under tiles that fill the screen", 640, Camera::Clear::DepthOnly, tiles, 0,
         0},
        {"no world, under tiles with a gap", 640, std::nullopt, tilesWithAGap, 640 * 960, 640 * 960},
    };
    for (const auto& shown : cases) {
        scene::add(shown.what, [&] {
            if (shown.clear) {
                Camera& camera = Camera::createMain({0, 0, -5}, Vec3(0));
                camera.clear = *shown.clear;
                camera.backgroundTop = camera.backgroundBottom = Color(1, 0, 0, 1);
                Node& node = scene::create("card");
                node.mesh = Mesh::quad();
                node.materials = {{.color = Color(0, 0, 1, 1), .lit = false}};
                node.localScale = Vec3(2);
            }
            scene::spawn<Scripted>().drawing = [&] {
                for (const Rect& rect : shown.opaque) gui::picture(rect, band);
            };
        });
        scene::load(shown.what);
        engine::stepFor(0.1f);
        Display display(Display::Kind::OffScreen, shown.width, 960);
        gWindowWidth = shown.width;
        gWindowHeight = 960;
        for (const bool smoothed : {false, true}) {
            display.keepEdges(smoothed);
            display.capture(); // the first frame also makes what it draws with
            gWindowPixelsCleared = 0;
            const Image picture = display.capture();
            const std::string what = fmt::format("{}, {} edges", shown.what, smoothed ? "smoothed" : "hard");
            EXPECT_GE(gWindowPixelsCleared, shown.least) << what;
            EXPECT_LE(gWindowPixelsCleared, shown.most) << what;
            // What each place shows: an opaque picture over it, or else the card of the world, its sky or the bars.
            const int middle = shown.width / 2, left = (shown.width - 640) / 2;
            const auto covered = [&](int x, int y) {
                return std::ranges::any_of(shown.opaque,
                                           [&](const Rect& rect) { return rect.contains(Vec2(x - left, y)); });
            };
            const auto expect = [&](int x, int y, std::optional<Pixel> world) {
                const Pixel shownThere = picture.at(x, y);
                if (covered(x, y))
                    EXPECT_EQ(shownThere, green) << what << " at " << x << ", " << y;
                else if (world)
                    EXPECT_EQ(shownThere, *world) << what << " at " << x << ", " << y;
                else
                    EXPECT_TRUE(near(shownThere, bars)) << what << " at " << x << ", " << y;
            };
            expect(middle, 480, shown.clear ? std::optional(card) : std::nullopt);
            const auto sideWorld = shown.clear == Camera::Clear::Background ? std::optional(sky) : std::nullopt;
            expect(middle, 200, sideWorld);
            expect(middle, 50, sideWorld);
            expect(left + 2, 480, sideWorld);
            if (left > 0) {
                EXPECT_TRUE(near(picture.at(2, 480), bars)) << what;
            }
            // Where the gap among the tiles is.
            expect(left + 100, 400, sideWorld);
        }
    }
}

TEST_F(Gui, WhatIsFilledWithOneColourIsDrawnWithoutLookingUpAPictureAtEachPixel) {
    const Pixel red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    Image twoColours(2, 1, red);
    twoColours.set(1, 0, blue);
    const auto halves = Texture::fromImage("halves", twoColours);
    const Color veil = Color::hex(0x1B1738, 0.7f);
    const struct {
        const char* what;
        bool withPicture;
        long lookingUp; ///< triangles of the GUI drawn by a program that looks up a picture
    } cases[] = {
        {"fills alone", false, 0},
        {"fills and a picture", true, 2},
    };
    for (const auto& shown : cases) {
        scene::add(shown.what, [&] {
            scene::spawn<Scripted>().drawing = [&] {
                gui::fill({0, 0, 640, 480}, Color(0, 1, 0, 1));
                if (shown.withPicture) gui::picture({0, 480, 640, 480}, halves);
                gui::fill(kScreen, veil); // as over a question
            };
        });
        scene::load(shown.what);
        engine::stepFor(0.1f);
        Display display(Display::Kind::OffScreen);
        for (const bool smoothed : {false, true}) {
            display.keepEdges(smoothed);
            display.capture(); // the first frame also makes what it draws with
            gTrianglesLookingUpPictures = gTrianglesOfOneColour = 0;
            const Image picture = display.capture();
            const std::string what = fmt::format("{}, {} edges", shown.what, smoothed ? "smoothed" : "hard");
            EXPECT_EQ(gTrianglesLookingUpPictures, shown.lookingUp) << what;
            EXPECT_EQ(gTrianglesOfOneColour, 4) << what;
            // The veil over each colour, as blending premultiplied colours gives it.
            const auto under = [&](Pixel below) {
                const auto mix = [&](float over, std::uint8_t was) {
                    return std::uint8_t(std::round(over * veil.a * 255 + was * (1 - veil.a)));
                };
                return Pixel{mix(veil.r, below.r), mix(veil.g, below.g), mix(veil.b, below.b), 255};
            };
            const auto near = [](Pixel a, Pixel b) {
                return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
            };
            EXPECT_TRUE(near(picture.at(320, 240), under({0, 255, 0, 255}))) << what;
            if (shown.withPicture) {
                EXPECT_TRUE(near(picture.at(100, 700), under(red))) << what;
                EXPECT_TRUE(near(picture.at(540, 700), under(blue))) << what;
            }
        }
    }
}

TEST_F(Gui, APictureWithClearEdgesIsFilledOnlyWhereItShowsAnythingAndLooksAsIfFilledWhole) {
    // A badge with soft edges in the middle of a clear picture, over stripes.
    const auto badgeOf = [](int size) {
        Image badge(size, size, {0, 0, 0, 0});
        const int left = 3 * size / 8, right = 5 * size / 8, top = 5 * size / 16, bottom = 11 * size / 16;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const bool rim = x == left || x == right - 1 || y == top || y == bottom - 1;
                badge.set(x, y, rim ? Pixel{250, 120, 30, 90} : Pixel{250, 120, 30, 255});
            }
        return badge;
    };
    Image stripes(8, 8, {40, 90, 200, 255});
    for (int y = 0; y < 8; ++y) stripes.set(3, y, {230, 230, 90, 255});
    const auto large = Texture::fromImage("large badge", badgeOf(512));
    const auto badged = Texture::fromImage("badge", badgeOf(64)), striped = Texture::fromImage("stripes", stripes);
    TextStyle style;
    style.size = 300;
    style.outline = 4;
    const struct {
        const char* what;
        std::function<void()> draw;
        bool spares = true; ///< fewer pixels filled
    } cases[] = {
        {"drawn large",
         [&] {
             gui::picture({100, 200, 440, 440}, badged);
         }},
        {"drawn small",
         [&] {
             gui::picture({300, 700, 22, 22}, badged);
         },
         false},
        {"drawn at a third of its pixels, tinted",
         [&] {
             gui::picture({100, 200, 200, 200}, large, Color(1, 1, 1, 0.5f));
         }},
        {"drawn small, where it would spare too little to be worth a scissor",
         [&] {
             gui::picture({300, 700, 60, 60}, badged);
         },
         false},
        {"mirrored",
         [&] {
             gui::picture({540, 200, -440, 300}, badged);
         }},
        {"a part of it",
         [&] {
             gui::picturePart({100, 200, 400, 400}, badged, {0.5f, 0.25f, 0.5f, 0.5f});
         }},
        {"turned",
         [&] {
             gui::rotateAround(30, {320, 480});
             gui::picture({100, 200, 440, 440}, badged);
         }},
        {"tiled",
         [&] {
             gui::picturePart({100, 200, 400, 400}, badged, {0, 0, 2, 2});
         },
         false},
        {"a mark of text",
         [&] {
             gui::label({40, 300, 560, 400}, ".", style);
         }},
    };
    Display display(Display::Kind::OffScreen);
    for (const auto& shown : cases) {
        scene::add(shown.what, [&] {
            scene::spawn<Scripted>().drawing = [&] {
                gui::picture(kScreen, striped);
                shown.draw();
            };
        });
        scene::load(shown.what);
        engine::stepFor(0.1f);
        for (const bool smoothed : {false, true}) {
            const std::string what = fmt::format("{}, {} edges", shown.what, smoothed ? "smoothed" : "hard");
            Renderer sparing, filling;
            filling.sparesClearEdges = false;
            std::map<const Renderer*, std::pair<Image, long>> drawn;
            for (Renderer* renderer : {&sparing, &filling}) {
                renderer->useEdges(smoothed);
                renderer->drawFrame(640, 960); // the first frame also reads the pictures
                renderer->forgetShown();       // and the next draws all anew
                gPicturePixels = 0;
                gCountPicturePixels = true;
                renderer->drawFrame(640, 960);
                gCountPicturePixels = false;
                drawn[renderer] = {renderer->readScreen(), gPicturePixels};
            }
            const auto& [spared, sparedPixels] = drawn[&sparing];
            const auto& [whole, wholePixels] = drawn[&filling];
            EXPECT_TRUE(spared.pixels == whole.pixels) << what;
            if (shown.spares)
                EXPECT_LT(sparedPixels, wholePixels) << what;
            else
                EXPECT_EQ(sparedPixels, wholePixels) << what;
        }
    }
    // Of the badge drawn large, 440 by 440 pixels, the clear edges are most: it shows less than half of it each way.
    scene::load(cases[0].what);
    engine::stepFor(0.1f);
    Renderer sparing, filling;
    filling.sparesClearEdges = false;
    long filled[2] = {};
    for (Renderer* renderer : {&sparing, &filling}) {
        renderer->useEdges(false);
        renderer->drawFrame(640, 960);
        renderer->forgetShown();
        gPicturePixels = 0;
        gCountPicturePixels = true;
        renderer->drawFrame(640, 960);
        gCountPicturePixels = false;
        filled[renderer == &filling] = gPicturePixels - 640 * 960;
    }
    EXPECT_EQ(filled[1], 640 * 960);
    EXPECT_LT(filled[0], 440 * 440 / 3);
}

TEST_F(Gui, APictureDrawnNoSmallerThanItIsIsLookedUpInItsFirstLevelAndPixelForPixelWhereItLiesOnTheWindowsOwn) {
    // Of colours that differ from each pixel to the next, so that a pixel filtered from its neighbours shows it, and
    // soft at one side.
    Image pattern(64, 48);
    for (int y = 0; y < pattern.height; ++y)
        for (int x = 0; x < pattern.width; ++x)
            pattern.set(x, y,
                        {std::uint8_t(x * 37 % 256), std::uint8_t(y * 53 % 256), std::uint8_t((x + y) * 29 % 256),
                         std::uint8_t(x < 8 ? 60 + x * 20 : 255)});
    const auto patterned = Texture::fromImage("pattern", pattern);
    TextStyle style;
    style.size = 40;
    const struct {
        const char* what;
        std::function<void()> draw;
        std::set<GLint> filters; ///< of the pictures drawn; none where either of the first level's will do
    } cases[] = {
        {"at its size, on whole pixels",
         [&] {
             gui::picture({100, 200, 64, 48}, patterned);
         },
         {GL_NEAREST}},
        {"at its size, mirrored",
         [&] {
             gui::picture({164, 200, -64, 48}, patterned);
         },
         {GL_NEAREST}},
        {"a part of it at its size",
         [&] {
             gui::picturePart({100, 200, 32, 24}, patterned, {0.5f, 0.5f, 0.5f, 0.5f});
         },
         {GL_NEAREST}},
        {"at its size, half a pixel over",
         [&] {
             gui::picture({100.5f, 200, 64, 48}, patterned);
         },
         {GL_LINEAR}},
        {"larger",
         [&] {
             gui::picture({100, 200, 200, 150}, patterned);
         },
         {GL_LINEAR}},
        {"a little smaller",
         [&] {
             gui::picture({100, 200, 56, 42}, patterned);
         },
         {GL_LINEAR}},
        {"turned, at its size",
         [&] {
             gui::rotateAround(30, {320, 480});
             gui::picture({100, 200, 64, 48}, patterned);
         },
         {GL_LINEAR}},
        {"small",
         [&] {
             gui::picture({100, 200, 20, 15}, patterned);
         },
         {GL_LINEAR_MIPMAP_NEAREST}},
        {"tiled",
         [&] {
             gui::picturePart({100, 200, 128, 96}, patterned, {0, 0, 2, 2});
         },
         {GL_LINEAR_MIPMAP_NEAREST}},
        {"in nine slices, stretched",
         [&] {
             gui::nineSlice({100, 200, 300, 200}, patterned, 16);
         },
         {GL_LINEAR}},
        {"in nine slices, of which some are small",
         [&] {
             gui::nineSlice({100, 200, 300, 20}, patterned, 16, kWhite, 0.25f);
         },
         {GL_LINEAR_MIPMAP_NEAREST}},
        {"a line of text",
         [&] {
             gui::label({40, 300, 560, 100}, "Sam sat.", style);
         },
         {}},
    };
    Display display(Display::Kind::OffScreen);
    for (const auto& shown : cases) {
        scene::add(shown.what, [&] {
            scene::spawn<Scripted>().drawing = [&] {
                gui::fill(kScreen, Color(0.2f, 0.3f, 0.5f, 1));
                shown.draw();
            };
        });
        scene::load(shown.what);
        engine::stepFor(0.1f);
        for (const bool smoothed : {false, true}) {
            const std::string what = fmt::format("{}, {} edges", shown.what, smoothed ? "smoothed" : "hard");
            Renderer asDrawn, fromCopies;
            fromCopies.looksUpAsDrawn = false;
            std::map<const Renderer*, std::pair<Image, std::set<GLint>>> drawn;
            for (Renderer* renderer : {&asDrawn, &fromCopies}) {
                renderer->useEdges(smoothed);
                renderer->drawFrame(640, 960); // the first frame also reads the pictures
                renderer->forgetShown();       // and the next draws all anew
                gFilters.clear();
                gNoteFilters = true;
                renderer->drawFrame(640, 960);
                gNoteFilters = false;
                drawn[renderer] = {renderer->readScreen(), gFilters};
            }
            EXPECT_TRUE(drawn[&asDrawn].first.pixels == drawn[&fromCopies].first.pixels) << what;
            EXPECT_EQ(drawn[&fromCopies].second, std::set<GLint>{GL_LINEAR_MIPMAP_NEAREST}) << what;
            if (shown.filters.empty())
                EXPECT_FALSE(drawn[&asDrawn].second.contains(GL_LINEAR_MIPMAP_NEAREST)) << what;
            else
                EXPECT_EQ(drawn[&asDrawn].second, shown.filters) << what;
        }
    }
}

TEST_F(Gui, AVeilOverTheWholeScreenIsDrawnWithWhatItDimsWhereThatCanBeAndLooksAsIfDrawnOverIt) {
    Image stripes(64, 48);
    for (int y = 0; y < stripes.height; ++y)
        for (int x = 0; x < stripes.width; ++x)
            stripes.set(x, y, {std::uint8_t(x * 4), std::uint8_t(255 - y * 5), std::uint8_t(x % 8 * 30), 255});
    const auto striped = Texture::fromImage("stripes", stripes);
    Image badge(40, 40, {250, 120, 30, 200});
    badge.set(0, 0, {0, 0, 0, 0});
    const auto badged = Texture::fromImage("badge", badge);
    const Color black = kBlack.withAlpha(0.75f), dusk = Color::hex(0x1B1738, 0.7f);
    const struct {
        const char* what;
        bool world, smoothed;
        float share;
        bool under; ///< pictures and text between the world and the veil
        Color veil;
        bool folds;
        bool banded = false; ///< an opaque picture across the top, which hides the world there
    } cases[] = {
        {"black, over the world at half its pixels and a GUI", true, false, 0.5f, true, black, true},
        {"black, over the world, a GUI and a band across the top", true, false, 0.5f, true, black, true, true},
        {"black, over the world at all its pixels, smoothed", true, true, 1, true, black, true},
        {"black, over the world drawn straight into the window", true, false, 1, true, black, false},
        {"black, over an opaque picture across the screen", false, false, 1, true, black, true},
        {"black, over no world", false, false, 1, false, black, false},
        {"of a colour, over the world alone", true, false, 0.5f, false, dusk, true},
        {"of a colour, over the world alone, smoothed", true, true, 0.65f, false, dusk, true},
        {"of a colour, over the world and a GUI", true, false, 0.5f, true, dusk, false},
        {"of a colour, over an opaque picture", false, false, 1, true, dusk, false},
    };
    Display display(Display::Kind::OffScreen);
    for (const auto& shown : cases) {
        scene::add(shown.what, [&] {
            if (shown.world) twoFiguresUnderASky();
            scene::spawn<Scripted>().drawing = [&] {
                if (shown.banded) gui::picture({0, 0, 640, 100}, striped);
                if (shown.under) {
                    if (!shown.world) gui::picture(kScreen, striped);
                    gui::picture({100, 200, 300, 200}, badged, Color(1, 1, 1, 0.8f));
                    gui::label({40, 500, 560, 100}, "Sam sat.", {.size = 40, .outline = 3});
                }
                gui::fill(kScreen, shown.veil);
                gui::picture({200, 700, 80, 80}, badged); // over it
            };
        });
        scene::load(shown.what);
        engine::stepFor(0.1f);
        // The world's picture scaled into the window by the game's own code, and drawn by the driver.
        for (const bool onProcessor : {true, false}) {
            const std::string what =
                fmt::format("{}, scaled by {}", shown.what, onProcessor ? "the game" : "the driver");
            Renderer folding, over;
            over.foldsVeils = false;
            std::map<const Renderer*, std::pair<Image, long>> drawn;
            for (Renderer* renderer : {&folding, &over}) {
                renderer->scalesOnProcessor = onProcessor;
                renderer->useEdges(shown.smoothed);
                renderer->useWorldScale(shown.share);
                renderer->holdsWorldScale = true;
                renderer->drawFrame(640, 960);
                renderer->forgetShown();
                gFillPixels = 0;
                gCountPicturePixels = true;
                renderer->drawFrame(640, 960);
                gCountPicturePixels = false;
                drawn[renderer] = {renderer->readScreen(), gFillPixels};
            }
            const auto& [dimmed, dimmedFills] = drawn[&folding];
            const auto& [veiled, veiledFills] = drawn[&over];
            // Dimmed before the driver rounds each colour to a 255th, rather than after: as much, or one more or less.
            int most = 0;
            for (size_t i = 0; i < veiled.pixels.size(); ++i)
                for (const auto part : {&Pixel::r, &Pixel::g, &Pixel::b})
                    most = std::max(most, std::abs(int(dimmed.pixels[i].*part) - int(veiled.pixels[i].*part)));
            EXPECT_LE(most, 1) << what;
            EXPECT_EQ(veiledFills - dimmedFills, shown.folds ? 640 * 960 : 0) << what;
            if (!shown.folds) {
                EXPECT_TRUE(dimmed.pixels == veiled.pixels) << what;
            }
        }
    }
}

TEST_F(Gui, ACameraOverTheGuiShadesNoPixelOfWhatItsOpaqueMeshesHideAndShowsTheRestAsSmoothedEdgesDo) {
    Image stripes(64, 40);
    for (int y = 0; y < stripes.height; ++y)
        for (int x = 0; x < stripes.width; ++x)
            stripes.set(x, y, {std::uint8_t(x * 4), std::uint8_t(y * 6), std::uint8_t((x ^ y) * 8), 255});
    const auto background = Texture::fromImage("stripes", stripes);
    const auto plain = Texture::fromImage("plain", Image(8, 8, {40, 80, 120, 255}));
    scene::add("figures over the GUI", [&] {
        // A hundred pixels to a unit of the world.
        Camera& camera = Camera::createMain({0, 0, -5}, Vec3(0));
        camera.orthographic = true;
        camera.orthographicSize = 4.8f;
        camera.clear = Camera::Clear::DepthOnly;
        camera.overGuiDepth = 5;
        // An opaque figure over the middle of the screen, and a see-through one half over it, nearer.
        Node& figure = scene::create("opaque");
        figure.mesh = Mesh::quad();
        figure.materials = {{.color = Color(1, 0, 0, 1), .lit = false}};
        figure.localScale = Vec3(2);
        Node& glass = scene::create("see-through");
        glass.mesh = Mesh::quad();
        glass.materials = {{.color = Color(0, 0, 1, 0.5f), .lit = false}};
        glass.localPosition = {1, 0, -1};
        glass.localScale = Vec3(1.2f);
        auto& script = scene::spawn<Scripted>();
        script.updating = [&figure, step = 0]() mutable { figure.localPosition.y = 0.02f * (step++ % 20); };
        script.drawing = [&] {
            {
                const gui::Scope scope;
                gui::setDepth(10);
                gui::picture({0, 280, 640, 400}, background);
                gui::fill({300, 500, 40, 40}, Color(0, 1, 0, 1)); // wholly under the opaque figure
            }
            gui::picture({240, 400, 60, 60}, plain); // over the figures
        };
    });
    Display display(Display::Kind::OffScreen);
    std::optional<Image> smoothed;
    // Hard edges also in a window that loses its pixels at each swap, whose frames are drawn into a picture first.
    for (const auto& [smooth, keepsPicture] : {std::pair(true, false), {false, false}, {false, true}}) {
        const std::string what = smooth ? "smoothed edges" : keepsPicture ? "hard edges, kept picture" : "hard edges";
        display.keepEdges(smooth);
        display.keepPicture(keepsPicture);
        scene::load("figures over the GUI");
        engine::step();
        display.capture(); // the first frame also makes what it draws with
        gAskWhetherFillsShow = true;
        gFillsDrawn = gFillsShown = 0;
        const Image picture = display.capture();
        gAskWhetherFillsShow = false;
        // Drawn into a picture of their own, the figures are laid over all of the GUI under them. Drawn straight into
        // the window, they leave the fill under the opaque one unshaded.
        EXPECT_EQ(gFillsDrawn, 1) << what;
        EXPECT_EQ(gFillsShown, smooth ? 1 : 0) << what;
        if (!smoothed) {
            smoothed = picture;
            continue;
        }
        // Away from the edges, which smoothing changes, both ways show the same: the opaque figure over the fill,
        // the see-through one over it and over the stripes, the GUI under and over them.
        for (const Vec2 at : {Vec2(320, 520), Vec2(300, 420), Vec2(390, 480), Vec2(450, 480), Vec2(100, 320),
                              Vec2(600, 640), Vec2(270, 430), Vec2(100, 100)}) {
            const Pixel a = picture.at(at.x, at.y), b = smoothed->at(at.x, at.y);
            EXPECT_TRUE(std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1)
                << what << " at " << at.x << ", " << at.y;
        }
        EXPECT_EQ(picture.at(320, 520), (Pixel{255, 0, 0, 255})) << what;
        // Frames that draw only where the figure has moved show what whole frames show.
        display.drawChanges();
        int partial = 0;
        for (int step = 0; step < 30; ++step) {
            engine::step();
            if (!display.drawChanges()) continue;
            partial += display.redrawn().size() == 1 && display.redrawn()[0].width < 640;
            const Image partly = display.shownPicture();
            ASSERT_TRUE(partly == display.capture()) << what << " at step " << step;
        }
        EXPECT_GT(partial, 10) << what;
    }
}

TEST_F(Gui, WhatOpaquePicturesDrawnOverACameraHideOfItsFiguresIsNeitherRedrawnNorDrawn) {
    Image stripes(64, 40), rounded(64, 40);
    for (int y = 0; y < stripes.height; ++y)
        for (int x = 0; x < stripes.width; ++x)
            stripes.set(x, y, {std::uint8_t(x * 4), std::uint8_t(y * 6), std::uint8_t((x ^ y) * 8), 255});
    for (int y = 0; y < rounded.height; ++y)
        for (int x = 0; x < rounded.width; ++x) {
            // Clear corners, a quarter of its height round.
            const Vec2 corner = glm::clamp(Vec2(x, y), Vec2(10), Vec2(53, 29));
            rounded.set(x, y, glm::distance(Vec2(x, y), corner) <= 10 ? Pixel{30, 160, 90, 255} : Pixel{0, 0, 0, 0});
        }
    const auto background = Texture::fromImage("stripes", stripes);
    const auto plain = Texture::fromImage("plain", Image(8, 8, {40, 80, 120, 255}));
    const auto panel = Texture::fromImage("a panel with clear corners", rounded);
    struct Case {
        const char* what;
        std::optional<int> overGui; ///< the camera's depth among the GUI's, or behind all of it
        int coverDepth;
        bool sliced; ///< the cover a panel with clear corners, stretched in the middle
        bool hides;
    };
    const Case cases[] = {
        {"a picture over a camera within the GUI", 5, 0, false, true},
        {"a panel with clear corners, stretched in the middle, over a camera within the GUI", 5, 0, true, true},
        {"a picture over a camera behind the GUI", std::nullopt, 0, false, true},
        {"a picture under a camera within the GUI, drawn before it", 5, 10, false, false},
    };
    // The cover's top, from which it hides what lies under it.
    constexpr float kTop = 500;
    for (const Case& shown : cases)
        for (const auto& [smooth, keepsPicture] : {std::pair(false, false), {true, false}, {false, true}}) {
            const std::string what = fmt::format("{}, {} edges{}", shown.what, smooth ? "smoothed" : "hard",
                                                 keepsPicture ? ", kept picture" : "");
            scene::add(what, [&] {
                // A hundred pixels to a unit of the world.
                Camera& camera = Camera::createMain({0, 0, -5}, Vec3(0));
                camera.orthographic = true;
                camera.orthographicSize = 4.8f;
                camera.backgroundTop = camera.backgroundBottom = Color(0.3f, 0.6f, 1, 1);
                if (shown.overGui) camera.clear = Camera::Clear::DepthOnly;
                camera.overGuiDepth = shown.overGui;
                // A figure from 380 to 580 down the screen, whose lower part lies under the cover, and its feet wholly
                // under it, that both rise by two pixels a step.
                Node& figure = scene::create("figure");
                figure.mesh = Mesh::quad();
                figure.materials = {{.color = Color(1, 0, 0, 1), .lit = false}};
                figure.localScale = Vec3(2);
                Node& feet = scene::create("feet");
                feet.mesh = Mesh::quad();
                feet.materials = {{.color = Color(0, 0, 1, 1), .lit = false}};
                auto& script = scene::spawn<Scripted>();
                script.updating = [&figure, &feet, step = 0]() mutable {
                    figure.localPosition.y = 0.02f * (step % 20);
                    feet.localPosition.y = figure.localPosition.y - 1.5f;
                    ++step;
                };
                script.drawing = [&] {
                    const gui::Scope scope;
                    gui::setDepth(10);
                    if (shown.overGui) gui::picture(kScreen, background);
                    gui::setDepth(shown.coverDepth);
                    const Rect cover{0, kTop, 640, 960 - kTop};
                    shown.sliced ? gui::nineSlice(cover.inset(-20, 0), panel, 12) : gui::picture(cover, plain);
                };
            });
            Display display(Display::Kind::OffScreen);
            display.keepEdges(smooth);
            display.keepPicture(keepsPicture);
            scene::load(what);
            engine::step();
            display.drawChanges(); // which also takes the cover for the GPU
            gMeshTriangles = 0;
            display.capture();
            // Both quads are drawn where the cover lies under them.
            EXPECT_EQ(gMeshTriangles, shown.hides ? 2 : 4) << what;
            // Of the partial frames, how far down the lowest part reached, at the least and at the most, and the fewest
            // and most triangles of meshes drawn.
            int partial = 0;
            float highestEnd = 960, lowestEnd = 0;
            long fewest = 100, most = 0;
            for (int step = 0; step < 20; ++step) {
                engine::step();
                gMeshTriangles = 0;
                if (!display.drawChanges()) continue;
                fewest = std::min(fewest, gMeshTriangles);
                most = std::max(most, gMeshTriangles);
                float end = 0;
                for (const Rect& part : display.redrawn()) end = std::max(end, part.bottom());
                highestEnd = std::min(highestEnd, end);
                lowestEnd = std::max(lowestEnd, end);
                partial += end < 960;
                const Image partly = display.shownPicture(), whole = display.capture();
                int wrong = 0;
                for (size_t i = 0; i < whole.pixels.size(); ++i) wrong += !(partly.pixels[i] == whole.pixels[i]);
                ASSERT_EQ(wrong, 0) << what << " at step " << step;
            }
            EXPECT_GT(partial, 10) << what;
            if (shown.hides) {
                // A pixel and a half into the cover, and two more for what is smoothed along the edges.
                EXPECT_LE(lowestEnd, kTop + 4) << what;
                EXPECT_EQ(most, 2) << what;
            } else {
                // Down to the feet, which rise to 642 at the highest.
                EXPECT_GE(highestEnd, 642) << what;
                EXPECT_EQ(fewest, 4) << what;
            }
        }
}

TEST_F(Gui, EachCameraGivesItsMeshesItsOwnLightAndHazeWhichAreSetOnceForAllOfThem) {
    scene::add("lit figures in the haze", [&] {
        scene::environment().hazeStart = 2;
        scene::environment().hazeEnd = 14;
        Camera::createMain({0, 0, -5}, Vec3(0));
        // A camera farther away, whose picture is hazier, and a figure that it sees move at each step.
        auto& far = scene::spawn<Camera>();
        far.node().localPosition = {0, 0, -9};
        far.target = Texture::renderTarget("far", 64, 64);
        for (int i = 0; i < 12; ++i) {
            Node& figure = scene::create("figure");
            figure.mesh = Mesh::quad();
            figure.materials = {{.color = Color(0.9f, 0.5f, 0.2f, 1)}};
            figure.localPosition = {i % 4 - 1.5f, i / 4 - 1.f, 0};
            figure.localScale = Vec3(0.8f);
        }
        Node& moving = scene::create("moving");
        moving.mesh = Mesh::quad();
        moving.materials = {{.color = Color(0.2f, 0.5f, 0.9f, 1)}};
        moving.localPosition = {0, 2, 0};
        auto& script = scene::spawn<Scripted>();
        script.updating = [&moving, step = 0]() mutable { moving.localPosition.x = 0.01f * step++; };
        script.drawing = [target = far.target] { gui::picture({0, 800, 160, 160}, target); };
    });
    scene::load("lit figures in the haze");
    Display display(Display::Kind::OffScreen);
    display.keepEdges(false);
    engine::step();
    const Image first = display.capture();
    engine::step();
    gLightsSet = 0;
    const Image second = display.capture();
    // Both cameras draw: each sets the sky's and the ground's light, its lamps and its haze once, not for each mesh.
    EXPECT_LE(gLightsSet, 8);
    // The figure at the middle of the screen, and the same in the far camera's picture, where it lies in more haze.
    EXPECT_EQ(first.at(280, 440), second.at(280, 440));
    const Pixel near = second.at(280, 440), far = second.at(71, 878);
    EXPECT_GT(std::abs(near.r - far.r) + std::abs(near.g - far.g) + std::abs(near.b - far.b), 20);
}

TEST_F(Gui, OnlyWhatMayLieInTheHazeIsDrawnWithItAndWhatIsShortOfItLooksTheSameEitherWay) {
    // Two lit figures, 5 and 11 ahead of the camera, and an unlit one; each a quad of two triangles.
    struct Case {
        const char* what;
        float hazeStart;
        long hazyTriangles;
    };
    const Case cases[] = {
        {"no haze", 1e6f, 0},
        {"a haze beyond the near figure", 8, 2},
        {"a haze that starts just beyond the far figure", 11.02f, 2},
        {"a haze that starts just beyond the near figure", 5.02f, 4},
        {"a haze from in front of both", 2, 4},
    };
    for (const bool smoothed : {false, true}) {
        std::vector<Image> frames;
        for (const Case& shown : cases) {
            const std::string what = fmt::format("{}, {} edges", shown.what, smoothed ? "smoothed" : "hard");
            scene::add(what, [&] {
                scene::environment().hazeStart = shown.hazeStart;
                scene::environment().hazeEnd = shown.hazeStart + 12;
                Camera::createMain({0, 0, -5}, Vec3(0));
                const std::tuple<Vec3, bool> figures[] = {{{-1, 0, 0}, true}, {{2, 0, 6}, true}, {{1, 1.5f, 0}, false}};
                for (const auto& [at, lit] : figures) {
                    Node& figure = scene::create("figure");
                    figure.mesh = Mesh::quad();
                    figure.materials = {{.color = Color(0.9f, 0.4f, 0.2f, 1), .lit = lit}};
                    figure.localPosition = at;
                }
            });
            scene::load(what);
            Display display(Display::Kind::OffScreen);
            display.holdEdges(smoothed);
            engine::step();
            gHazyMeshTriangles = 0;
            gMeshTriangles = 0;
            frames.push_back(display.capture());
            EXPECT_EQ(gMeshTriangles, 6) << what;
            EXPECT_EQ(gHazyMeshTriangles, shown.hazyTriangles) << what;
        }
        // Drawn with the haze or without, what it does not reach looks the same, to the last bit; what is in it does
        // not.
        const auto differing = [&](size_t frame) {
            int count = 0;
            for (size_t i = 0; i < frames[0].pixels.size(); ++i)
                count += !(frames[0].pixels[i] == frames[frame].pixels[i]);
            return count;
        };
        const char* edges = smoothed ? "smoothed" : "hard";
        EXPECT_EQ(differing(2), 0) << edges;
        EXPECT_GT(differing(1), 0) << edges;
        const auto nearFigure = [&](size_t frame) { return frames[frame].at(200, 480); };
        EXPECT_EQ(nearFigure(3), nearFigure(0)) << edges;
        EXPECT_NE(nearFigure(4), nearFigure(0)) << edges;
    }
}

TEST_F(Gui, EachLampThatGivesLightLightsTheMeshesWhateverSlotsBeforeItGiveNone) {
    // A lit figure facing the camera, and lamps before it: the last light of each case shows on it.
    struct Case {
        const char* what;
        bool darkSun;
        int lamps;
    };
    const Case cases[] = {
        {"the sun alone", false, 0},
        {"a lamp where the sun gives no light", true, 1},
        {"the sun and three lamps", false, 3},
    };
    const auto drawn = [](bool darkSun, int lamps) {
        const std::string what = fmt::format("{} lamps{}", lamps, darkSun ? " under a dark sun" : "");
        scene::add(what, [=] {
            if (darkSun) scene::environment().sunLight = Color(0, 0, 0);
            Camera::createMain({0, 0, -5}, Vec3(0));
            Node& figure = scene::create("figure");
            figure.mesh = Mesh::quad();
            figure.materials = {{.color = Color(0.5f, 0.5f, 0.5f, 1)}};
            figure.localScale = Vec3(2);
            for (int i = 0; i < lamps; ++i) {
                auto& lamp = scene::spawn<Light>();
                lamp.kind = Light::Kind::Point;
                lamp.color = Color(i == 0, i == 1, i == 2);
                lamp.node().localPosition = {0.3f * i, 0, -1};
            }
        });
        scene::load(what);
        Display display(Display::Kind::OffScreen);
        display.keepEdges(false);
        engine::step();
        return display.capture().at(320, 480);
    };
    for (const Case& lit : cases) {
        // Without the last light: its lamp, or the sun's own light.
        const Pixel with = drawn(lit.darkSun, lit.lamps),
                    without = lit.lamps > 0 ? drawn(lit.darkSun, lit.lamps - 1) : drawn(true, 0);
        EXPECT_GT(std::abs(with.r - without.r) + std::abs(with.g - without.g) + std::abs(with.b - without.b), 20)
            << lit.what;
    }
}

namespace {
/// A grid of 20 by 30 cells, 1,200 triangles, a unit across and high, facing the camera.
std::shared_ptr<Mesh> gridOfCells() {
    Mesh::Part grid;
    for (int row = 0; row <= 30; ++row)
        for (int column = 0; column <= 20; ++column)
            grid.vertices.push_back({.position = {column / 20.f - 0.5f, 0.5f - row / 30.f, 0}});
    for (std::uint32_t row = 0; row < 30; ++row)
        for (std::uint32_t column = 0; column < 20; ++column) {
            const std::uint32_t at = row * 21 + column, below = at + 21;
            grid.indices.insert(grid.indices.end(), {at, at + 1, below + 1, at, below + 1, below});
        }
    return std::make_shared<Mesh>(std::vector{grid});
}
} // namespace

TEST_F(Gui, AHeavyWorldIsHandedToTheDriverInPiecesAsItIsSentAndALightOneWhole) {
    // A wall of 1,200 triangles: a grid of 20 by 30 cells before the camera.
    const auto mesh = gridOfCells();
    // As many triangles as the heaviest scenes have, and a wall alone; each wall a step farther than the last.
    for (const int walls : {24, 1}) {
        const std::string what = fmt::format("{} walls", walls);
        scene::add(what, [&] {
            Camera::createMain({0, 0, -5}, Vec3(0));
            for (int i = 0; i < walls; ++i) {
                Node& figure = scene::create("wall");
                figure.mesh = mesh;
                figure.materials = {{.color = Color(0.3f + 0.02f * i, 0.5f, 0.2f, 1)}};
                figure.localPosition = {0.05f * i - 0.6f, 0, float(i)};
            }
        });
        scene::load(what);
        Display display(Display::Kind::OffScreen);
        display.keepEdges(false);
        engine::step();
        display.capture(); // the walls are taken to the GPU
        gHandOvers = 0;
        display.capture();
        EXPECT_EQ(display.triangleCount(), walls * 1200 + 2) << what; // and the sky
        // So that the driver's threads fill the first walls' pixels while the last are sent; a light world wakes them
        // once, at the frame's end.
        if (walls > 1)
            EXPECT_GE(gHandOvers, 3) << what;
        else
            EXPECT_EQ(gHandOvers, 0) << what;
    }
}

TEST_F(Gui, OfALargeMeshOnlyThePiecesThatMayShowInTheViewOrThePartDrawnAreSentAndItLooksAsIfSentWhole) {
    // A wall 16 units high and 2 across, row after row from its top, of 128 rows by 16 columns: 4,096 triangles, each
    // row a colour of its own. Beside it, the same triangles cut into parts too small to be sent in pieces.
    constexpr int kRows = 128, kColumns = 16, kRowsInAPart = 8;
    const auto rowsOf = [&](int first, int end) {
        Mesh::Part rows;
        for (int row = first; row <= end; ++row)
            for (int column = 0; column <= kColumns; ++column)
                for (int side = 0; side < 2; ++side) // each row's own colour along its top edge and its bottom
                    rows.vertices.push_back({.position = {column * 2.f / kColumns - 1, 8 - row * 16.f / kRows, 0},
                                             .color = {std::uint8_t(60 + (row - side) % 7 * 25),
                                                       std::uint8_t((row - side) * 2), 120, 255}});
        for (int row = 0; row < end - first; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const auto at = std::uint32_t(2 * (row * (kColumns + 1) + column)), below = at + 2 * (kColumns + 1);
                rows.indices.insert(rows.indices.end(), {at, at + 2, below + 3, at, below + 3, below + 1});
            }
        return rows;
    };
    const auto whole = std::make_shared<Mesh>(std::vector{rowsOf(0, kRows)});
    std::vector<Mesh::Part> cut;
    for (int first = 0; first < kRows; first += kRowsInAPart) cut.push_back(rowsOf(first, first + kRowsInAPart));
    const auto inParts = std::make_shared<Mesh>(cut);
    ASSERT_FALSE(whole->piecesOf(0).empty());
    ASSERT_TRUE(inParts->piecesOf(0).empty());
    struct Case {
        const char* what;
        Vec3 scale;
        float height; ///< of the wall's centre
    };
    const Case cases[] = {
        {"a wall higher than the view", Vec3(1), 0},
        {"a wall higher than the view, mirrored", Vec3(-1, 1, 1), 0},
        {"a wall that reaches from the view's foot far below it", Vec3(1), 9},
    };
    for (const Case& shown : cases)
        for (const bool smooth : {false, true}) {
            const std::string what = fmt::format("{}, {} edges", shown.what, smooth ? "smoothed" : "hard");
            std::map<const Mesh*, std::pair<Image, long>> drawn;
            for (const auto& mesh : {whole, inParts}) {
                scene::add(what, [&] {
                    Camera::createMain({0, 0, -5}, Vec3(0)).backgroundTop = Color(0.3f, 0.6f, 1, 1);
                    Node& wall = scene::create("wall");
                    wall.mesh = mesh;
                    wall.materials.assign(mesh->parts().size(), {.color = kWhite, .lit = false});
                    wall.localScale = shown.scale;
                    wall.localPosition.y = -shown.height;
                });
                scene::load(what);
                Display display(Display::Kind::OffScreen);
                display.keepEdges(smooth);
                engine::step();
                display.capture(); // the wall is taken to the GPU
                gMeshTriangles = 0;
                const Image picture = display.capture();
                drawn[mesh.get()] = {picture, gMeshTriangles};
            }
            const auto& [piecewise, sent] = drawn[whole.get()];
            const auto& [asAWhole, all] = drawn[inParts.get()];
            EXPECT_EQ(all, kRows * kColumns * 2) << what;
            // Some 6 units of its 16 show.
            EXPECT_GT(sent, 0) << what;
            EXPECT_LT(sent, all / 2) << what;
            int wrong = 0;
            for (size_t i = 0; i < piecewise.pixels.size(); ++i) wrong += !(piecewise.pixels[i] == asAWhole.pixels[i]);
            EXPECT_EQ(wrong, 0) << what;
        }

    // Where only the part around a figure that moves before it is drawn, only the pieces that reach that part.
    scene::add("a figure before a wall", [&] {
        Camera::createMain({0, 0, -5}, Vec3(0)).backgroundTop = Color(0.3f, 0.6f, 1, 1);
        Node& wall = scene::create("wall");
        wall.mesh = whole;
        wall.materials = {{.color = kWhite, .lit = false}};
        Node& figure = scene::create("figure");
        figure.mesh = Mesh::quad();
        figure.materials = {{.color = Color(1, 0, 0, 1), .lit = false}};
        figure.localScale = Vec3(0.3f);
        figure.localPosition = {0, 1.5f, -1};
        auto& script = scene::spawn<Scripted>();
        script.updating = [&figure, step = 0]() mutable { figure.localPosition.x = 0.02f * (step++ % 20); };
    });
    scene::load("a figure before a wall");
    for (const bool smooth : {false, true}) {
        Display display(Display::Kind::OffScreen);
        display.keepEdges(smooth);
        engine::step();
        display.drawChanges();
        int partial = 0;
        for (int step = 0; step < 10; ++step) {
            engine::step();
            gMeshTriangles = 0;
            if (!display.drawChanges()) continue;
            const long sent = gMeshTriangles;
            float redrawn = 0;
            for (const Rect& part : display.redrawn()) redrawn += part.width * part.height;
            const Image partly = display.shownPicture(), wholly = display.capture();
            if (redrawn >= wholly.pixels.size() / 2.f) continue;
            ++partial;
            // The figure, and the pieces that reach the part around it.
            EXPECT_LE(sent, 2 * Mesh::kTrianglesPerPiece + 2) << "step " << step << (smooth ? ", smoothed" : "");
            int wrong = 0;
            for (size_t i = 0; i < wholly.pixels.size(); ++i) wrong += !(partly.pixels[i] == wholly.pixels[i]);
            EXPECT_EQ(wrong, 0) << "step " << step << (smooth ? ", smoothed" : "");
        }
        EXPECT_GT(partial, 5) << (smooth ? "smoothed" : "hard");
    }
}

TEST_F(Gui, APictureLaidOverAnUnlitMeshIsDrawnInTheSameFillAndLooksAsIfBlendedOverIt) {
    // Water of stripes and glints of shades of white over it, both of a power of two each way, the glints' picture
    // half as large again across the same corners and moving, as a pool's, and reaching beyond the view; a figure
    // stands before part of them.
    Image stripes(32, 32);
    for (int y = 0; y < stripes.height; ++y)
        for (int x = 0; x < stripes.width; ++x)
            stripes.set(x, y, {std::uint8_t(x * 8), std::uint8_t(255 - y * 6), std::uint8_t(x % 4 * 60), 255});
    const auto water = Texture::fromImage("water", stripes);
    Image shades(32, 32);
    for (int y = 0; y < shades.height; ++y)
        for (int x = 0; x < shades.width; ++x) {
            const auto a = std::uint8_t((x * 7 + y * 13) % 256);
            shades.set(x, y, {a, a, a, a});
        }
    const auto glints = Texture::fromImage("glints", shades);
    const auto sheet = [](Vec2 uvScale, Vec2 uvOffset) {
        Mesh::Part part{.indices = {0, 1, 2, 0, 2, 3}};
        for (const Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)})
            part.vertices.push_back({.position = {corner.x - 0.5f, 0.5f - corner.y, 0},
                                     .uv = corner * uvScale + uvOffset,
                                     .color = {230, 240, 255, 200}});
        return std::make_shared<Mesh>(std::vector{part});
    };
    const auto under = sheet(Vec2(1), Vec2(0)), over = sheet(Vec2(1.5f), Vec2(0.25f, 0));
    const auto clear = Texture::fromImage("clear", Image(4, 4, {0, 0, 0, 0}));
    const struct {
        const char* what;
        float lift; ///< of the glints towards the eye
        bool layered;
    } cases[] = {
        {"glints a hundredth over the water", 0.01f, true},
        {"glints in the water's plane", 0, true},
        {"glints a hundredth under the water, which hides them", -0.01f, false},
        {"glints a unit over the water, apart from it", 1, false},
        {"glints a tenth over the water, where the eye sees them over other pixels of it", 0.1f, true},
    };
    for (const auto& shown : cases)
        for (const bool smoothed : {false, true}) {
            // As they are, and with a clear picture over all of them drawn blended before the glints, which leaves
            // every pixel as it was and has the glints drawn after it, over the water as drawn.
            std::map<bool, std::pair<Image, long>> drawn;
            for (const bool before : {false, true}) {
                const std::string what =
                    fmt::format("{}, {} edges{}", shown.what, smoothed ? "smoothed" : "hard", before ? ", apart" : "");
                scene::add(what, [&] {
                    Camera::createMain({0, 0, -5}, Vec3(0)).backgroundTop = Color(0.3f, 0.6f, 1, 1);
                    Node& sea = scene::create("water");
                    sea.mesh = under;
                    sea.materials = {{.texture = water, .lit = false}};
                    sea.localScale = Vec3(16, 16, 1);
                    Node& light = scene::create("glints");
                    light.mesh = over;
                    light.materials = {{.texture = glints,
                                        .color = Color(1, 1, 1, 0.9f),
                                        .textureOffset = {0.1f, 0.3f},
                                        .textureScale = Vec2(2),
                                        .lit = false,
                                        .blended = true}};
                    light.localScale = Vec3(16, 16, 1);
                    light.localPosition.z = -shown.lift;
                    Node& figure = scene::create("figure");
                    figure.mesh = Mesh::quad();
                    figure.materials = {{.color = Color(0.9f, 0.3f, 0.2f, 1)}};
                    figure.localPosition = {-1, -0.5f, -1.5f};
                    if (!before) return;
                    Node& veil = scene::create("clear");
                    veil.mesh = Mesh::quad();
                    veil.materials = {Material::sprite(clear)};
                    veil.materials.front().sortOrder = -1;
                    veil.localScale = Vec3(4);
                    veil.localPosition.z = -2;
                });
                scene::load(what);
                Display display(Display::Kind::OffScreen);
                display.keepEdges(smoothed);
                engine::step();
                display.capture(); // the meshes and pictures are taken to the GPU
                gMeshTriangles = 0;
                const Image picture = display.capture();
                drawn[before] = {picture, gMeshTriangles};
            }
            const std::string what = fmt::format("{}, {} edges", shown.what, smoothed ? "smoothed" : "hard");
            const auto& [together, sent] = drawn[false];
            const auto& [apart, sentApart] = drawn[true];
            // The clear picture's two triangles, and the glints' where they are drawn apart.
            EXPECT_EQ(sentApart - sent, shown.layered ? 4 : 2) << what;
            // Blended in the program rather than by the driver after rounding the water's colour and the glints',
            // a channel may differ by two.
            int differ = 0, most = 0;
            for (size_t i = 0; i < together.pixels.size(); ++i) {
                const Pixel a = together.pixels[i], b = apart.pixels[i];
                const int by = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                differ += by > 0;
                most = std::max(most, by);
            }
            EXPECT_LE(most, 2) << what << ": " << differ << " pixels differ";
        }
}

TEST_F(Gui, EachThreadWithWhichASoftwareDriverFillsPixelsIsKeptToACoreOfItsOwn) {
    // Two cores for the game, as on a small computer, and as many threads of the driver; left to the system, both were
    // at times queued on one core while the other stood idle.
    cpu_set_t allowed, two;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) < 2) GTEST_SKIP() << "one core";
    CPU_ZERO(&two);
    std::vector<int> cores;
    for (int core = 0; core < CPU_SETSIZE && cores.size() < 2; ++core)
        if (CPU_ISSET(core, &allowed)) CPU_SET(core, &two), cores.push_back(core);
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    setenv("LP_NUM_THREADS", "2", 1);
    Display display(Display::Kind::OffScreen);
    twoFiguresUnderASky();
    engine::step();
    display.draw();

    std::map<std::string, std::vector<int>> coresOf; // by the name of each thread of the driver's
    for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name = files::read(thread.path() / "comm").value_or("");
        if (!name.starts_with("llvmpipe")) continue;
        name = name.substr(0, name.find('\n'));
        cpu_set_t its;
        ASSERT_EQ(sched_getaffinity(std::stoi(thread.path().filename().string()), sizeof its, &its), 0);
        for (int core = 0; core < CPU_SETSIZE; ++core)
            if (CPU_ISSET(core, &its)) coresOf[name].push_back(core);
    }
    if (coresOf.empty()) GTEST_SKIP() << "the driver fills no pixels on threads of its own";
    using testing::ElementsAre;
    EXPECT_THAT(coresOf, ElementsAre(testing::Pair("llvmpipe-0", ElementsAre(cores[0])),
                                     testing::Pair("llvmpipe-1", ElementsAre(cores[1]))));
}

TEST_F(Gui, SmoothedEdgesAreGivenUpWhenFramesComeSlowlyUnlessTheyAreHeldToMeasureThem) {
    showACard();
    Display display(Display::Kind::OffScreen);
    const struct {
        bool held, smoothed, smoothedAfter;
    } cases[] = {{false, true, false}, {true, true, true}, {true, false, false}};
    for (const auto& edges : cases) {
        edges.held ? display.holdEdges(edges.smoothed) : display.keepEdges(edges.smoothed);
        display.draw(); // the first frame also makes what it draws with
        gSlowFrames = true;
        for (int frame = 0; frame < 8; ++frame) display.draw();
        gSlowFrames = false;
        EXPECT_EQ(display.smoothsEdges(), edges.smoothedAfter)
            << (edges.held ? "held " : "kept ") << (edges.smoothed ? "smoothed" : "hard");
    }
}

TEST_F(Gui, APictureChangedAtEveryStepShowsItsNewestPixels) {
    const auto page = Texture::fromImage("page", Image(4, 3, {255, 0, 0, 255}));
    scene::spawn<Scripted>().drawing = [&] { gui::picture({0, 0, 640, 480}, page); };
    Display display(Display::Kind::OffScreen);
    const std::tuple<int, int, Pixel> changes[] = {{4, 3, {0, 0, 255, 255}},
                                                   {4, 3, {0, 255, 0, 255}},
                                                   {8, 6, {255, 255, 255, 255}},
                                                   {8, 6, {255, 0, 255, 255}},
                                                   {4, 3, {0, 255, 255, 255}}};
    for (const auto& [width, height, colour] : changes) {
        page->edit() = Image(width, height, colour);
        engine::step();
        EXPECT_EQ(display.capture().at(320, 240), colour) << width << " " << int(colour.r) << int(colour.g);
    }
}

// A round's pictures, shown once, were held by the driver until their scene ended while all the pictures took less
// than their share: ten seconds after it was last drawn, a large picture gives its memory back, and is read again when
// it shows again. One drawn at every frame keeps its own, and so does a small one, as a line of text.
TEST_F(Gui, ALargePictureNotDrawnForTenSecondsGivesItsMemoryBackAndShowsAsBeforeWhenItComesBack) {
    const auto patterned = [](int size) {
        Image image(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) image.set(x, y, {std::uint8_t(x * 2), std::uint8_t(y * 2), 90, 255});
        return image;
    };
    const auto round = Texture::fromImage("round", patterned(128)),
               moving = Texture::fromImage("moving", patterned(50)), small = Texture::fromImage("small", patterned(40));
    bool shown = true;
    int step = 0;
    scene::spawn<Scripted>().drawing = [&] {
        if (shown) gui::picture({0, 0, 200, 200}, round);
        if (shown) gui::picture({0, 300, 40, 40}, small);
        gui::picture({float(300 + step++ % 100), 400, 50, 50}, moving); // a frame is drawn at every step
    };
    Display display(Display::Kind::OffScreen);
    engine::step();
    const Pixel first = display.capture().at(100, 100);
    const long both = gl::Picture::bytesHeld();
    EXPECT_EQ(both, (128 * 128 + 50 * 50 + 40 * 40) * 4);
    shown = false;
    const auto drawFor = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::step();
            display.show();
        }
    };
    drawFor(570);
    EXPECT_EQ(gl::Picture::bytesHeld(), both) << "unused for less than ten seconds";
    drawFor(100);
    EXPECT_EQ(gl::Picture::bytesHeld(), (50 * 50 + 40 * 40) * 4);
    shown = true;
    engine::step();
    EXPECT_EQ(display.capture().at(100, 100), first);
    EXPECT_EQ(gl::Picture::bytesHeld(), both);
}

// A bubble's frames, drawn at their size one after another, were each held with smaller copies that no drawing took,
// a third more than they showed. A large picture drawn flat, no smaller than its first level alone is looked up at,
// is handed over without them, and again, with them, once it is drawn smaller.
TEST_F(Gui, ALargePictureDrawnAtItsSizeIsHandedOverWithoutSmallerCopiesUntilItIsDrawnSmaller) {
    const auto baked = files::contentFolder(), content = data.path() / "content";
    files::setContentFolder(content);
    std::filesystem::create_directories(content);
    constexpr int kFrames = 5, kWidth = 384, kHeight = 192;
    std::vector<Image> frames;
    for (int frame = 0; frame < kFrames; ++frame) {
        Image& image = frames.emplace_back(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                image.set(x, y, {std::uint8_t(x * 37 + frame), std::uint8_t(y * 53), std::uint8_t((x ^ y) * 29), 255});
        ASSERT_TRUE(image.savePng(content / fmt::format("bubble_{}.png", frame)));
    }
    const auto inMemory = Texture::fromImage("in memory", frames[kFrames - 1]);
    int shown = 0;
    Rect at{64, 300, kWidth, kHeight};
    bool fromMemory = false;
    scene::spawn<Scripted>().drawing = [&] {
        gui::picture(at, fromMemory ? inMemory : assets::texture(fmt::format("bubble_{}", shown)));
    };
    Display display(Display::Kind::OffScreen);
    const auto heapInUse = [] {
        const auto heap = mallinfo2();
        return double(heap.uordblks + heap.hblkhd);
    };
    const auto part = [&](const Image& from) {
        Image image(int(at.width), int(at.height));
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) image.set(x, y, from.at(int(at.x) + x, int(at.y) + y));
        return image;
    };
    engine::step();
    display.capture(); // each step drawn, as the window does
    const double before = heapInUse();
    for (shown = 1; shown < kFrames; ++shown) {
        engine::step();
        EXPECT_TRUE(part(display.capture()) == frames[shown]) << shown;
    }
    const double firstLevels = double(kFrames - 1) * kWidth * kHeight * 4;
    EXPECT_LT(heapInUse() - before, 1.1 * firstLevels) << "bytes held for the frames' first levels";

    // Drawn smaller, the one last shown is looked up in its smaller copies, as one that had them from the first.
    at = {64, 300, kWidth / 4.f, kHeight / 4.f};
    shown = kFrames - 1;
    std::map<bool, Image> small;
    for (const bool memory : {false, true}) {
        fromMemory = memory;
        engine::step();
        gFilters.clear();
        gNoteFilters = true;
        small[memory] = part(display.capture());
        gNoteFilters = false;
        EXPECT_EQ(gFilters, std::set<GLint>{GL_LINEAR_MIPMAP_NEAREST}) << (memory ? "in memory" : "baked");
    }
    EXPECT_TRUE(small[false] == small[true]);
    files::setContentFolder(baked);
}

TEST_F(Gui, AScreenIsDrawnOnlyWhenItChangesAndWhatOnlyDriftsIsDrawnWhenItHasMovedAPixel) {
    const auto plain = Texture::fromImage("plain", Image(8, 8, {40, 80, 120, 255}));
    const auto page = Texture::fromImage("page", Image(8, 8, {40, 80, 120, 255}));
    struct Case {
        const char* what;
        std::function<void(int step)> updating, drawing;
        int least, most; ///< frames drawn in two seconds
        int after = 0;   ///< steps of the scene before those
        float heard = 0; ///< seconds from the start for which a clip sounds
    };
    const Case cases[] = {
        {"a still picture and a still world", nullptr,
         [&](int) {
             gui::picture({100, 100, 100, 100}, plain);
         },
         1, 1},
        {"a counter", nullptr,
         [&](int step) {
             gui::label({0, 0, 200, 50}, std::to_string(step), {});
         },
         120, 120},
        {"a page with new pixels at every step",
         [&](int step) {
             page->edit().set(0, 0, {std::uint8_t(step), 0, 0, 255});
         },
         [&](int) {
             gui::picture({0, 0, 640, 480}, page);
         },
         120, 120},
        // At every step for the first second, then when it has moved a pixel, at every twelfth step at most, and at
        // every twenty-fourth while it has moved less than eight.
        {"a picture that drifts by a tenth of a pixel a step", nullptr,
         [&](int step) {
             gui::picture({100, 100 + step * 0.1f, 100, 100}, plain);
         },
         62, 63},
        {"a picture that moves fast", nullptr,
         [&](int step) {
             gui::picture({100, 100 + step * 3.f, 100, 100}, plain);
         },
         65, 65},
        {"a card in the world that moves", [&](int step) { scene::find("card")->localPosition.x = step * 0.01f; },
         nullptr, 65, 65},
        // After two seconds, at every twenty-fourth step at most, and once a second while it has moved less than
        // sixteen pixels.
        {"a picture that moves fast, once all else has been still for two seconds", nullptr,
         [&](int step) {
             gui::picture({100, 100 + step * 1.5f, 100, 100}, plain);
         },
         5, 5, 120},
        {"a picture that moves slowly, once all else has been still for two seconds", nullptr,
         [&](int step) {
             gui::picture({100, 100 + step * 0.5f, 100, 100}, plain);
         },
         3, 4, 120},
        {"a picture that drifts, once all else has been still for two seconds", nullptr,
         [&](int step) {
             gui::picture({100, 100 + step * 0.1f, 100, 100}, plain);
         },
         2, 2, 120},
        {"a picture that moves slowly, once all else has been still for five seconds", nullptr,
         [&](int step) {
             gui::picture({100, 100 + step * 0.5f, 100, 100}, plain);
         },
         3, 4, 300},
        // Once, besides, nothing but music has been heard and nothing touched for seven seconds, every second second
        // while it has moved less than thirty-two pixels; what moves farther keeps its rate.
        {"a picture that moves slowly, once all has been still and quiet for ten seconds", nullptr,
         [&](int step) {
             gui::picture({100, 100 + step * 0.5f, 100, 100}, plain);
         },
         1, 2, 600},
        {"a picture that drifts, once all has been still and quiet for ten seconds", nullptr,
         [&](int step) {
             gui::picture({100, 100 + step * 0.1f, 100, 100}, plain);
         },
         1, 1, 600},
        {"a picture that moves fast, once all has been still and quiet for ten seconds", nullptr,
         [&](int step) {
             gui::picture({100, 100 + std::fmod(step * 1.5f, 700.f), 100, 100}, plain);
         },
         5, 5, 600},
        // Nothing that could be seen: a camera that eases to its place ever closer, by less than a quarter of a pixel
        // in all, a picture in the world that does, and a lamp that gives no light.
        {"a camera that eases to its place",
         [&](int step) { Camera::main()->node().localPosition.x = 0.001f * std::pow(0.9f, float(step)); }, nullptr, 1,
         1},
        {"a lamp that gives no light, that moves",
         [&](int step) {
             if (step == 0) {
                 auto& lamp = scene::create("lamp").add<Light>();
                 lamp.kind = Light::Kind::Point;
                 lamp.intensity = 0;
             }
             scene::find("lamp")->localPosition.x = step * 0.5f;
         },
         nullptr, 1, 1},
        {"a picture in the world that eases to its place",
         [&](int step) {
             draw::quad(plain, compose({0.001f * std::pow(0.9f, float(step)), 0, 0}), Vec2(1), kWhite, 1);
         },
         nullptr, 1, 1},
        {"a picture that moves slowly, ten still seconds after the start of a clip of nine", nullptr,
         [&](int step) {
             gui::picture({100, 100 + step * 0.5f, 100, 100}, plain);
         },
         3, 4, 600, 9},
    };
    Display display(Display::Kind::OffScreen);
    for (const Case& shown : cases) {
        const auto clip =
            AudioClip::fromSamples("clip", AudioClip::Samples(static_cast<size_t>(16000 * shown.heard), 1000), 16000);
        AudioSource sound;
        if (shown.heard > 0) sound.play(clip);
        scene::add(shown.what, [&] {
            Camera::createMain({0, 0, -5}, Vec3(0));
            Node& card = scene::create("card");
            card.mesh = Mesh::quad();
            auto& target = scene::spawn<Camera>(); // which sees the same at every step
            target.target = Texture::renderTarget("target", 16, 16);
            target.layerMask = 1; // not the pictures drawn in the world on a layer of their own
            auto& script = scene::spawn<Scripted>();
            script.updating = [&, step = 0]() mutable {
                if (shown.updating) shown.updating(step++);
            };
            script.drawing = [&, step = 0, target = target.target]() mutable {
                gui::picture({500, 0, 100, 100}, target);
                if (shown.drawing) shown.drawing(step++);
            };
        });
        scene::load(shown.what);
        engine::step();
        for (int step = 0; step < shown.after; ++step) engine::step(), display.drawChanges();
        int drawn = 0;
        for (int step = 0; step < 120; ++step) {
            engine::step();
            drawn += display.drawChanges();
        }
        EXPECT_GE(drawn, shown.least) << shown.what;
        EXPECT_LE(drawn, shown.most) << shown.what;
    }
}

// Where something else has a frame drawn at once, as a counter, what has moved by less than a quarter of a pixel since
// it was drawn is left where it was: scenery that drifts by a twentieth of a pixel a step was drawn anew, all that it
// covers, at every step. Once it has moved farther it is drawn where it is, as a whole frame draws it.
TEST_F(Gui, WhatHasMovedByLessThanAQuarterOfAPixelIsLeftWhereItWasDrawnBesideWhatChangesAtEveryStep) {
    scene::add("a drifting card", [] {
        Camera& main = Camera::createMain({0, 0, -5}, Vec3(0));
        main.orthographic = true; // 96 units of the screen to one of the world
        Node& card = scene::create("card");
        card.mesh = Mesh::quad();
        card.materials = {{.color = Color(1, 0, 0, 1), .lit = false}};
        auto& script = scene::spawn<Scripted>();
        script.updating = [step = 0]() mutable { scene::find("card")->localPosition.x = ++step * 0.05f / 96; };
        script.drawing = [step = 0]() mutable { gui::label({0, 0, 200, 50}, std::to_string(step++), {}); };
    });
    Display display(Display::Kind::OffScreen);
    display.keepEdges(false);
    scene::load("a drifting card");
    engine::step();
    display.drawChanges();
    const Rect card(264, 424, 112, 112); // with a margin
    int withCard = 0;
    for (int step = 0; step < 100; ++step) {
        engine::step();
        ASSERT_TRUE(display.drawChanges()) << step;
        if (std::ranges::none_of(display.redrawn(), [&](const Rect& part) { return part.overlaps(card); })) continue;
        ++withCard;
        const Image shown = display.shownPicture();
        EXPECT_TRUE(shown == display.capture()) << step;
    }
    // Five pixels in all, drawn about every fifth step.
    EXPECT_GE(withCard, 12);
    EXPECT_LE(withCard, 25);
}

// A veil that dims the whole screen between a counter under it and one over it stays as it was: the lists of the GUI
// differ before it and after it, and all that lay between, the veil with it, was drawn anew, the whole window at every
// step, as while a question waits over the pool.
TEST_F(Gui, AVeilBetweenTwoCountersIsNotDrawnAnewWhileNothingOfItChanges) {
    scene::spawn<Scripted>().drawing = [step = 0]() mutable {
        gui::label({0, 0, 200, 50}, std::to_string(step), {});
        gui::fill(kScreen, Color(0, 0, 0, 0.75f));
        gui::label({0, 900, 200, 50}, std::to_string(step++), {});
    };
    Display display(Display::Kind::OffScreen);
    display.keepEdges(false);
    engine::step();
    display.drawChanges();
    for (int step = 0; step < 8; ++step) {
        engine::step();
        ASSERT_TRUE(display.drawChanges()) << step;
        float pixels = 0;
        for (const Rect& part : display.redrawn()) pixels += part.width * part.height;
        EXPECT_LT(pixels, 640 * 960 / 4) << step;
        const Image shown = display.shownPicture();
        EXPECT_TRUE(shown == display.capture()) << step;
    }
}

TEST_F(Gui, OnAStillScreenWhatWouldBeDrawnIsLookedAtOnlyAtTheLowerRateUnlessAnInputOrMoreComes) {
    const auto plain = Texture::fromImage("plain", Image(8, 8, {40, 80, 120, 255}));
    const auto open = Texture::fromImage("open", Image(8, 8, {200, 40, 40, 255}));
    struct Case {
        const char* what;
        std::function<void()> change;
        bool atOnce;
        int stillSteps = 120;
        int soonest = 6, latest = 11; ///< steps late, where not at once
        bool speaking = false;        ///< a clip sounds all the while
    };
    Color color = kWhite;
    int items = 2;
    const auto openMouth = [&] { scene::find("mouth")->materials[0].texture = open; };
    const Case cases[] = {
        {"a picture that changes its colour", [&] { color = Color(1, 0, 0, 1); }, false},
        {"a picture that changes its colour after six still seconds", [&] { color = Color(1, 0, 0, 1); }, false, 360},
        {"a picture that comes", [&] { items = 3; }, true},
        {"a press",
         [] {
             input::feedPress({10, 10});
         },
         true},
        {"another scene", [] { scene::load("still again"); }, true},
        // As a figure that blinks, at the idle rate; as one that speaks, within two steps.
        {"a mouth in the world that opens after six still seconds", openMouth, false, 360, 12, 24},
        {"a mouth that opens as a voice sounds, after six still seconds", openMouth, false, 360, 0, 2, true},
    };
    const auto voice = AudioClip::fromSamples("voice", AudioClip::Samples(16000 * 20, 1000), 16000);
    Display display(Display::Kind::OffScreen);
    for (const Case& shown : cases) {
        color = kWhite;
        items = 2;
        AudioSource speech;
        if (shown.speaking) speech.play(voice);
        scene::add("still", [&] {
            Camera::createMain({0, 0, -5}, Vec3(0));
            Node& mouth = scene::create("mouth");
            mouth.mesh = Mesh::quad();
            mouth.materials = {{.texture = plain, .lit = false}};
            scene::spawn<Scripted>().drawing = [&, step = 0]() mutable {
                // What only moves, by a pixel in five steps, as a breathing figure.
                gui::picture({100, 100 + 0.2f * step++, 100, 100}, plain);
                for (int item = 1; item < items; ++item)
                    gui::picture({300, 100.f * item, 50, 50}, Texture::white(), color);
            };
        });
        scene::add("still again", [&] {
            scene::spawn<Scripted>().drawing = [&] { gui::label({0, 0, 300, 100}, "again", {}); };
        });
        scene::load("still");
        engine::step();
        // Still for a while, until a frame has just been drawn.
        for (int step = 0; step < shown.stillSteps; ++step) engine::step(), display.drawChanges();
        do engine::step();
        while (!display.drawChanges());
        shown.change();
        int late = 0;
        for (engine::step(); !display.drawChanges() && late < 30; engine::step()) ++late;
        if (shown.atOnce)
            EXPECT_EQ(late, 0) << shown.what;
        else
            EXPECT_THAT(late, testing::AllOf(testing::Ge(shown.soonest), testing::Le(shown.latest))) << shown.what;
        input::feedRelease({10, 10});
        engine::step();
    }
}

TEST_F(Gui, AMouthThatSpeaksIsDrawnAloneWhereItWasDrawnWhileWhatSwaysKeepsItsOwnRate) {
    // Two swaying figures, one with a mouth that straddles the lower edge of its head and changes its picture every
    // 0.3 s, as the coach's while a voice sounds.
    const Pixel closedColour{40, 80, 120, 255}, openColour{200, 40, 40, 255};
    const auto closed = Texture::fromImage("closed", Image(8, 8, closedColour));
    const auto open = Texture::fromImage("open", Image(8, 8, openColour));
    const auto voice = AudioClip::fromSamples("voice", AudioClip::Samples(16000 * 20, 1000), 16000);
    constexpr int kStillSteps = 360, kSpokenSteps = 240, kStepsPerPicture = 18;
    for (const bool keepsPicture : {false, true}) {
        int spoken = -1; ///< steps since the voice began to move the mouth
        const std::string what = keepsPicture ? "in a window that loses its pixels at each swap" : "in the window";
        scene::add(what, [&] {
            const std::vector<Node*> figures = twoFiguresUnderASky();
            Node& mouth = figures[1]->createChild("mouth");
            mouth.mesh = Mesh::quad();
            mouth.materials = {{.texture = closed, .lit = false}};
            mouth.localPosition = {0, -0.5f, -0.1f};
            mouth.localScale = Vec3(0.3f);
            scene::spawn<Scripted>().updating = [&, figures, step = 0]() mutable {
                ++step;
                // Far enough to be drawn at every twenty-fourth step.
                figures[0]->localPosition.y = 0.5f * std::sin(step * 0.03f);
                figures[1]->localPosition.y = 0.5f * std::cos(step * 0.03f);
                if (spoken >= 0 && ++spoken % kStepsPerPicture == 0)
                    scene::find("mouth")->materials[0].texture = spoken / kStepsPerPicture % 2 ? open : closed;
            };
        });
        Display display(Display::Kind::OffScreen);
        display.keepPicture(keepsPicture);
        display.keepEdges(false);
        AudioSource speech;
        speech.play(voice);
        scene::load(what);
        for (int step = 0; step <= kStillSteps; ++step) engine::step(), display.drawChanges();
        Image before = display.capture();
        spoken = 0;
        int alone = 0, whole = 0, late = 0, sinceChange = -1;
        for (int step = 1; step <= kSpokenSteps; ++step) {
            engine::step();
            if (step % kStepsPerPicture == 0) sinceChange = 0;
            const bool drawn = display.drawChanges();
            if (sinceChange >= 0 && !drawn) late = std::max(late, ++sinceChange);
            if (!drawn) continue;
            const Image shown = display.shownPicture();
            const bool left = std::ranges::any_of(display.redrawn(), [](const Rect& part) { return part.x < 320; });
            if (left) {
                // All that had moved, as a whole frame shows it.
                ++whole;
                EXPECT_TRUE(shown.pixels == display.capture().pixels) << what << " at step " << step;
            } else if (sinceChange >= 0) {
                // Only the mouth's new picture where the last frame drew it: the head and the other figure as
                // they were, though both have moved since.
                ++alone;
                const Pixel now = step / kStepsPerPicture % 2 ? openColour : closedColour;
                int mouth = 0, other = 0;
                for (size_t i = 0; i < shown.pixels.size(); ++i)
                    if (!(shown.pixels[i] == before.pixels[i])) ++(shown.pixels[i] == now ? mouth : other);
                EXPECT_GT(mouth, 100) << what << " at step " << step;
                EXPECT_EQ(other, 0) << what << " at step " << step;
            }
            sinceChange = -1;
            before = shown;
        }
        EXPECT_GE(alone, kSpokenSteps / kStepsPerPicture / 2) << what;
        EXPECT_LE(late, 2) << what;
        EXPECT_GE(whole, kSpokenSteps / 24 - 2) << what;
        // Once the voice has ended, the next frame takes in all that moved meanwhile.
        speech.stop();
        int steps = 0;
        do engine::step();
        while (!display.drawChanges() && ++steps < 100);
        EXPECT_TRUE(display.shownPicture().pixels == display.capture().pixels) << what;
    }
}

TEST_F(Gui, AFrameRedrawsOnlyWhatChangedAndLeavesThePictureAsAWholeFrameWould) {
    // A background in which a misplaced pixel shows, a world whose figures move, turn and blink, and GUI that moves
    // over both.
    Image stripes(64, 96);
    for (int y = 0; y < stripes.height; ++y)
        for (int x = 0; x < stripes.width; ++x)
            stripes.set(x, y, {std::uint8_t(x * 4), std::uint8_t(y * 2), std::uint8_t((x ^ y) * 8), 255});
    const auto background = Texture::fromImage("stripes", stripes);
    const auto disc = Texture::fromImage("spot", Image(8, 8, {250, 200, 0, 255}));
    Image roundedBoard = stripes;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12 - y; ++x)
            for (const Vec2 corner : {Vec2(x, y), Vec2(63 - x, y), Vec2(x, 95 - y), Vec2(63 - x, 95 - y)})
                roundedBoard.set(corner.x, corner.y, {200, 100, 50, 128}); // which shows what lies under it
    const auto board = Texture::fromImage("a board with clear corners", roundedBoard);
    struct Case {
        const char* what;
        std::function<void(Node& left, Node& right, int step)> moving;
        std::function<void(int step)> drawing;
        float mostShare; ///< of the window redrawn by one frame once the first is drawn
        long mostTriangles = 0;
    };
    const Case cases[] = {
        {"a still screen", nullptr, nullptr, 0},
        // Its sky and the figure, and the world's picture with smoothed edges: not the other figure nor the GUI.
        {"a figure that moves beside one that stands",
         [](Node& left, Node&, int step) { left.localPosition.y = step * 0.01f; }, nullptr, 0.06f, 6},
        {"two figures that move apart",
         [](Node& left, Node& right, int step) { left.localPosition.y = right.localPosition.y = step * 0.08f; },
         nullptr, 0.12f},
        {"a figure that turns and one that blinks",
         [](Node& left, Node& right, int step) {
             left.localRotation = angleAxis(step * 3.f, Vec3(0, 0, 1));
             right.materials[0].color = step % 2 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1);
         },
         nullptr, 0.12f},
        {"a spot that moves over the world, and a counter", nullptr,
         [&](int step) {
             gui::picture({300, 200 + step * 7.f, 40, 40}, disc);
             gui::label({400, 880, 200, 50}, std::to_string(step), {.size = 40});
         },
         0.1f},
        // Only the counter: the spot lies wholly under the two, though under neither alone.
        {"a spot that moves under two pictures drawn over it side by side, and a counter", nullptr,
         [&](int step) {
             gui::label({400, 880, 200, 50}, std::to_string(step), {.size = 40});
             gui::picture({200, 400 + step * 3.f, 160, 160}, disc);
             for (const float x : {120.f, 280.f}) gui::picture({x, 380, 160, 400}, background);
         },
         0.03f},
        // Only the counter and the picture under it, two triangles each: none of the world shows there.
        {"a counter on the picture over the top of the world", nullptr,
         [&](int step) {
             gui::label({400, 120, 200, 50}, std::to_string(step), {.size = 40});
         },
         0.03f, 4},
        // Of the tiles, only what lies beside the board's opaque middle is drawn, also in a part of the screen.
        {"a spot that moves over the corner of a board with clear corners over tiles", nullptr,
         [&](int step) {
             for (int x = 0; x < 4; ++x)
                 for (int y = 0; y < 3; ++y) gui::picture({x * 160.f, 300 + y * 160.f, 160, 160}, background);
             gui::picture({100, 320, 440, 400}, board);
             gui::picture({107, 345 + step * 2.f, 40, 40}, disc);
         },
         0.1f},
    };
    // A world drawn at a share of the window's pixels is scaled up, and a part redrawn reads the pixels around it.
    for (const float worldShare : {1.f, 0.6f})
        for (const bool keepsPicture : {false, true})
            for (const bool smoothed : {false, true})
                for (const Case& shown : cases) {
                    const std::string what =
                        fmt::format("{}, {} edges{}, the world at {}", shown.what, smoothed ? "smoothed" : "hard",
                                    keepsPicture ? ", in a window that loses its pixels at each swap" : "", worldShare);
                    scene::add(what, [&] {
                        const std::vector<Node*> figures = twoFiguresUnderASky();
                        auto& script = scene::spawn<Scripted>();
                        script.updating = [&, figures, step = 0]() mutable {
                            if (shown.moving) shown.moving(*figures[0], *figures[1], step++);
                        };
                        script.drawing = [&, step = 0]() mutable {
                            gui::picture({0, 0, 640, 200}, background);
                            if (shown.drawing) shown.drawing(step++);
                        };
                    });
                    Display display(Display::Kind::OffScreen);
                    display.keepPicture(keepsPicture);
                    display.keepEdges(smoothed);
                    display.keepWorldScale(worldShare);
                    scene::load(what);
                    engine::step();
                    display.drawChanges();
                    float most = 0;
                    for (int step = 1; step <= 30; ++step) {
                        engine::step();
                        if (!display.drawChanges()) continue;
                        float redrawn = 0;
                        for (const Rect& part : display.redrawn()) redrawn += part.width * part.height;
                        most = std::max(most, redrawn / (640 * 960));
                        if (step % 10) continue;
                        // What lies wholly beside the changed parts is not even handed to the driver.
                        if (shown.mostTriangles) {
                            EXPECT_LE(display.triangleCount(), shown.mostTriangles) << what;
                        }
                        const Image partly = display.shownPicture(), whole = display.capture();
                        ASSERT_EQ(partly.width, whole.width) << what;
                        int wrong = 0;
                        for (size_t i = 0; i < whole.pixels.size(); ++i)
                            wrong += !(partly.pixels[i] == whole.pixels[i]);
                        EXPECT_EQ(wrong, 0) << what << " at step " << step;
                    }
                    EXPECT_LE(most, shown.mostShare) << what;
                }
}

// A software driver's frame goes in filling the pixels of the large scenery, which seldom moves: what stays is drawn
// once and copied with its depth into the frames that follow, which look as if they had drawn it.
TEST_F(Gui, SceneryThatStaysIsDrawnOnceAndCopiedIntoFramesThatLookAsIfTheyDrewIt) {
    // With as few threads of the driver as keep scenery at all the pixels.
    setenv("LP_NUM_THREADS", "4", 1);
    // A bumpy wall across the view, hills before it and a ground under them, of many triangles each, with a lamp.
    Mesh::Part cells;
    constexpr int kCells = 30;
    for (int row = 0; row <= kCells; ++row)
        for (int column = 0; column <= kCells; ++column) {
            const float u = float(column) / kCells, v = float(row) / kCells;
            const Vec3 normal = normalized({std::sin(u * 9), std::cos(v * 7), -2});
            cells.vertices.push_back({{u - 0.5f, 0.5f - v, normal.x * 0.05f}, normal, {u, v}, {200, 170, 140, 255}});
        }
    for (int row = 0; row < kCells; ++row)
        for (int column = 0; column < kCells; ++column) {
            const std::uint32_t at = row * (kCells + 1) + column, below = at + kCells + 1;
            cells.indices.insert(cells.indices.end(), {at, at + 1, below + 1, at, below + 1, below});
        }
    const auto bumpy = std::make_shared<Mesh>(std::vector{cells});
    const auto stripes = Texture::fromImage("stripes", [] {
        Image image(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) image.set(x, y, {std::uint8_t(x * 16), 90, std::uint8_t(y * 16), 255});
        return image;
    }());
    Node *figure = nullptr, *lamp = nullptr, *eye = nullptr;
    scene::add("scenery", [&] {
        eye = &Camera::createMain({0, 1, -6}, Vec3(0)).node();
        Node& wall = scene::create("wall");
        wall.mesh = bumpy;
        wall.materials = {{.texture = stripes}};
        wall.localPosition = {0, 1, 3};
        wall.localScale = Vec3(14, 9, 1);
        for (const float x : {-3.f, 3.f}) {
            Node& hill = scene::create("hill");
            hill.mesh = bumpy;
            hill.materials = {{.color = Color(0.3f, 0.6f, 0.3f, 1)}};
            hill.localPosition = {x, -0.5f, 2};
            hill.localScale = Vec3(8, 4, 1);
        }
        Node& ground = scene::create("ground");
        ground.mesh = bumpy;
        ground.materials = {{.color = Color(0.4f, 0.7f, 0.3f, 1)}};
        ground.localPosition = {0, -1, 0};
        ground.localRotation = angleAxis(90, Vec3(1, 0, 0));
        ground.localScale = Vec3(14, 9, 1);
        auto& light = scene::spawn<Light>();
        light.kind = Light::Kind::Point;
        lamp = &light.node();
        lamp->localPosition = {1, 1, -1};
        figure = &scene::create("figure");
        figure->mesh = Mesh::quad();
        figure->materials = {{.color = Color(0.9f, 0.3f, 0.3f, 1)}};
        auto& script = scene::spawn<Scripted>();
        script.updating = [&, step = 0]() mutable { figure->localPosition.x = std::sin(++step * 0.2f); };
        script.drawing = [] { gui::fill({0, 0, 640, 100}, Color(0.2f, 0.2f, 0.6f, 1)); };
    });
    const struct {
        bool smoothed;
        float worldShare;
    } cases[] = {{false, 1},
                 {false, 0.6f},
                 {true, 0.75f}, // smoothed, the largest share kept
                 {true, 0.6f},
                 {true, Renderer::kLeastWorldScale}};
    for (const auto& [smoothed, worldShare] : cases) {
        const std::string what = fmt::format("{} edges, the world at {}", smoothed ? "smoothed" : "hard", worldShare);
        Display display(Display::Kind::OffScreen);
        scene::load("scenery");
        Renderer keeping, drawing;
        drawing.keepsScenery = false;
        for (Renderer* renderer : {&keeping, &drawing}) {
            renderer->useEdges(smoothed);
            renderer->useWorldScale(worldShare);
        }
        const auto drawn = [](Renderer& renderer) {
            renderer.drawFrame(640, 960);
            return renderer.readScreen();
        };
        // The eye moves once, then a lamp: each time, the scenery is drawn anew once what it sees has stayed for a
        // fifth of a second.
        std::vector<long> drawings;
        for (int step = 1; step <= 60; ++step) {
            if (step == 20) eye->localPosition.x += 0.2f;
            if (step == 40) lamp->localPosition.y += 0.5f;
            engine::step();
            const Image kept = drawn(keeping), whole = drawn(drawing);
            ASSERT_EQ(kept.width, whole.width) << what;
            int wrong = 0;
            for (size_t i = 0; i < whole.pixels.size(); ++i) {
                const Pixel a = kept.pixels[i], b = whole.pixels[i];
                wrong += std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1;
            }
            EXPECT_EQ(wrong, 0) << what << " at step " << step;
            drawings.push_back(keeping.sceneryDrawings());
            // What is kept is not handed to the driver again: only the figure, and the copy of the world.
            if (step == 19 || step == 39 || step == 60) {
                EXPECT_LE(keeping.triangleCount(), 8) << what;
                EXPECT_GT(drawing.triangleCount(), 8 * kCells * kCells) << what;
            }
        }
        EXPECT_EQ(drawings[0], 0) << what;
        EXPECT_EQ(drawings[18], 1) << what;
        EXPECT_EQ(drawings[38], 2) << what;
        EXPECT_EQ(drawings[59], 3) << what;
        EXPECT_EQ(drawing.sceneryDrawings(), 0) << what;

        // Where only the parts that changed are drawn, only those are copied, and the window shows what a whole frame
        // would; the scenery is kept once it has stood for a fifth of a second.
        display.keepEdges(smoothed);
        display.keepWorldScale(worldShare);
        scene::load("scenery");
        int compared = 0;
        for (int step = 1; step <= 40; ++step) {
            engine::step();
            if (!display.drawChanges() || step % 10 || step < 20) continue;
            ++compared;
            EXPECT_LE(display.triangleCount(), 8) << what;
            EXPECT_LT(display.redrawn().front().height, 960) << what;
            const Image partly = display.shownPicture(), whole = display.capture();
            int wrong = 0;
            for (size_t i = 0; i < whole.pixels.size(); ++i) wrong += !(partly.pixels[i] == whole.pixels[i]);
            EXPECT_EQ(wrong, 0) << what << " at step " << step;
        }
        EXPECT_EQ(compared, 3) << what;
    }
}

// Two figures that stand between their moves, in turn, as figures that breathe slowly or step now and then: kept with
// the scenery while they stood, each move of one had all of it drawn anew with the other, at four frames in a row, and
// then nothing was kept for ten seconds.
TEST_F(Gui, FiguresThatStandBetweenTheirMovesAreLeftOutOfTheKeptSceneryWhichIsDrawnOnceForAllOfThem) {
    // A wall, a hill before it and a ground, of 1,200 triangles each across the view, under a camera that stays.
    const auto mesh = gridOfCells();
    scene::add("standing", [&] {
        Camera::createMain({0, 1, -6}, Vec3(0));
        Node& wall = scene::create("wall");
        wall.mesh = mesh;
        wall.materials = {{.color = Color(0.7f, 0.6f, 0.5f, 1)}};
        wall.localPosition = {0, 1, 1};
        wall.localScale = Vec3(14, 12, 1);
        Node& hill = scene::create("hill");
        hill.mesh = mesh;
        hill.materials = {{.color = Color(0.3f, 0.6f, 0.3f, 1)}};
        hill.localPosition = {0, -1, 0.5f};
        hill.localScale = Vec3(14, 4, 1);
        Node& ground = scene::create("ground");
        ground.mesh = mesh;
        ground.materials = {{.color = Color(0.4f, 0.7f, 0.3f, 1)}};
        ground.localPosition = {0, -1, 0};
        ground.localRotation = angleAxis(90, Vec3(1, 0, 0));
        ground.localScale = Vec3(14, 9, 1);
        std::vector<Node*> figures;
        for (const float x : {-1.5f, 1.5f}) {
            Node& figure = *figures.emplace_back(&scene::create("figure"));
            figure.mesh = Mesh::quad();
            figure.materials = {{.color = Color(0.9f, 0.3f, 0.3f, 1), .lit = false}};
            figure.localPosition = {x, 0, -1};
        }
        // Each moves every 20 steps, the one 10 steps after the other.
        scene::spawn<Scripted>().updating = [figures, step = 0]() mutable {
            if (++step % 10 == 0) figures[step / 10 % 2]->localPosition.y += 0.2f;
        };
    });
    Display display(Display::Kind::OffScreen);
    scene::load("standing");
    Renderer keeping, drawing;
    drawing.keepsScenery = false;
    for (Renderer* renderer : {&keeping, &drawing}) renderer->useEdges(false);
    int kept = 0; // frames that copied the scenery and drew only the figures
    for (int step = 1; step <= 300; ++step) {
        engine::step();
        keeping.drawFrame(640, 960);
        kept += keeping.triangleCount() < 100;
        if (step % 25) continue;
        drawing.drawFrame(640, 960);
        const Image withKept = keeping.readScreen(), whole = drawing.readScreen();
        int wrong = 0;
        for (size_t i = 0; i < whole.pixels.size(); ++i) {
            const Pixel a = withKept.pixels[i], b = whole.pixels[i];
            wrong += std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1;
        }
        EXPECT_EQ(wrong, 0) << "at step " << step;
    }
    EXPECT_LE(keeping.sceneryDrawings(), 3);
    EXPECT_GE(kept, 250);
}

namespace {
/// A wall, a hill before it and a ground, of 1,200 triangles each across the view, and a card before them whose
/// picture flows at each step, as the pool's water, with `figures` small cards in a row before them, which `moving`
/// moves at each step with the camera, given the step's number.
void showSceneryUnder(const char* name, std::function<void(Node& eye, std::vector<Node*>& figures, int step)> moving,
                      int figures = 0) {
    const auto mesh = gridOfCells();
    scene::add(name, [mesh, figures, moving = std::move(moving)] {
        Node& eye = Camera::createMain({0, 1, -6}, Vec3(0)).node();
        const struct {
            Vec3 at, size;
            Color color;
            float tilt = 0; ///< about the x axis, in degrees
        } parts[] = {{{0, 1, 1}, {14, 12, 1}, Color(0.7f, 0.6f, 0.5f, 1)},
                     {{0, -1, 0.5f}, {14, 4, 1}, Color(0.3f, 0.6f, 0.3f, 1)},
                     {{0, -1, 0}, {14, 9, 1}, Color(0.4f, 0.7f, 0.3f, 1), 90}};
        for (const auto& part : parts) {
            Node& node = scene::create("scenery");
            node.mesh = mesh;
            node.materials = {{.color = part.color}};
            node.localPosition = part.at;
            node.localScale = part.size;
            node.localRotation = angleAxis(part.tilt, Vec3(1, 0, 0));
        }
        Image stripes(16, 1, {200, 60, 60, 255});
        for (int x = 0; x < 16; x += 2) stripes.set(x, 0, {60, 60, 200, 255});
        Node& card = scene::create("card");
        card.mesh = Mesh::quad();
        card.materials = {{.texture = Texture::fromImage("stripes", stripes), .lit = false}};
        std::vector<Node*> row;
        for (int i = 0; i < figures; ++i) {
            Node& figure = *row.emplace_back(&scene::create("figure"));
            figure.mesh = std::make_shared<Mesh>(Mesh::quad()->parts()); // each a mesh of its own
            figure.materials = {{.color = Color(0.9f, 0.8f, 0.2f, 1), .lit = false}};
            figure.localPosition = {-2.5f + float(i), -0.5f, -1};
            figure.localScale = Vec3(0.4f);
        }
        scene::spawn<Scripted>().updating = [&eye, &card, moving, row, step = 0]() mutable {
            card.materials.front().textureOffset.x = 0.01f * float(++step);
            moving(eye, row, step);
        };
    });
    scene::load(name);
}
} // namespace

// A camera that eases to its place, as the pool's between its two views, moves by less than a quarter of a pixel a
// step as it comes to rest, and is shown where it was until it has moved that far: it stops for a few frames, moves,
// and stops for longer. Kept once it had stood for two frames, the scenery was drawn anew at each such stop, and the
// fourth drawing within two seconds had nothing kept for ten seconds, while the camera stood still.
TEST_F(Gui, TheSceneryUnderACameraThatEasesToItsPlaceIsKeptOnceItHasComeToRest) {
    // With as few threads of the driver as keep scenery at all the pixels.
    setenv("LP_NUM_THREADS", "4", 1);
    Display display(Display::Kind::OffScreen);
    // Two glides of a unit to the side and back, each eased by a twentieth of the way that is left at each step.
    showSceneryUnder("easing", [](Node& eye, std::vector<Node*>&, int step) {
        const float aim = step < 300 ? 1.f : 0.f;
        eye.localPosition.x += (aim - eye.localPosition.x) * 0.05f;
    });
    display.keepEdges(false);
    display.keepWorldScale(1);
    int drawnAtRest = 0, keptAtRest = 0; // of the frames once the camera has come to rest
    std::vector<long> drawings;
    for (int step = 1; step <= 600; ++step) {
        engine::step();
        const bool drawn = display.drawChanges(), atRest = (step > 200 && step <= 300) || step > 500;
        drawnAtRest += drawn && atRest;
        keptAtRest += drawn && atRest && display.triangleCount() < 100;
        if (step % 300 == 0) drawings.push_back(display.sceneryDrawings());
    }
    EXPECT_GT(drawnAtRest, 20);
    EXPECT_EQ(keptAtRest, drawnAtRest);
    EXPECT_LE(drawings[0], 3) << "in the first glide";
    EXPECT_LE(drawings[1] - drawings[0], 3) << "in the second";
}

// On 8 cores with hard edges at all the pixels, copying kept scenery into the window took the pool's frames longer than
// drawing all of the world straight into it, which the driver's 8 threads fill: a display whose driver fills with that
// many keeps none there, and keeps it where the world is drawn at a share of the pixels, or by fewer threads.
TEST_F(Gui, ADisplayWhoseDriverFillsWithManyThreadsKeepsNoSceneryWhereTheWorldIsDrawnStraightIntoTheWindow) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) < Renderer::kThreadsThatFillSceneryFaster) GTEST_SKIP() << "fewer cores";
    const struct {
        const char* threads;
        float share;
        bool kept;
    } cases[] = {{"8", 1, false}, {"8", 0.85f, true}, {"4", 1, true}};
    for (const auto& [threads, share, kept] : cases) {
        const std::string what = fmt::format("{} threads, the world at {}", threads, share);
        setenv("LP_NUM_THREADS", threads, 1);
        Display display(Display::Kind::OffScreen);
        showSceneryUnder("standing", [](Node&, std::vector<Node*>&, int) {});
        display.keepEdges(false);
        display.keepWorldScale(share);
        int drawn = 0;
        for (int step = 1; step <= 40; ++step) {
            engine::step();
            drawn += display.drawChanges();
        }
        EXPECT_GT(drawn, 30) << what;
        EXPECT_EQ(display.sceneryDrawings() > 0, kept) << what;
    }
    unsetenv("LP_NUM_THREADS");
}

// Figures that stand while the camera glides and start to move one after another once it has stopped, as the pool's
// do: each that moves out of the kept scenery has it drawn anew without it, and is not kept again in the scene.
// Counted as the drawings of a camera that moves, the fourth within two seconds had nothing kept for ten seconds.
TEST_F(Gui, FiguresThatStartToMoveOneAfterAnotherLeaveTheSceneryKeptWithoutThem) {
    Display display(Display::Kind::OffScreen);
    showSceneryUnder(
        "starting",
        [](Node&, std::vector<Node*>& figures, int step) {
            for (size_t i = 0; i < figures.size(); ++i)
                if (step > 30 + 3 * int(i)) figures[i]->localPosition.y = -0.5f + 0.3f * std::sin(0.3f * float(step));
        },
        6);
    Renderer keeping;
    keeping.useEdges(false);
    int kept = 0; // of the frames once all of them move
    for (int step = 1; step <= 240; ++step) {
        engine::step();
        keeping.drawFrame(640, 960);
        kept += step > 60 && keeping.triangleCount() < 100;
    }
    EXPECT_GE(kept, 170);
    EXPECT_LE(keeping.sceneryDrawings(), 8);
}

// A frame that draws the kept scenery anew draws the world twice, once for the frames after it, which copy it. Judged
// as theirs, two such frames within half a second stepped the world's share down, and on many cores, where a scene's
// first frames are drawn at a large share, the pool went from all the pixels to 85 % and 75 % in its first 25 frames,
// each step drawing the scenery anew at the new size.
TEST_F(Gui, AFrameThatDrawsTheKeptSceneryAnewLeavesTheWorldsShareToTheFramesAfterIt) {
    Display display(Display::Kind::OffScreen);
    // The camera moves twice, so that the scenery is drawn anew twice within 32 frames.
    showSceneryUnder("moved twice", [](Node& eye, std::vector<Node*>&, int step) {
        if (step == 30 || step == 50) eye.localPosition.x += 0.2f;
    });
    const struct {
        const char* what;
        double drawingAnew, keeping; ///< seconds of the frames that draw the scenery anew, and of the others
        float after;
    } cases[] = {
        {"only the frames that draw the scenery anew over the budget", 0.03, 0.008, 1},
        {"every frame over the budget", 0.03, 0.03, Renderer::kLeastWorldScale},
    };
    for (const auto& frames : cases) {
        scene::load("moved twice");
        Renderer renderer;
        renderer.useEdges(false);
        renderer.useWorldScale(1);
        for (int step = 1; step <= 80; ++step) {
            engine::step();
            const long drawn = renderer.sceneryDrawings();
            renderer.drawFrame(640, 960);
            const double seconds = renderer.sceneryDrawings() > drawn ? frames.drawingAnew : frames.keeping;
            renderer.noteDrawing(seconds, seconds, seconds);
        }
        EXPECT_GE(renderer.sceneryDrawings(), 3) << frames.what;
        EXPECT_EQ(renderer.worldScale, frames.after) << frames.what;
    }
}

// With smoothed edges a kept picture takes 32 bytes a pixel of the world, 20 MB at all of a window's pixels beside the
// world's own 22, which made the largest scene's peak go over 200 MB on 8 cores: none is kept that would take more than
// 12 MB. One of a share that the world is no longer drawn at was held beside the world's new picture until it was
// drawn anew, or for two seconds while the camera moved.
TEST_F(Gui, TheKeptSceneryTakesAtMostTwelveMegabytesAndWhatNoLongerFitsIsGivenBackAtOnce) {
    Display display(Display::Kind::OffScreen);
    // From its 40th step on, the camera moves at each step.
    showSceneryUnder("moving on", [](Node& eye, std::vector<Node*>&, int step) {
        if (step >= 40) eye.localPosition.x += 0.01f;
    });
    constexpr long kMost = 12 << 20;
    const struct {
        bool smoothed;
        float share;
        bool kept;
    } cases[] = {{false, 1, true}, {true, 0.75f, true}, {true, 0.85f, false}, {true, 1, false}};
    for (const auto& [smoothed, share, kept] : cases) {
        const std::string what = fmt::format("{} edges at {}", smoothed ? "smoothed" : "hard", share);
        scene::load("moving on");
        Renderer renderer;
        renderer.useEdges(smoothed);
        renderer.useWorldScale(share);
        long most = 0;
        for (int step = 1; step < 40; ++step) {
            engine::step();
            renderer.drawFrame(640, 960);
            most = std::max(most, renderer.sceneryBytes());
        }
        EXPECT_EQ(renderer.sceneryDrawings() > 0, kept) << what;
        EXPECT_EQ(most > 0, kept) << what;
        EXPECT_LE(most, kMost) << what;
        // The share changes as the camera starts to move.
        renderer.useWorldScale(Renderer::kLeastWorldScale);
        engine::step();
        renderer.drawFrame(640, 960);
        EXPECT_EQ(renderer.sceneryBytes(), 0) << what;
    }
}

// The world's picture at a share it is no longer drawn at, and the kept scenery of that share, were held by the
// driver through the frame that drew the new picture, and at times the two frames after it: the frame of a change
// then held both, which made it a scene's peak (13.5 MB more as the assessment went from 85 % of the pixels each way
// to 55 % on 8 cores with smoothed edges).
TEST_F(Gui, AFrameThatChangesTheWorldsShareHoldsNoneOfTheOldPictureBesideTheNew) {
    Display display(Display::Kind::OffScreen);
    if (std::string_view(reinterpret_cast<const char*>(glGetString(GL_RENDERER))).find("llvmpipe") ==
        std::string_view::npos)
        GTEST_SKIP() << "Only the software driver holds what it drew with.";
    const auto megabytes = [](const char* key) {
        const std::string status = files::read("/proc/self/status").value_or("");
        const size_t at = status.find(key);
        return at == std::string::npos ? 0 : std::stod(status.substr(at + std::strlen(key) + 1)) / 1024;
    };
    // From then on, the largest resident size is counted anew.
    const auto countPeakAnew = [] { std::ofstream("/proc/self/clear_refs") << "5"; };
    // The camera stands, and the scenery is kept where it takes little enough, or moves at each step.
    showSceneryUnder("standing", [](Node&, std::vector<Node*>&, int) {});
    showSceneryUnder("moving", [](Node& eye, std::vector<Node*>&, int) { eye.localPosition.x += 0.01f; });
    const struct {
        const char* scene;
        bool smoothed;
        float from, to;
    } cases[] = {{"moving", true, 1, 0.5f},       {"moving", true, 0.5f, 1},       {"moving", true, 0.85f, 0.55f},
                 {"standing", true, 0.65f, 0.5f}, {"standing", true, 0.5f, 0.75f}, {"standing", false, 0.85f, 0.5f}};
    Renderer renderer; // one for all, as a window's
    for (const auto& [name, smoothed, from, to] : cases) {
        const std::string what =
            fmt::format("{} with {} edges from {} to {}", name, smoothed ? "smoothed" : "hard", from, to);
        scene::load(name);
        renderer.useEdges(smoothed);
        renderer.useWorldScale(from);
        for (int step = 0; step < 30; ++step) {
            engine::step();
            renderer.drawFrame(640, 960);
        }
        glFinish();
        if (std::string_view(name) == "standing") {
            EXPECT_GT(renderer.sceneryBytes(), 0) << what;
        }
        const double before = megabytes("VmRSS:");
        renderer.useWorldScale(to);
        countPeakAnew();
        engine::step();
        renderer.drawFrame(640, 960);
        glFinish();
        const double peak = megabytes("VmHWM:"), after = megabytes("VmRSS:");
        EXPECT_LT(peak - std::max(before, after), 1)
            << what << ": MB held at once beyond what was held before and after (" << before << ", " << peak << ", "
            << after << ")";
    }
}

TEST_F(Gui, ThePreparationDrawsSetsThatNeedNoDriverCodeManyToAStepAndEndsAStepWithOneThatDoes) {
    Display display(Display::Kind::OffScreen);
    if (std::string_view(reinterpret_cast<const char*>(glGetString(GL_RENDERER))).find("llvmpipe") ==
        std::string_view::npos)
        GTEST_SKIP() << "Only the software driver's code can be counted.";
    Renderer renderer; // with smoothed edges, and so every set
    gPreparing = &renderer;
    std::vector<std::pair<size_t, size_t>> steps; // the sets that each step drew, from the first to past the last
    for (bool more = true; more;) {
        const size_t first = renderer.setsPrepared();
        more = renderer.prepareDrawing(640, 960);
        steps.emplace_back(first, renderer.setsPrepared());
    }
    gPreparing = nullptr;
    std::erase(gSetsWithCode, 0); // made before any set, for none
    const size_t sets = renderer.setsPrepared();
    std::set<size_t> withCode(gSetsWithCode.begin(), gSetsWithCode.end()); // counted from 1
    ASSERT_GT(withCode.size(), 10u);
    ASSERT_LT(withCode.size(), sets - 50);
    // No step draws on after a set that had the driver make code.
    for (const auto& [first, past] : steps)
        for (size_t set = first + 1; set < past; ++set) EXPECT_FALSE(withCode.contains(set)) << "set " << set - 1;
    // The others mostly share a step with those before them.
    EXPECT_LT(steps.size() - withCode.size(), (sets - withCode.size()) / 4);
    EXPECT_THAT(logged.infos,
                testing::Contains(testing::HasSubstr(fmt::format("{} sets in {} steps", sets, steps.size()))));
}

TEST_F(Gui, ThePreparationLeavesNoneOfWhatItsSetsDrewWithTheDriverOrInTheHeapsFreePages) {
    Display display(Display::Kind::OffScreen);
    if (std::string_view(reinterpret_cast<const char*>(glGetString(GL_RENDERER))).find("llvmpipe") ==
        std::string_view::npos)
        GTEST_SKIP() << "Only the software driver holds what it drew with.";
    Renderer renderer; // with smoothed edges, and so every set
    while (renderer.prepareDrawing(640, 960)) {}
    const auto megabytes = [](double bytes) { return bytes / (1 << 20); };
    const auto resident = [&] {
        long pages = 0, residentPages = 0;
        std::ifstream("/proc/self/statm") >> pages >> residentPages;
        return megabytes(double(residentPages) * double(sysconf(_SC_PAGESIZE)));
    };
    const double before = resident();
    malloc_trim(0);
    EXPECT_LT(before - resident(), 2) << "MB of free pages of the heap still resident";
    const auto heapInUse = [&] {
        const auto heap = mallinfo2();
        return megabytes(double(heap.uordblks + heap.hblkhd));
    };
    const double held = heapInUse();
    // Drawings of a few pixels, each handed over on its own, have the driver take each of its buffers anew.
    gl::Picture few;
    for (int drawing = 0; drawing < 128; ++drawing) {
        few.beginDrawing(4, 4, false, false);
        glClear(GL_COLOR_BUFFER_BIT);
        few.endDrawing();
        glFlush();
    }
    glFinish();
    EXPECT_LT(held - heapInUse(), 1) << "MB that the driver still held";
}

// The world's picture that the preparation drew into stayed through the screens shown after it, which mostly draw no
// world: as the start screen signed in, with smoothed edges at all the pixels, its 22 MB lay under the 16 MB that the
// password's check takes for a moment, and the process's peak came there, above all that a scene's frames held.
TEST_F(Gui, ThePreparationWithSmoothedEdgesLeavesNoPictureOfTheWorldAndTheFirstFrameThatDrawsTheWorldMakesItAnew) {
    Display display(Display::Kind::OffScreen);
    Renderer renderer; // with smoothed edges
    renderer.useWorldScale(1);
    while (renderer.prepareDrawing(640, 960)) {}
    EXPECT_LT(renderer.worldBytes(), 1 << 10) << "bytes of the world's picture held";
    showSceneryUnder("after the preparation", [](Node&, std::vector<Node*>&, int) {});
    for (int step = 0; step < 3; ++step) {
        engine::step();
        renderer.drawFrame(640, 960);
    }
    EXPECT_GT(renderer.worldBytes(), 1 << 20);
}

TEST_F(Gui, OnceDrawingIsPreparedTheFramesOfAScenePutTheDriverToNoNewCode) {
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1); // as at the first start after installing
    const auto picture = Texture::fromImage("picture", Image(90, 60, {200, 120, 40, 255}));
    Image clearCorner(100, 70, {40, 120, 200, 255});
    clearCorner.set(0, 0, {0, 0, 0, 0});
    const auto seeThrough = Texture::fromImage("see-through", clearCorner);
    Image stripes(100, 70);
    for (int y = 0; y < stripes.height; ++y)
        for (int x = 0; x < stripes.width; ++x) stripes.set(x, y, {std::uint8_t(x), std::uint8_t(y), 90, 255});
    const auto striped = Texture::fromImage("stripes", stripes);
    const auto page = Texture::fromImage("page", Image(50, 40, {10, 200, 90, 255}));
    // Of a power of two one way only, as a sheet of mouths; and of shades of white, as glints on water.
    Image mouths(64, 20, {200, 90, 90, 255});
    mouths.set(0, 0, {0, 0, 0, 0});
    const auto mouth = Texture::fromImage("mouths", mouths);
    Image shades(40, 30, {255, 255, 255, 0});
    for (int x = 0; x < shades.width; ++x) shades.set(x, 0, {255, 255, 255, std::uint8_t(x * 6)});
    const auto glints = Texture::fromImage("glints", shades);
    // And a pool's water and the glints that move over it, of a power of two each way, drawn in one fill.
    Image tiles(32, 32), sparkles(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            tiles.set(x, y, {90, std::uint8_t(150 + x), std::uint8_t(200 + y), 255});
            const auto a = std::uint8_t(x * y % 256);
            sparkles.set(x, y, {a, a, a, a});
        }
    const auto water = Texture::fromImage("water", tiles), sparkling = Texture::fromImage("sparkles", sparkles);
    Node* sparkle = nullptr;
    scene::add("everything", [&] {
        Camera::createMain({0, 0, -5}, Vec3(0));
        const std::pair<Material, float> figures[] = {{{.texture = striped}, -1.5f},
                                                      {{.color = Color(0.9f, 0.3f, 0.3f, 1)}, -0.5f},
                                                      {{.texture = striped, .lit = false}, 0.5f},
                                                      {Material::sprite(seeThrough), 1.5f},
                                                      {Material::sprite(mouth), 2.5f},
                                                      {Material::sprite(glints), -2.5f}};
        for (const auto& [material, x] : figures) {
            Node& figure = scene::create("figure");
            figure.mesh = Mesh::quad();
            figure.materials = {material};
            figure.localPosition.x = x;
        }
        for (const bool over : {false, true}) {
            Node& layer = scene::create(over ? "glints" : "water");
            layer.mesh = Mesh::quad();
            layer.materials = {over ? Material{.texture = sparkling, .lit = false, .blended = true}
                                    : Material{.texture = water, .lit = false}};
            layer.localPosition = {0, -1.5f, over ? -0.01f : 0};
            if (over) sparkle = &layer;
        }
        // Scenery behind them that stays, and is kept from frame to frame.
        for (const auto& [material, z] : {std::pair(Material{.texture = striped}, 4.f), std::pair(Material{}, 3.f)}) {
            Node& wall = scene::create("wall");
            wall.mesh = Mesh::quad();
            wall.materials = {material};
            wall.localPosition = {0, z - 4, z};
            wall.localScale = Vec3(20, 12, 1);
        }
        auto& close = scene::spawn<Camera>();
        close.node().localPosition = {0, 0, -5};
        close.target = Texture::renderTarget("close", 64, 64);
        // And the same figures over the GUI, with all of it under them.
        auto& over = scene::spawn<Camera>();
        over.node().localPosition = {0, 0, -5};
        over.clear = Camera::Clear::DepthOnly;
        over.overGuiDepth = -1;
        auto& script = scene::spawn<Scripted>();
        script.updating = [&, step = 0]() mutable {
            sparkle->materials.front().textureOffset.x = 0.01f * float(step + 1);
            page->edit().set(0, 0, {std::uint8_t(step++), 0, 0, 255});
            draw::billboard(picture, {0, 1, 0}, Vec2(1));
        };
        script.drawing = [&, target = close.target] {
            gui::fill(kScreen, Color(0.1f, 0.1f, 0.2f, 0.3f)); // a veil, drawn with the world where it is its picture
            gui::picture({0, 0, 640, 200}, striped);
            gui::picture({20, 220, 90, 60}, picture);
            gui::picture({120, 220, 100, 70}, seeThrough);
            gui::picture({440, 220, 30, 20}, striped); // small, from its smaller copies
            gui::picture({240, 220, 100, 80}, page);
            gui::picture({360, 220, 64, 64}, target);
            gui::nineSlice({20, 700, 300, 100}, picture, 20);
            gui::fill({340, 700, 200, 100}, Color(0.2f, 0.6f, 0.2f, 1), 16);
            gui::label({20, 820, 600, 60}, "Sam sat on the mat.", {.size = 40, .outline = 3});
        };
    });
    // Smoothed edges, which are given up where frames come too slowly, and then hard ones; or hard ones alone, and
    // straight into the window's buffer alone, as after an earlier start judged them hard and the buffer kept pixels.
    for (const bool hardAlone : {false, true}) {
        Display display(Display::Kind::OffScreen);
        display.keepEdges(!hardAlone);
        if (std::string_view(reinterpret_cast<const char*>(glGetString(GL_RENDERER))).find("llvmpipe") ==
            std::string_view::npos)
            GTEST_SKIP() << "Only the software driver's code can be counted.";
        // The window's first picture, drawn into a picture of the game's own and copied into it, comes before.
        display.keepPicture(true);
        display.capture();
        if (hardAlone) display.keepPicture(false);
        display.prepareDrawing();
        const int prepared = gDriverCompiles;
        // Into a picture of the game's own, as the first frames are, and then straight into the window's buffer, once
        // it has shown that it keeps its pixels.
        for (const bool intoPicture : {true, false})
            for (const bool smoothed : {true, false}) {
                if (hardAlone && (intoPicture || smoothed)) continue;
                display.keepPicture(intoPicture);
                display.keepEdges(smoothed);
                scene::load("everything");
                for (int step = 0; step < 10; ++step) {
                    engine::step();
                    display.capture(); // as `draw` would, but with edges that stay as they are however long it takes
                }
                EXPECT_EQ(display.smoothsEdges(), smoothed);
                EXPECT_EQ(gDriverCompiles - prepared, 0)
                    << (smoothed ? "smoothed" : "hard") << " edges, drawn into "
                    << (intoPicture ? "a picture" : "the window") << (hardAlone ? ", prepared for them alone" : "");
            }
    }
}

// A picture made in code, as printed letters are, in a bubble that swells from nothing: drawn small at first, it
// must not be made again, whole, when it has grown.
TEST_F(Gui, APictureMadeInCodeThatSwellsFromNothingIsMadeOnce) {
    int made = 0;
    const auto letters = std::make_shared<Texture>("text:a", Vec2(128), [&] {
        ++made;
        Image image(256, 256, {255, 0, 0, 255});
        for (int y = 64; y < 192; ++y)
            for (int x = 64; x < 192; ++x) image.set(x, y, {0, 0, 255, 255});
        return image;
    });
    scene::add("bubble", [&] {
        Camera::createMain({0, 0, -5}, Vec3(0));
        scene::spawn<Scripted>().updating = [&, step = 0]() mutable {
            draw::quad(letters, Mat4(1), Vec2(0.05f * float(std::min(step++, 20))));
        };
    });
    Display display(Display::Kind::OffScreen);
    scene::load("bubble");
    Image shown;
    for (int step = 0; step < 40; ++step) {
        engine::step();
        shown = display.capture(); // each step drawn, as the window does
    }
    EXPECT_EQ(made, 1);
    EXPECT_EQ(shown.at(shown.width / 2, shown.height / 2), (Pixel{0, 0, 255, 255}));
}

TEST_F(Gui, ABakedPictureDrawnSmallIsHalvedAsItIsReadAndLooksAsIfReadWhole) {
    const auto baked = files::contentFolder(), content = data.path() / "content";
    files::setContentFolder(content);
    Image picture(401, 301); // an odd last row and column are left out
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.set(x, y, {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y), std::uint8_t(x * 7 + y)});
    std::filesystem::create_directories(content);
    ASSERT_TRUE(picture.savePng(content / "big.png"));
    files::write(content / "cut.png", files::read(content / "big.png")->substr(0, 2000));
    const auto whole = Texture::fromImage("whole", picture);
    scene::spawn<Scripted>().drawing = [&] {
        gui::picture({0, 0, 100, 75}, assets::texture("big"));
        gui::picture({200, 0, 100, 75}, whole);
        gui::picture({400, 0, 100, 75}, assets::texture("cut"));
    };
    Display display(Display::Kind::OffScreen);
    engine::step();
    const Image shown = display.capture();
    const auto part = [&](int left) {
        Image image(100, 75);
        for (int y = 0; y < 75; ++y)
            for (int x = 0; x < 100; ++x) image.set(x, y, shown.at(left + x, y));
        return image;
    };
    EXPECT_TRUE(part(0) == part(200));
    EXPECT_FALSE(part(0) == part(100));
    EXPECT_TRUE(part(400) == part(100)); // nothing of the damaged one, which is reported once
    EXPECT_EQ(logged.errors.size(), 1u);
    files::setContentFolder(baked);
}

} // namespace
} // namespace blorvy
