#pragma once
// The blemishes of a care game are placed from the spawn areas and points of the care doll's template:
// they register in the area registry when first enabled, and the creators of the kinds the kit's tools
// treat place copies of the blemish templates there over the first frames, marking what they used.

#include <array>
#include <memory>
#include <vector>

#include "care/CareContracts.h"
#include "care/SomethingBadOnFaceList.h"
#include "engine/async/Task.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class SkinCareSettings;
class BadTooth;

/// A spawn area (its own box collider) or point of the care doll, registering when first enabled.
class SomethingBadOnFaceArea final : public engine::ComponentT<SomethingBadOnFaceArea, EntityBehaviour>,
                                     public ISomethingBadOnFaceArea {
 public:
  SpawnMarker marker = SpawnMarker::AcneArea;
  SpawnMarker Marker() const override { return marker; }
  engine::BoxCollider2D* BoxCollider2D() const override {
    return gameObject().GetComponent<engine::BoxCollider2D>();
  }
  void DisableArea() override;
  engine::Transform& PointTransform() override { return transform(); }
  void Reflect(engine::FieldVisitor& v) override { v.Enum("marker", marker); }

 protected:
  void Start() override;
};

class SomethingBadOnFacePoint final : public engine::ComponentT<SomethingBadOnFacePoint, EntityBehaviour>,
                                      public ISomethingBadOnFacePointWithSide {
 public:
  SpawnMarker marker = SpawnMarker::MaskPoint;
  SidesEnum sidesEnum = SidesEnum::None;
  SpawnMarker Marker() const override { return marker; }
  SidesEnum Side() const override { return sidesEnum; }
  engine::Transform& PointTransform() override { return transform(); }
  /// Whether the marker is one of the side points (dirt, eyebrow hairs, eye patches).
  bool HasSide() const;
  void Reflect(engine::FieldVisitor& v) override {
    v.Enum("marker", marker);
    v.Enum("sidesEnum", sidesEnum);
  }

 protected:
  void Start() override;
};

class BadAreasAndPointsList final : public IBadAreasAndPointsList {
 public:
  const AreaList& Areas(SpawnMarker type) const override { return areas_[Index(type)]; }
  const PointList& Points(SpawnMarker type) const override { return points_[Index(type)]; }
  const SidePointList& PointsWithSide(SpawnMarker type) const override { return sidePoints_[Index(type)]; }
  void AddBadOnFaceArea(ISomethingBadOnFaceArea* area) override;
  void AddBadOnFacePoint(ISomethingBadOnFacePoint* point) override;
  void AddBadOnFacePointWithSide(ISomethingBadOnFacePointWithSide* point) override;
  void OnCreateInAreaBadOnFace(SpawnMarker typeArea) override;
  void OnCreateInPointBadOnFace(SpawnMarker typePoint) override { points_[Index(typePoint)].clear(); }
  void OnCreateInPointWithSideBadOnFace(SpawnMarker typePoint) override {
    sidePoints_[Index(typePoint)].clear();
  }
  void Clear() override;

 private:
  static constexpr size_t kMarkers = 11;
  static size_t Index(SpawnMarker m) { return static_cast<size_t>(m); }
  std::array<AreaList, kMarkers> areas_;
  std::array<PointList, kMarkers> points_;
  std::array<SidePointList, kMarkers> sidePoints_;
};

/// A uniform point of the area's collider bounds (both ends included).
engine::Vec2 RandomizePosInBoxColider2D(const ISomethingBadOnFaceArea& area);

struct AcneCreatorData {
  engine::Ref<engine::GameObject> acne;
  int32_t minCountOfAcne = 3;
  int32_t maxCountOfAcne = 5;
};
struct DirtCreatorData {
  engine::Ref<engine::GameObject> dirtUp;
  engine::Ref<engine::GameObject> dirtDown;
};

