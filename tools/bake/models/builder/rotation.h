#pragma once

#include <glm/gtc/quaternion.hpp>

namespace blorvy::models {

/// Degrees about z, then x, then y, as the engine reads them.
inline glm::quat fromDegrees(glm::vec3 degrees) {
    const glm::vec3 angles = glm::radians(degrees);
    return glm::angleAxis(angles.y, glm::vec3(0, 1, 0)) * glm::angleAxis(angles.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(angles.z, glm::vec3(0, 0, 1));
}

} // namespace blorvy::models
