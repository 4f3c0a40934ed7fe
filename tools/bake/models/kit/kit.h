#pragma once

#include "bake/models/builder/model.h"

/// Scenery that every set shares, to the scale of a pux (1.9 tall). Things stand on y = 0 and show their front to -z,
/// where an unturned camera is. A `seed` picks a variant; the figures in brackets are triangles.
namespace blorvy::models::kit {

// Outdoors

/// A round, leafy tree about 5 tall [330]; with `fruit` of any opacity it bears some [+150].
Shape tree(int seed = 0, Color leaves = kLeaf, Color fruit = kRed.alpha(0));
/// A fir about 5 tall [130].
Shape pine(bool snowy = false);
/// A lollipop tree for the distance [70].
Shape farTree(int seed = 0, Color leaves = kLeaf);
/// About 1 tall and 2 wide [190].
Shape bush(int seed = 0, Color leaves = kLeaf);
/// 0.55 tall [65].
Shape flower(Color petals);
/// A tuft of three blades [12].
Shape tuft(Color color = kLeaf);
/// Flowers and tufts strewn over a rectangle about the origin [40 each].
Shape meadow(float width, float depth, int count, int seed = 0);
Shape rock(int seed = 0, Color color = kStone);
/// Centred, about 5 wide, unlit [270].
Shape cloud(int seed = 0);
/// Centred, of radius 1 without its rays, unlit.
Shape sun();
Shape hill(float radius, float height, Color color = kGrass);
/// Rolling hills all round, with their tops at that distance [1500].
Shape hillRing(float distance, Color color = kGrass, int seed = 0);
/// A round, gently mottled ground [500].
Shape lawn(float radius, Color color = kGrass);
/// The sky from inside, unlit. A camera's own background is cheaper where a plain gradient will do.
Shape skyDome(float radius, Color top = kSky, Color horizon = kHorizon);
/// Lawn, hills, far trees and clouds out to `radius`, with the middle half left free [5500].
Shape landscape(float radius, int seed = 0, Color grass = kGrass);
/// Pickets 1.1 tall [50 a unit].
Shape fence(Vec3 from, Vec3 to, Color color = kPaper);
/// A cottage 5 wide, 4 deep and 5.4 tall [700].
Shape house(Color walls = kPaper, Color roof = kCoral);
/// A sagging string of flags [25 a unit].
Shape bunting(Vec3 from, Vec3 to, float sag = 0.5f);
/// Its string starts at the origin; 2.3 tall [130].
Shape balloon(Color color);
/// 2.4 wide, its seat at 0.5.
Shape bench(Color color = kWood);

// Indoors

/// A boarded floor about the origin with striped walls behind and at both sides, open towards -z.
Shape room(Vec3 size, Color walls = 0xFFE3B8, Color floor = kWood);
/// Centred in the xy plane, with a view of the sky and, in a colour of any opacity, curtains.
Shape window(float width, float height, Color curtains = kPink);
/// 1.5 wide, 2.8 tall.
Shape door(Color color = kWater);
/// Centred in the xy plane, around a picture of that size, which is left out when the path is empty.
Shape frame(float width, float height, const std::string& picturePath = "", Color color = kWood);
Shape rug(float radius, Color color = kViolet, Color rings = kPaper);
Shape table(Vec3 size = {2, 0.9f, 1.2f}, Color color = kWood);
/// Its seat is at 0.5.
Shape chair(Color color = kCoral);
/// Its seat is at 0.6.
Shape sofa(float width = 3, Color color = kViolet);
/// Filled with books; each shelf is 0.8 tall.
Shape bookcase(float width = 2, int shelves = 3, int seed = 0);
/// A floor lamp 2.6 tall.
Shape lamp(Color shade = kSun);
Shape pottedPlant(Color pot = kCoral);
/// A cube of 0.5 with a star on it.
Shape toyBlock(Color color);

// Onlookers

/// A pux in one piece, 1.7 tall [250]. Put a few groups into nodes of their own and bob them.
Shape crowdPux(int seed, bool cheering = false);
/// A row of them along x, centred, 1.2 apart.
Shape crowd(int count, int seed = 0);

} // namespace blorvy::models::kit
