#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/display.h"
#include "engine/draw.h"
#include "engine/gui.h"
#include "engine/inner/model.h"
#include "support/engine_fixture.h"
#include "support/main_thread_opens.h"

#include <GLES3/gl3.h>
#include <dlfcn.h>
#include <malloc.h>
#include <png.h>

#include <atomic>
#include <chrono>
#include <span>
#include <thread>

namespace {
int gRowsReadOnMainThread = 0;
std::atomic<int> gRowsReadElsewhere = 0;
/// Where set, the main thread's first row of a picture waits for the thread of work ahead to have read one.
bool gMainWaitsForTheOther = false;
/// The heap in use as the main thread read the first row of its last picture, with the blocks mapped apart.
long gInUseAtFirstRow = 0;

long inUse() {
    const auto heap = mallinfo2();
    return long(heap.uordblks + heap.hblkhd);
}
} // namespace

// Counts the rows of pictures that the main thread decodes. Defined here, this is called in place of the library's.
extern "C" void png_read_row(png_structp png, png_bytep row, png_bytep display) {
    using Read = void (*)(png_structp, png_bytep, png_bytep);
    static const auto read = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "png_read_row"));
    if (std::this_thread::get_id() != blorvy::test::kMainThread) {
        ++gRowsReadElsewhere;
    } else if (gRowsReadOnMainThread++ == 0) {
        gInUseAtFirstRow = inUse();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (gMainWaitsForTheOther && gRowsReadElsewhere == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    read(png, row, display);
}

// The most that the heap held just after the main thread handed the driver pixels of a picture, since it was set to 0.
long gMostInUseAtHandOver = 0;

extern "C" void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const void* pixels) {
    using Hand = void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
    static const auto hand = reinterpret_cast<Hand>(dlsym(RTLD_NEXT, "glTexImage2D"));
    hand(target, level, internalFormat, width, height, border, format, type, pixels);
    if (std::this_thread::get_id() == blorvy::test::kMainThread)
        gMostInUseAtHandOver = std::max(gMostInUseAtHandOver, inUse());
}

extern "C" void glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                                GLenum format, GLenum type, const void* pixels) {
    using Hand = void (*)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*);
    static const auto hand = reinterpret_cast<Hand>(dlsym(RTLD_NEXT, "glTexSubImage2D"));
    hand(target, level, x, y, width, height, format, type, pixels);
    if (std::this_thread::get_id() == blorvy::test::kMainThread)
        gMostInUseAtHandOver = std::max(gMostInUseAtHandOver, inUse());
}

