#pragma once

#include "engine/texture.h"

namespace blorvy {

/// The pux's name as it stands on a book's cover: ink on a clear ground, five times as wide as high.
TexturePtr puxNameTexture();

/// Puts the current lesson's covers on the scene's models, which are found by name and may be absent. The models
/// "rewards/book" and "rewards/dvd" are made for films: 1 tall, centred, facing -z.
struct BookCovers {
    /// The reward room's book: "konyv_front" with the name, "konyv_gerinc" (the spine) and "konyv_back".
    static void SetBookCover();
    /// "rewardbook" and its "puxname_label".
    static void SetMovieBookCover();
    /// "rewarddvd".
    static void SetDVDCover();
};

} // namespace blorvy
