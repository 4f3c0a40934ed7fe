/*
 * Finds the words of the open book page on the screen, earns curriculum items as set-up, and
 * registers the players for the reward room and the award films. The set-up stores its state
 * before the scene needs it; after that the room player is called again and again and decides from
 * the buttons, pictures and silence of the moment. Between calls it remembers the words tried on
 * the page, the word asked for and how far it has come in the room. The films need no input, so
 * their player does nothing.
 */
#include "autoplay/frame/player.h"
#include "autoplay/rewards/page_view.h"
#include "curriculum/curriculum.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/flags.h"
#include "hub/film.h"
#include "profile/pux_main.h"
#include "rewards/book/reward_book.h"

#include <algorithm>
#include <utility>

namespace blorvy::autoplay {

// Needs an open book and the nodes "text camera" and "page"; call it while a page is shown.
std::vector<PrintedWord> wordsOnPage(const Child& child) {
    const Camera& camera = *scene::find("text camera")->get<Camera>();
    const Node& page = *scene::find("page");
    const Vec2 size = page.mesh->bounds().size();
    const auto onScreen = [&](float x, float y) {
        // The viewport runs from 0 to 1, so taking off 0.5 moves the origin to the middle of the
        // picture. On a page 4 wide, a viewport x of 0.75 becomes 0.25 * 4 = 1 to the right of the
        // middle.
        const Vec2 onPicture = Vec2(camera.worldToViewport(Vec3(MyIcon::mIconMtx[3]) + Vec3(x, y, 1))) - 0.5f;
        return child.placeOf(page.toWorld({onPicture * size, 0}));
    };
    std::vector<PrintedWord> words;
    for (const NWord& word : RRBook::mInstance->pageWords()) {
        if (word.isPunctuation()) continue;
        // In the book y grows upwards, so mY1 is the upper edge; on the screen y grows downwards,
        // which makes the height below positive.
        const Vec2 topLeft = onScreen(word.mX0, word.mY1), bottomRight = onScreen(word.mX1, word.mY0);
        words.push_back({text::lower(word.mWord), (topLeft + bottomRight) / 2.f, bottomRight.y - topLeft.y});
    }
    return words;
}

void earnItems(size_t most) {
    Curriculum::Start();
    Curriculum& course = *Curriculum::The;
    // Ends when the mode is learned or enough is earned, whichever comes first. Each round takes a
    // new data set and answers it with its first right item.
    while (!course.IsModeLearned() && course.GetEarned().size() < most) {
        course.SetCurrentDataSet();
        const std::string item = course.CurrentDataSet.Right.at(0);
        // Stops early once the item is done. One that isn't done after three answers may come up
        // again in a later round.
        for (int answers = 0; answers < 3 && !course.IsDone(item); ++answers) course.Increase(item);
    }
    course.Store();
}

namespace {

class RoomPlayer final : public Player {
public:
    // The order of the checks decides. "page read" comes before the wait for silence because
    // readPage has a shorter wait of its own. The question needs the silence, since answer takes
    // the last clip heard for the word asked. A question goes before turning the page, and "next"
    // is the way on after 30 silent seconds.
    void play(Child& child) override {
        if (child.button("page read")) return readPage(child);
        if (child.silence() < 0.6f) return;
        if (child.button("repeat") && child.picture("icon_next")) return answer(child);
        if (child.tapButton("turn page")) return child.wait(0.5f);
        if (child.picture("icon_hand")) return chooseSomething(child);
        if (child.silence() > 30 && child.tapButton("next")) return;
    }

private:
    void readPage(Child& child) {
        if (child.silence() < 0.5f) return;
        child.snapshot("reading");
        child.tapButton("page read");
        child.wait(0.5f);
        // An empty list marks a new page and makes answer pick up the asked word again.
        mTried.clear();
    }

    /// A word that was named is looked for; a question about the story is answered by trying.
    void answer(Child& child) {
        const std::vector<PrintedWord> words = wordsOnPage(child);
        // Taken at the first try only, because clips heard after a tap could hide the question.
        if (mTried.empty()) mAsked = text::lower(child.heard().back().name());
        const bool wantsRight = child.answersRight();
        // When the child is to be right this finds the asked word, otherwise the first word that
        // differs from it.
        auto choice = std::find_if(words.begin(), words.end(),
                                   [&](const PrintedWord& word) { return (word.text == mAsked) == wantsRight; });
        // If there is no such word or it was tried already, the page is gone through by the number
        // of tries: with 5 words and 7 tries, 7 % 5 = 2 picks the third word.
        if (choice == words.end() || std::count(mTried.begin(), mTried.end(), choice->text) > 0)
            choice = words.begin() + mTried.size() % words.size();
        mTried.push_back(choice->text);
        child.snapshot("question");
        child.tap(choice->place);
        child.wait(0.5f);
    }

    /// The book, then the disc if it is there, then the way out.
    void chooseSomething(Child& child) {
        if (child.tapButton("quit")) return child.wait(1);
        // The first call sets the flag and waits a second; the next one finds it set, clears it
        // and chooses.
        if (!std::exchange(mHasLooked, true)) return child.wait(1);
        mHasLooked = false;
        // A disc that isn't there gives null, just as the third choice does, and both lead to the
        // pause menu.
        const Node* thing = mChoices == 0 ? scene::find("BookPos") : mChoices == 1 ? scene::find("DVDSensor") : nullptr;
        ++mChoices;
        child.snapshot("room");
        if (thing)
            child.tap(child.placeOf(*thing));
        else
            child.tapButton("pause");
        child.wait(1);
    }

    std::vector<std::string> mTried;
    std::string mAsked;
    int mChoices = 0;
    bool mHasLooked = false;
};

class Watcher final : public Player {
    void play(Child&) override {}
};

/// The lesson check in its own mode, free reading in the story, and otherwise the flight of what the mode earns.
void prepareRoom() {
    const int mode = PuxMain::GetModeI();
    // Both flags are assigned either way, so a value left by an earlier run doesn't carry over.
    RewardRoomFlags::isLessoncheck = mode == Curriculum::eLessonTest;
    RewardRoomFlags::playMovieEnabled = mode == Curriculum::eSentenceBuilding;
    if (mode > Curriculum::eWordRecognition) return;
    // Lessons 1 and 2 stop at three items; from lesson 3 on, the limit is 99.
    earnItems(PuxMain::GetLesson() < 3 ? 3 : 99);
    // Rewarding comes first, because the loop paints what GetRewarded then returns.
    Curriculum::The->SetRewarded();
    for (const std::string& letter : Curriculum::The->GetRewarded()) Curriculum::The->SetPainted(letter);
    Curriculum::The->Store();
}

const Plays kRoom{{.scenes = {"Rewardroom"}, .player = make<RoomPlayer>, .prepare = prepareRoom}};
const Plays kAward{{.scenes = {"movie_award"}, .player = make<Watcher>, .prepare = [] { earnItems(3); }}};
// A graduate in the level check, else a reader of the story.
const Plays kLevelAward{{.scenes = {"movie_RewardRoomGetDVD"}, .player = make<Watcher>, .mode = 7, .prepare = [] {
                             // Also set to false for a reader, as the flag is static and could
                             // still be true.
                             AwardFilmFlags::afterGraduation = PuxMain::GetModeI() == Curriculum::eLevelTest;
                         }}};

} // namespace
} // namespace blorvy::autoplay
