/*
 * Reads the two text formats behind an exercise and runs the clock of a single clip.
 * ProcessDialogLib turns the library text into Dialog records; ProcessDialogList looks up the
 * lines of a list among them and copies the matches into a Script. At play time Start hands the
 * sound on to be spoken and zeroes the clock, Update adds the elapsed time, and GetActualListIndex
 * turns that time into a place in the control frames.
 */
#include "teaching/board/dialog.h"

#include "coach/coach.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/text.h"
#include "teaching/board/sound_out.h"
#include "teaching/interactive.h"

#include <algorithm>

namespace blorvy::teaching {
namespace {

using text::contains;

void speak(const std::string& sound) {
    Coach* coach = Coach::The.get();
    if (!coach || sound.empty()) return;
    // The last character picks the letter, so Start has to strip ".wav" beforehand: "lettername_b"
    // plays "letternames/c_b".
    if (contains(sound, "lettername")) return coach->Say(std::string("letternames/c_") + sound.back());
    if (contains(sound, "lettersound")) return coach->Say(std::string("lettersounds/c_") + sound.back());
    for (const char* shared : {"coach_bubble_soundout1", "coach_bubble_soundout2", "say_the", "sound_with_me"})
        if (contains(sound, shared)) return coach->Say(shared);
    contains(sound, "WS_") ? SoundOut::SoundOutWord(sound) : coach->Say(sound, kSoundFolder);
}

// The place of a line in its record decides its meaning: 0 is the name, 1 the sound, and from 2 on
// an even place holds a frame number and the odd place after it that frame's mouth.
void readRecordLine(Dialog& dialog, int place, const std::string& line) {
    if (place == 0) {
        dialog.mDialogName = line;
    } else if (place == 1) {
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole line is kept.
        dialog.mSoundFile = line.substr(line.rfind('/') + 1);
    } else if (place % 2 == 0) {
        const auto frame = text::toInt(line);
        frame ? dialog.mCtrlFrames.push_back(*frame) : log::warning("not a frame number : {}", line);
    } else {
        const auto shape = std::ranges::find_if(
            mMouthNames, [&](std::string_view name) { return line == "Coach_mouth_" + std::string(name); });
        if (shape == std::end(mMouthNames)) return log::warning("picture not found : {}", line);
        // The mouth of a frame that was left out goes with it.
        if (dialog.mTextureIndices.size() < dialog.mCtrlFrames.size())
            dialog.mTextureIndices.push_back(static_cast<int>(shape - std::begin(mMouthNames)));
    }
}

std::vector<std::string> keywordsOf(const std::string& line) {
    std::vector<std::string> names;
    if (contains(line, "PACTION")) names.push_back("PACTION");
    if (!contains(line, "ANIM") || contains(line, "TEACHINGLETTER")) return names;
    for (const char* gesture : {"POINT_HERE", "JIGGLE_LETTER"})
        if (contains(line, gesture)) names.push_back(gesture);
    // The whole line becomes the name, because AddZoomLetter later reads the letter and its
    // numbers out of it.
    if (contains(line, "ZOOM_LETTER")) names.push_back(line);
    return names;
}

} // namespace

void Dialog::Start() {
    if (!isActionPoint() && mDialogName != "POINT_HERE" && !contains(mDialogName, "JIGGLE"))
        speak(text::replace(mSoundFile, ".wav", ""));
    mTime = 0;
    mRunning = true;
}

void Dialog::Update() {
    mTime += Time::delta();
}

// Counts the control frames already reached, less one. With frames 0, 5 and 12 at frame 7, two are
// reached and the index is 1. The count equals a position only while the frames ascend.
int Dialog::GetActualListIndex() const {
    return static_cast<int>(
               std::ranges::count_if(mCtrlFrames, [&](int frame) { return frame <= GetActualFrameNum(); })) -
           1;
}

std::vector<Dialog> ProcessDialogLib(std::string_view text) {
    std::vector<Dialog> library(1);
    int place = 0;
    for (const std::string& raw : text::split(text, '\n')) {
        const std::string line = text::trim(raw);
        if (line == "@") {
            library.emplace_back();
            place = 0;
            continue;
        }
        // Blank and "IMAGE " lines are not read but still take a place, which the even and odd
        // places after them depend on.
        if (!line.empty() && !contains(line, "IMAGE ")) readRecordLine(library.back(), place, line);
        ++place;
    }
    return library;
}

Script ProcessDialogList(std::string_view text, const std::vector<Dialog>& library, int interactiveType) {
    Script script;
    bool inWords = false;
    for (const std::string& raw : text::split(text, '\n')) {
        const std::string line = text::trim(raw);
        if (line.empty() || contains(line, "INTERRUPTION")) continue;
        const auto keywords = keywordsOf(line);
        // Keywords go to the main list even after the "@" that opens the word section.
        for (const std::string& name : keywords) script.mDialogList.push_back({name});
        if (contains(line, "TEACHINGLETTER")) {
            if (const auto fields = text::split(line, ' '); fields.size() > 1) IA2::SetFistOrLastLetter(fields[1]);
            continue;
        }
        if (line == "@") {
            inWords = true;
            continue;
        }
        // The first match in library order wins. After "@" the line "CAT" finds "CAT", "WS_CAT" or
        // "CWS_CAT"; type 2 passes over the "WS_" form.
        const auto found = std::ranges::find_if(library, [&](const Dialog& dialog) {
            const std::string& name = dialog.mDialogName;
            return name == line || (interactiveType != 2 && name == "WS_" + line) || (inWords && name == "CWS_" + line);
        });
        if (found != library.end())
            (inWords ? script.mWordList : script.mDialogList).push_back(*found);
        else if (keywords.empty())
            log::info("dialog not found in the lib : '{}'", line);
        // A word is listed here even when the library has no clip for it.
        if (inWords && interactiveType > 1) script.wordList.push_back(text::lower(line));
    }
    return script;
}

} // namespace blorvy::teaching
