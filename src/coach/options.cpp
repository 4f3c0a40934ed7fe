/*
 * Shows the options window and applies each choice at once, both to the running settings and to
 * the device's preferences under the learner's id. Subtitle text is the exception: choices only
 * set `changed`, and the reload waits for `Toggle(false)`. `start` reads the settings into `lang`
 * and `musicVolume`, which the drawing then works from. Without subtitles the window shrinks to
 * the volume slider alone.
 */
#include "coach/options.h"

#include "coach/music_player.h"
#include "coach/subtitle.h"
#include "engine/assets.h"
#include "engine/gui.h"
#include "engine/preferences.h"
#include "flow/settings.h"
#include "foundation/common.h"
#include "foundation/locale.h"
#include "foundation/ui.h"
#include "profile/player_data.h"

namespace blorvy {
namespace {

// The position is the value of `lang` and the argument of `choose`, so the order matters there and
// in `start`.
constexpr const char* kChoices[] = {"None", "English", "Korean"};
constexpr const char* kLoudness[] = {"Off", "Low", "Med", "High"};

void write(Rect rect, std::string_view key, float size, Anchor anchor = Anchor::MiddleLeft) {
    gui::label(rect, Locale::Get(key), {.size = size, .anchor = anchor, .fit = true});
}

} // namespace

void Options::Toggle(bool active) {
    isVisible = active;
    // Trying several languages costs one reload, on closing. `onDestroy` comes here too, so a
    // window still open at the scene's end also reloads.
    if (!active && changed && LocaleSettings::subtitlesEnabled) Subtitle::ReLoad();
    changed = false;
}

void Options::onCreate() {
    guiDepth = -3;
    isVisible = false;
}

void Options::start() {
    // Korean wins over hidden subtitles: the window shows the language that the learner last chose.
    lang = LocaleSettings::SUBTITLE_LANGUAGE == "kr" ? 2 : !LocaleSettings::showSubtitles ? 0 : 1;
    // Read from the preferences, because `GetMusicVolume` gives 0 when there is no player.
    musicVolume = MusicPlayer::storedVolume();
}

void Options::onGui() {
    if (!isVisible) return;
    const bool withSubtitles = LocaleSettings::subtitlesEnabled;
    const Rect window = Rect::around(kScreen.center(), {555, withSubtitles ? 520 : 260});
    ui::veil();
    const Rect room = ui::panel(window, withSubtitles ? Locale::Get("Options") : "").inset(16, 0);
    if (ui::iconButton({window.right() - 62, window.y - 18, 80, 80}, ui::Icon::No, {.name = "close"})) {
        Toggle(false);
        Common::PlaySFX("click");
    }
    if (withSubtitles) drawSubtitleChoices(room);
    // Measured from the bottom edge, so the slider fits both window heights.
    drawVolume({room.x, room.bottom() - 160, room.width, 160});
    gui::blockTouches();
}

void Options::drawSubtitleChoices(Rect room) {
    write({room.x, room.y, room.width, 50}, "Subtitles:", 32);
    for (int choice = 0; choice < std::ssize(kChoices); ++choice) {
        const Rect row{room.x + 40, room.y + 54 + 62 * choice, 320, 62};
        const char* mark = lang == choice ? "gfx/options/radio_on" : "gfx/options/radio_off";
        gui::picture({row.x, row.y + 3, 56, 56}, assets::texture(mark));
        write({row.x + 72, row.y, row.width - 72, row.height}, kChoices[choice], 32);
        if (gui::button(row, kChoices[choice])) choose(choice);
    }
}

void Options::choose(int choice) {
    Common::PlaySFX("click");
    lang = choice;
    changed = true;
    LocaleSettings::showSubtitles = choice != 0;
    // "None" also writes "en". Were "kr" left in place, `start` would show Korean as chosen the
    // next time.
    LocaleSettings::SUBTITLE_LANGUAGE = choice == 2 ? "kr" : "en";
    const std::string learner = std::to_string(PlayerData::GetPuxID());
    DevicePrefs::setInt(learner + ".showSubtitles", choice != 0);
    DevicePrefs::setString(learner + ".subtitleLanguage", LocaleSettings::SUBTITLE_LANGUAGE);
}

void Options::drawVolume(Rect room) {
    write({room.x, room.y, room.width - 30, 50}, "Music volume level:", 32);
    const Rect slider{room.x + 16, room.y + 56, room.width - 32, 60};
    // Stored only when the slider has moved, not on each drawing.
    if (const float value = ui::slider(slider, musicVolume, "volume"); value != musicVolume) {
        musicVolume = value;
        MusicPlayer::SetMusicVolume(value);
        MusicPlayer::storeVolume(value);
    }
    // The ends are drawn in by half the slider's height, and the four words are centred at 0, 1/3,
    // 2/3 and the whole of what remains.
    const Rect track = slider.inset(slider.height / 2, 0);
    for (int mark = 0; mark < std::ssize(kLoudness); ++mark)
        write({track.x + track.width * mark / 3 - 55, slider.bottom() + 4, 110, 32}, kLoudness[mark], 24,
              Anchor::MiddleCenter);
}

} // namespace blorvy
