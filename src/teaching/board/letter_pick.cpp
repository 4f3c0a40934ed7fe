// Exercise type 2: the child builds the list's words letter by letter, from the letters that can come next.
#include "coach/coach.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/text.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/ui.h"
#include "teaching/board/exercise.h"

#include <algorithm>
#include <set>

namespace blorvy::teaching {
namespace {

constexpr size_t kMostWords = 12, kMostLetters = 6;
constexpr Rect bubblesRect{0.25f * kScreenWidth, 0.45f * kScreenHeight, 0.7f * kScreenWidth, 0.25f * kScreenHeight};
constexpr float kBubbleFrameSeconds = 0.05f;

/// The offered letters stand in a row above the bubbles, clear of the puppet.
Rect cellOf(size_t index, size_t count) {
    // The pitch shrinks when many letters are offered, so the row stays within the width of the
    // bubbles. Three letters stand at -1, 0 and 1 pitch from the centre.
    const float pitch = std::min(112.f, bubblesRect.width / count);
    const float x = bubblesRect.center().x + pitch * (index + 0.5f - count / 2.f);
    return Rect::around({x, 0.36f * kScreenHeight}, {0.92f * pitch, 132});
}

// A word runs through the states in a loop: letters are offered, one is picked in drawContent,
// atActionPoint accepts it, and nextLetter moves the script on and offers again until the word is
// full. Then the bubbles join, the word is spoken, and the next action point starts another word.
// A word of three letters thus uses four action points: one for each letter and one to leave Over.
class LetterPick final : public Exercise {
public:
    // The length is read from the base's script, since source has already been moved from. The
    // list must not be empty, which makeLetterPick checks first.
    explicit LetterPick(Script source) : Exercise(2, std::move(source)), maxLetterCount(script.wordList[0].size()) {
        while (auto frame = AB::Find<Texture>(
                   fmt::format("scoreboard/bubbles/{0}/bubbleanim_{0}_{1}", maxLetterCount, bubbleAnim.size() + 1)))
            bubbleAnim.push_back(std::move(frame));
    }

private:
    // The order matters: drawContent takes every state from BubbleAnim on as one in which the word
    // is finished.
    enum class State { Init, PutLetters, PickLetter, MoveLetter, NextLetter, BubbleAnim, Wait, Over };

    void atActionPoint() override {
        if (state == State::Over) {
            // Set before the script moves on, so that the step after this picks the next word.
            // When none is left, startWord returns to Over and later action points are passed in
            // the same way.
            state = State::Init;
            NextDialog();
        } else if (state == State::PickLetter && mPicked) {
            // The cards vanish here, but mPicked must stay until moveLetter has used it.
            mOffered.clear();
            state = State::MoveLetter;
        }
    }

    void step() override {
        UpdateLetterPick();
        // These copies of the clips are not advanced by Play, so their mouths and clocks run here.
        // The end of one releases the script, which duringSayWord holds.
        for (Dialog& word : script.mWordList)
            if (lipSync(word)) duringSayWord = false;
    }

    void UpdateLetterPick() {
        switch (state) {
        case State::Init: return startWord();
        case State::PutLetters: return offerLetters();
        case State::MoveLetter: return moveLetter();
        case State::NextLetter: return nextLetter();
        case State::BubbleAnim: return joinBubbles();
        case State::Wait:
            if (duringSayWord || Coach::isBusy()) return; // she draws breath between the sounds of a word
            // A word counts as done only after it has been spoken, and offerLetters then no longer
            // leads to it.
            wordsDone.insert(curWord);
            state = State::Over;
            return;
        case State::PickLetter:
        case State::Over: return;
        }
    }

    /// After the last word there is none to start, and that one stays on the board.
    void startWord() {
        // Set first, so that the early return below leaves the exercise in Over.
        state = State::Over;
        if (std::ranges::all_of(script.wordList, [&](const auto& word) { return wordsDone.contains(word); })) return;
        curWord.clear();
        bubbleState = 0;
        state = State::PutLetters;
    }

    void offerLetters() {
        mPicked.reset();
        mOffered.clear();
        // Only words that begin with what is built so far: every letter offered leads to a word of the list.
        for (const std::string& word : script.wordList) {
            // With "cat", "can" and "dog" in the list, "ca" offers t and n. A word equal to what
            // is built has no next letter to read, so it is passed over.
            if (wordsDone.contains(word) || !word.starts_with(curWord) || word == curWord) continue;
            if (const char next = word[curWord.size()]; mOffered.find(next) == mOffered.npos) mOffered += next;
        }
        state = State::PickLetter;
        // Nothing can follow when what is built is itself a whole word, or when the words that
        // continue it are done. It is then finished at its present length.
        if (!mOffered.empty()) return;
        log::info("No selectable letters!!!");
        finishWord();
    }

