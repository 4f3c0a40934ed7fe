#include "autoplay/race/round_players.h"

#include "engine/draw.h"
#include "engine/scene.h"
#include "foundation/common.h"
#include "rounds/quest_manager.h"

namespace blorvy::autoplay {
namespace {

/// Looks at the answers for a moment after the coach has spoken, and taps one. In a race it sometimes steers with the
/// arrows instead.
class RoundPlayer final : public Player {
public:
    void play(Child& child) override {
        if (child.button("next") && child.heard().size() > 3) return void(child.tapButton("next"));
        const std::vector<Answer> answers = answersOnShow(child);
        if (answers.size() < 3) mIsSteering = false;
        if (answers.size() < 3 || child.silence() < 0.9f || mIsSteering) return;

        child.snapshot("choosing");
        const Answer answer = pickAnswer(answers, child.answersRight());
        if (child.button("left") && child.chance(0.25f)) return steer(child, answer);
        child.tap(answer.place);
        child.wait(0.7f);
    }

private:
    void steer(Child& child, const Answer& answer) {
        const auto laneAt = [](float x) { return x < 250 ? -1 : x > 390 ? 1 : 0; };
        const int lanes = laneAt(answer.place.x) - laneAt(child.placeOf(scene::find("Player")->position()).x);
        for (int press = 0; press < std::abs(lanes); ++press) {
            child.tapButton(lanes < 0 ? "left" : "right");
            child.wait(0.9f);
        }
        mIsSteering = true;
    }

    bool mIsSteering = false;
};

const Plays kRoundGames{
    {.scenes = {"dogrun", "Snowboard", "gokart_02", "bicyclegame", "foursquare", "dogrun_classic", "poolnew"},
     .player = make<RoundPlayer>,
     .lesson = 3}};

} // namespace

std::vector<Answer> answersOnShow(const Child& child) {
    std::vector<Answer> answers;
    const auto read = [&](const Node& print) {
        answers.push_back({print.materials[0].texture->name(), child.placeOf(print.position())});
    };
    if (Node* signs = scene::find("signs"); signs && signs->isActive())
        for (Node* sign : signs->children()) read(sign->require("letter"));
    for (Node* board : scene::findTagged("letter"))
        if (board->visible) read(board->require("print"));
    if (Node* court = scene::find("FS_mat_1"))
        for (Node* square : court->children()) {
            const Node *card = square->find("card"), *letter = square->find("letter");
            if (card && card->isActive() && letter->visible) read(*letter);
        }
    for (const draw::Quad& quad : draw::recordedQuads())
        if (quad.onTop && quad.texture && quad.texture->name().starts_with("text:"))
            answers.push_back({quad.texture->name(), child.placeOf((quad.corners[0] + quad.corners[2]) / 2.f)});
    return answers;
}

bool isAskedFor(const Answer& answer) {
    const RoundItem& asked = QuestManager::ActiveTargetPhoneme;
    if (!asked || !QuestManager::Puzzle) return false;
    const TexturePtr print = QuestManager::Puzzle->offersLetters() ? Common::GetPhonemeTexture(asked->name())
                                                                   : Common::getWordTexture(asked->name());
    return print && print->name() == answer.shown;
}

Answer pickAnswer(const std::vector<Answer>& answers, bool right) {
    for (const Answer& answer : answers)
        if (isAskedFor(answer) == right) return answer;
    return answers.at(0);
}

} // namespace blorvy::autoplay