struct MaskCreatorData {
  engine::Ref<engine::GameObject> mask;
};
struct BadToothCreatorData {
  /// The jaw template with its diseased teeth.
  engine::Ref<engine::GameObject> Jaw;
};
struct FoodInToothCreatorData {
  engine::Ref<engine::GameObject> food;
  int32_t minCount = 1;
  /// Not reached: the count is drawn below it.
  int32_t maxCount = 3;
};
struct BadSmellCreatorData {
  engine::Ref<engine::GameObject> badSmell;
};
struct EyebrowHairsCreatorData {
  /// The stray hairs of the left and the right eyebrow (EyebrowHairs templates).
  engine::Ref<engine::GameObject> LeftHairs;
  engine::Ref<engine::GameObject> RightHairs;
  void Reflect(engine::FieldVisitor& v) {
    v.AssetField("LeftHairs", LeftHairs);
    v.AssetField("RightHairs", RightHairs);
  }
};
struct BadCircleCreatorData {
  /// A picture that replaces the template's (none: the template's own).
  std::shared_ptr<engine::Sprite> BadCircleSprite;
  engine::Ref<engine::GameObject> badCircle;
};
/// What a doll brings of her own for her game's creators; empty fields keep the scene's.
struct DollBadOnFaceOverrides {
  EyebrowHairsCreatorData eyebrowHairs;
  std::shared_ptr<engine::Sprite> darkCirclesSprite;
};

class MaskCreator final : public ISomethingBadOnFaceCreator {
 public:
  MaskCreator(MaskCreatorData data, std::shared_ptr<engine::Sprite> sprite, float pixelsPerUnit,
              IBadAreasAndPointsList& registry)
      : _data(data), _newMaskSprite(std::move(sprite)), pixelsPerUnit(pixelsPerUnit), registry_(registry) {}
  BadType BadOnFaceType() const override { return BadType::Mask; }
  void CreateSomethingBadOnFace() override;

 private:
  static engine::Task<void> Run(MaskCreatorData data, std::shared_ptr<engine::Sprite> sprite, float pixelsPerUnit,
                                IBadAreasAndPointsList* registry);
  MaskCreatorData _data;
  std::shared_ptr<engine::Sprite> _newMaskSprite;
  float pixelsPerUnit;
  IBadAreasAndPointsList& registry_;
};

class AcneCreator final : public ISomethingBadOnFaceCreator {
 public:
  AcneCreator(AcneCreatorData data, IBadAreasAndPointsList& registry) : _data(data), registry_(registry) {}
  BadType BadOnFaceType() const override { return BadType::Acne; }
  void CreateSomethingBadOnFace() override;

 private:
  static engine::Task<void> Run(AcneCreatorData data, IBadAreasAndPointsList* registry);
  AcneCreatorData _data;
  IBadAreasAndPointsList& registry_;
};

class DirtCreator final : public ISomethingBadOnFaceCreator {
 public:
  DirtCreator(DirtCreatorData data, IBadAreasAndPointsList& registry) : _data(data), registry_(registry) {}
  BadType BadOnFaceType() const override { return BadType::Dirt; }
  void CreateSomethingBadOnFace() override;

 private:
  static engine::Task<void> Run(DirtCreatorData data, IBadAreasAndPointsList* registry);
  DirtCreatorData _data;
  IBadAreasAndPointsList& registry_;
};

/// The jaw under the first jaw point; its teeth join the live list when it is made.
class BadToothCreator final : public ISomethingBadOnFaceCreator {
 public:
  BadToothCreator(BadToothCreatorData data, IBadAreasAndPointsList& registry) : _data(data), registry_(registry) {}
  BadType BadOnFaceType() const override { return BadType::Caries; }
  void CreateSomethingBadOnFace() override;

 private:
  static engine::Task<void> Run(BadToothCreatorData data, IBadAreasAndPointsList* registry);
  BadToothCreatorData _data;
  IBadAreasAndPointsList& registry_;
};

