#pragma once

#include "curriculum/round_items.h"
#include "engine/texture.h"

namespace blorvy {

/// The three choices of a round as a game holds them, and the calls to the round engine that go with them.
class TargetPack {
public:
    static constexpr int kSize = 3;

    /// Replaces the choices with new ones for the active item.
    void deal();
    /// `deal`, and shows the round's beginning on the score board; the first time, that starts the clock.
    void present();
    /// The same for an item that the engine answers itself: the board shows it as found.
    void presentAsFound();
    /// Shows the round's beginning again, without counting a presentation.
    void showOnBoard() const;
    void clear() { GameTargets.clear(); }

    bool has(int index) const { return index >= 0 && index < std::ssize(GameTargets); }
    /// The letter, sound or word of a choice; "" when there is none.
    std::string text(int index) const;
    /// The same in print; null when there is none.
    TexturePtr picture(int index) const;
    /// Only asks.
    bool isRight(int index) const;
    /// Scores the child's choice. The engine may send events before this returns.
    void choose(int index);

    std::vector<QuestManagerGameTarget> GameTargets;
    std::string Target; ///< what the board calls the round: the right choice, or the word that it is a part of
    int mRound = 0;     ///< presentations so far
};

} // namespace blorvy
