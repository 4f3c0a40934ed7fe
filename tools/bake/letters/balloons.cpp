#include "bake/letters/strokes.h"
#include "bake/models/builder/model.h"

namespace blorvy::bake {
namespace {

/// The letter as a long balloon, standing on its origin. Limp and full ones have the same vertices, in the same order.
std::string balloon(const WrittenLetter& letter, float radius, float height) {
    using namespace models;
    constexpr float kUnit = 0.022f; // the game shows it at 0.18 of this size
    const Color color = letter.capital ? kPink : kWater;
    Model model;
    for (const auto& stroke : letter.strokes) {
        Path path;
        for (const glm::vec2 p : stroke) path.push_back({(p.x - 335) * kUnit, (447 - p.y) * kUnit, 0});
        model +=
            (path.size() == 1 ? sphere(radius, color, 8).at(path[0]) : tube(path, radius, color, 8)).size(1, height, 1);
    }
    return toGlb(model);
}

void bakeBalloons(Bake& bake) {
    for (const WrittenLetter& letter : readWrittenLetters(bake.settings().source)) {
        const std::string path = (letter.capital ? "morphCapital/capital_" : "morph/") + std::string(1, letter.letter);
        const std::string recipe = bake.programKey() + bake.read("tables/letter_strokes.tsv") + path;
        bake.add({Kind::Model, {path + "_begin"}, recipe + " limp", {}, [=] {
                      return Product{balloon(letter, 0.3f, 0.8f)};
                  }});
        bake.add({Kind::Model, {path + "_end"}, recipe + " full", {}, [=] {
                      return Product{balloon(letter, 0.95f, 1.15f)};
                  }});
    }
}

const Step kStep("letter-balloons", bakeBalloons);

} // namespace
} // namespace blorvy::bake
