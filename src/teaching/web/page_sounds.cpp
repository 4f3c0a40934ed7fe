/*
 * Resolves the sound names a page sends to clips, plays them, and reports their progress and end
 * to the driver on the same node. Requests arrive as maps of numbered arguments, and the page
 * category and language decide which folders are searched. Sounds in play share one list, which
 * update() walks to retire finished ones and to send movie progress or lip levels. Entries leave
 * that list through endSounds, so a driver hears of the end whether a sound ran out, was stopped,
 * was replaced or had no clip.
 */
#include "teaching/web/page_sounds.h"

#include "coach/subtitle.h"
#include "engine/assets.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/text.h"
#include "teaching/web/page_driver.h"

namespace blorvy {
namespace {

const std::string kSoundtrack = "linearSnd";

bool isSpanish() {
    return HtmlCommunication::language == "es";
}

// Index 1 and "volume" look up the key "1volume". Callers count up until a fileName is absent, so
// a gap in the numbering ends the list.
std::optional<std::string> argument(const SoundPlayer::Arguments& args, int index, const char* name) {
    const auto found = args.find(std::to_string(index) + name);
    return found == args.end() ? std::nullopt : std::optional(found->second);
}

/// A page's path for a sound, taken apart.
struct SoundName {
    // "a/b/c.mp3" gives whole "a/b/c", file "c" and inFolder "b/c". Without a parent folder,
    // inFolder is just the file name.
    explicit SoundName(const std::string& path)
        : whole(text::contains(path, ".mp3") ? path.substr(0, path.rfind('.')) : path) {
        const auto steps = text::split(whole, '/');
        file = steps.back();
        inFolder = steps.size() > 1 && !steps.end()[-2].empty() ? steps.end()[-2] + "/" + file : file;
    }

