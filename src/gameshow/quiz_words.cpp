// The page's words: their bounce as they are said, and the taps that a learner of English makes on some of them.

#include "foundation/basics.h"
#include "gameshow/game_show.h"
#include "gameshow/quiz_player.h"
#include "stories/quiz_markup.h"

#include <utility>

namespace blorvy {
namespace {

constexpr float BUZZTIME = 0.4f;
constexpr float WORDCLICK_IAPTIME = 20;

/// At rest for 0 and 1; between them a small dip and a larger rise.
float bounce(float fraction) {
    // The square root shortens the first swing: at fraction 0.25 the sine is sin(pi) = 0, so the
    // dip takes a quarter of the time and the rise the rest.
    return fraction * std::sin(2 * kPi * std::sqrt(fraction)) * 0.35f;
}

} // namespace

void QuizPlayer::addWord(const std::string& segment) {
    const markup::TimedWord word = markup::wordOf(segment);
    if (word.text.empty()) return;
    // Tenths of a second become seconds, 12 giving 1.2; a word without a time gets -1 and does not
    // bounce when spoken. A pending highlight goes to this word only.
    const float code = word.tenths.value_or(-1);
    words->push_back({word.text, code > 0 ? code / 10 : code, csfx, crow, std::exchange(currenthighlight, -1), {}});
}

void QuizPlayer::beginWordTaps() {
    state = State::Click;
    iap_base = std::floor(elapsedTime);
}

void QuizPlayer::awaitWordTaps() {
    if (highlighted < 1) {
        state = State::Play;
    } else if (std::floor(elapsedTime - iap_base) > WORDCLICK_IAPTIME) {
        say(talkHost, "sqs_l2_iap_1");
        iap_base = std::floor(elapsedTime);
    }
}

void QuizPlayer::ClickedOnWord(QWord& word) {
    if (word.fxtime || word.HLindex < 0) return;
    Common::LogWarning("ClickedOnWord(" + word.text + ")");
    if (const std::string& clip = hlsounds[word.HLindex]; !clip.empty()) playSound(clip, Sound::Talk);
    word.fxtime = elapsedTime;
}

void QuizPlayer::UpdateQWords() {
    if (state != State::Click) return;
    int bouncingGroup = -1;
    float offset = 0;
    for (QWord& word : *words) {
        if (!word.fxtime) {
            // Later words of the group move with the tapped one.
            if (word.HLindex >= 0 && word.HLindex == bouncingGroup) word.y = offset;
            continue;
        }
        bouncingGroup = word.HLindex;
        const float fraction = (elapsedTime - *word.fxtime) / BUZZTIME;
        offset = word.y = fraction < 1 ? bounce(fraction) : 0;
        if (fraction < 1) continue;

        word.fxtime.reset();
        // A second tapped word of the same group finds it freed already, so the group is not
        // counted off twice.
        if (bouncingGroup < 0) continue;
        if (!hlsounds[bouncingGroup].empty()) --highlighted;
        for (QWord& member : *words) {
            if (member.HLindex != bouncingGroup) continue;
            member.HLindex = -1;
            member.y = 0;
        }
    }
}

void QuizPlayer::bounceSpokenWords() {
    if (words->empty() || state == State::Click) return;
    const float sinceStart = elapsedTime - starttime;
    const QWord* curWord = nullptr;
    bool anyLeft = false;
    for (QWord& word : *words) {
        word.y = 0;
        if (playedsfx.empty() || word.sfx != playedsfx || sinceStart >= word.time + BUZZTIME) continue;
        anyLeft = true;
        if (word.time < 0 || sinceStart <= word.time) continue;
        curWord = &word;
        // The fraction runs from 1 down to 0: for a word at 1.2 s, 1.3 s into the clip gives (1.6
        // - 1.3) / 0.4 = 0.75.
        word.y = bounce((word.time + BUZZTIME - sinceStart) / BUZZTIME);
    }
    // With no timed word of this clip left to bounce, the name is cleared, which lets waiting talk
    // lines and actor commands go on.
    if (!anyLeft) playedsfx.clear();
    if (curWord && curWord->row != lastRow) sweepHeads(curWord->row);
}

void QuizPlayer::sweepHeads(int row) {
    lastRow = row;
    float seconds = 0, reached = 0;
    for (const QWord& word : *words) {
        // Word times count from the start of their own clip, so a step back adds nothing: 0.5,
        // 1.2, 0.3 sum to 0.5 + 0.7 + 0 = 1.2.
        seconds += std::max(word.time - reached, 0.f);
        reached = word.time;
        if (word.row > row + 1) break;
    }
    qmain.Newline(seconds);
}

} // namespace blorvy
