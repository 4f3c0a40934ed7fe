/*
 * Hangs the backpack on mount15, the point that outfits use for theirs, so the pux must be dressed
 * before this is called.
 */
#include "avatar/backpack.h"

#include "avatar/avatar.h"
#include "engine/scene.h"
#include "profile/prefs.h"

namespace blorvy {

void putOnBackpack(Node& pux) {
    if (Avatar::FindLike("backpack", pux)) return;
    scene::instantiate(Prefs::GetInt("PuxSex") == Catalog::SEX_GIRL ? "backpacks/girl" : "backpacks/boy",
                       &pux.require("mount15"));
}

} // namespace blorvy