    void moveLetter() {
        curWord += *mPicked;
        if (Coach::The) Coach::The->Say(std::string("lettersounds/c_") + *mPicked);
        state = State::NextLetter;
    }

    void nextLetter() {
        // The script stays at its action point until the letter's sound has ended.
        if (Coach::isBusy()) return;
        NextDialog();
        state = State::PutLetters;
        // This comes after the state is set, because finishWord replaces PutLetters with
        // BubbleAnim.
        if (curWord.size() >= maxLetterCount) finishWord();
    }

    void finishWord() {
        state = State::BubbleAnim;
        FindAndSayWSWord();
    }

    void FindAndSayWSWord() {
        const auto clip = std::ranges::find(script.mWordList, "CWS_" + text::upper(curWord), &Dialog::mDialogName);
        // Without a clip duringSayWord stays false, so Wait has only the coach to wait for.
        if (clip == script.mWordList.end()) return;
        clip->Start();
        duringSayWord = true;
    }

    void joinBubbles() {
        // The last frame is kept and stays on the board, as bubbleState stops at it. With no
        // frames at all the state goes straight to Wait.
        if ((bubbleDelay += Time::delta()) < kBubbleFrameSeconds) return;
        bubbleDelay = 0;
        // Each frame shows once, and the next takes its place.
        if (bubbleState + 1 < bubbleAnim.size())
            bubbleAnim[bubbleState++]->giveBack();
        else
            state = State::Wait;
    }

    void drawContent() override {
        DrawBubbles();
        // The glows have a loop of their own so that none is drawn over a neighbouring card.
        for (size_t i = 0; i < mOffered.size() && !mPicked; ++i) beckon(cellOf(i, mOffered.size()));
        for (size_t i = 0; i < mOffered.size(); ++i) {
            const std::string letter(1, mOffered[i]);
            const Rect cell = cellOf(i, mOffered.size());
            const bool picked = mPicked == mOffered[i];
            ui::card(cell, letter, picked ? ui::Mark::Chosen : ui::Mark::Plain, 96);
            // Until the script reaches its action point the pick is not yet accepted, and tapping
            // another card replaces it.
            if (picked || !IsTapped(cell, letter)) continue;
            mPicked = mOffered[i];
            Common::PlaySFX("click");
        }
        // The word's picture rewards the reading of it.
        if (curWord.size() >= maxLetterCount && state >= State::BubbleAnim)
            gui::pictureFitted(Rect::around({bubblesRect.center().x, 332}, {230, 200}), boardPicture(curWord));
    }

    void DrawBubbles() const {
        constexpr float kUsedShare = 0.78f;
        if (bubbleState < bubbleAnim.size()) gui::picture(bubblesRect, bubbleAnim[bubbleState]);
        const float slot = kUsedShare * bubblesRect.width / maxLetterCount;
        for (size_t i = 0; i < curWord.size(); ++i) {
            // Centred on the full length and not on the letters so far, so that a letter keeps its
            // place as the word grows. In a word of three the first stands one slot left of the
            // centre.
            const Vec2 center{bubblesRect.center().x + slot * (i + 0.5f - maxLetterCount / 2.f),
                              bubblesRect.y + 0.53f * bubblesRect.height};
            ui::text(Rect::around(center, {slot, 150}), curWord.substr(i, 1), 104);
        }
    }

    const size_t maxLetterCount;
    State state = State::Init;
    std::string curWord, mOffered;
    std::optional<char> mPicked;
    std::set<std::string> wordsDone;
    std::vector<TexturePtr> bubbleAnim;
    size_t bubbleState = 0;
    float bubbleDelay = 0;
};

} // namespace

std::unique_ptr<Exercise> makeLetterPick(Script script) {
    // The reference points into script, so the checks must be over before script is moved into the
    // exercise.
    const auto& words = script.wordList;
    const auto fits = [](const std::string& word) { return word.size() <= kMostLetters; };
    if (!words.empty() && words.size() <= kMostWords && std::ranges::all_of(words, fits))
        return std::make_unique<LetterPick>(std::move(script));
    log::warning("A letter pick needs 1 to {} words of at most {} letters", kMostWords, kMostLetters);
    return nullptr;
}

} // namespace blorvy::teaching
