#pragma once

#include "engine/texture.h"

#include <optional>
#include <string>
#include <vector>

namespace blorvy {

/// A question line of the quiz mark-up.
struct Question {
    /// Choose a tile, find a thing in the picture, or tap every one of a kind.
    enum class Kind : char { Choice = 'P', Find = 'S', Count = 'C' };

    struct Answer {
        std::string text, sfx, icon; ///< all in lower case
        bool good = false;
    };

    Kind type = Kind::Choice;
    std::string text;
    std::string sfx; ///< as written
    std::vector<Answer> answers;
    int goodCount = 0; ///< of a count question: the pieces to tap

    /// From the joined segments, "[QPWhich one?^clip^1cat^clip^icon...". None for a line that cannot be asked.
    static std::optional<Question> parse(std::string_view line);

    /// The last answer with that text.
    std::optional<Answer> answerFor(std::string_view key) const;
};

/// One answer on show: a tile above the screen, or a region of the picture on it.
struct AnswerBoard {
    Question::Kind questiontype = Question::Kind::Choice;
    std::optional<Question::Answer> answer; ///< a region that no answer names is wrong
    TexturePtr texture;
    Rect rect;                        ///< of a region, in board space
    std::vector<Rect> highlightrects; ///< where a tap hits that region
    bool visible = true, enabled = false;
    bool animating = false; ///< it was rightly chosen

    bool isTile() const { return questiontype == Question::Kind::Choice; }
    bool isGood() const { return answer && answer->good; }
    bool contains(Vec2 boardPoint) const;
};

/// A word of the page on the board.
struct QWord {
    std::string text;
    float time = -1; ///< seconds into its clip; -1 when it is not timed
    std::string sfx; ///< that clip
    int row = 0;
    int HLindex = -1;            ///< its highlight group
    std::optional<float> fxtime; ///< when a tap set it bouncing
    float y = 0;                 ///< the bounce, in line heights; negative is up
};

} // namespace blorvy
