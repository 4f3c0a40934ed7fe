#pragma once

namespace blorvy {

/// The hero's costume award and the animal rescue.
void addRescueScenes();

} // namespace blorvy
