#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace blorvy::autoplay {

/// Reads and listens as a learner of Spanish or Korean would, and notes whatever comes in English where the learner's
/// own language has it or should: a text of the screens that the Spanish table gives, alone or inside a longer text
/// ("LESSON 12 - WORD MATCHING"), or that speaks English of its own; a caption of the English voice that has a Korean
/// caption, and a line of it whose Korean caption does not show; and a clip in English that has a Spanish one. Words,
/// sounds, names and the books' English are left aside.
class OwnLanguage {
public:
    struct Tables {
        /// An English text of the screens, in lower case, and its Spanish; only those whose Spanish differs.
        std::map<std::string, std::string> spanish;
        /// An English caption, in lower case, and its Korean; only those that have a Korean caption of their own.
        std::map<std::string, std::string> korean;
        /// The Korean caption of each line, by its clip's path in lower case and by the name under which the captions
        /// know a clip of another folder.
        std::map<std::string, std::string> koreanOfClip;
        /// The clips said in Spanish, by their paths in lower case.
        std::set<std::string> spanishClips;
        /// The words of the course, its books and its songs, in lower case, which a text of one word may be.
        std::set<std::string> words;
        /// The lines of the books, in lower case, which stand in English for every learner.
        std::set<std::string> bookLines;
    };
    explicit OwnLanguage(Tables tables) : mTables(std::move(tables)) {}
    /// The tables of the baked content.
    static Tables baked();

    void beginScene(std::string title) {
        mScene = std::move(title);
        mJudged.clear();
        mAwaited.clear();
    }
    /// All the texts on the screen at that time, to a learner of `language` ("en", "es" or "ko"; "" where it cannot be
    /// told).
    void look(const std::vector<std::string>& texts, const std::string& language, double at);
    /// A clip that starts then, by its path in lower case, to a learner of `language`.
    void hear(const std::string& path, const std::string& language, double at);

    /// One line for each kind of fault in each scene, with the first text in which it was seen.
    const std::vector<std::string>& shown() const { return mShown; }
    const std::vector<std::string>& heard() const { return mHeard; }

private:
    /// One word of the course or its books, as a game or a book shows it.
    bool isCourseWord(const std::string& text) const;
    bool looksEnglish(const std::string& text) const;
    /// A text of English little words with a word besides that is none of the course's or the books' own, as "Do you
    /// want to save your recording?" where the Spanish table lacks it.
    bool isEnglishOfScreens(const std::string& text) const;
    /// The English of the Spanish table that the text is or holds, between numbers, dashes and line breaks; "" if none.
    std::string englishOfScreens(const std::string& text) const;
    /// The English caption that the caption is or begins with; "" if none.
    std::string englishCaption(const std::string& caption) const;
    /// Whether the caption is a book's line or begins one.
    bool ofABook(const std::string& caption) const;
    void note(std::vector<std::string>& faults, const std::string& kind, const std::string& what);

    struct Awaited {
        std::string caption, path;
        double by = 0;
    };

    Tables mTables;
    std::string mScene;
    std::set<std::string> mJudged; ///< the texts of this scene already read, each with its learner's language
    std::vector<Awaited> mAwaited; ///< the Korean captions of the lines under way that have not shown yet
    std::set<std::string> mKindsNoted;
    std::vector<std::string> mShown, mHeard;
};

} // namespace blorvy::autoplay