namespace blorvy::test {
namespace {

using Ahead = EngineTest;

Image patterned(int width, int height) {
    Image picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.set(x, y, {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y), std::uint8_t(x * 7 + y)});
    return picture;
}

/// What the frames show in the GUI, where set.
struct Shown {
    TexturePtr picture;
    Rect at;
};

void drawEachFrame(const Shown& shown) {
    scene::spawn<Scripted>().drawing = [&shown] {
        if (shown.picture) gui::picture(shown.at, shown.picture);
    };
}

TEST_F(Ahead, APictureLookedUpBeforeItIsShownIsReadOnAnotherThreadAndLooksAsIfReadInItsFrame) {
    const auto baked = files::contentFolder(), content = data.path() / "content";
    files::setContentFolder(content);
    std::filesystem::create_directories(content);
    // Drawn small and whole from the same copy, which was not halved for a window of this size, and drawn small from
    // one halved as it was read, being larger than the window; one of them damaged.
    const Image wide = patterned(401, 301), tall = patterned(1200, 1800);
    for (const char* name : {"small", "whole"}) ASSERT_TRUE(wide.savePng(content / fmt::format("{}.png", name)));
    ASSERT_TRUE(tall.savePng(content / "tall.png"));
    files::write(content / "cut.png", files::read(content / "small.png")->substr(0, 2000));
    struct Case {
        std::string name;
        Rect rect;
        TexturePtr read, looked;
    } cases[] = {{"small", {0, 0, 100, 75}, Texture::fromImage("wide", wide)},
                 {"whole", {0, 100, 401, 301}, Texture::fromImage("wide", wide)},
                 {"tall", {450, 0, 100, 150}, Texture::fromImage("tall", tall)},
                 {"cut", {450, 200, 100, 75}, Texture::white()}};
    size_t shows = 0;
    scene::spawn<Scripted>().drawing = [&] {
        for (const Case& shown : std::span(cases).first(shows)) {
            gui::picture(shown.rect, shown.looked);
            gui::picture(shown.rect.moved(0, 450), shown.read);
        }
    };
    Display display(Display::Kind::OffScreen);
    engine::step();
    // Looked up in a frame that does not show them.
    for (Case& shown : cases) shown.looked = assets::findTexture(shown.name);
    engine::step();
    display.capture();
    ASSERT_TRUE(waitForWorkAhead());
    shows = 3;
    gRowsReadOnMainThread = 0;
    engine::step();
    const Image screen = display.capture();
    const auto part = [&](Rect rect) {
        Image image(int(rect.width), int(rect.height));
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) image.set(x, y, screen.at(int(rect.x) + x, int(rect.y) + y));
        return image;
    };
    for (const Case& shown : std::span(cases).first(shows))
        EXPECT_TRUE(part(shown.rect) == part(shown.rect.moved(0, 450))) << shown.name;
    EXPECT_EQ(gRowsReadOnMainThread, 0);
    // The damaged one is read again by the step that shows it, which reports it once and shows nothing of it.
    logged.errors.clear();
    shows = 4;
    engine::step();
    EXPECT_TRUE(display.capture().at(460, 210).a == 0 || display.capture().at(460, 210) == screen.at(460, 210));
    EXPECT_EQ(logged.errors.size(), 1u);
    files::setContentFolder(baked);
}

// The letter scene's frame that shows a new letter looks up its outline, mask and guide lines and draws them: each was
// read by the frame itself, one after the other, while the thread of work ahead had nothing to do.
TEST_F(Ahead, PicturesLookedUpInTheFrameThatShowsThemAreReadBesideItFromTheLastAndLookAsIfReadThere) {
    const auto baked = files::contentFolder(), content = data.path() / "content";
    files::setContentFolder(content);
    std::filesystem::create_directories(content);
    const Image wide = patterned(401, 301);
    const std::vector<std::string> names = {"first", "second", "last"};
    for (const std::string& name : names) ASSERT_TRUE(wide.savePng(content / (name + ".png")));
    const auto whole = Texture::fromImage("wide", wide);
    std::vector<TexturePtr> looked;
    bool shows = false;
    const auto at = [](size_t i) { return Rect(0, 10 + 310 * float(i), 401, 301); };
    scene::spawn<Scripted>().drawing = [&] {
        if (!shows) return;
        if (looked.empty())
            for (const std::string& name : names) looked.push_back(assets::findTexture(name));
        for (size_t i = 0; i < looked.size(); ++i) gui::picture(at(i), looked[i]);
    };
    Display display(Display::Kind::OffScreen);
    engine::step();
    display.capture();
    ASSERT_TRUE(waitForWorkAhead());
    shows = true;
    gRowsReadOnMainThread = gRowsReadElsewhere = 0;
    gMainWaitsForTheOther = true;
    engine::step();
    gMainWaitsForTheOther = false;
    const Image read = display.capture();
    // The frame read the first, and the last was begun beside it; none of them was read twice.
    EXPECT_GE(gRowsReadOnMainThread, wide.height);
    EXPECT_LE(gRowsReadOnMainThread, 2 * wide.height);
    EXPECT_GE(gRowsReadElsewhere, wide.height);
    EXPECT_LE(gRowsReadOnMainThread + gRowsReadElsewhere, 3 * wide.height);
    looked.assign(names.size(), whole);
    engine::step();
    EXPECT_TRUE(display.capture() == read);
    files::setContentFolder(baked);
}

