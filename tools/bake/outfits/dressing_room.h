#pragma once

#include "bake/models/builder/model.h"
#include "bake/pictures/raster.h"

namespace blorvy::bake {

/// Takes the pictures of the shop's icons. It draws by itself, so that a bake needs no display and always gives the
/// same bytes.
class DressingRoom {
public:
    /// What an icon shows. `Garment` leaves the wearer out, and `Back` does so from behind.
    enum class View { Figure, Head, Garment, Back };

    /// Starts with a bare figure: the model at that path.
    explicit DressingRoom(const std::string& figurePath);

    void TakeOnClothes(const models::Model& outfit);
    /// 120 units square, on a clear ground, filled by what it shows.
    Raster Screenshot(View view) const;

private:
    models::Model mFigure;
    bool mIsDog;
};

} // namespace blorvy::bake
