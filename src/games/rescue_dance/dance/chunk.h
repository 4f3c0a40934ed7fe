#pragma once

#include "engine/font.h"

#include <optional>

namespace blorvy::dance {

/// The text without any of those characters.
std::string without(std::string text, std::string_view characters);

/// The flipbook of a flea that dances beside a chunk.
struct FleaAnim {
    std::vector<TexturePtr> anims;
    int texIndex = 0;
    float delay = 0;

    /// Also turns the pages.
    void Draw(Rect rect);
};

/// A piece of the lyrics, which slides in from the right, stays in the middle for a moment and slides out to the left.
class Chunk {
public:
    enum class Type { Word, Line, WordWithFlea };
    enum class State { Waiting, SlidingIn, Staying, SlidingOut, Gone };

    Rect rect;
    int idx = 0; ///< the place of its first word in the song
    std::string str;
    Type type = Type::Word;
    State state = State::Waiting;
    std::optional<FleaAnim> fleaAnim;

    /// From lyrics that still have their marks; a word without one is never drawn. Returns the place of the next word.
    int Init(Type atype, const std::string& s, int index);
    /// From text as it is to be shown.
    void Init2(Type t, std::string s);

    void Update(float dt);
    bool IsVisible() const;
    void MoveIn();
    void MoveOut() { state = State::SlidingOut; }
    void Draw(TextStyle font);

private:
    float duration = 0; ///< seconds left to stay
    bool visible = false;
};

} // namespace blorvy::dance
