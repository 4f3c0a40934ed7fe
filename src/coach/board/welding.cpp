/*
 * Shows a word being sounded out: its letters fly into a bubble, wriggle as their sounds are said,
 * and leave once the word is done. advance() runs the states from Init through FlyIn, Slow, Long
 * and Normal to FadeOut and Over; some words skip Long or Normal. Speech sets the pace, as a step
 * waits until the coach is silent and the animation of a spelling rule has ended. mRuleTime,
 * weldIndex and weldAnim carry the progress from advance() to draw(), which itself changes the
 * state only when the skip button is clicked.
 */
#include "coach/board/welding.h"

#include "coach/coach.h"
#include "coach/letter_table.h"
#include "coach/score_board.h"
#include "curriculum/curriculum.h"
#include "engine/clock.h"
#include "engine/gui.h"
#include "engine/random.h"
#include "foundation/assets.h"
#include "foundation/common.h"

#include <algorithm>
#include <fmt/core.h>

namespace blorvy::board {
namespace {

constexpr float kFlySeconds = 3, kFadeSeconds = 1;
constexpr float kDropSeconds = 2, kDoublingSeconds = 2 / 0.6f, kChangeYSeconds = 2;
constexpr int kPossessiveSteps = 8;
constexpr int kLongestBubble = 15;

void say(const std::string& clip) {
    if (Coach::The) Coach::The->Say(clip);
}

void say(std::initializer_list<const char*> clips) {
    for (const char* clip : clips) say(clip);
}

/// Letters, sounds and words are English in every language.
void sayInEnglish(const std::string& clip) {
    if (Coach::The) Coach::The->Say(clip, false);
}

// These three depend on the lesson, and a scene that only welds may have none.
bool isSightWord(const std::string& word) {
    return Curriculum::The && Curriculum::The->IsSightWord(word);
}
bool isNotYetDecodable(const std::string& word) {
    return Curriculum::The && Curriculum::The->IsNotYetDecodable(word);
}
bool isPreview(const std::string& word) {
    return Curriculum::The && Curriculum::The->IsPreview(word);
}

bool isNewName(const std::string& word) {
    const auto& seen = Curriculum::wordsSeen;
    return Word::isName(word) && std::find(seen.begin(), seen.end(), word) == seen.end();
}

// Null both for a piece out of range and for one that the table lacks; soundOf() tells the two
// apart.
const Phoneme* findPhoneme(const Word& word, int piece) {
    if (piece < 0 || piece >= std::ssize(word.Phonemes)) return nullptr;
    const auto found = DataSet::Phonemes.find(word.Phonemes[piece]);
    return found == DataSet::Phonemes.end() ? nullptr : &found->second;
}

int digitAt(const std::string& digits, size_t at) {
    return at < digits.size() ? digits[at] - '0' : 0;
}

/// Long words shrink, but never below what fills their slots.
float bubbleScale(int letters) {
    // The first term below is 1.8 for three letters and 1.8 * 6 / 11 = 0.98 for eight. From 14
    // letters on it is zero or less, and the slot width alone decides.
    const float shrink = letters < 4 ? 1 : (14 - letters) / 11.f;
    return std::max(1.8f * shrink, std::min(kScreenWidth / (letters + 1) / (1.5f * FontK), 1.f));
}

std::string bubbleFrame(int letters, int frame) {
    return fmt::format("scoreboard/bubbles/{0}/bubbleanim_{0}_{1}", std::clamp(letters, 1, kLongestBubble), frame);
}

} // namespace

// mWord is looked up through mText, as `text` has been moved from by then, so mText has to be
// declared before mWord.
Welding::Welding(BoardText text, bool fromBoard, bool enableSkip)
    : mText(std::move(text)), mWord(DataSet::getWord(mText.text)), mFromBoard(fromBoard), mEnableSkip(enableSkip) {}

int Welding::stepCount() const {
    // Doubling a consonant is a step of its own: two sounds make three steps.
    return static_cast<int>(mWord.Phonemes.size()) + (mWord.isSuffixPlus() ? 1 : 0);
}

std::string Welding::soundOf(int piece) const {
    if (const Phoneme* phoneme = findPhoneme(mWord, piece)) return "lettersounds/c_" + phoneme->PostFixSfx;
    return piece >= 0 && piece < std::ssize(mWord.Phonemes) ? "lettersounds/c_" + mWord.Phonemes[piece] : "pause";
}

int Welding::placeOfEnding() const {
    const Phoneme* ending = findPhoneme(mWord, 1);
    // The last match counts: with an ending written "ing", "hopping" gives 4.
    const size_t place = ending ? mText.text.rfind(ending->PostFixGfx) : std::string::npos;
    return place == std::string::npos ? -1 : static_cast<int>(place);
}

void Welding::enter(State state) {
    mState = state;
    mSince = Time::now();
}

void Welding::advance(int timesAllowed) {
    const float elapsed = Time::now() - mSince;
    if (mRuleTime >= 0) mRuleTime += Time::delta();

    switch (mState) {
    case State::Init:
        if (!Coach::isBusy()) begin();
        break;
    case State::FlyIn:
        if (elapsed < kFlySeconds) break;
        introduceWord();
        enter(State::Slow);
        break;
    case State::Slow:
    case State::Long:
    case State::Normal: {
        // When only welding, a step also needs canGoFurther or a timesAllowed above 1.
        const bool allowed = !ScoreBoard::onlyWelding || canGoFurther || timesAllowed > 1;
        if (allowed && !spellingRuleRuns() && !Coach::isBusy()) nextStep(timesAllowed);
        break;
    }
    case State::FadeOut:
        if (mFromBoard || elapsed > kFadeSeconds) enter(State::Over);
        break;
    case State::Over: break;
    }

    if (mState == State::Long) {
        const float position = Coach::The ? Coach::The->GetPlaybackPosition() : 0;
        // The factor keeps the index below the step count: with three steps, position 1 gives
        // 2.997 and so step 2.
        weldIndex = static_cast<int>(position * 0.999f * stepCount());
        // The maximum keeps the bubble from running backwards when the position falls.
        weldAnim = std::max(weldAnim, position);
    }
}

void Welding::begin() {
    if (ScoreBoard::The && !isLetterMode(mText.mode)) ScoreBoard::The->SetImage(mText.text, 1, -1, 1);
    if (mText.wordType == WordType::DropE) droppedEPos = placeOfEnding();
    // The doubled letter stands just before the ending. If no ending is found this is -2, which
    // matches no letter.
    if (mWord.isSuffixPlus() && !isNotYetDecodable(mText.text)) mDoubledPos = placeOfEnding() - 1;
    enter(State::FlyIn);
}

void Welding::introduceWord() const {
    const std::string& word = mText.text;
    // The first kind that fits decides the remark. A new name goes into the list at once, so it
    // counts as new only the first time.
    if (!ScoreBoard::onlyWelding && isNewName(word) && !mWord.isContraction()) {
        Curriculum::wordsSeen.push_back(word);
        say("modec_1710_2");
    } else if (isSightWord(word)) {
        say({"modeb_12_22_1", "modeb_12_22_2"});
    } else if (mWord.isContraction()) {
        say("contraction");
    } else if (mWord.isPossessive()) {
        say({"possesive_1", "possesive_2"});
    } else if (isPreview(word)) {
        say({"coach_sneak_preview", "coach_regular"});
    } else if (isNotYetDecodable(word)) {
        say({word == "a" ? "coach_sw_a" : "exceptional_sight", "pause"});
    }
}

void Welding::nextStep(int timesAllowed) {
    const bool paced = ScoreBoard::onlyWelding;
    if (mState == State::Normal) return enter(State::FadeOut);
    if (mState == State::Long) {
        if (paced && timesAllowed <= 1) return;
        enter(State::Normal);
    } else if (Curriculum::IsSaidWhole(mText.text)) {
        // Learned by heart: the whole word at once, without its sounds.
        canGoFurther = false;
        enter(State::Normal);
    } else {
        ++weldIndex;
        // The last sound clears the flag, so that the whole word waits for leave to go on; with a
        // timesAllowed above 4 there is no such wait.
        if (paced && weldIndex == stepCount() - 1 && timesAllowed <= 4) canGoFurther = false;
        if (weldIndex < (mWord.isPossessive() ? kPossessiveSteps : stepCount()))
            return mWord.isPossessive() ? sayPossessiveStep() : saySound();

        // The steps are through. Possessives end here, as their steps already include the whole
        // word, and contractions skip the long form.
        weldIndex = 0;
        canGoFurther = mWord.isPossessive();
        if (mWord.isPossessive()) return enter(State::FadeOut);
        enter(mWord.isContraction() ? State::Normal : State::Long);
    }

    const bool whole = Curriculum::IsSaidWhole(mText.text);
    if (mState == State::Normal) weldAnim = 1;
    if (mWord.isContraction() && !whole) say("shortened_1");
    if (mText.text.size() > 1 || whole)
        sayInEnglish("quovwords/Mwords_" + mText.text + (mState == State::Long ? "_long" : ""));
}

void Welding::sayPossessiveStep() const {
    const std::string& word = mText.text;
    switch (weldIndex) {
    case 0:
    // Two characters are cut off to name the owner: "dog's" gives "dog".
    case 4: return sayInEnglish("coachwords/Cwords_" + word.substr(0, word.size() - 2));
    case 2:
    case 6: return sayInEnglish("coachwords/Cwords_" + word);
    case 1: return say("possesive_3");
    case 3: return say("possesive_4");
    case 5: return say("possesive_5");
    default: return say({"possesive_6", "pause"});
    }
}

void Welding::saySound() {
    const std::string& word = mText.text;
    const bool isLast = weldIndex == std::ssize(mWord.Phonemes) - 1;
    if (isLast && mWord.Phonemes.back() == "sz" && isPreview(word)) say("coach_ending_z");

    if (isNotYetDecodable(word)) {
        // A one-letter word is its one sound, without the remark before it ("a" itself is learned by heart: whole).
        const int oddLetters = mWord.isContraction() || word == "a" ? 0 : digitAt(mWord.ExceptionalLinks, weldIndex);
        // One digit for each step: 0 means no remark, 1 the remark for one sound, and more the one
        // for several.
        if (oddLetters != 0) say(oddLetters == 1 ? "coach_bubble_anewsound" : "coach_bubble_newsounds");
        sayInEnglish(soundOf(weldIndex));
    } else if (mWord.isSuffixPlus()) {
        // Step 0 says the first sound, step 1 the rule and step 2 the second sound, hence
        // weldIndex - 1. Setting mRuleTime to 0 starts the animation that draw() shows.
        if (weldIndex == 1) mRuleTime = 0;
        weldIndex == 1 ? say("suffix_doublecons") : sayInEnglish(soundOf(std::max(weldIndex - 1, 0)));
    } else if (mText.wordType == WordType::DropE && weldIndex == 1) {
        // The rule shares this step with the ending's sound, so stepCount() needs no extra step
        // for it.
        mRuleTime = 0;
        say({"suffix_drope", "suffix_add"});
        sayInEnglish(soundOf(1));
    } else if (mText.wordType == WordType::DropY && weldIndex == 1) {
        mRuleTime = 0;
        say("drop_y_inst");
    } else {
        sayInEnglish(soundOf(weldIndex));
    }
    sayInEnglish("pause");
}

bool Welding::spellingRuleRuns() const {
    return mRuleTime >= 0 && mRuleTime < (mDoubledPos >= 0 ? kDoublingSeconds : kDropSeconds);
}

bool Welding::wriggles(size_t letter) const {
    // Nothing moves while the letters fly in, or while a paced welding waits for leave to go on.
    if (mState == State::FlyIn || (ScoreBoard::onlyWelding && !canGoFurther && !Coach::isBusy())) return false;
    if (mState == State::Normal || mState == State::FadeOut) return true;
    if (!mWord.isPossessive())
        return digitAt(mWord.isSuffixPlus() ? mWord.Modifiers : mWord.Links, letter) == weldIndex;

    // Steps 0 and 4 move the letters before the ending, step 1 the ending, and steps 2, 6 and 7
    // the whole word; 3 and 5 move nothing.
    const bool inEnding = digitAt(mWord.Links, letter) == std::ssize(mWord.Phonemes) - 1;
    if (weldIndex == 0 || weldIndex == 4) return !inEnding;
    return weldIndex == 1 ? inEnding : weldIndex == 2 || weldIndex >= 6;
}

char Welding::shownLetter(size_t letter) const {
    // This relies on the states being declared in the order they run. mRuleTime is negative before
    // the rule starts, so "y" shows until then too.
    const bool beforeChange = mState <= State::Slow && mRuleTime < kChangeYSeconds;
    return beforeChange && static_cast<int>(letter) == mText.DropPhonemIdx ? 'y' : mText.text[letter];
}

float Welding::opacity() const {
    return mState == State::FadeOut && !mFromBoard ? clamp01(1 - (Time::now() - mSince) / kFadeSeconds) : 1;
}

void Welding::draw(const Layout& layout) {
    if (mState == State::Init || mState == State::Over) return;
    const int count = static_cast<int>(mText.letters.size());
    const bool atTop = ScoreBoard::onlyWelding && !ScoreBoard::BubInCenter;
    const Rect bubble{0, atTop ? 0 : kScreenHeight / 2 - 180, kScreenWidth, 320};
    const float slot = kScreenWidth / (count + 1), middle = bubble.y + 176;

    const float elapsed = Time::now() - mSince;
    const float flown = mState == State::FlyIn ? glide(elapsed / kFlySeconds) : 1;
    const float alpha = mState == State::FlyIn && !mFromBoard ? clamp01(elapsed) : opacity();
    const float scale = lerp(mText.scale, bubbleScale(count), flown);
    // After Slow the rule counts as long finished, so the "e" is gone and the doubled letter is in
    // its place.
    const float rule = mState > State::Slow ? 1e3f : std::max(mRuleTime, 0.f);
    drawBubble(bubble, flown * opacity());

    for (int at = 0; at < count; ++at) {
        const Letter& letter = mText.letters[at];
        Vec2 center = lerp(mText.placeOf(at, layout, scale), Vec2(slot * (at + 1), middle), flown);
        if (at == droppedEPos) {
            // One second into the rule, the "e" is half faded and has sunk by 96 * scale.
            const Vec2 place = center + Vec2(-slot / 2, rule * 2 * FontK * scale);
            const float left = alpha * flown * clamp01(1 - rule / kDropSeconds);
            drawLetter('e', place, 0.65f * scale, GetLetterColor('e').withAlpha(left));
        }
        float shown = alpha;
        if (at == mDoubledPos) {
            // It starts one slot to the left, upon the letter it doubles, and slides to its own
            // place in 3.33 s. Until the rule starts it is hidden, except in flight, where it
            // fades as it nears the bubble.
            center.x -= slot * clamp01(1 - rule / kDoublingSeconds) * flown;
            shown *= std::max(clamp01(rule), 1 - flown);
        }
        const bool moves = wriggles(at);
        if (moves) center += Vec2{Random::range(-2.5f, 2.5f), Random::range(-2.5f, 2.5f)};
        drawLetter(shownLetter(at), center, moves ? 1.1f * scale : scale, letter.color.withAlpha(shown));
    }
    // This comes last, because a click changes the state that the lines above read.
    if (mEnableSkip && mState >= State::Slow && mState < State::FadeOut) drawSkipButton(layout);
}

void Welding::drawBubble(Rect bubble, float alpha) const {
    const int letters = static_cast<int>(mText.letters.size());
    // Frames are counted up to the first that is not found; while weldAnim is 0, frame 0 is
    // enough.
    int frames = 1;
    while (weldAnim > 0 && AB::Find<Texture>(bubbleFrame(letters, frames))) ++frames;
    // With 14 frames, a weldAnim of 1 gives 13.986 and so frame 13, the last.
    const int frame = static_cast<int>(weldAnim * frames * 0.999f);
    // The frames go one way, each shown once: each held until it had not been drawn for ten seconds, a word's 14
    // took up to 15 MB.
    if (frame != mBubbleShown && mBubbleShown >= 0)
        if (const TexturePtr shown = AB::Find<Texture>(bubbleFrame(letters, mBubbleShown))) shown->giveBack();
    mBubbleShown = frame;
    gui::picture(bubble, AB::Load<Texture>(bubbleFrame(letters, frame)), kWhite.withAlpha(alpha));
}

void Welding::drawSkipButton(const Layout& layout) {
    // Under the board it takes the place of the cloud, which is hidden meanwhile.
    const Rect rect{kScreenWidth - 90, ScoreBoard::onlyWelding ? 10 : layout.board().bottom() + 10, 80, 80};
    gui::picture(rect, AB::Load<Texture>("scoreboard/skip"));
    if (!gui::button(rect, "skip")) return;
    Common::PlaySFX("click");
    enter(State::FadeOut);
}

} // namespace blorvy::board
