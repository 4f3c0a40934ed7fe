/*
 * Tests how quiz markup is split into segments, how QuizDemoPlayer turns it into words with times
 * and settings, and how those words move and answer to taps. The player tests spawn a page and
 * call init() with the markup before anything else is asked of it.
 */
#include "engine/camera.h"
#include "stories/quiz_markup.h"
#include "stories/quizdemo/quiz_demo_player.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

namespace blorvy {
namespace {

using testing::ElementsAre;
using QuizDemo = test::EngineTest;

TEST(QuizMarkup, KeepsEmptySegmentsInTheirPlaces) {
    // A tag loses its closing bracket, the line end becomes "[$", and empty text beside a tag
    // keeps its own segment.
    EXPECT_THAT(markup::segments("[Gp3_bg][T1key]The{1} cat{5}.\n"),
                ElementsAre("", "[Gp3_bg", "", "[T1key", "The{1}", "", " cat{5}", ".", "[$", ""));
}

TEST_F(QuizDemo, ReadsWordsWithTheirTimesAndSettings) {
    auto& page = scene::spawn<QuizDemoPlayer>();
    // The comma is a word of its own, which makes four. It has no time, hence -100, while {12}
    // gives 1200.
    page.init("[Sfonth^5][TKey]One{12},  [Scw][Sshift^3]two{x} \n[Salign^left][Sfonth]three", "2 99");
    ASSERT_EQ(page.words.size(), 4u);
    EXPECT_EQ(page.words[0].time, 1200);
    EXPECT_EQ(page.words[0].sfx, "key");
    EXPECT_EQ(page.words[1].time, -100);
    EXPECT_EQ(page.words[1].spaceafter, 2);
    EXPECT_TRUE(page.words[2].colorised && page.words[2].xshift == 3 && page.words[2].spaceafter == 0);
    // Colour and shift, set for the third word, no longer hold on the next row.
    EXPECT_TRUE(!page.words[3].colorised && page.words[3].xshift == 0 && page.words[3].row == 1);
    EXPECT_EQ(page.SPACE, 3);
    EXPECT_TRUE(page.blinkHighLighted(0, {0}));
    page.removeAllHightLight();
    EXPECT_FALSE(page.blinkHighLighted(-1, {0}));
}

TEST_F(QuizDemo, AWordJumpsBetweenWholeSecondsAndNotDuringAPause) {
    auto& page = scene::spawn<QuizDemoPlayer>();
    page.init("[Ta]cat{5}[Tb]dog{5}");
    const auto pass = [](int steps) {
        while (steps-- > 0) engine::step();
    };
    page.start("A");
    page.pause();
    // The 120 paused steps do not count. After 42 more the first word is in its jump, and after 56
    // it is at rest. The second has the same time but another tag, so start("A") leaves it alone.
    pass(120);
    page.resume();
    pass(42);
    EXPECT_NEAR(page.words[0].y, -0.241f, 0.002f);
    EXPECT_EQ(page.words[1].y, 0);
    pass(14);
    EXPECT_FALSE(page.isJumping());
    EXPECT_EQ(page.words[0].y, 0);
}

TEST_F(QuizDemo, FindsTheWordUnderATap) {
    Camera& camera = Camera::createMain({0, 0, -5}, {0, 0, 0});
    // These two nodes mark the corners of the text area. The depth is 5 because the camera stands
    // that far from the plane of the text.
    scene::create("display_lefttop").setPosition(camera.screenToWorld({20, 100}, 5));
    scene::create("display_rightbottom").setPosition(camera.screenToWorld({620, 700}, 5));
    auto& page = scene::spawn<QuizDemoPlayer>();
    page.fontScale = 0.3f;
    page.init("cat dog!");
    engine::step();
    EXPECT_EQ(page.CheckTapped(flipY({280, 190})), "cat");
    EXPECT_EQ(page.CheckTapped(flipY({370, 190})), "dog");
    // This tap is inside the area but on no word; the next one is outside the area.
    EXPECT_EQ(page.CheckTapped(flipY({370, 600})), "");
    EXPECT_EQ(page.CheckTapped(flipY({5, 5})), "");
}

} // namespace
} // namespace blorvy
