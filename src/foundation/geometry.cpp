/*
 * Builds rotations from axes or matrices and classifies letters.
 */
#include "foundation/geometry.h"

#include "engine/text.h"

#include <glm/gtc/quaternion.hpp>

namespace blorvy::U {

Quat ZYToQ(Vec3 vz, Vec3 vy) {
    // `vz` must have length 1, since only `x` is normalized here, and `vy` must not be parallel to
    // it.
    const Vec3 x = normalized(glm::cross(vy, vz));
    return MatrixToQuaternion(Mat4(glm::mat3(x, glm::cross(vz, x), vz)));
}

Quat MatrixToQuaternion(const Mat4& matrix) {
    const Quat rotation = glm::quat_cast(matrix);
    return rotation.w < 0 ? -rotation : rotation;
}

bool IsVowel(std::string_view letter) {
    return text::contains("AEIOUaeiou", letter);
}

bool IsCapital(std::string_view letter) {
    // "A" is 0x41 and "a" is 0x61, so this bit tells them apart.
    return !letter.empty() && (letter[0] & 0x20) == 0;
}

} // namespace blorvy::U
