// Subtitles, music and the options window.

#include "coach/music_player.h"
#include "coach/options.h"
#include "coach/subtitle.h"
#include "engine/draw.h"
#include "engine/mesh.h"
#include "engine/preferences.h"
#include "flow/calls.h"
#include "hud_fixture.h"
#include "profile/player_data.h"

namespace blorvy::test {
namespace {

using Captions = HudTest;
using Music = HudTest;

// GetLines fills up with empty lines above the captions; trimming lets tests compare the text
// alone.
std::string captions() {
    return text::trim(Subtitle::GetLines());
}

TEST_F(Captions, ShowForTheClipAndItsReadingTime) {
    // The fields are clip, caption and an extra one. The "Content:" in front of the caption is not
    // shown.
    showCaptions("sfx/coach/Twenty.wav^Content: Eighteen letters !^none\n");
    // The line is found although the request differs in case, has no .wav and names the folder of
    // another language.
    Subtitle::SetText("sfx_es/coach/twenty", 1);
    EXPECT_EQ(captions(), "- Eighteen letters !");
    // The clip lasts one second, but the caption stays about 3.6, long enough to be read.
    EXPECT_NEAR(waitFor([] { return captions().empty(); }), 3.6f, 0.03f);
}

TEST_F(Captions, LeaveOutDamagedLinesAndAGamesOwnWords) {
    // Each of the first four lines fails in its own way: commented out, a caption of N/A, one
    // field too many, and no separator. The fifth is sound and is held back only by inGame.
    showCaptions("//a^A\nb^N/A\nc^C^none^more\nd\ncwords_cat^cat\n");
    Subtitle::inGame = true;
    for (const char* clip : {"a", "b", "c", "d", "sfx/coach/coachwords/Cwords_cat"}) Subtitle::SetText(clip);
    EXPECT_EQ(captions(), "");
    Subtitle::inGame = false;
    Subtitle::SetText("sfx/coach/coachwords/Cwords_cat");
    EXPECT_EQ(captions(), "- cat");
}

// The word "click" of a book has a caption; the click of a button says nothing, and shows none.
TEST_F(Captions, ShowNoWordOfABookForASoundOfTheSameName) {
    showCaptions("viru/family/words/click^click\nsoundfix/words/a_32332f^a\n");
    for (const char* clip : {"click", "sfx/click", "sfx/fx/click"}) {
        Subtitle::SetText(clip, 0.2f);
        EXPECT_EQ(captions(), "") << clip;
    }
    Subtitle::SetText("viru/family/words/click", 0.2f);
    EXPECT_EQ(captions(), "- click");
    // Clears the lines, so that the next caption is neither stacked under this one nor joined to
    // it.
    Subtitle::HideSubtitles();
    Subtitle::SetText("soundfix/words/a_32332f", 0.2f);
    EXPECT_EQ(captions(), "- a");
}

// Each keeps its own line, and a clip of a language's own folder still has the line of its name.
TEST_F(Captions, OfTwoClipsOfOneNameInDifferentFolders) {
    showCaptions("sfx/coach/Cch_pool_30^Well done!\nsfx/fx/Cch_pool_30^You got\n");
    for (const auto& [clip, caption] : {std::pair{"sfx/coach/Cch_pool_30", "- Well done!"},
                                        {"sfx/fx/Cch_pool_30", "- You got"},
                                        {"sfx_en/fx/Cch_pool_30", "- You got"}}) {
        Subtitle::SetText(clip, 0.2f);
        EXPECT_EQ(captions(), caption) << clip;
        Subtitle::HideSubtitles();
    }
}

TEST_F(Captions, StackFourAndStartAfreshAtTheSixth) {
    showCaptions("1^one\n2^two\n3^three\n4^four\n5^five\n6^six\n");
    // Five captions for four lines: the oldest, "one", has gone.
    for (const char* clip : {"1", "2", "3", "4", "5"}) Subtitle::SetText(clip);
    EXPECT_EQ(captions(), "- two\n- three\n- four\n- five");
    Subtitle::SetText("6");
    // Reads the lines untrimmed, because the three empty ones above "six" show that the stack was
    // cleared and fills from the bottom.
    EXPECT_EQ(Subtitle::GetLines(), "\n\n\n- six");
}

TEST_F(Captions, OneSentenceOfSeveralClipsIsOneLineWithOneDash) {
    showCaptions("have^Look at the clock. You have\ntwo^two\nminutes^minutes.\nfind^Find the word\n"
                 "cwords_cat^cat\nwell^Well done!\nby^Letters by\npux^pux.\nwhere^Where did the hat land?\nbed^on a "
                 "bed\npond^in the pond\n");
    // Lets the clip's whole length pass, so the next one follows without a gap, as the parts of a
    // spoken sentence do.
    const auto play = [](const char* clip, float seconds) {
        Subtitle::SetText(clip, seconds);
        engine::stepFor(seconds);
    };
    play("have", 1);
    play("two", 0.4f);
    play("minutes", 0.5f);
    play("well", 0.5f);
    // The first caption ends in an open sentence and "two" and "minutes." carry it on in small
    // letters. The full stop closes it, and "Well done!" gets its own dash.
    EXPECT_EQ(captions(), "- Look at the clock. You have two minutes.\n- Well done!");

    // A pause, or a word that games leave uncaptioned, ends the sentence.
    Subtitle::HideSubtitles();
    play("find", 0.5f);
    engine::stepFor(1);
    play("two", 0.5f);
    // After a second of silence "two" no longer belongs to the sentence, although it would have
    // joined without the gap.
    EXPECT_EQ(captions(), "- Find the word\n- two");
    Subtitle::HideSubtitles();
    Subtitle::inGame = true;
    play("find", 0.5f);
    play("sfx/coach/coachwords/cwords_cat", 0.5f);
    play("find", 0.5f);
    // The word in the middle is not captioned during a game, and it still keeps the two sentences
    // apart.
    EXPECT_EQ(captions(), "- Find the word\n- Find the word");
    // A clip without a caption in between, such as a sound that a race game says, ends it when a sentence follows,
    // and not when the rest of it does.
    Subtitle::HideSubtitles();
    Subtitle::inGame = false;
    play("find", 0.5f);
    play("sfx/coach/lettersounds/c_th", 0.3f);
    play("well", 0.5f);
    play("by", 0.5f);
    play("sfx/coach/coachwords/cwords_your", 0.3f);
    play("pux", 0.5f);
    // Both sentences are broken by a clip without a caption. "Well" begins a sentence and gets a
    // new line, while "pux." is the rest of one and joins "Letters by".
    EXPECT_EQ(captions(), "- Find the word\n- Well done!\n- Letters by pux.");
    // The answers that a question offers are not one sentence, but a question's own words still join.
    Subtitle::HideSubtitles();
    for (const char* clip : {"where", "bed", "pond"}) play(clip, 0.5f);
    // The silence ends the question with its answers, so that the next sentence starts a line of
    // its own.
    engine::stepFor(1);
    play("have", 0.5f);
    play("two", 0.5f);
    EXPECT_EQ(captions(), "- Where did the hat land?\n- on a bed\n- in the pond\n- Look at the clock. You have two");
}

TEST_F(Captions, GoOnWithTheLetterOrWordThatALineLeadsUpToInEitherLanguage) {
    const std::string english = "sfx/_instruction_03^Beautiful! That is the letter\nsfx/coach/letternames/c_a^a\n"
                                "sfx/coach/lettersounds/c_a^/ae/\nsfx/coach/let's_make_the^Let's say the sound\n"
                                "sfx/coach/sound_together^together.\nsfx/coach/can_you_pop^Can you pop it?\n"
                                "find^Find the word for\nsfx/coach/coachwords/cwords_cone^cone\n";
    showCaptions(english);
    // The same clips in a second table, kept under the folder of the Korean captions;
    // SUBTITLE_LANGUAGE selects between the two.
    showCaptions("sfx/_instruction_03^멋져요! 이 글자는\nsfx/coach/letternames/c_a^a\nsfx/coach/lettersounds/c_a^/ae/\n"
                 "sfx/coach/let's_make_the^이 소리를\nsfx/coach/sound_together^함께 내 봐요.\n"
                 "sfx/coach/can_you_pop^터뜨릴 수 있나요?\nfind^이 낱말을 찾아요:\n"
                 "sfx/coach/coachwords/cwords_cone^cone\n",
                 "vocontentkr");
    const auto play = [](const std::vector<const char*>& clips) {
        // Starts with no lines and no open sentence, so the calls do not affect each other.
        Subtitle::HideSubtitles();
        for (const char* clip : clips) {
            Subtitle::SetText(clip, 0.5f);
            engine::stepFor(0.5f);
        }
        return captions();
    };
    const std::pair<const char*, std::array<const char*, 3>> cases[] = {
        {"en",
         {"- Beautiful! That is the letter a\n- Can you pop it?", "- Let's say the sound /ae/ together.",
          "- Find the word for cone"}},
        {"kr",
         {"- 멋져요! 이 글자는 a\n- 터뜨릴 수 있나요?", "- 이 소리를 /ae/ 함께 내 봐요.", "- 이 낱말을 찾아요: cone"}},
    };
    for (const auto& [language, expected] : cases) {
        LocaleSettings::SUBTITLE_LANGUAGE = language;
        // The letter joins the line that leads up to it, and "Can you pop it?" stays a line of its
        // own although no pause comes before it.
        EXPECT_EQ(play({"sfx/_instruction_03", "sfx/coach/letternames/c_a", "sfx/coach/can_you_pop"}), expected[0]);
        EXPECT_EQ(play({"sfx/coach/let's_make_the", "sfx/coach/lettersounds/c_a", "sfx/coach/sound_together"}),
                  expected[1]);
        // The word's meaning in the learner's language shares the English word's file name, and not its caption.
        EXPECT_EQ(play({"find", "sfx/coach/coachwords/cwords_cone", "sfx_kr/coach/coachwords/cwords_cone"}),
                  expected[2]);
    }
    // The setting is static, and other tests expect English.
    LocaleSettings::SUBTITLE_LANGUAGE = "en";
}

TEST_F(Captions, WriteALetterInTheCaseThatItIsAskedFor) {
    // A letter's clip, and so its caption, is one for both cases; the scene asks for it by the letter that it shows.
    const std::string clips = "sfx/c_i^i\nsfx/coach/letternames/c_i^i\nsfx/coach/letternames/m_l^l\n"
                              "sfx/coach/coachwords/cwords_i^I\n";
    showCaptions("sfx/_instruction_03^Beautiful! That is the letter\n" + clips);
    showCaptions("sfx/_instruction_03^멋져요! 이 글자는\n" + clips, "vocontentkr");
    const std::tuple<const char*, std::vector<const char*>, const char*> cases[] = {
        {"en", {"sfx/_instruction_03", "sfx/C_I"}, "- Beautiful! That is the letter I"},
        {"en", {"sfx/_instruction_03", "sfx/C_i"}, "- Beautiful! That is the letter i"},
        {"kr", {"sfx/_instruction_03", "sfx/C_I"}, "- 멋져요! 이 글자는 I"},
        {"kr", {"sfx/coach/letternames/c_I"}, "- I"},
        {"en", {"sfx/coach/letternames/m_L"}, "- L"},
        {"en", {"sfx/coach/letternames/m_l"}, "- l"},
        // A word keeps its own caption.
        {"en", {"sfx/coach/coachwords/Cwords_i"}, "- I"},
    };
    for (const auto& [language, played, expected] : cases) {
        LocaleSettings::SUBTITLE_LANGUAGE = language;
        Subtitle::HideSubtitles();
        for (const char* clip : played) {
            Subtitle::SetText(clip, 0.5f);
            engine::stepFor(0.5f);
        }
        // Only the last clip is named on failure, as it is the one whose letter is checked.
        EXPECT_EQ(captions(), expected) << played.back();
    }
    LocaleSettings::SUBTITLE_LANGUAGE = "en";
}

TEST_F(Captions, KeepClearOfWhatTheSceneMustShow) {
    showCaptions("long^Touch the pux with your name, and then touch the green button to start.\n");
    Subtitle::SetText("long", 4);
    engine::step();
    const Rect alone = Subtitle::area();
    // With nothing in the way, the captions end less than 20 above the lower edge of the screen.
    EXPECT_GT(alone.bottom(), kScreenHeight - 20);

    // A strip at the bottom, a small box that the wide captions could only partly cover, and an
    // area that leaves just the top 300 of the screen.
    const Rect kept[] = {{0, 820, 640, 140}, {200, 700, 100, 100}, {0, 300, 640, 660}};
    for (const Rect& rect : kept) {
        // A request holds only for a short time, so the scene repeats it on each step, and the
        // captions are measured after the third.
        for (int step = 0; step < 3; ++step) {
            Subtitle::keepClear(rect);
            engine::step();
        }
        const Rect area = Subtitle::area();
        EXPECT_FALSE(area.overlaps(rect)) << rect.x << " " << rect.y;
        // The captions move as a whole and are not squeezed or wrapped anew.
        EXPECT_EQ(area.height, alone.height);
    }
    // What was kept clear is free again once the scene stops asking.
    engine::stepFor(0.1f);
    EXPECT_EQ(Subtitle::area().y, alone.y);
}

/// A line of text where the captions would stand, still or on its way: a label, a printed word, a button, text in the
/// world, or a model with a word on it, which its scene marks.
struct Sign final : Component {
    enum Kind { Label, Printed, Button, World, Model } kind = Label;
    Rect rect{60, 880, 520, 50};
    float speed = 0;