/// Food where neighbouring diseased teeth overlap, at most one piece per overlap.
class FoodInToothCreator final : public ISomethingBadOnFaceCreator {
 public:
  FoodInToothCreator(FoodInToothCreatorData data, ISomethingBadOnFaceList& list) : _data(data), list_(list) {}
  BadType BadOnFaceType() const override { return BadType::FoodInTooth; }
  void CreateSomethingBadOnFace() override;

 private:
  static engine::Task<void> Run(FoodInToothCreatorData data, ISomethingBadOnFaceList* list);
  FoodInToothCreatorData _data;
  ISomethingBadOnFaceList& list_;
};

/// One bad-smell cloud per bad-smell point.
class BadSmellCreator final : public ISomethingBadOnFaceCreator {
 public:
  BadSmellCreator(BadSmellCreatorData data, IBadAreasAndPointsList& registry) : _data(data), registry_(registry) {}
  BadType BadOnFaceType() const override { return BadType::BadSmell; }
  void CreateSomethingBadOnFace() override;

 private:
  static engine::Task<void> Run(BadSmellCreatorData data, IBadAreasAndPointsList* registry);
  BadSmellCreatorData _data;
  IBadAreasAndPointsList& registry_;
};

/// One group of stray hairs under each eyebrow point: the left group on a left point, else the right.
class EyebrowHairsCreator final : public ISomethingBadOnFaceCreator {
 public:
  EyebrowHairsCreator(EyebrowHairsCreatorData data, IBadAreasAndPointsList& registry)
      : _data(data), registry_(registry) {}
  BadType BadOnFaceType() const override { return BadType::EyebrowHair; }
  void CreateSomethingBadOnFace() override;
  const EyebrowHairsCreatorData& Data() const { return _data; }

 private:
  static engine::Task<void> Run(EyebrowHairsCreatorData data, IBadAreasAndPointsList* registry);
  EyebrowHairsCreatorData _data;
  IBadAreasAndPointsList& registry_;
};

/// The dark circles under the first dark-circle point; they find their eye points themselves.
class BadCircleCreator final : public ISomethingBadOnFaceCreator {
 public:
  BadCircleCreator(BadCircleCreatorData data, IBadAreasAndPointsList& registry) : _data(data), registry_(registry) {}
  BadType BadOnFaceType() const override { return BadType::BadCircle; }
  void CreateSomethingBadOnFace() override;

 private:
  static engine::Task<void> Run(BadCircleCreatorData data, IBadAreasAndPointsList* registry);
  BadCircleCreatorData _data;
  IBadAreasAndPointsList& registry_;
};

/// The overlap rectangles (min, max) of neighbouring teeth in the order given.
std::vector<std::pair<engine::Vec2, engine::Vec2>> ToothOverlaps(const std::vector<BadTooth*>& teeth);

class BadOnFaceController final : public IBadOnFaceController, public IGlobalControllerSubscriber {
 public:
  BadOnFaceController();
  void CreateBad(SkinCareSettings& skinCareSettings, const std::vector<BadType>& badTypes) override;
  void ClearData() override {
    _badAreas->Clear();
    _dollOverrides = {};
  }
  /// The current doll's own templates for her game only (the scene's settings are left as they are).
  void SetDollOverrides(DollBadOnFaceOverrides overrides) { _dollOverrides = std::move(overrides); }
  void SubscribeComponent() override;
  void UnsubscribeComponent() override;

  SomethingBadOnFaceList& LiveList() { return *_somethingBadOnFaceList; }
  BadAreasAndPointsList& Registry() { return *_badAreas; }
  const std::vector<std::unique_ptr<ISomethingBadOnFaceCreator>>& Creators() const { return _creatorsList; }

 private:
  std::vector<std::unique_ptr<ISomethingBadOnFaceCreator>> _creatorsList;
  std::unique_ptr<SomethingBadOnFaceList> _somethingBadOnFaceList;
  std::unique_ptr<CurrentSomethingBadOnFace> _currentSomethingBad;
  std::unique_ptr<BadAreasAndPointsList> _badAreas;
  DollBadOnFaceOverrides _dollOverrides;
};

}  // namespace game
