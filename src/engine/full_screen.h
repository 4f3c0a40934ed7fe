#pragma once

namespace blorvy {

class Node;

/// Lets something such as a movie have the program to itself.
namespace fullScreen {

/// From this call until the node is destroyed, only its components run. Game time, timers and the sounds that were
/// playing stand still, and a requested change of scene waits.
void giveTo(Node& node);
bool isTaken();

} // namespace fullScreen
} // namespace blorvy
