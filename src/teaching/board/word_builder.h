#pragma once

#include "teaching/board/exercise.h"

#include <array>
#include <functional>

/// Exercise types 3 to 10, which build a word out of parts. They share one board and differ only in their rules
/// (word_rules.cpp).
namespace blorvy::teaching {

/// What stands on the board.
struct WordBoard {
    struct Part {
        std::string text;
        Rect box;
        float pulse = 0; ///< its phase
    };
    struct Picture {
        TexturePtr texture;
        Rect box;
    };

    static constexpr float PICTURE_WIDTH = 156 * 1.1f * bgRect.width / 600;
    static constexpr float PICTURE_HEIGHT = 117 * 1.1f * bgRect.width / 600;

    int type = 0;
    float BOARD_TOP = 0, BOARD_MIDDLE_TOP = 0, BOARD_MIDDLE = 0;
    std::vector<std::string> group; ///< the entries of the word that is being built
    std::array<Part, 3> parts;
    std::array<Picture, 3> pictures;
    std::optional<Rect> bar, underline;
    float delay = 0;

    void clear();
    /// With its middle at that fraction of the screen's width and its top at `BOARD_TOP`.
    void putPicture(int index, const std::string& name, float across, float scale = 1);
    void putText(int index, const std::string& text, float across, float top);
    void putTextBelow(int index, const std::string& text, float across, int picture = 0);
    /// Right against the first part.
    void appendText(int index, const std::string& text);
    /// Clears the board for the finished word and its picture.
    void showWord(const std::string& word, float across, float scale = 1);
    float widthOf(const std::string& text) const;
};

struct WordRules {
    static constexpr int kNone = -1;
    /// The state between two words.
    static constexpr int kBetween = -1;

    /// What one state does at each step: it waits, awaits a tap or pulses a part, then acts and moves on.
    struct State {
        float wait = 0;
        int tap = kNone; ///< a part, or `kFrame`
        int pulse = kNone;
        float rate = 15;
        std::function<void(WordBoard&)> action;
        std::optional<int> next;
        bool movesListOn = false;
        bool endsWord = false;
    };
    static constexpr int kFrame = 3;

    enum class List { Stays, MovesOn, MovesOnIfApplied };
    /// At an action point a state from `lowest` to `highest` becomes `target`.
    struct Rule {
        int lowest, highest, target;
        List list;
    };

    size_t groupSize = 2;
    std::vector<State> states;
    std::vector<std::vector<Rule>> actionPoints;
    /// The action points are counted on and repeat; otherwise each word starts again at the first.
    bool cycles = false;
    /// An action point without a rule is passed over.
    bool passesOthers = false;

    /// Null for a type that builds no word.
    static const WordRules* of(int interactiveType);
};

} // namespace blorvy::teaching