// A large picture that the window draws halved at its own size, as a backdrop of a thousand pixels each way in a window
// of 640 by 960, was read ahead whole: its largest copy, 4 MB, waited for the drawing only to be given up there. A
// sheet drawn in parts, as a font's letters, may be drawn larger than that: read halved so, it was read again, whole,
// by its first drawing.
TEST_F(Ahead, ALargePictureDrawnHalvedAtItsOwnSizeIsReadAheadHalvedAndLooksAsIfReadWholeAtAnySize) {
    const auto baked = files::contentFolder(), content = data.path() / "content";
    files::setContentFolder(content);
    std::filesystem::create_directories(content);
    const Image backdrop = patterned(1000, 1000);
    const long largestCopy = long(backdrop.width) * backdrop.height * 4;
    struct Case {
        std::string name;
        Rect rect;
        bool fromAhead; ///< else it may be read again, whole, by the drawing
        bool sheet = false;
    } cases[] = {{"own", {70, 230, 500, 500}, true},
                 {"larger", {0, 160, 640, 640}, false},
                 {"sheet", {0, 160, 640, 640}, true, true}};
    for (const Case& drawn : cases) ASSERT_TRUE(backdrop.savePng(content / (drawn.name + ".png")));
    const auto whole = Texture::fromImage("whole", backdrop);
    Shown shown;
    drawEachFrame(shown);
    Display display(Display::Kind::OffScreen);
    engine::step();
    malloc_trim(0);
    const long before = inUse();
    // Looked up in a frame that does not show them.
    std::vector<TexturePtr> looked;
    for (const Case& drawn : cases)
        if (!drawn.sheet) looked.push_back(assets::findTexture(drawn.name));
    engine::step();
    display.capture();
    ASSERT_TRUE(waitForWorkAhead());
    EXPECT_LT(inUse() - before, largestCopy) << "held ahead for both";
    looked.push_back(assets::sheet("sheet"));
    engine::step();
    display.capture();
    ASSERT_TRUE(waitForWorkAhead());
    for (size_t i = 0; i < std::size(cases); ++i) {
        shown.picture = looked[i];
        shown.at = cases[i].rect;
        gRowsReadOnMainThread = 0;
        const long beforeFrame = inUse();
        engine::step();
        const Image fromAhead = display.capture();
        if (cases[i].fromAhead) {
            EXPECT_EQ(gRowsReadOnMainThread, 0) << cases[i].name;
        } else {
            // Read again whole, a band of rows at a time, with its file, where the halved copy, a quarter of the
            // largest with its own smaller copies, no longer serves and is not held beside.
            const long file = long(std::filesystem::file_size(content / (cases[i].name + ".png")));
            EXPECT_LT(gInUseAtFirstRow - beforeFrame, file - largestCopy / 8) << cases[i].name;
        }
        shown.picture = whole;
        engine::step();
        EXPECT_TRUE(display.capture() == fromAhead) << cases[i].name;
    }
    files::setContentFolder(baked);
}

// A picture of shades of white, as a sheet of letters, is handed to the driver in its one channel; read ahead as its
// scene was built, it waited for its first drawing in all four, 8.4 MB for the book's sheet where the driver takes 2.1.
TEST_F(Ahead, APictureOfShadesWaitsForItsDrawingInItsOneChannelAndLooksAsIfReadInItsFrame) {
    const auto baked = files::contentFolder(), content = data.path() / "content";
    files::setContentFolder(content);
    std::filesystem::create_directories(content);
    Image letters(1000, 1000);
    for (int y = 0; y < letters.height; ++y)
        for (int x = 0; x < letters.width; ++x)
            letters.set(x, y, {255, 255, 255, std::uint8_t((x * 7 + y * 3) ^ (x * y))});
    // Drawn larger than its halved copy serves, from its first level, and smaller, from its second.
    const Rect rects[] = {{0, 0, 640, 640}, {100, 700, 166, 166}};
    for (const char* name : {"large", "small"}) ASSERT_TRUE(letters.savePng(content / fmt::format("{}.png", name)));
    const long oneChannel = long(letters.width) * letters.height;
    const auto whole = Texture::fromImage("whole", letters);
    Shown shown;
    drawEachFrame(shown);
    Display display(Display::Kind::OffScreen);
    engine::step();
    malloc_trim(0);
    const long before = inUse();
    const TexturePtr looked[] = {assets::sheet("large"), assets::sheet("small")};
    engine::step();
    display.capture();
    ASSERT_TRUE(waitForWorkAhead());
    malloc_trim(0);
    EXPECT_LT(inUse() - before, 2 * 3 * oneChannel / 2) << "held while they wait";
    for (size_t i = 0; i < std::size(rects); ++i) {
        shown.at = rects[i];
        shown.picture = looked[i];
        gRowsReadOnMainThread = 0;
        engine::step();
        const Image fromAhead = display.capture();
        EXPECT_EQ(gRowsReadOnMainThread, 0) << rects[i].width;
        shown.picture = whole;
        engine::step();
        EXPECT_TRUE(display.capture() == fromAhead) << rects[i].width;
    }
    files::setContentFolder(baked);
}

