/*
 * Formats a phoneme as one line of aligned columns.
 */
#include "curriculum/phoneme.h"

#include "engine/text.h"

#include <fmt/core.h>

namespace blorvy {

// A form such as 16.16 both pads and cuts, while the last column is only padded to 40, so a long
// list stays whole.
std::string Phoneme::toString() const {
    return fmt::format("{:16.16}, {:16.16}, {:16.16}, {:6.6}, {:40}", Name, PostFixGfx, PostFixSfx,
                       std::to_string(Ascii), "[" + text::join(Similar, ", ") + "]");
}

} // namespace blorvy
