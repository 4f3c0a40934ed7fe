#pragma once

#include <set>
#include <string>

namespace blorvy::bake {

constexpr double kHeadRadius = 20;

/// What one person looks like. Colours are "#rrggbb".
struct Appearance {
    std::string build = "child"; ///< or "baby", "adult", "pux"
    std::string skin;
    std::string hair = "short";
    std::string hairColour;
    std::string legwear = "pants"; ///< or "shorts", "dress", "robe"
    std::string colour;            ///< of the top or dress
    std::string hat;
    std::set<std::string> extras; ///< "glasses", "beard", "cape" and the like
};

/// SVG of a head of `kHeadRadius` around the origin, turned a little to the right.
struct Head {
    std::string behindBody;
    std::string face;
    double height = kHeadRadius; ///< how far it reaches above the origin, hair and hat included
    double width = 0;            ///< how far its hair reaches to either side, where that is past the head
};

/// `expression` is a mood, "sleep" or "sing".
Head drawHead(const Appearance& appearance, const std::string& expression);

bool isHairStyle(const std::string& word);

} // namespace blorvy::bake
