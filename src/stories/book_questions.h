#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace blorvy {

class SfxPlayer;

/// What the lesson check asks on each page of each story, and the question that is being asked. The reward book
/// derives from it.
class BookQuestions {
public:
    struct Ask {
        std::vector<std::string> targets; ///< in page order; compare them with a tapped word ignoring case
        std::string clip;                 ///< the spoken question under "sfx/"; "" when a general instruction serves
    };

    /// The clip being asked ("" for none), its folder, and the word that follows a general instruction.
    /// They end with the scene.
    static inline std::string question;
    static inline std::string questionPath;
    static inline std::string questionTarget;
    static void clearQuestion();

    /// The target word is to be said as soon as the book is silent.
    bool mSayTarget = false;

    void InitAskDatas();
    std::optional<Ask> GetAsk(int lessonNum, int pageNum) const;
    /// Asks again on the book's player, unless there is no question or the player is busy.
    void RepeatQuestion(SfxPlayer& player);

private:
    std::map<std::string, Ask> mAskDatas;
};

} // namespace blorvy
