#pragma once
// The care kits: a sprite atlas and the tools shown together page by page; a skin kit adds the face
// mask's picture and a nail kit the nail pictures. The kit lists are designer data.

#include <memory>
#include <vector>

#include "care/CareTypes.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

namespace game {

struct ToolsGroup {
  std::vector<Tool> Tools;
};

class IToolKit {
 public:
  virtual ~IToolKit() = default;
  virtual std::shared_ptr<engine::SpriteAtlas> Atlas() const = 0;
  virtual const std::vector<ToolsGroup>& ToolsGroups() const = 0;
};

/// What every kit shares; the stored tool values are checked when the kit is read.
class CareKitBase : public IToolKit {
 public:
  std::shared_ptr<engine::SpriteAtlas> atlas;
  std::vector<ToolsGroup> toolsGroups;
  std::shared_ptr<engine::SpriteAtlas> Atlas() const override { return atlas; }
  const std::vector<ToolsGroup>& ToolsGroups() const override { return toolsGroups; }
  void Reflect(engine::FieldVisitor& v);
};

class SkinCareKit final : public CareKitBase {
 public:
  std::shared_ptr<engine::Sprite> mask;
  std::shared_ptr<engine::Sprite> Mask() const { return mask; }
  void Reflect(engine::FieldVisitor& v) {
    CareKitBase::Reflect(v);
    v.AssetField("mask", mask);
  }
};

class TeethCareKit final : public CareKitBase {};

class NailsCareKit final : public CareKitBase {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> nails;
  const std::vector<std::shared_ptr<engine::Sprite>>& Nails() const { return nails; }
  void Reflect(engine::FieldVisitor& v);
};

template <class Kit>
struct CareKitList {
  std::vector<std::shared_ptr<Kit>> Kits;
};
using SkinCareKits = CareKitList<SkinCareKit>;
using TeethCareKits = CareKitList<TeethCareKit>;
using NailsCareKits = CareKitList<NailsCareKit>;

}  // namespace game
