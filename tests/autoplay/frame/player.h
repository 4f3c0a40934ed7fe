#pragma once

#include "autoplay/frame/child.h"

namespace blorvy::autoplay {

/// Plays one visit to a scene. It reads what a child could see and hear (the recorded screen, the clips, where the
/// nodes stand) and answers only through the child's hands. It never calls game logic.
class Player {
public:
    virtual ~Player() = default;
    /// Called before each step in which the hands are free. To do nothing is to go on watching.
    virtual void play(Child& child) = 0;
};

using PlayerFactory = std::function<std::unique_ptr<Player>()>;

template <class T>
std::unique_ptr<Player> make() {
    return std::make_unique<T>();
}

/// Registers the player of one or more scenes. A scene without one is only watched.
///
///     const Plays kBlimp{{.scenes = {"Blimp"}, .player = make<BlimpPlayer>, .lesson = 13, .mode = 7}};
struct Plays {
    struct Entry {
        std::vector<std::string> scenes;
        PlayerFactory player;
        /// For `--scene`: where the learner stands unless the command line says otherwise (mode 0: the lesson's first),
        /// and what else makes it one who could open the scene. `prepare` is set-up, so it may call game logic.
        int lesson = 3, mode = 0;
        std::function<void()> prepare;
        std::string language;
    };
    explicit Plays(Entry entry);
    static const Entry* find(std::string_view scene);
};

/// Registers the player of something that shows over any scene, such as the letter overlay. While it shows it is asked
/// in place of the scene's player; each showing gets a new one. Of several, the highest `rank` plays.
struct PlaysOverlay {
    struct Entry {
        std::function<bool(const Child&)> isShowing;
        PlayerFactory player;
        int rank = 0;
    };
    explicit PlaysOverlay(Entry entry);
    static const Entry* showing(const Child& child);
};

} // namespace blorvy::autoplay
