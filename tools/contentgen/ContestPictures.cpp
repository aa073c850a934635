#include "tools/contentgen/ContestPictures.h"

#include <algorithm>

#include "engine/platform/Json.h"
#include "engine/render/Texture.h"
#include "tools/contentgen/DollBuilder.h"
#include "tools/contentgen/ExtraArt.h"
#include "tools/contentgen/PngText.h"

namespace contentgen {

std::vector<std::uint8_t> ContestPicture(const DollBuilder& doll) {
  // The game sends a square picture of the doll alone on transparency; the portrait is centred on one.
  std::shared_ptr<engine::Texture> portrait = doll.Portrait(0.5f);
  const int side = std::max(portrait->Width(), portrait->Height());
  auto square = engine::Texture::Create(side, side, {0, 0, 0, 0}, "contest");
  const int dx = (side - portrait->Width()) / 2;
  const int dy = (side - portrait->Height()) / 2;
  square->SetPixels32(dx, dy, portrait->Width(), portrait->Height(), portrait->GetPixels32());
  return AddPngTextChunk(square->EncodeToPNG(), "dolldata", engine::DumpJson(ExampleDollData(doll)));
}

}  // namespace contentgen
