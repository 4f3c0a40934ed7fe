/*
 * Plays the story by what was last drawn: the page comes from the name of its picture, the words
 * in order from the book's text, and the bubbles from the recorded quads. A tap made by choose()
 * stays pending until a later play() finds its click, and only a heard click counts as an answer.
 * A change of page starts the word list anew.
 */
#include "autoplay/stories/story_bot_player.h"

#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "engine/clock.h"
#include "engine/draw.h"
#include "engine/text.h"
#include "stories/viewer/book_viewer.h"

#include <utility>

namespace blorvy::autoplay {
namespace {

struct Bubble {
    std::string word;
    Vec2 place;
};

/// A bubble's word is drawn right after it.
std::vector<Bubble> bubblesOnScreen(const Child& child) {
    std::vector<Bubble> bubbles;
    const std::vector<draw::Quad>& quads = draw::recordedQuads();
    // Stops one quad short, since a bubble's word is read from the quad after it. Written as a
    // sum, the test also holds for an empty frame, where size() - 1 would wrap.
    for (size_t at = 0; at + 1 < quads.size(); ++at)
        if (quads[at].texture && quads[at].texture->name().starts_with("bubble_"))
            bubbles.push_back({text::replace(quads[at + 1].texture->name(), "text:", ""),
                               child.placeOf((quads[at].corners[0] + quads[at].corners[2]) / 2.f)});
    return bubbles;
}

void standAtTheStory() {
    Curriculum::Start();
    Curriculum::The->CalculatePageNum();
}

const Plays kStoryBot{{.scenes = {"viru", "movie_storybot_pump"},
                       .player = make<StoryBotPlayer>,
                       .lesson = 3,
                       .mode = 7,
                       .prepare = standAtTheStory}};

} // namespace

int StoryBotPlayer::pageShown() {
    const std::string start = "viru/" + text::lower(StoryFolders::GetStoryPath()) + "/p";
    for (const draw::Quad& quad : draw::recordedQuads())
        if (quad.texture && quad.texture->name().starts_with(start))
            return text::toInt(quad.texture->name().substr(start.size())).value_or(0);
    return 0;
}

void StoryBotPlayer::learnPage(int page) {
    mPage = page;
    mNext = 0;
    mWords.clear();
    NewsText text;
    text.LoadText(Book::GetBook(StoryFolders::GetStoryPath())->GetPageText(page));
    for (const NWord& word : text.mWords)
        if (!word.isPunctuation()) mWords.push_back(word.mWord);
}

void StoryBotPlayer::play(Child& child) {
    // The exchange settles each tap once. With no click heard, mNext and mMeansRight stay as they
    // are, so the same word is tried again with the same intent.
    if (const auto wasRight = std::exchange(mTappedRight, std::nullopt)) {
        // A bubble that was still on its way takes no tap, and makes no click.
        const Heard* click = child.lastHeard("fx/click");
        if (!click || click->start < mTapTime) return child.wait(0.3f);
        mNext += *wasRight;
        mMeansRight.reset();
        mHasErred = !*wasRight;
        if (!*wasRight && wrongChoices > 0) --wrongChoices;
        return child.wait(0.9f);
    }
    if (const int page = pageShown(); page != mPage) learnPage(page);
    if (child.button("repeat") && mNext < mWords.size()) choose(child);
}

void StoryBotPlayer::choose(Child& child) {
    // Asked once for each choice: this call only decides and waits, and a later one taps.
    if (!mMeansRight) {
        mMeansRight = child.answersRight();
        return child.wait(mNext == 0 ? 2 : 0.2f);
    }
    child.snapshot("page" + std::to_string(mPage) + (mNext + 2 == mWords.size() ? "-late" : ""));
    const std::vector<Bubble> bubbles = bubblesOnScreen(child);
    const Bubble *right = nullptr, *wrong = nullptr;
    for (const Bubble& bubble : bubbles) (bubble.word == mWords[mNext] ? right : wrong) = &bubble;
    // After one wrong answer mHasErred forces the right bubble, so a word is missed at most once.
    // With wrongChoices at 3, even a child who means to be right errs on three words.
    const Bubble* chosen = wrong && !mHasErred && (!*mMeansRight || wrongChoices > 0) ? wrong : right;
    if (!chosen) return;
    mTappedRight = chosen == right;
    mTapTime = Time::real();
    child.tap(chosen->place);
}

} // namespace blorvy::autoplay
