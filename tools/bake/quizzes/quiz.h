#pragma once

#include "bake/composer/composer.h"

/// The game show's stories, from their sources (docs/quizzes.md) to what the game reads.
namespace blorvy::bake::quiz {

/// The board in page units, and the part of it that a page's picture fills.
inline constexpr int kBoard = 768;
inline constexpr Size kPicture{kBoard, 540};

struct Answer {
    std::string words; ///< what the host says
    std::string icon;  ///< of a tile: a composer line, or empty for the one that the words suggest
};

struct Question {
    enum class Kind : char { Choice = 'P', Find = 'S', Count = 'C' };

    Where where;
    Kind kind = Kind::Choice;
    std::string text;
    std::string thing;           ///< what is to be tapped, by its name in the picture
    std::vector<Answer> answers; ///< the right one first
};

struct Page {
    Where where;
    int number = 0;
    std::vector<std::string> rows;
    std::string picture;
    std::string comment; ///< a contestant's, after the page is read
    std::vector<Question> questions;
};

struct Story {
    Where where;
    int id = 0;
    std::string key, title, cover, review;
    Cast cast;
    std::vector<Page> pages;
};

/// From "quizzes/03-hat.txt".
Story readStory(Bake& bake, const std::string& source);
/// Reports every question that a lesson asks and the story lacks.
void checkAskedQuestions(Bake& bake, const Story& story);

/// A thing that can be tapped.
struct Piece {
    std::string name; ///< "xcat", "xduck_2"
    std::string thing;
    Box picture, tapArea; ///< on the board
};

/// Bakes one story's pictures and gathers its picture lines.
class Illustrator {
public:
    Illustrator(Bake& bake, const Story& story) : mBake(bake), mStory(story) {}

    /// Returns the picture's name.
    std::string addCover();
    /// The page's picture, and the pieces that its questions need, in the order in which a tap tries them.
    std::vector<Piece> addPage(const Page& page);
    /// The name of the picture that shows while the page's questions are asked.
    static std::string questionPicture(const Page& page);
    /// Returns the tile's picture name.
    std::string addIcon(const Answer& answer, const Where& where);

    std::vector<std::string> pictureLines;

private:
    std::string path(const std::string& name) const;
    void addPlaced(const std::string& name, Box onPicture, const std::string& elements, const Where& where);
    std::string iconLine(const Answer& answer) const;

    Bake& mBake;
    const Story& mStory;
    std::map<std::string, std::string> mIcons; ///< names by composer line
};

/// "key<TAB>value<TAB>..." rows of a table beside the stories.
std::map<std::string, std::vector<std::string>> readTable(Bake& bake, const std::string& source);
/// In lower case and without the punctuation around it.
std::string bareWord(std::string_view word);

} // namespace blorvy::bake::quiz