// A large picture that a frame reads whole, as one for which the pictures waiting ahead had no room, was held whole by
// the game beside its copy with the driver while it was handed over: the reward room's book's second page's picture,
// 2.8 MB, in the frame that turned to it.
TEST_F(Ahead, ALargePictureReadWholeByItsFrameIsHandedOverInBandsAndLooksAsIfHandedOverWhole) {
    // Clear at its corners, so that the bands of opaque pixels between them count; of shades alone, which the driver
    // takes in one channel; of one colour; and of odd sides, whose last row and column its smaller copies leave out.
    Image card = patterned(1000, 1000), shades(1000, 1000), odd = patterned(1001, 999);
    for (int y = 0; y < card.height; ++y)
        for (int x = 0; x < card.width; ++x) {
            const int corner = std::min(x, card.width - 1 - x) + std::min(y, card.height - 1 - y);
            card.pixels[size_t(y) * card.width + x].a = corner < 120 ? std::uint8_t(corner * 2) : 255;
            const auto shade = std::uint8_t((x * 7 + y * 3) ^ (x * y));
            shades.set(x, y, {shade, shade, shade, shade});
        }
    const struct Case {
        std::string name;
        Image image;
        Rect rect;
    } cases[] = {{"card", card, {0, 0, 640, 640}},
                 {"card", card, {0, 0, 300, 300}},
                 {"shades", shades, {0, 0, 640, 640}},
                 {"shades", shades, {0, 0, 230, 230}},
                 {"one", Image(1000, 1000, {40, 80, 120, 255}), {0, 0, 640, 640}},
                 {"odd", odd, {0, 0, 333, 333}},
                 {"odd", odd, {0, 0, 640, 639}}};
    Shown shown;
    drawEachFrame(shown);
    Display display(Display::Kind::OffScreen);
    const long largestCopy = long(card.width) * card.height * 4;
    for (const Case& drawn : cases) {
        // Read by rows as a baked picture is, by the frame that first draws it.
        const std::string file = data.path() / (drawn.name + ".png");
        ASSERT_TRUE(drawn.image.savePng(file));
        const std::string bytes = *files::read(file);
        shown.picture = std::make_shared<Texture>(
            drawn.name, Vec2(drawn.image.width, drawn.image.height), [] { return Image(1, 1); },
            [bytes] { return PngRows::open(bytes); });
        shown.at = drawn.rect;
        const long before = inUse();
        gMostInUseAtHandOver = gRowsReadOnMainThread = 0;
        engine::step();
        const Image read = display.capture();
        EXPECT_GE(gRowsReadOnMainThread, drawn.image.height - 1) << drawn.name;
        // Read whole, it is never whole in the game's memory beside the driver's copy with its smaller ones: before,
        // 10.8 MB more than before the frame for the card, where the driver's copy and the file took 5.4.
        if (drawn.rect.width == 640) {
            EXPECT_LT(gMostInUseAtHandOver - before, largestCopy * 4 / 3 + largestCopy + long(bytes.size()))
                << drawn.name;
        }
        shown.picture = Texture::fromImage("whole", drawn.image);
        engine::step();
        EXPECT_TRUE(display.capture() == read) << drawn.name << " at " << drawn.rect.width;
    }
}

