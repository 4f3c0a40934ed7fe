#include "coach/options.h"

#include "coach/music_player.h"
#include "coach/subtitle.h"
#include "engine/assets.h"
#include "engine/gui.h"
#include "engine/preferences.h"
#include "flow/settings.h"
#include "foundation/common.h"
#include "foundation/locale.h"
#include "profile/player_data.h"

namespace blorvy {
namespace {

constexpr const char* kChoices[] = {"None", "English", "Korean"};
constexpr const char* kLoudness[] = {"Off", "Low", "Med", "High"};
constexpr float kThumb = 50;

void write(Rect rect, std::string_view key, float size, Anchor anchor = Anchor::MiddleLeft, Color color = kWhite) {
    gui::label(rect, Locale::Get(key), {.size = size, .color = color, .anchor = anchor, .fit = true});
}

} // namespace

void Options::Toggle(bool active) {
    isVisible = active;
    if (!active && changed && LocaleSettings::subtitlesEnabled) Subtitle::ReLoad();
    changed = false;
}

void Options::onCreate() {
    guiDepth = -3;
    isVisible = false;
}

void Options::start() {
    lang = !LocaleSettings::showSubtitles ? 0 : LocaleSettings::SUBTITLE_LANGUAGE == "kr" ? 2 : 1;
    musicVolume = MusicPlayer::storedVolume();
}

void Options::onGui() {
    if (!isVisible) return;
    const bool withSubtitles = LocaleSettings::subtitlesEnabled;
    const Rect window = Rect::around(kScreen.center(), {555, withSubtitles ? 360 : 260});
    gui::fill(kScreen, kBlack.withAlpha(0.35f));
    gui::nineSlice(window, assets::texture("gfx/options/back"), 40);

    const Rect close{window.right() - 62, window.y + 12, 50, 50};
    gui::picture(close, assets::texture("gfx/x_n"));
    if (gui::button(close, "close")) {
        Toggle(false);
        Common::PlaySFX("click");
    }
    if (withSubtitles) {
        drawSubtitleChoices(window);
        drawVolume(window, 0.6f, 0.73f, 0.85f);
    } else {
        drawVolume(window, 0.1f, 0.45f, 0.63f);
    }
    gui::blockTouches();
}

void Options::drawSubtitleChoices(Rect window) {
    write({window.x, window.y + 8, window.width, 50}, "Options", 34, Anchor::MiddleCenter);
    write({window.x + 30, window.y + window.height * 0.15f, 400, 40}, "Subtitles:", 28);
    for (int choice = 0; choice < std::ssize(kChoices); ++choice) {
        const Rect mark{window.x + 90, window.y + window.height * (0.26f + 0.1f * choice), 40, 40};
        gui::picture(mark, assets::texture(lang == choice ? "gfx/options/radio_on" : "gfx/options/radio_off"));
        write({window.x + 150, mark.y, 300, mark.height}, kChoices[choice], 28);
        if (gui::button({mark.x, mark.y + 2, 240, 36}, kChoices[choice])) choose(choice);
    }
}

void Options::choose(int choice) {
    Common::PlaySFX("click");
    lang = choice;
    changed = true;
    LocaleSettings::showSubtitles = choice != 0;
    LocaleSettings::SUBTITLE_LANGUAGE = choice == 2 ? "kr" : "en";
    const std::string learner = std::to_string(PlayerData::GetPuxID());
    DevicePrefs::setInt(learner + ".showSubtitles", choice != 0);
    DevicePrefs::setString(learner + ".subtitleLanguage", LocaleSettings::SUBTITLE_LANGUAGE);
}

void Options::drawVolume(Rect window, float titleAt, float sliderAt, float scaleAt) {
    write({window.x + 30, window.y + window.height * titleAt, 440, 44}, "Music volume level:", 28);
    const Rect slider{window.x + window.width * 0.1f, window.y + window.height * sliderAt, window.width * 0.8f, 50};
    // The thumb's middle runs a little inside the track, and a touch beyond it gives exactly off or full.
    const Rect run = slider.inset(kThumb / 2, 0);
    const auto placeOf = [&](float value) { return run.x + run.width * value; };
    const float overhang = (kThumb / 2) / run.width;
    const float value = clamp01(gui::slider(slider, musicVolume, -overhang, 1 + overhang, "volume"));
    if (value != musicVolume) {
        musicVolume = value;
        MusicPlayer::SetMusicVolume(value);
        MusicPlayer::storeVolume(value);
    }

    gui::picture(slider, assets::texture("gfx/options/track"));
    gui::picture(Rect::around({placeOf(value), slider.center().y}, Vec2(kThumb)), assets::texture("gfx/options/thumb"));
    for (int mark = 0; mark < std::ssize(kLoudness); ++mark) {
        const Rect place{placeOf(mark / 3.f) - 50, window.y + window.height * scaleAt, 100, 30};
        write(place, kLoudness[mark], 20, Anchor::MiddleCenter, Color::hex(0x6CCB5F));
    }
}

} // namespace blorvy
