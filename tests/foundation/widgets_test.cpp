/*
 * Draws buttons, texts, questions and answer marks in the probe's GUI pass, taps on them and
 * checks the messages, counts and log lines that follow. A tap takes two steps, and whatever is
 * set as draw runs again in each frame, so the counters also show whether one tap is reported
 * twice. Most cases use an empty content folder; one switches to the baked content to check that
 * the pictures and the font are there.
 */
#include "engine/audio.h"
#include "engine/text.h"
#include "flow/flags.h"
#include "foundation/answer_mark.h"
#include "foundation/buttons.h"
#include "foundation/drawable.h"
#include "foundation/my_font.h"
#include "foundation/ui.h"
#include "stage.h"

namespace blorvy {
namespace {

using Widgets = Stage;

TEST_F(Widgets, TheGreenArrowFiresOnceUntilItIsArmedAgain) {
    auto& arrow = probe->node().add<GreenButton>();
    arrow.mSendMessage = true;
    const Vec2 place(570, 60);
    tap(place);
    tap(place);
    EXPECT_EQ(probe->heard, Texts{"GreenButtonClicked"});

    // Resetting mClicked arms the arrow again. It is hidden at first, so this tap must not start a
    // scene change; once visible it opens the activity board instead of sending its message.
    arrow.mClicked = arrow.mSendMessage = arrow.visible = false;
    tap(place);
    EXPECT_FALSE(scene::isLoading());
    arrow.visible = true;
    tap(place);
    EXPECT_EQ(LoaderSceneFlags::mTargetScene, "ActivityBoard");
}

TEST_F(Widgets, AButtonGlidesDownOneStepAtATimeAndSnapsUp) {
    Button button;
    button.rect = button.origRect = {0, 100, 50, 50};
    int arrivals = 0;
    probe->draw = [&] { button.DrawAndCheck(); };
    // MoveOut changes only rect; origRect keeps the home position to which SlideIn returns.
    button.MoveOut(-200);
    button.SlideIn([&] { ++arrivals; });
    engine::step();
    // One step covers 35 of the 300 units, from -200 to -165. A second later the button rests
    // exactly at 100, without overshooting.
    EXPECT_NEAR(button.rect.y, -165, 0.01f);
    engine::stepFor(1);
    EXPECT_EQ(button.rect.y, 100);
    button.SlideOut(-200, [&] { ++arrivals; });
    engine::step();
    // The way out takes a single step, and its callback runs as well.
    EXPECT_EQ(button.rect.y, -200);
    EXPECT_EQ(arrivals, 2);
}

TEST_F(Widgets, ATapOnAThingReachesItsTarget) {
    probe->node().add<doInput>();
    Node& book = scene::create("book");
    // The book lies at the origin, straight ahead of the camera, so only the tap at the centre of
    // the screen hits it.
    book.collider = Collider::sphere(Vec3(0), 1);
    book.add<doClicked>(probe->node(), 7);
    tap({10, 10});
    tap(kScreen.center());
    EXPECT_EQ(probe->heard, Texts{"GetClicked"});
}

TEST_F(Widgets, MarkUpColoursAndStrikesRunsOfWords) {
    const Drawable line(kScreen, "<strike>a b</strike> <red>c d</red> e <link>f</link> <strike>g\n h", 1, 0, kWhite,
                        true);
    Texts words;
    for (const auto& word : line.children) words.push_back(word->text + (word->strike ? "-" : "") + word->message);
    // Each tagged run takes a number, but struck words carry no message: the strike is run 1, the
    // red words get "strike2" and the link "strike3". The last strike is not closed and ends with
    // its line, so h is plain.
    EXPECT_EQ(words, (Texts{"a-", "b-", "cstrike2", "dstrike2", "e", "fstrike3", "g-", "h"}));
    EXPECT_EQ(line.lineCount, 2);
    // The space before h is dropped at the start of the line, and the second line begins 48 units
    // down.
    EXPECT_EQ(line.children.back()->rect.position(), Vec2(0, 48));
    // Drawable2 leaves this tag in the text as part of the word.
    EXPECT_EQ(Drawable2(kScreen, "<link>f", 1, 0, kWhite, true).children[0]->text, "<link>f");
}

TEST_F(Widgets, EachTapOnAWordIsReportedOnce) {
    // The box is only 30 wide, so "cat" wraps to the second line, where the tap at 70 finds it.
    Drawable::Add("line", {{0, 0, 30, 100}, "the <red>cat</red>", 1, 0, kWhite, true});
    probe->draw = Drawable::OnDraw;
    tap({10, 20});
    tap({10, 70});
    // A hidden text is neither drawn nor tapped, so the third tap adds nothing.
    Drawable::Hide("line");
    tap({10, 20});
    EXPECT_EQ(probe->heard, (Texts{"OnTextTapped the", "OnLinkTapped strike1"}));
}

TEST_F(Widgets, AWordDrawnAtNoSizeIsReportedWithItsPlace) {
    Drawable::Add("unseen", {{10, 20, 30, 40}, "cat", 0, 0, kWhite, false});
    probe->draw = Drawable::OnDraw;
    engine::step();
    EXPECT_THAT(log.infos, testing::Contains(testing::EndsWith(" scale = 0\ncat")));
    EXPECT_THAT(log.infos, testing::Contains(testing::EndsWith("arect = (10, 20, 30, 40)")));
}

TEST_F(Widgets, AQuestionTakesTheTouchesFromWhatLiesBehindIt) {
    int behind = 0;
    std::vector<bool> answers;
    probe->draw = [&] { behind += ui::textButton(kScreen, "game"); };
    Probe& dialog = scene::spawn<Probe>();
    // The lower depth puts the dialog in front of the button that fills the screen.
    dialog.guiDepth = -1;
    dialog.draw = [&] {
        if (const auto answer = ui::question("Are you sure?")) answers.push_back(*answer);
    };
    tap({5, 5});
    // The loop runs over a copy, because every tap steps the engine and records a new frame.
    for (const gui::ButtonItem& button : std::vector(gui::recordedFrame().buttons))
        if (button.name == "yes" || button.name == "no") tap(button.rect.center());
    EXPECT_EQ(answers, (std::vector{false, true}));
    EXPECT_EQ(behind, 0);
}

TEST_F(Widgets, AnInactiveButtonDoesNotReact) {
    int presses = 0;
    // The weights 1, 10 and 100 show in the sum which button reacted: 100 means the enabled card
    // alone, pressed once.
    probe->draw = [&] {
        presses += ui::iconButton({0, 0, 90, 90}, ui::Icon::Next, {.enabled = false});
        presses += 10 * ui::cardButton({100, 0, 90, 90}, "cat", ui::Mark::Inactive);
        presses += 100 * ui::cardButton({200, 0, 90, 90}, "dog");
    };
    for (const float x : {45.f, 145.f, 245.f}) tap({x, 45});
    EXPECT_EQ(presses, 100);
}

TEST_F(Widgets, TheBakedContentHasTheWholeKitAndTheFont) {
    useContent(bakedContent);
    probe->draw = [] {
        // These loops run up to the last enumerator, so Hand and the two Inactive values must stay
        // at the end of their enums or later entries go unchecked.
        for (int icon = 0; icon <= static_cast<int>(ui::Icon::Hand); ++icon)
            ui::icon(kScreen, static_cast<ui::Icon>(icon));
        for (int tone = 0; tone <= static_cast<int>(ui::Tone::Inactive); ++tone) {
            ui::iconButton({0, 0, 90, 90}, ui::Icon::Next, {.tone = static_cast<ui::Tone>(tone)});
            ui::buttonShape(kScreen, static_cast<ui::Tone>(tone), false);
            ui::buttonShape(kScreen, static_cast<ui::Tone>(tone), true);
        }
        for (int mark = 0; mark <= static_cast<int>(ui::Mark::Inactive); ++mark)
            ui::card(kScreen, static_cast<ui::Mark>(mark));
    };
    engine::step();
    MyFont font;
    ASSERT_TRUE(font.Load("C_font_secunder", {1, 1}));
    EXPECT_NEAR(font.GetLineWidth("mountain"), font::width("mountain", 78), 12);
    // A missing picture would have been logged as an error while drawing.
    EXPECT_EQ(log.errors, Texts{});
}

TEST_F(Widgets, ARightAndAWrongAnswerDifferBySignAndSound) {
    Texts played;
    // The listener refers to the local list, so it is taken off again before the test ends.
    audio::setListener([&](const AudioSource& source) { played.push_back(text::lower(source.clip()->name())); });
    addClip("sfx/coach/correct_answer_01", 0.3f);
    addClip("sfx/wrong_answer_01", 0.3f);
    answers::showMark({320, 480}, true);
    engine::step();
    answers::showMark({200, 480}, false);
    engine::step();
    EXPECT_EQ(answers::marksShown(true), 1);
    EXPECT_EQ(answers::marksShown(false), 1);
    EXPECT_EQ(played, (Texts{"correct_answer_01", "wrong_answer_01"}));
    // Both marks vanish by themselves within two seconds.
    engine::stepFor(2);
    EXPECT_EQ(answers::marksShown(true) + answers::marksShown(false), 0);
    audio::setListener({});
}

} // namespace
} // namespace blorvy