// A camera that films pictures into a picture of its own may draw them larger than the window's scale would, as the
// book's pages are: the paper and a page's picture, read ahead halved for the window, were read again, whole, by the
// frame that first filmed the page.
TEST_F(Ahead, APictureLookedUpForACameraThatFilmsItLargerIsReadAheadForThatSizeAndLooksAsIfReadThere) {
    const auto baked = files::contentFolder(), content = data.path() / "content";
    files::setContentFolder(content);
    std::filesystem::create_directories(content);
    const Image backdrop = patterned(1000, 1000);
    ASSERT_TRUE(backdrop.savePng(content / "filmed.png"));
    const auto whole = Texture::fromImage("whole", backdrop);
    // A target of 640 pixels each way over 640 units of the world, the picture over all of it: 1.28 of its pixels to
    // each unit of the picture, which the window's scale would draw over 500.
    constexpr int kLayer = 5;
    constexpr float kSide = 640;
    auto& camera = scene::spawn<Camera>();
    camera.node().localPosition = {0, 0, -5};
    camera.orthographic = true;
    camera.orthographicSize = kSide / 2;
    camera.layerMask = 1u << kLayer;
    camera.target = Texture::renderTarget("film", int(kSide), int(kSide));
    TexturePtr filmed;
    Scripted& script = scene::spawn<Scripted>();
    script.updating = [&] {
        if (filmed) draw::quad(filmed, Mat4(1), Vec2(kSide), kWhite, kLayer);
    };
    script.drawing = [&] {
        if (filmed) gui::picture({0, 160, 640, 640}, camera.target);
    };
    Display display(Display::Kind::OffScreen);
    engine::step();
    TexturePtr looked;
    {
        const assets::DrawnInto there(kSide / 500, Vec2(kSide)); // baked, it is 500 units each way
        looked = assets::findTexture("filmed");
    }
    engine::step();
    display.capture();
    ASSERT_TRUE(waitForWorkAhead());
    filmed = looked;
    gRowsReadOnMainThread = 0;
    engine::step();
    const Image fromAhead = display.capture();
    EXPECT_EQ(gRowsReadOnMainThread, 0);
    filmed = whole;
    engine::step();
    EXPECT_TRUE(display.capture() == fromAhead);
    files::setContentFolder(baked);
}

/// Its nodes' names, with those of its meshes' parts and clips, in order.
std::string outline(const Model& model) {
    std::string names;
    const auto add = [&](const auto& self, const Node& node) -> void {
        names += node.name + (node.mesh ? fmt::format("({})", node.mesh->parts().size()) : "") + " ";
        for (const Node* child : node.children()) self(self, *child);
    };
    add(add, model.root);
    for (const auto& clip : model.clips) names += clip->name + " ";
    return names;
}

TEST_F(Ahead, AModelIsReadAheadOnAnotherThreadWithTheFileOfItsClipsAndIsAsIfReadAtItsLookup) {
    const std::string figure = "puxgirl/puxgirl";
    assets::prepareModel(figure);
    ASSERT_TRUE(waitForWorkAhead());
    countOpensOnMainThread(".glb");
    const ModelPtr model = assets::model(figure);
    EXPECT_EQ(gOpenedOnMainThread, 0);
    ASSERT_TRUE(model);
    const auto read = Model::decode(files::read(files::contentFolder() / (figure + ".glb")).value_or(""));
    EXPECT_FALSE(model->clips.empty());
    EXPECT_EQ(outline(*model), outline(*read));

    // One damaged is reported once, as where it is read at its lookup.
    const auto baked = files::contentFolder(), content = data.path() / "content";
    files::setContentFolder(content);
    files::write(content / "broken.glb", std::string(400, 'x'));
    assets::prepareModel("broken");
    ASSERT_TRUE(waitForWorkAhead());
    EXPECT_FALSE(assets::model("broken"));
    EXPECT_FALSE(assets::model("broken"));
    EXPECT_EQ(logged.errors.size(), 1u);
    files::setContentFolder(baked);
}

} // namespace
} // namespace blorvy::test
