#pragma once
// Packs a folder into a bundle. With a manifest.json in the folder, its asset list is used as written
// (file paths relative to the folder; atlas pages are taken from the atlas descriptions). Without one the
// assets are inferred from the file names, each named after its file without extensions:
//   *.png *.jpg *.jpeg  texture (unless an atlas lists it as a page)
//   *.atlas.json        sprite atlas
//   X.skeleton.json     skeleton, drawn from the atlas "XAtlas" or else the folder's only atlas
//   *.template.json     template            other *.json      settings (raw JSON)
//   *.wav *.ogg         audio clip          *.txt             text
// The bundle is named after the folder unless the manifest names it.

#include <string>

#include "engine/platform/Status.h"
#include "tools/packer/BundleBuilder.h"

namespace engine {

class FolderPacker {
 public:
  /// Fills `builder` from the folder; any unreadable file, unsafe path or unknown file kind is an error.
  static Status Pack(const std::string& folder, BundleBuilder& builder);
  /// The bundle name the folder gives (the manifest's, else the folder's own name).
  static std::string BundleName(const std::string& folder);
  /// Packs `folder` and writes the bundle to `outFile`.
  static Status PackToFile(const std::string& folder, const std::string& outFile);
};

}  // namespace engine
