/*
 * Runs an exercise that builds words on a board, as a small state machine driven by a WordRules
 * table. Action points in the script push the machine into a state; step() then works through that
 * state's wait, tap and pulse, runs its action on the board and goes to the next state.
 * drawContent() paints the board and also notes the tap that step() later consumes. When a word
 * ends, the board is cleared and the next group of entries is taken from the script.
 */
#include "teaching/board/word_builder.h"

#include "coach/coach.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "teaching/board/lettering.h"

#include <utility>

namespace blorvy::teaching {

void WordBoard::clear() {
    // `group` and `delay` are left alone: takeGroup replaces the one, and the actions that need a
    // fresh wait zero the other.
    parts = {};
    pictures = {};
    bar = underline = std::nullopt;
}

float WordBoard::widthOf(const std::string& text) const {
    return GetLineWidth(text, GetFontScale(type));
}

void WordBoard::putPicture(int index, const std::string& name, float across, float scale) {
    const Vec2 size = scale * Vec2(PICTURE_WIDTH, PICTURE_HEIGHT);
    pictures[index] = {boardPicture(name), {across * kScreenWidth - size.x / 2, BOARD_TOP, size.x, size.y}};
}

void WordBoard::putText(int index, const std::string& text, float across, float top) {
    parts[index] = {text, {across * kScreenWidth - widthOf(text) / 2, top, widthOf(text), GetFontHeight(type)}};
}

void WordBoard::putTextBelow(int index, const std::string& text, float across, int picture) {
    // The picture has to be placed first, since the text hangs from its bottom edge.
    putText(index, text, across, pictures[picture].box.bottom());
}

void WordBoard::appendText(int index, const std::string& text) {
    parts[index] = {text, {parts[0].box.right(), parts[0].box.y, widthOf(text), GetFontHeight(type)}};
}

void WordBoard::showWord(const std::string& word, float across, float scale) {
    clear();
    putPicture(0, word, across, scale);
    putTextBelow(0, word, across);
    delay = 0;
}

namespace {

constexpr float kPulseScale = 0.08f, kSmallestTarget = 80;

class WordBuilder final : public Exercise {
public:
    WordBuilder(int type, Script source, const WordRules& rules) : Exercise(type, std::move(source)), mRules(rules) {
        mBoard = {.type = type, .BOARD_TOP = row(80), .BOARD_MIDDLE_TOP = row(155), .BOARD_MIDDLE = row(225)};
        takeGroup();
    }

private:
    /// After the last group it is that one again.
    void takeGroup() {
        // The index meets the size exactly because makeWordBuilder accepts only whole groups: six
        // entries in pairs give 0, 2, 4, 6.
        if (wordIndex == script.wordList.size()) return;
        const auto first = script.wordList.begin() + wordIndex;
        mBoard.group.assign(first, first + mRules.groupSize);
        wordIndex += mRules.groupSize;
    }

    void atActionPoint() override {
        // With five action points that cycle, index 7 is point 2. Without cycling the number can
        // run past the end.
        const size_t number = mRules.cycles ? pactionIndex % mRules.actionPoints.size() : pactionIndex;
        bool movesOn = number >= mRules.actionPoints.size() && mRules.passesOthers;
        if (number < mRules.actionPoints.size()) {
            // The rules run in order on the same state, so a later one sees what an earlier one
            // has just set.
            for (const WordRules::Rule& rule : mRules.actionPoints[number]) {
                const bool applies = interactiveState >= rule.lowest && interactiveState <= rule.highest;
                if (applies) interactiveState = rule.target;
                movesOn |= rule.list == WordRules::List::MovesOn || (applies && rule.list != WordRules::List::Stays);
            }
        }
        if (movesOn) NextDialog();
    }

    const WordRules::State* currentState() const {
        return interactiveState == WordRules::kBetween ? nullptr : &mRules.states.at(interactiveState);
    }

    void step() override {
        const WordRules::State* state = currentState();
        if (!state) return;
        // The delay also counts on while this state pulses, and nothing resets it here. A state
        // entered with a used-up delay passes its wait at once unless an earlier action zeroed it.
        if (state->wait > 0 && (mBoard.delay += Time::delta()) < state->wait) return;
        // The exchange uses the tap up, so one tap cannot satisfy two states.
        if (state->tap != WordRules::kNone && !std::exchange(textClicked, false)) return;
        if (state->pulse != WordRules::kNone) {
            float& phase = mBoard.parts[state->pulse].pulse;
            // From 0 to pi the sine rises and falls once, so the part swells and returns to its
            // size. At the usual rate of 15 that takes about 0.21 s.
            if ((phase += state->rate * Time::delta()) <= kPi) return;
            phase = 0;
        }
        if (state->action) state->action(mBoard);
        if (state->endsWord) endWord();
        // Without a `next` the state stays and runs again at the next step. The list moves on
        // last, so whatever that sets off finds the new state.
        interactiveState = state->next.value_or(interactiveState);
        if (state->movesListOn) NextDialog();
    }

    void endWord() {
        mBoard.clear();
        takeGroup();
        if (!mRules.cycles) pactionIndex = -1;
    }

    void drawContent() override {
        const WordRules::State* state = currentState();
        if (state && state->tap != WordRules::kNone) awaitTap(state->tap);
        // Last first, because a frame comes after the picture that it holds.
        for (auto picture = mBoard.pictures.rbegin(); picture != mBoard.pictures.rend(); ++picture)
            gui::pictureFitted(picture->box, picture->texture);
        const float scale = GetFontScale(interactiveType);
        for (const WordBoard::Part& part : mBoard.parts)
            Write(part.box, part.text, scale + kPulseScale * std::sin(part.pulse));
        if (mBoard.bar) gui::fill(*mBoard.bar, kBlack);
        if (mBoard.underline) Write(*mBoard.underline, "_", 1.2f * scale);
    }

    void awaitTap(int target) {
        // kFrame is 3, one past the last part, so it must not be used as an index into `parts`;
        // the frame is picture 1.
        const bool isFrame = target == WordRules::kFrame;
        const Rect box = isFrame ? mBoard.pictures[1].box : mBoard.parts[target].box;
        // A narrow part such as an apostrophe still gets a target of at least 80 each way, about
        // the same centre.
        const Rect reach = Rect::around(box.center(), glm::max(box.size(), kSmallestTarget));
        beckon(reach);
        if (!IsTapped(reach, isFrame ? "picture" : mBoard.parts[target].text)) return;
        if (Coach::The) Coach::The->StopTalking();
        textClicked = true;
    }

    // A reference is enough, since WordRules::of hands out entries of a static table.
    const WordRules& mRules;
    WordBoard mBoard;
    int interactiveState = 0;
    size_t wordIndex = 0;
    bool textClicked = false;
};

} // namespace

std::unique_ptr<Exercise> makeWordBuilder(int interactiveType, Script script) {
    const WordRules* rules = WordRules::of(interactiveType);
    // An empty list is turned away because the actions read group[0] without asking.
    if (rules && !script.wordList.empty() && script.wordList.size() % rules->groupSize == 0)
        return std::make_unique<WordBuilder>(interactiveType, std::move(script), *rules);
    log::warning("{} words make no whole groups for an exercise of type {}", script.wordList.size(), interactiveType);
    return nullptr;
}

} // namespace blorvy::teaching
