#pragma once

#include "rewards/book/reward_book.h"
#include "stories/flying_words.h"

namespace blorvy {

/// The pux shakes its backpack, and page by page the earned items fly onto their words in the book while the rest of
/// the page is sounded out.
class EarnedShow {
public:
    /// The items of this lesson and mode that have not been put into the book yet.
    static std::vector<std::string> inBackPack();

    /// Sends the book to the table.
    EarnedShow(const std::vector<std::string>& items, RRBook& book, Node& pux);

    void update();
    /// The book has closed; the owner is to call `EndSniff`.
    bool isOver() const { return mBook->IsBookClosing(); }
    /// Marks every item as being in the book, whether or not it has flown.
    void EndSniff();

private:
    struct Icon {
        std::string picture = {}, text = {}, sound, folder;
    };
    enum class Phase { Intro, Introducing, WaitForPage, Flying };

    void AddWord(const std::string& item);
    void animatePux();
    void runPage();
    bool scanPage();
    bool flyOnto(int index);
    void sayWord(const std::string& word) { schedule({.sound = word, .folder = mWordFolder}, -1); }
    void schedule(const Icon& icon, int wordIndex);

    Handle<RRBook> mBook;
    Handle<Node> mPux;
    std::vector<Icon> words;
    SniffedWordManager mSniffMan;
    Vec3 sPos;
    std::string mWordFolder;
    Phase mPhase = Phase::Intro;
    float mDelay = 0; ///< until the next sound that is scheduled
    float mLinger = 0;
    bool mNeedBackpack = true;
};

} // namespace blorvy
