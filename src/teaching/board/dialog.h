#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace blorvy::teaching {

/// The puppet's mouth shapes; a dialog's mouth indices point into this.
inline constexpr std::string_view mMouthNames[] = {"A",   "AW", "E", "F_V", "L",       "OW",    "OY",
                                                   "PBM", "R",  "S", "SH",  "SILENCE", "TH_DH", "W_UW"};

/// One step of an exercise's script: a voice clip with the frames at which the mouth changes, or a bare keyword.
struct Dialog {
    static constexpr float mFrameTime = 1.f / 30;

    std::string mDialogName, mSoundFile;
    std::vector<int> mCtrlFrames, mTextureIndices;
    bool mRunning = false;
    float mTime = 0;

    /// Has the coach say it, and starts its clock.
    void Start();
    void Update();
    void SkipToTheEnd() { mTime = mFrameTime * mCtrlFrames.size(); }
    int GetActualFrameNum() const { return static_cast<int>(mTime / mFrameTime); }
    /// The last control frame reached; -1 before the first.
    int GetActualListIndex() const;
    bool hasReachedLastFrame() const { return GetActualListIndex() + 1 >= std::ssize(mCtrlFrames); }
    bool isActionPoint() const { return mDialogName == "PACTION"; }
};

/// What a dialog list holds.
struct Script {
    std::vector<Dialog> mDialogList;
    std::vector<Dialog> mWordList;     ///< the clips of the word section
    std::vector<std::string> wordList; ///< its lines in lower case, for the types above 1
};

/// These read the text of a library and of a list. What cannot be understood is logged and left out.
std::vector<Dialog> ProcessDialogLib(std::string_view text);
/// A "TEACHINGLETTER" line sets the teaching letter.
Script ProcessDialogList(std::string_view text, const std::vector<Dialog>& library, int interactiveType);

} // namespace blorvy::teaching