    void update() override {
        // Speed is in screen units per step, not per second.
        rect = rect.moved(speed, 0);
        if (kind != Model) return;
        node().mesh = Mesh::quad();
        // Puts the quad at the spot in the world that appears at the centre of rect, so that all
        // kinds share one place on the screen.
        node().localPosition = Camera::main()->screenToWorld(rect.center(), 5);
        node().localScale = Vec3(1.5f, 0.2f, 1);
        // A model has no text that could be noticed by itself, so it reports its node, and only
        // while it stands still.
        if (speed == 0) Subtitle::keepClear(node());
    }
    void lateUpdate() override {
        if (kind != World) return;
        const Vec3 center = Camera::main()->screenToWorld(rect.center(), 5);
        draw::text("Sam has a hat.", compose(center), {.size = 0.25f, .anchor = Anchor::MiddleCenter});
    }
    void onGui() override {
        if (kind == Label) gui::label(rect, "Sam has a hat.", {.size = 40});
        if (kind == Printed) gui::picture(rect, font::picture("Sam has a hat.", {.size = 40}, rect.size()));
        if (kind == Button) gui::button(rect, "yes");
    }
};

TEST_F(Captions, KeepClearOfTextAndButtonsThatStandStillBehindThem) {
    showCaptions("long^Touch the pux with your name, and then touch the green button to start.\n");
    Subtitle::SetText("long", 8);
    engine::step();
    const Rect alone = Subtitle::area();
    // The sign's middle is at y 905, so captions that reach below 900 are in its way; otherwise
    // the test would show nothing.
    ASSERT_GT(alone.bottom(), 900);

    for (const Sign::Kind kind : {Sign::Label, Sign::Printed, Sign::Button, Sign::World, Sign::Model}) {
        Sign& sign = scene::spawn<Sign>();
        sign.kind = kind;
        engine::stepFor(0.1f);
        // The captions now have to end at 895 or higher, above the middle of the sign.
        EXPECT_LE(Subtitle::area().bottom(), sign.rect.center().y - 10) << kind;
        // Text that moves on each step is on its way, and the captions do not hop out of its way.
        sign.speed = 8;
        engine::stepFor(0.1f);
        EXPECT_EQ(Subtitle::area(), alone) << kind;
        // Removed at once, so that the next kind is tested alone.
        sign.node().destroyNow();
    }
    // Text in front of the captions is not theirs to keep clear of.
    Sign& front = scene::spawn<Sign>();
    front.guiDepth = -6;
    engine::stepFor(0.1f);
    EXPECT_EQ(Subtitle::area(), alone);
}

TEST_F(Captions, TheFontsHaveEveryGlyphOfTheCoachsLines) {
    const auto script = files::read(sourceFolder() / "content/script/coach.tsv");
    // Without the script the loops would have nothing to check and the test would pass.
    ASSERT_TRUE(script);
    for (const std::string& line : text::lines(*script))
        for (const std::string& field : text::split(line, '\t')) EXPECT_TRUE(font::canDraw(field)) << field;
}

TEST_F(Music, FadesOverToTheNextThemeAndCountsRewardTimeEvenWhenMuted) {
    addClip("music/treadmilll", 5);
    addClip("music/dog_park", 5);
    MusicPlayer::PlayMusicTheme("pool");
    // Asked for in the same step as the first theme, so the old music has to fade out before the
    // second clip can start.
    MusicPlayer::PlayMusicTheme("snowboard");
    EXPECT_NEAR(waitFor([&] { return played.size() == 2; }), 0.275f, 0.04f);
    engine::stepFor(0.5f);
    // 0.11 is the loudness of the music at full setting; a volume of 0.5 gives 0.055.
    EXPECT_FLOAT_EQ(MusicPlayer::The->audioSource().volume, 0.11f);

    float counted = 0;
    calls::updateRewardTime.connect([&](float elapsed) { counted += elapsed; });
    MusicPlayer::SetMusicVolume(0);
    // While muted, the new theme starts no clip, and so played still has two entries; the reward
    // time runs on for the whole second.
    MusicPlayer::PlayMusicTheme("pool");
    engine::stepFor(1);
    // The slot refers to the local counted, so it must not outlast this test.
    calls::updateRewardTime.disconnect();
    EXPECT_THAT(played, ElementsAre("treadmilll", "dog_park"));
    EXPECT_NEAR(counted, 1, 0.02f);
}

TEST_F(Music, ALettersSongIsPlayedOnceAndAThemeAfterItLoops) {
    addClip("music/q", 1);
    addClip("music/five beat loop", 1);
    for (const auto& [theme, loops] : {std::pair("abcsong_q", false), std::pair("menu1", true)}) {
        MusicPlayer::PlayMusicTheme(theme);
        // Three times the length of either clip: a song played once has long ended, and a theme is
        // still playing only if it loops.
        engine::stepFor(3);
        EXPECT_EQ(MusicPlayer::The->audioSource().isPlaying(), loops) << theme;
    }
    EXPECT_THAT(played, ElementsAre("q", "five beat loop"));
}

TEST_F(Music, AMissingThemeAndAMissingCaptionAreLoggedInTheirOwnWords) {
    const LogCapture log;
    MusicPlayer::PlayMusicTheme("pool");
    // The theme counts as the current one even though its clip could not be loaded.
    waitFor([] { return MusicPlayer::GetMusicTheme() == "pool"; });
    EXPECT_THAT(log.infos, Contains(testing::HasSubstr("Cannot load music/treadmilll")));
    showCaptions("hello^Hello\n");
    Subtitle::SetText("goodbye");
    EXPECT_THAT(log.infos, Contains(testing::HasSubstr("TRANSLATION NOT FOUND: goodbye")));
}

TEST_F(Music, TheOptionsWindowMarksTheStoredChoice) {
    // A stored "kr" is shown as Korean even while subtitles are off.
    std::filesystem::create_directories(content.path() / "gfx/options");
    // Any picture will do, since the marks are told apart by their texture names.
    for (const char* mark : {"radio_on", "radio_off"})
        Image(2, 2).savePng((content.path() / "gfx/options" / (std::string(mark) + ".png")).string());
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"kr", false, "Korean"}, {"kr", true, "Korean"}, {"en", false, "None"}, {"en", true, "English"}};
    for (const auto& [language, shown, marked] : cases) {
        LocaleSettings::subtitlesEnabled = true;
        LocaleSettings::SUBTITLE_LANGUAGE = language;
        LocaleSettings::showSubtitles = shown;
        auto& options = scene::spawn<Options>();
        Options::Toggle(true);
        engine::step();
        // A second step, so that the frame read below is one drawn with the window fully open.
        engine::step();
        std::string on;
        const auto& frame = gui::recordedFrame();
        // The mark has no name of its own, so the lit one is matched to the button whose area
        // holds its centre, and that button's name is the choice.
        for (const auto& mark : frame.items)
            if (mark.texture && text::contains(mark.texture->name(), "radio_on"))
                for (const auto& button : frame.buttons)
                    if (button.rect.contains(mark.screenRect().center())) on = button.name;
        EXPECT_EQ(on, marked) << language << " " << shown;
        Options::Toggle(false);
        options.node().destroyNow();
    }
}

