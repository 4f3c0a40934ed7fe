/*
 * Keeps one character for each word of the book and stores the row in the preferences, so that
 * begin can rebuild the score of a broken-off reading. begin has to run before words are marked,
 * since it sizes the row.
 */
#include "stories/storybot/word_progress.h"

#include "engine/math.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"

namespace blorvy::storybot {
namespace {

constexpr char kOpen = '0', kRight = '1', kWrong = '2';

} // namespace

// With 12 right words, 12 / 5 rounds to 2, so 3 wrong ones call for it and 2 do not.
bool Score::callsForSecondTry() const {
    return bad > roundToInt(good / 5.f);
}

bool WordProgress::isStored() {
    return Prefs::GetInt("sblast") == PuxMain::GetLesson();
}

int WordProgress::storedPage() {
    return Prefs::GetInt("sbaktp") + 1;
}

void WordProgress::forgetStored() {
    Prefs::SetInt("sblast", 0);
    Prefs::SetString("sbwrds", "");
}

void WordProgress::begin(const std::vector<std::string>& words, size_t firstOfHalf) {
    score = {};
    wordIndex = 0;
    sbWrdsStat = isStored() ? Prefs::GetString("sbwrds") : "";
    sbWrdsStat.resize(words.size(), kOpen);
    for (size_t at = 0; at < words.size(); ++at) {
        if (sbWrdsStat[at] == kRight) {
            // Marks count from the start of the half: with firstOfHalf 40, mark 2 belongs to word
            // 42.
            score.goodWords.push_back(words[(firstOfHalf + at) % words.size()]);
            ++score.good;
        } else if (sbWrdsStat[at] == kWrong) {
            ++score.bad;
        }
    }
    // Marks leave no gaps, so their number is the place of the next word.
    wordIndex = score.good + score.bad;
}

void WordProgress::markWrong() {
    if (wordIndex < sbWrdsStat.size()) sbWrdsStat[wordIndex] = kWrong;
}

void WordProgress::markRight() {
    if (wordIndex >= sbWrdsStat.size()) return;
    if (sbWrdsStat[wordIndex] != kWrong) sbWrdsStat[wordIndex] = kRight;
    ++wordIndex;
}

void WordProgress::save(int finishedPage) const {
    Prefs::SetInt("sblast", PuxMain::GetLesson());
    Prefs::SetInt("sbaktp", finishedPage);
    Prefs::SetString("sbwrds", sbWrdsStat);
}

void WordProgress::ResetWordProgress() {
    sbWrdsStat.assign(sbWrdsStat.size(), kOpen);
    Prefs::SetString("sbwrds", sbWrdsStat);
}

} // namespace blorvy::storybot
