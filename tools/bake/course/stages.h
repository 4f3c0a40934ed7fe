#pragma once

#include "bake/course/course.h"

#include <algorithm>

/// The stages of the course's bake, in the order in which they run.
namespace blorvy::bake::course {

/// Fills the lessons from books.tsv, actions.tsv and the lesson files.
void readLessons(Bake& bake, Course& course);
/// Sets the lesson from which each piece is read: the first that teaches it by name or shows a teaching page of its
/// spelling and sound. Refuses a lesson in sounds.tsv that comes before that.
void settleLessons(Bake& bake, Course& course);
/// Chooses what a lesson's source leaves out: the words of the games and the targets of the pages.
void completeLesson(const Course& course, Lesson& lesson);
/// Offers every piece of the lesson's targets enough rivals of its own family.
void chooseWrongPieces(const Course& course, Lesson& lesson);
/// Reports whatever would strand a child or break a promise of the course.
void check(Bake& bake, const Course& course);
/// Refuses a book page whose line names an action that its picture neither draws nor waives.
void checkDrawnActions(Bake& bake, const Course& course);
/// How many of the book lines that name an action have a picture that draws it.
std::string drawnActionsReport(const Course& course);
/// Reports word cards whose picture and translations mean different things, or mean what the story does not, and
/// pictures that two different words share.
void checkCards(Bake& bake, const Course& course);
/// Whether one word is a form of the other, or both are forms of a third: "swim" and "swimming", "ran" and "running".
bool areForms(const std::string& one, const std::string& other);

void writeTables(Bake& bake, const Course& course);
void writeBooks(Bake& bake, const Course& course);
void addVoices(Bake& bake, const Course& course);
void addPictures(Bake& bake, const Course& course);

/// The words of a printed text, without its punctuation.
Words wordsOf(std::string text);

/// A word that is only told apart by a digit ("wind2"), as it is printed.
std::string printed(const std::string& word);

/// The path, and its twin among the lesson pages, from which the story video is served.
inline Words alsoForVideo(const std::string& path) {
    return {path, "htmlassets/" + path};
}

inline bool holds(const Words& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

inline void addOnce(Words& words, const std::string& word) {
    if (!holds(words, word)) words.push_back(word);
}

} // namespace blorvy::bake::course
