#pragma once

#include <array>
#include <string_view>

namespace blorvy {

/// By mount point: an outfit's node "<model>_<part>" goes on the figure's node "mount<index>". Head, body, upper arms,
/// hips, thighs, feet, feelers, hands, shins, backpack, forearms; "bal" is left and "jobb" right.
inline constexpr std::array<std::string_view, 18> kBodyPartNames{
    "fej",         "test",         "bal_felkar",  "jobb_felkar", "potroh",       "bal_comb",
    "jobb_comb",   "bal_labfej",   "jobb_labfej", "bal_antenna", "jobb_antenna", "bal_kezfej",
    "jobb_kezfej", "jobb_labszar", "bal_labszar", "backpack",    "jobb_alkar",   "bal_alkar"};

} // namespace blorvy
