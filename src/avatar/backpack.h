#pragma once

#include "engine/node.h"

namespace blorvy {

/// Gives the pux the boy's or the girl's backpack, unless its outfit already has one.
void putOnBackpack(Node& pux);

} // namespace blorvy
