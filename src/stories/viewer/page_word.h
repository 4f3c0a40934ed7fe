#pragma once

#include <string>

namespace blorvy {

struct Phoneme;

/// One word of a laid-out page, one punctuation mark, or one letter of a word that is split into its sounds.
struct NWord {
    static constexpr int NWord_Flag_PostChar = 1;         ///< punctuation that clings to the word before it
    static constexpr int NWord_Flag_PreChar = 2;          ///< an opening quote
    static constexpr int NWord_Flag_Invisible = 4;        ///< not drawn
    static constexpr int NWord_Flag_Highlight = 8;        ///< tapped, or earned
    static constexpr int NWord_Flag_Selected = 16;        ///< free for an owner's use
    static constexpr int NWord_Flag_LineOnly = 32;        ///< drawn as a blank line
    static constexpr int NWord_Flag_LineHigh = 64;        ///< the blank line that is to be filled next
    static constexpr int NWord_Flag_Colorized = 128;      ///< vowels red, the other letters blue
    static constexpr int NWord_Flag_UserFlag = 256;       ///< free for an owner's use
    static constexpr int NWord_Flag_PrePostChar = 512;    ///< a dash
    static constexpr int NWord_Flag_NotYetDecoded = 1024; ///< its bubble flashes
    static constexpr int NWord_Flag_HidePhoneme = 2048;   ///< a bar under a word; a faint letter
    static constexpr int NWord_Flag_SightWord = 4096;     ///< free for an owner's use
    static constexpr int NWord_Flag_NoUnderLine = 8192;   ///< no bars; a letter is plain
    static constexpr int NWord_Flag_Vowel = 16384;        ///< free for an owner's use
    static constexpr int NWord_Flag_Terminator = 32768;   ///< reading by sentences stops before it

    std::string mWord;
    int mFlag = 0;
    float mX0 = 0, mX1 = 100, mY0 = 0, mY1 = 100; ///< its box in text space, y upwards
    float mDance = 0;                             ///< seconds of dance left; a dance starts at 1
    float mDY = 0;
    float mIgnoreHighlight = 0; ///< seconds during which the highlight bit is held off
    float mScale = 1, mActScale = 1, mScaleTime = 0, mScaleActTime = 0;
    int mUserCnt = 0; ///< free for an owner's use

    // In the letter-split layout only.
    int mPhonemeWordNdx = -1; ///< the word of the whole-word layout that this comes from
    std::string mPhonemeSfx;  ///< the letter's sound
    std::string mRealWord;    ///< the word as the word table spells it
    int mLinkIndex = -1;      ///< the letter's place in it

    /// Whether any of these bits is set.
    bool has(int flags) const { return (mFlag & flags) != 0; }
    bool isPunctuation() const { return has(NWord_Flag_PostChar | NWord_Flag_PreChar | NWord_Flag_PrePostChar); }

    /// The sound that a split letter stands for; otherwise the text itself.
    std::string GetRealPhoneme() const;
    /// How many letters write that sound.
    int GetPhonemeLength() const;
    void Execute(float dt);
    void ReplaceWord(std::string word) { mWord = std::move(word); }
    /// One swell to 1 + `scale` and back.
    void ScaleEffect(float scale, float seconds);

    /// Null unless this is a split letter whose sound the tables hold.
    const Phoneme* phoneme() const;
};

} // namespace blorvy
