// The kit laid out side by side, to be looked at with blorvy-model-sheet.
#include "bake/models/cast/pux.h"
#include "bake/models/kit/kit.h"

namespace blorvy::models::kit {
namespace {

void outdoors(Model& m) {
    m += landscape(60) + meadow(10, 8, 30).at(0, 0, -2) + sun().size(3).at(-12, 27, 55);
    m += house().turn(0, 20, 0).at(2.5f, 0, 11) + tree(1, kLeaf, kRed).at(-3.5f, 0, 7) + pine().at(-3.5f, 0, 15);
    m += fence({-7, 0, 5}, {-0.5f, 0, 5}) + bush().at(3.5f, 0, 5) + rock().at(-2, 0, -3) + bench().at(2.2f, 0, 2);
    m += bunting({-5, 6, 3}, {5, 6.5f, 3}) + balloon(kPink).at(3.2f, 1, 2.3f) + crowd(3).at(-2, 0, 3);
    // The half turn makes the coach face the camera, which stands on the -z side and looks towards
    // +z.
    place(m.child("coach", {0, 0, -1}, {0, 180, 0}), build(pux::kCoach));
    m.child("camera", {0, 3.5f, -10}).lookAt({0, 2.5f, 0});
}

void indoors(Model& m) {
    // The room is centred on the origin, so its depth of 12 puts the back wall at z = 6. The door
    // and the picture frame hang at that depth and the window just in front of it.
    m += room({9, 9, 12}) + rug(2) + window(2.2f, 2).at(-0.6f, 3.8f, 5.95f) + door().at(3.2f, 0, 6);
    m += sofa().at(-0.6f, 0, 5) + bookcase().at(-3.3f, 0, 5.6f) + lamp().at(1.6f, 0, 5.2f) +
         frame(1.2f, 0.9f).at(2.5f, 4.3f, 6);
    // The plant shares the table's x and z, and its height of 0.9 stands it on the table top.
    m += table().at(2, 0, 1.5f) + chair().turn(0, -60, 0).at(0.4f, 0, 1.7f) + pottedPlant().at(2, 0.9f, 1.5f) +
         toyBlock(kWater).at(-1, 0, -1);
    m.child("camera", {0, 3.8f, -7}).lookAt({0, 2, 2});
}

} // namespace

BLORVY_MODELS {
    define("samples/outdoors", outdoors);
    define("samples/indoors", indoors);
}

} // namespace blorvy::models::kit