    std::string whole, file, inFolder;
};

// The paths derive from what a page sent, so each is checked for confinement before the lookup. A
// refused path counts as a missing clip, and the next one is tried.
ClipPtr firstClipOf(std::initializer_list<std::string> paths) {
    for (const std::string& path : paths)
        if (ClipPtr clip = files::isConfined(path) ? assets::findClip(path) : nullptr) return clip;
    return nullptr;
}

} // namespace

// The order runs from the most specific recording to the shared effects. In English,
// "resource/workbook/a/b.mp3" tries "a/b", "SoundFix/a/b", "sfx/b" and then "sfx/coach/b".
// Storybot pages use their whole path alone, with no fallback.
ClipPtr SoundPlayer::HtmlPathToAudioClip(std::string path) {
    const SoundName name(path);
    if (HtmlCommunication::pageCategory == PageCategory::storybot) return firstClipOf({name.whole});
    ClipPtr clip;
    if (text::contains(path, "resource/workbook/"))
        clip = firstClipOf({name.inFolder});
    else if (isSpanish())
        clip = firstClipOf({"SoundFixEs/" + name.inFolder, "SoundFix/" + name.inFolder, "sfx_es/" + name.file});
    if (!clip && !isSpanish()) clip = firstClipOf({"SoundFix/" + name.inFolder});
    return clip ? clip : firstClipOf({"sfx/" + name.file, "sfx/coach/" + name.file});
}

// The result is a divisor in SoundLegnth, so a missing or zero-length clip yields 1 instead of 0.
float SoundPlayer::EnglishSoundLength(const std::string& path) {
    const SoundName name(path);
    ClipPtr clip = firstClipOf({"SoundFix/" + name.inFolder, "sfx/" + name.file});
    if (!clip && text::contains(path, "coach_natural_es"))
        clip = firstClipOf({"SoundFix/coach_natural_mp3/" + name.file});
    if (!clip) log::error("MISSING SOUND english length ! {}", path);
    return clip && clip->length() > 0 ? clip->length() : 1;
}

std::string SoundPlayer::SoundLegnth(const Arguments& args) {
    std::vector<std::string> triples;
    for (int index = 0; const auto fileName = argument(args, index, "fileName"); ++index) {
        // A missing clip still gets a triple, with length 1 and ratio 1, so the reply stays in
        // step with the request. A Spanish clip of 3 seconds against an English one of 2 has ratio
        // 1.5.
        const ClipPtr clip = HtmlPathToAudioClip(*fileName);
        if (!clip) log::error("MISSING SOUND! {}", *fileName);
        const float length = clip ? clip->length() : 1;
        const float ratio = clip && isSpanish() ? length / EnglishSoundLength(*fileName) : 1;
        triples.push_back(fmt::format("{}&{}&{}", *fileName, length, ratio));
    }
    return text::join(triples, "&");
}

template <class Condition>
void SoundPlayer::endSounds(Condition ends) {
    // The callback runs while the sound is still in the list, since it reads the entry's fields.
    // Code reached from it must not end sounds itself, because this walk is still standing on the
    // entry.
    std::erase_if(mSounds, [&](const AudioCallback& sound) {
        if (!ends(sound)) return false;
        SoundCallback(sound);
        return true;
    });
}

void SoundPlayer::PlaySound(const Arguments& args) {
    for (int index = 0; const auto fileName = argument(args, index, "fileName"); ++index) {
        const auto category = argument(args, index, "category");
        const auto volume = text::toFloat(argument(args, index, "volume").value_or(""));
        // One incomplete item abandons the rest of the request; sounds started before it go on
        // playing.
        if (!category || !volume) return log::error("Excetion:no category or volume for {}", *fileName);
        play(*fileName, *category, clamp01(*volume));
    }
}

void SoundPlayer::play(const std::string& fileName, const std::string& category, float volume) {
    // Soundtracks are exempt from the replacement, so starting one does not cut off another.
    if (category != kSoundtrack) StopSound({{"category", category}});
    AudioCallback& sound = mSounds.emplace_back();
    sound.soundFileName = fileName;
    sound.category = category;
    sound.movieUpdate = category == kSoundtrack && HtmlCommunication::pageCategory == PageCategory::storybot;

    if (const ClipPtr clip = HtmlPathToAudioClip(fileName)) {
        sound.source.volume = volume;
        sound.source.play(clip);
        Subtitle::SetText(clip->path(), clip->length());
        // A sound requested during a pause is held at once and starts with the others on
        // Pause(false).
        if (pause) sound.source.pause();
        return;
    }
    log::error("MISSING SOUND! {}", fileName);
    // This comes before endSounds, whose callback calls complete() for a movie soundtrack; the
    // driver must have been told of the failure by then.
    if (auto* driver = node().get<GameSelector>(); driver && sound.movieUpdate) driver->giveUp();
    // The entry is matched by address because names can repeat. Ending it this way still sends
    // SoundEnd to the page's driver for a sound that never played.
    endSounds([&](const AudioCallback& one) { return &one == &sound; });
}

void SoundPlayer::StopSound(const Arguments& args) {
    const auto category = args.find("category");
    if (category == args.end()) return;
    endSounds(
        [&](const AudioCallback& sound) { return category->second == "false" || sound.category == category->second; });
}

void SoundPlayer::StopAllSounds() {
    endSounds([](const AudioCallback&) { return true; });
}

void SoundPlayer::Pause(bool paused) {
    pause = paused;
    log::info("PAUSE {}", paused ? "On" : "Off");
    for (AudioCallback& sound : mSounds) paused ? sound.source.pause() : sound.source.resume();
}

void SoundPlayer::update() {
    // Nothing is retired during a pause, so a held sound is not mistaken for a finished one.
    if (!pause) endSounds([](const AudioCallback& sound) { return !sound.source.isPlaying(); });
    auto* driver = node().get<GameSelector>();
    if (!driver) return;
    for (AudioCallback& sound : mSounds) {
        if (sound.movieUpdate)
            driver->MovieProgressUpdate(sound.source.time(), sound.source.length());
        else if (sound.isCoach())
            SendFreq(sound, *driver);
    }
}

void SoundPlayer::SoundCallback(const AudioCallback& sound) {
    auto* driver = node().get<GameSelector>();
    if (!driver) return;
    // No further level will be sent for this sound, so the lips are set back to 0 here.
    if (sound.isCoach()) driver->SendCoachLip(0);
    driver->SoundEnd(sound.soundFileName);
    if (sound.movieUpdate) driver->complete();
}

// The level is the root mean square of the current samples times 1800: a steady 0.25 gives 450,
// while 0.01 gives about 18, which falls under 20 and becomes 0. It is sent only when it changes.
void SoundPlayer::SendFreq(AudioCallback& sound, GameSelector& driver) {
    constexpr int kScale = 1800, kQuietest = 20;
    const auto samples = sound.source.output();
    float energy = 0;
    for (const float sample : samples) energy += sample * sample;
    int level = static_cast<int>(std::sqrt(energy / samples.size()) * kScale);
    if (level < kQuietest) level = 0;
    if (level != sound.lastFreq) driver.SendCoachLip(sound.lastFreq = level);
}

} // namespace blorvy
