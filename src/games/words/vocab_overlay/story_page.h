#pragma once

#include "stories/viewer/book_viewer.h"

namespace blorvy::vocab {

/// A line of a page's text as the bubble writes it.
struct SentenceLine {
    std::string text, marked; ///< the word written in red, when the line holds it as a word of its own
    Rect rect;
    float scale = 1; ///< of the text writer's style; one for all lines, smaller when a line is too wide
};
/// Fifty units apart; one to three lines start one or two lines lower.
std::vector<SentenceLine> layOutSentence(const std::string& sentence, const std::string& word);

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