TEST_F(Music, TheOptionsAreKeptForEachLearnerAcrossARestart) {
    showCaptions("hello^안녕\n", "vocontentkr");
    LocaleSettings::showSubtitles = false;
    // The learner's number goes in front of the stored keys, as in 7.showSubtitles, and so has to
    // be set before the options are changed.
    PlayerData::SetPuxID(7);
    scene::spawn<Options>();
    Options::Toggle(true);
    // Choosing a language also turns the subtitles on, which were off until now; the stored value
    // is 1 after the restart.
    tap("Korean");
    tap("volume");
    // The open window covers the game's own controls, and the pause button is not offered until it
    // is closed.
    EXPECT_THAT(buttons(), Not(Contains("pause")));
    tap("close");
    EXPECT_NEAR(MusicPlayer::GetMusicVolume(), 0.5f, 0.001f);

    // Ends the engine and starts the services again, so what is found from here on must have been
    // stored.
    engine::shutDown();
    startCoachServices();
    open("game");
    EXPECT_EQ(DevicePrefs::getInt("7.showSubtitles"), 1);
    EXPECT_EQ(DevicePrefs::getString("7.subtitleLanguage"), "kr");
    Subtitle::SetText("hello");
    EXPECT_EQ(captions(), "- 안녕");
    // Half of the full 0.11, so the volume came back along with the language.
    EXPECT_FLOAT_EQ(MusicPlayer::The->audioSource().volume, 0.055f);

    // Learner 8 has stored nothing and gets the full volume, not the setting of learner 7.
    PlayerData::SetPuxID(8);
    engine::step();
    EXPECT_FLOAT_EQ(MusicPlayer::The->audioSource().volume, 0.11f);
}

} // namespace
} // namespace blorvy::test
