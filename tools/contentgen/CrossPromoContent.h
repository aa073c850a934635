#pragma once
// The sample content's cross-promotion: a main config with two weighted inner configs, one of image
// offers and one of a video offer, with their small and full-screen pictures, the video's overlay and a
// short video made here (MPEG-4, painted frame by frame).

#include <string>

#include "engine/platform/Json.h"
#include "engine/platform/Status.h"

namespace contentgen {

/// Writes host/config/crossPromo.json and host/crosspromo/ under `outDir`, its addresses under `baseUrl`.
engine::Status WriteCrossPromo(const std::string& outDir, const std::string& baseUrl);
/// The main config's entry that lists the cross-promotion config.
engine::Json CrossPromoListing(const std::string& baseUrl);

}  // namespace contentgen
