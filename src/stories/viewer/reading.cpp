/*
 * Reads a page aloud as a chain of clips and makes the words dance along. `ReadIt` starts the
 * chain, `SayWord` hands `Callback` to the player, and `Callback` goes on to the next word until
 * the page or sentence ends. `mReadNdx` keeps the place and is -1 when no read runs. Narration
 * takes another path: `Execute` follows its time codes while the owner plays the clip.
 */
#include "curriculum/dataset.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "profile/pux_main.h"
#include "stories/hooks.h"
#include "stories/viewer/book_viewer.h"

#include <algorithm>
#include <cmath>

namespace blorvy {

void BookV::Execute(float dt) {
    if (Common::IsPaused()) return;
    // A pause must not pass for the end of the hint. The flag falls before `Poll`, so a callback
    // run from there already finds the way free.
    if (mBlockingSFX && !mSfxPlayer.IsPaused() && !mSfxPlayer.IsPlaying(mCapitalLetterHandle)) {
        mBlockingSFX = false;
        mCapitalLetterHandle = -1;
    }
    mSfxPlayer.Poll();
    mNewsText.Execute(dt);
    mPhonemesText.Execute(dt);
    if (mNarration) HighlightText(dt);
}

void BookV::ReadIt() {
    readFrom(SentenceSegmentation ? SegmentationStopIndex : 0);
}

bool BookV::readFrom(int index) {
    mReadNdx = mNewsText.nextSpokenWord(index);
    if (mReadNdx < 0) {
        // Moves the start past the last word, so that another `ReadIt` finds nothing to say.
        if (SentenceSegmentation) SegmentationStopIndex = mNewsText.size();
        return false;
    }
    SayWord(mNewsText.mWords[mReadNdx], true);
    DanceWord(mReadNdx);
    return true;
}

bool BookV::endsSentence(int index) const {
    if (index >= mNewsText.size()) return true;
    const NWord& word = mNewsText.mWords[index];
    return word.mWord == "." || word.mWord == "!" || word.mWord == "?" || word.has(NWord::NWord_Flag_Terminator) ||
           (word.mWord == "," && index + 1 == mNewsText.size());
}

// Gives true once the read is over, and false while it goes on or waits for the hint.
bool BookV::Callback() {
    if (!IsReading()) return true;
    if (mBlockingSFX) return false;
    const int next = mReadNdx + 1;
    if (!SentenceSegmentation || !endsSentence(next)) return !readFrom(next);
    SegmentationStopIndex = next;
    mReadNdx = -1;
    return true;
}

void BookV::SayWord(const NWord& word, bool readOn) {
    // A letter's sound plays without the callback, so it never continues a read.
    const bool isSound = !word.mPhonemeSfx.empty();
    std::string name = isSound ? word.mPhonemeSfx : word.mWord;
    if (name.empty() || word.isPunctuation()) return;
    if (name.ends_with('_')) name.pop_back();

    if (isSound)
        mSfxPlayer.PlaySfx("c_" + name, "sfx/coach/lettersounds/");
    else if (!readOn)
        mSfxPlayer.PlaySfx(name);
    else if (PuxMain::GetLesson() < 3)
        mSfxPlayer.PlaySfx(text::lower(name), "music/", [this] { return Callback(); });
    else
        mSfxPlayer.PlaySfx(name, {}, [this] { return Callback(); });
}

void BookV::DanceWord(int index) {
    std::vector<NWord>& words = GetActNT().mWords;
    for (int at = 0; at < std::ssize(words); ++at) {
        NWord& word = words[at];
        // `index` counts whole words, so in letter mode all letters of the word dance together.
        if ((mPhonemeMode == 1 ? word.mPhonemeWordNdx : at) != index) continue;
        if (word.has(NWord::NWord_Flag_LineOnly)) word.mFlag &= ~NWord::NWord_Flag_Invisible;
        word.mDance = 1;
    }
}

int BookV::HighlightText(float x, float y, bool mouseDown) {
    NewsText& layout = GetActNT();
    const int hit = layout.GetSelectedWord(x, y);
    if (hit < 0) return -1;
    NWord& tapped = layout.mWords[hit];
    if (!mouseDown) {
        if (tapped.mIgnoreHighlight <= 0) tapped.mFlag |= NWord::NWord_Flag_Highlight;
        return hit;
    }

    SayWord(tapped, false);
    const auto writesSameSound = [&](const NWord& other) {
        // These tests must come first: a phoneme that is found proves that the word is in the
        // table and that `mLinkIndex` lies within `Links`, as the lookups below require.
        if (!tapped.phoneme() || !other.phoneme() || other.mPhonemeWordNdx != tapped.mPhonemeWordNdx) return false;
        const std::string& links = DataSet::Words.at(tapped.mRealWord).Links;
        // With the links "0012", a tap on letter 0 also sets off letter 1.
        return links[other.mLinkIndex] == links[tapped.mLinkIndex];
    };
    for (NWord& word : layout.mWords) {
        if (&word != &tapped && !writesSameSound(word)) continue;
        word.ScaleEffect(0.3f, 0.3f);
        word.mFlag |= NWord::NWord_Flag_Highlight;
        RewardBookHooks::AddParticles(word);
    }
    return hit;
}

bool BookV::CheckCapitalizedProblem(const std::string& targetWord, const std::string& word) {
    const auto& listed = mCapitalLetterProblem;
    if (mBlockingSFX || word.empty() || text::lower(targetWord) != text::lower(word) ||
        std::find(listed.begin(), listed.end(), word) == listed.end())
        return false;
    mBlockingSFX = true;
    mSfxPlayer.PlaySfx("SBDT_11_20_09_47", "sfx/fx/");
    // Taken at once, before another clip starts on the shared player.
    mCapitalLetterHandle = mSfxPlayer.mLastASNdx;
    return true;
}

void BookV::followNarration(const std::string& clip) {
    mNarration = Narration{clip};
}

void BookV::HighlightText(float dt) {
    constexpr int kNever = 65535;
    Narration& narration = *mNarration;
    narration.time += dt;
    const int due = mTimedSFX ? mTimedSFX->GetTime(narration.clip, narration.code, kNever) : kNever;
    // Time codes count tenths of a second, and the time is rounded to the nearest: code 12 falls
    // due at about 1.15 seconds.
    if (std::floor(narration.time * 10 + 0.5f) < due) return;
    const int word = mNewsText.nextSpokenWord(narration.word);
    // `narration` refers into the optional, so nothing may use it after the reset.
    if (word < 0) return mNarration.reset();
    DanceWord(word);
    // One word at most is started in each step, so codes that are overdue are caught up step by
    // step.
    narration.word = word + 1;
    ++narration.code;
}

} // namespace blorvy
