/*
 * Builds the prizes and a small hopping flea, and registers each as a model. The book and the dvd
 * are hung as named nodes under a parent that the caller supplies, while the cup is returned as a
 * bare shape to be placed freely. Covers, name and word are blank panels laid just in front of the
 * solid parts.
 */
#include "bake/models/rewards/prizes.h"

namespace blorvy::models {

Shape rewards::cup() {
    const Outline bowl = {{0.26f, 0.22f}, {0.2f, 0.28f},  {0.08f, 0.36f}, {0.08f, 0.52f}, {0.26f, 0.64f},
                          {0.39f, 0.86f}, {0.42f, 1.22f}, {0.47f, 1.3f},  {0.38f, 1.3f},  {0, 1.1f}};
    // The handle starts and ends at the wall of the bowl, so no gap shows, and pair adds the
    // second one.
    const Path handle = curve({{0.4f, 1.15f, 0}, {0.66f, 1.14f, 0}, {0.62f, 0.86f, 0}, {0.3f, 0.7f, 0}}, 3);
    return box({0.7f, 0.22f, 0.7f}, kViolet, 0.05f).at(0, 0.11f, 0) +
           lathe(bowl, kSun, 16).gradient(0xF5A623, 0xFFDD66) + tube(handle, 0.05f, kSun).pair() +
           extrude(star(0.17f), 0.05f, kWhite).at(0, 0.98f, -0.41f);
}

void rewards::addBook(Node& parent) {
    Node& book = parent.child("rewardbook");
    book += blank("cover", 0.78f, 0.975f).at(0, 0, -0.075f);
    // The two boards lie at z -0.055 and 0.055 with the paper between them. The front one ends at
    // -0.07, so the cover at -0.075 and the label at -0.08 stack up in front of it.
    book += box({0.83f, 1.03f, 0.03f}, kViolet, 0.012f).at(0, 0, -0.055f).row(2, {0, 0, 0.11f}) +
            box({0.78f, 0.97f, 0.09f}, kPaper) + box({0.04f, 1.03f, 0.13f}, kViolet).at(-0.4f, 0, 0);
    book.child("puxname_label", {0, -0.41f, -0.08f}) += blank("name", 0.7f, 0.14f).blended();
}

void rewards::addDvd(Node& parent) {
    const Shape silverDisc = (disc(0.42f, 0xDDE6F5, 20) + disc(0.14f, 0xA9B7DA).at(0, 0.004f, 0) +
                              disc(0.06f, kInk).at(0, 0.008f, 0))
                                 .turn(-90, 0, 0);
    // The disc is moved 0.26 to the side, so that much of it peeps out of the case.
    parent.child("rewarddvd") += box({0.84f, 1.02f, 0.09f}, kBlue, 0.03f) + silverDisc.at(0.26f, 0, 0) +
                                 blank("cover", 0.76f, 0.95f).at(0, 0, -0.05f);
}

namespace {

void medal(Model& m) {
    Node& face = m.child("medal");
    face += picture("reward_word_medal_gold", 1, 1).twoSided();
    face.child("word", {0, 0, -0.02f}) += rewards::blank("word", 1, 1).blended();
}

void flea(Model& m) {
    const Color coat = 0xB5703C;
    const Shape eye = sphere(0.055f, kWhite, 8) + sphere(0.03f, kInk, 6).at(0, 0, -0.035f);
    m.child("flea") += ellipsoid({0.15f, 0.14f, 0.15f}, coat, 10).at(0, 0.22f, 0) + eye.at(0.06f, 0.27f, -0.11f).pair() +
                       tube({{0.1f, 0.16f, 0}, {0.2f, 0.17f, 0}, {0.15f, 0.01f, 0}}, 0.018f, coat.darker(), 4).pair() +
                       capsule({0.04f, 0.33f, 0}, {0.1f, 0.47f, 0}, 0.012f, kInk, 4).pair();
    // The absolute value turns each half wave into a hop, hence the doubled period: 0.25 gives
    // four hops in the one second of "excited". Height and period are captured by value because
    // the motion outlives this call.
    const auto hops = [](float height, float period) {
        return [=](float t) { return shift("flea", {0, height * std::abs(wave(t, 2 * period)), 0}); };
    };
    m.clip("jump", 0.8f).motion(hops(0.7f, 0.8f));
    m.clip("excited", 1).motion(hops(0.15f, 0.25f));
    m.clip("round", 1).motion(hops(0.3f, 1)).keys({{0, {}}, {1, turn("flea", {0, 360, 0})}});
    m.clip("dance0", 1.2f).motion([](float t) { return turn("flea", {0, 0, 22 * wave(t, 0.6f)}); });
    m.clip("dance1", 1.2f).motion(hops(0.12f, 0.3f)).motion([](float t) {
        return shift("flea", {0.15f * wave(t, 1.2f), 0, 0});
    });
}

} // namespace

BLORVY_MODELS {
    define("rewards/book", [](Model& m) { rewards::addBook(m.root); });
    define("rewards/dvd", [](Model& m) { rewards::addDvd(m.root); });
    define("rewards/cup", [](Model& m) { m += rewards::cup(); });
    define("rewards/flea", flea);
    define("reward_word_medal", medal);
}

} // namespace blorvy::models
