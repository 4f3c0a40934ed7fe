#pragma once

#include "stories/viewer/book_viewer.h"

namespace blorvy::vocab {

/// The page of the lesson's book on which a word first stands: its picture on the machine's display, and its text in a
/// speech bubble with the word in red.
class StoryPage {
public:
    StoryPage();

    std::vector<std::string> allPages() const { return book.GetScript().GetAllPage(); }
    /// False for a word that is not in the book.
    bool open(const std::string& word);
    bool isBubbleOpen() const { return sentenceScale > 0.8f; }
    void read() { book.ReadIt(); }
    bool isReading() const { return book.IsReading() || book.IsPlayingAny(); }
    void closeBubble() { mOpening = false; }
    void removePicture() { bookPage = nullptr; }

    void update();
    void draw() const;

private:
    void drawSentence() const;

    BookV book;
    TexturePtr bookPage;
    std::string sentence, mWord;
    float sentenceScale = 0;
    bool mOpening = false;
};

} // namespace blorvy::vocab
