#pragma once

#include "engine/node.h"
#include "foundation/ui.h"

namespace blorvy {

/// The word wall of a skill bucket: the child has two minutes to tap each word as it is called.
class ClearTheBoard final : public Component {
public:
    static constexpr int GAME_DURATION_BUCKET = 120;

    /// Makes the scene.
    static void build();

    void start() override;
    void update() override;
    void onGui() override;
    void onMessage(const Message& message) override;

private:
    struct Tile {
        std::string word;
        ui::Mark mark = ui::Mark::Plain;
    };

    void playIntro();
    void startGame();
    void pullAWord();
    void playInstruction();
    void handleWord(Tile& tile);
    void reward();
    void runClock();
    void lessonOver();
    void drawTiles();
    void drawCounters() const;

    std::vector<Tile> mTiles;
    std::vector<std::string> finalWordList; ///< still to be asked
    std::string lastPulledWord;
    bool mQuestionOpen = false, buttonsEnabled = false, mIsTimeRunning = false;
    float mTime = GAME_DURATION_BUCKET;
    int mCorrectCounter = 0, mWrongCounter = 0;
    Handle<Node> mPux;
};

} // namespace blorvy
