#pragma once

#include "avatar/avatar.h"
#include "engine/texture.h"

/// What the shop knows of a row of the shop list, and does with it.
namespace blorvy::shop {

using Cloth = Avatar::Cloth;

/// A set counts as owned, or worn, when all its pieces are.
bool isOwned(const Cloth& cloth);
bool isWorn(const Cloth& cloth);
bool isEnoughMoney(const Cloth& cloth);
/// Null, with a line in the log, when there is none.
TexturePtr iconOf(const Cloth& cloth);

/// Takes the coins, adds the item or the pieces to the inventory, reports it and puts it on.
void Buy(const Cloth& cloth);
/// Puts on each piece, in place of what conflicts with it.
void ChangeClothesTo(const Cloth& cloth);
void redressWearerOf(const Cloth& cloth);

void pauseFigures(bool paused);
void wave();
/// Every other time, by chance.
void perhapsWave();

} // namespace blorvy::shop
