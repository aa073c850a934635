/*
 * Puts skin and tooth troubles on a doll's face. Areas and points announce themselves on the event
 * bus to a registry that files them by marker. A creator starts a coroutine that waits for frames
 * to pass, copies its markers' list, instantiates templates under them and finally reports the
 * marker as used; the food creator works from the list of live teeth instead. The controller owns
 * the registry, the lists and the creators, and must be subscribed for the announcements to reach
 * them.
 */
#include "care/BadGeneration.h"

#include <algorithm>
#include <set>

#include "care/BadOnFace.h"
#include "care/FaceMask.h"
#include "care/SkinCareSettings.h"
#include "care/TeethParts.h"
#include "engine/async/FrameWait.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Random.h"
#include "foundation/helpers/DebugLog.h"

namespace game {

// ---- areas and points

void SomethingBadOnFaceArea::Start() {
  EventBus::RaiseEvent<IBadAreasAndPointsList>(
      [this](IBadAreasAndPointsList* r) { r->AddBadOnFaceArea(this); });
}

// Only the collider is switched off; the area's object is left as it is, since the created spots
// hang under its transform.
void SomethingBadOnFaceArea::DisableArea() {
  if (engine::BoxCollider2D* box = BoxCollider2D()) box->SetEnabled(false);
}

// Decides which of the two registry lists a point joins. A creator that asks for PointsWithSide
// does not find a point filed without a side, so this set has to match what the creators ask for.
bool SomethingBadOnFacePoint::HasSide() const {
  return marker == SpawnMarker::DirtPoint || marker == SpawnMarker::EyebrowHairsPoint ||
         marker == SpawnMarker::PointOfTreatmentWithCucumbersOrPatches;
}

void SomethingBadOnFacePoint::Start() {
  if (HasSide()) {
    EventBus::RaiseEvent<IBadAreasAndPointsList>(
        [this](IBadAreasAndPointsList* r) { r->AddBadOnFacePointWithSide(this); });
  } else {
    EventBus::RaiseEvent<IBadAreasAndPointsList>(
        [this](IBadAreasAndPointsList* r) { r->AddBadOnFacePoint(this); });
  }
}

// A null is ignored, but nothing checks for duplicates: an area added twice is listed twice and is
// picked twice as often.
void BadAreasAndPointsList::AddBadOnFaceArea(ISomethingBadOnFaceArea* area) {
  if (area != nullptr) areas_[Index(area->Marker())].emplace_back(area);
}
void BadAreasAndPointsList::AddBadOnFacePoint(ISomethingBadOnFacePoint* point) {
  if (point != nullptr) points_[Index(point->Marker())].emplace_back(point);
}
void BadAreasAndPointsList::AddBadOnFacePointWithSide(ISomethingBadOnFacePointWithSide* point) {
  if (point != nullptr) sidePoints_[Index(point->Marker())].emplace_back(point);
}

// Uses up a marker's areas: their colliders go off and the list is emptied, so a second call for
// the same marker does nothing. Creators work on their own copy of the list, which this does not
// touch.
void BadAreasAndPointsList::OnCreateInAreaBadOnFace(SpawnMarker typeArea) {
  AreaList& list = areas_[Index(typeArea)];
  for (const auto& area : list) {
    if (ISomethingBadOnFaceArea* a = area.Get()) a->DisableArea();
  }
  list.clear();
}

// Forgets the entries without switching off their colliders, unlike the call above.
void BadAreasAndPointsList::Clear() {
  for (auto& l : areas_) l.clear();
  for (auto& l : points_) l.clear();
  for (auto& l : sidePoints_) l.clear();
}

// Picks a point between the box's edges on each axis: a centre of 2 with an extent of 0.5 gives x
// between 1.5 and 2.5. An area without a box gives a default Vec2. The const_cast is there because
// the collider's getter is not const.
engine::Vec2 RandomizePosInBoxColider2D(const ISomethingBadOnFaceArea& area) {
  engine::BoxCollider2D* box = const_cast<ISomethingBadOnFaceArea&>(area).BoxCollider2D();
  if (box == nullptr) return {};
  const engine::Bounds b = box->bounds();
  return {engine::Random::Range(b.center.x - b.extents.x, b.center.x + b.extents.x),
          engine::Random::Range(b.center.y - b.extents.y, b.center.y + b.extents.y)};
}

// ---- creators

namespace {

// Null means that the template is gone or that no scene is current; callers report both as a
// missing template. The copy is activated by hand, so a template kept inactive still yields a
// visible object.
engine::GameObject* CopyUnder(const engine::Ref<engine::GameObject>& templ, engine::Transform& parent) {
  engine::GameObject* source = templ.Get();
  engine::Scene* scene = engine::Scene::Current();
  if (source == nullptr || scene == nullptr) return nullptr;
  engine::GameObject& copy = scene->Instantiate(*source, &parent);
  copy.SetActive(true);
  return &copy;
}

}  // namespace

void AcneCreator::CreateSomethingBadOnFace() {
  Run(_data, &registry_).Forget();
}

// The settings come by value because the coroutine outlives the call that started it, and
// CreateBad may drop the creator in between. The registry comes as a bare pointer and has to live
// until the last step.
engine::Task<void> AcneCreator::Run(AcneCreatorData data, IBadAreasAndPointsList* registry) {
  // Gives the doll's areas a frame to start and register before the list is copied.
  co_await engine::NextFrame();
  const AreaList areas = registry->Areas(SpawnMarker::AcneArea);
  if (areas.empty()) {
    DebugLog::LogError("AcneCreator: no acne area on the doll");
    co_return;
  }
  // The integer range leaves out its upper end, hence the + 1: a minimum of 3 and a maximum of 5
  // give 3, 4 or 5. A maximum below the minimum is raised to it, so 3 and 1 give 3.
  const int count =
      engine::Random::Range(data.minCountOfAcne, std::max(data.minCountOfAcne, data.maxCountOfAcne) + 1);
  std::vector<engine::Ref<BadOnFace>> placed;
  for (int n = 0; n < count; ++n) {
    const auto& pick = areas[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(areas.size())))];
    ISomethingBadOnFaceArea* area = pick.Get();
    // A vanished area still uses up its turn, so fewer spots than count may appear.
    if (area == nullptr) continue;
    engine::GameObject* spot = CopyUnder(data.acne, area->PointTransform());
    if (spot == nullptr) {
      DebugLog::LogError("AcneCreator: no acne template");
      co_return;
    }
    engine::Vec2 at{};
    // The first nine positions are tested against the spots already placed, and the first free one
    // is kept. The tenth is taken untested, so a crowded area ends in an overlap and not in an
    // endless search.
    for (int attempt = 1; attempt <= 10; ++attempt) {
      at = RandomizePosInBoxColider2D(*area);
      if (attempt == 10) {
        DebugLog::Log("Exceeded maximum attempts to find position");
        break;
      }
      const bool taken = std::any_of(placed.begin(), placed.end(), [at](const engine::Ref<BadOnFace>& other) {
        return other && other->InArea(at);
      });
      if (!taken) break;
    }
    spot->transform().SetPosition({at.x, at.y, 0});
    placed.emplace_back(spot->GetComponent<BadOnFace>());
    // One spot a frame, which gives each new spot a frame of its own before the next is tested
    // against it.
    co_await engine::NextFrame();
  }
  // Comes last because it switches off the colliders that the loop measures.
  registry->OnCreateInAreaBadOnFace(SpawnMarker::AcneArea);
}

void DirtCreator::CreateSomethingBadOnFace() {
  Run(_data, &registry_).Forget();
}

// Makes dirt in two pieces: the lower one at a point on a randomly chosen side, the upper one at a
// random position in a random area.
engine::Task<void> DirtCreator::Run(DirtCreatorData data, IBadAreasAndPointsList* registry) {
  co_await engine::NextFrame();
  const AreaList areas = registry->Areas(SpawnMarker::DirtArea);
  const SidePointList points = registry->PointsWithSide(SpawnMarker::DirtPoint);
  // The range yields 0 or 1, so both sides are equally likely.
  const SidesEnum side = engine::Random::Range(0, 2) == 1 ? SidesEnum::LeftSide : SidesEnum::RightSide;
  ISomethingBadOnFacePointWithSide* point = nullptr;
  for (const auto& p : points) {
    if (p && p->Side() == side) {
      point = p.Get();
      break;
    }
  }
  if (point == nullptr) {
    DebugLog::LogError("DirtCreator: no dirt point on that side of the doll");
    co_return;
  }
  if (engine::GameObject* down = CopyUnder(data.dirtDown, point->PointTransform())) {
    // The left side uses the same template turned half round the vertical axis, which mirrors it.
    down->transform().SetEulerAngles({0, side == SidesEnum::LeftSide ? 180.0f : 0.0f, 0});
  }
  // Checked only now, so a doll without a dirt area still keeps the lower piece.
  if (areas.empty()) {
    DebugLog::LogError("DirtCreator: no dirt area on the doll");
    co_return;
  }
  ISomethingBadOnFaceArea* area =
      areas[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(areas.size())))].Get();
  if (area != nullptr) {
    if (engine::GameObject* up = CopyUnder(data.dirtUp, area->PointTransform())) {
      const engine::Vec2 at = RandomizePosInBoxColider2D(*area);
      up->transform().SetPosition({at.x, at.y, 0});
    }
  }
  co_await engine::NextFrame();
  registry->OnCreateInAreaBadOnFace(SpawnMarker::DirtArea);
  registry->OnCreateInPointWithSideBadOnFace(SpawnMarker::DirtPoint);
}

void MaskCreator::CreateSomethingBadOnFace() { Run(_data, _newMaskSprite, pixelsPerUnit, &registry_).Forget(); }

// The sprite is held by a shared pointer of the coroutine's own, which keeps it alive over the
// frame wait. Only the first mask point is used.
engine::Task<void> MaskCreator::Run(MaskCreatorData data, std::shared_ptr<engine::Sprite> sprite, float ppu,
                                    IBadAreasAndPointsList* registry) {
  co_await engine::NextFrame();
  const PointList points = registry->Points(SpawnMarker::MaskPoint);
  ISomethingBadOnFacePoint* point = points.empty() ? nullptr : points.front().Get();
  if (point == nullptr) {
    DebugLog::LogError("MaskCreator: no mask point on the doll");
    co_return;
  }
  engine::GameObject* made = CopyUnder(data.mask, point->PointTransform());
  Mask* mask = made != nullptr ? made->GetComponent<Mask>() : nullptr;
  if (mask == nullptr) {
    DebugLog::LogError("MaskCreator: no mask template");
    co_return;
  }
  try {
    mask->SetSprite(sprite, ppu);
  } catch (const std::exception& e) {
    // The face gets no mask: the half-made one goes before it could join the live list.
    DebugLog::LogError(std::string("MaskCreator: ") + e.what());
    made->scene().Destroy(*made);
    co_return;
  }
  registry->OnCreateInPointBadOnFace(SpawnMarker::MaskPoint);
}

void EyebrowHairsCreator::CreateSomethingBadOnFace() { Run(_data, &registry_).Forget(); }

// Each live point gets the hairs of its own side. A missing template is logged and the loop goes
// on, so one brow can have hairs when the other has none.
engine::Task<void> EyebrowHairsCreator::Run(EyebrowHairsCreatorData data, IBadAreasAndPointsList* registry) {
  co_await engine::NextFrame();
  const SidePointList points = registry->PointsWithSide(SpawnMarker::EyebrowHairsPoint);
  for (const auto& p : points) {
    ISomethingBadOnFacePointWithSide* point = p.Get();
    if (point == nullptr) continue;
    const engine::Ref<engine::GameObject>& hairs = point->Side() == SidesEnum::LeftSide ? data.LeftHairs : data.RightHairs;
    if (CopyUnder(hairs, point->PointTransform()) == nullptr) DebugLog::LogError("EyebrowHairsCreator: no hair template");
  }
  registry->OnCreateInPointWithSideBadOnFace(SpawnMarker::EyebrowHairsPoint);
}

void BadCircleCreator::CreateSomethingBadOnFace() { Run(_data, &registry_).Forget(); }

engine::Task<void> BadCircleCreator::Run(BadCircleCreatorData data, IBadAreasAndPointsList* registry) {
  co_await engine::NextFrame();
  const PointList points = registry->Points(SpawnMarker::BadCirclePoint);
  ISomethingBadOnFacePoint* point = points.empty() ? nullptr : points.front().Get();
  if (point == nullptr) {
    DebugLog::LogError("BadCircleCreator: no dark-circle point on the doll");
    co_return;
  }
  engine::GameObject* made = CopyUnder(data.badCircle, point->PointTransform());
  if (made == nullptr) {
    DebugLog::LogError("BadCircleCreator: no dark-circle template");
    co_return;
  }
  // Without a sprite the template keeps its own look. The cast gives null both for a missing
  // component and for one that is no IBadCircle, and the sprite is then left unset.
  if (data.BadCircleSprite) {
    if (auto* circles = dynamic_cast<IBadCircle*>(made->GetComponent<BadOnFace>())) circles->CustomBadCircle(data.BadCircleSprite);
  }
  registry->OnCreateInPointBadOnFace(SpawnMarker::BadCirclePoint);
}

void BadToothCreator::CreateSomethingBadOnFace() { Run(_data, &registry_).Forget(); }

engine::Task<void> BadToothCreator::Run(BadToothCreatorData data, IBadAreasAndPointsList* registry) {
  // The jaw is made after two frames, and FoodInToothCreator waits three so that the teeth are
  // listed when it looks. Change one wait only together with the other.
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  const PointList points = registry->Points(SpawnMarker::JawPoint);
  ISomethingBadOnFacePoint* point = points.empty() ? nullptr : points.front().Get();
  if (point == nullptr) {
    DebugLog::LogError("BadToothCreator: no jaw point on the doll");
    co_return;
  }
  if (CopyUnder(data.Jaw, point->PointTransform()) == nullptr) {
    DebugLog::LogError("BadToothCreator: no jaw template");
    co_return;
  }
  co_await engine::NextFrame();
  registry->OnCreateInPointBadOnFace(SpawnMarker::JawPoint);
}

// Compares neighbours only, so the teeth must come sorted along the row and without nulls. The
// shared rectangle runs from the larger of the two minimums to the smaller of the two maximums: x
// from 0 to 2 and from 1.8 to 4 share 1.8 to 2. Fewer than two teeth give an empty result.
std::vector<std::pair<engine::Vec2, engine::Vec2>> ToothOverlaps(const std::vector<BadTooth*>& teeth) {
  std::vector<std::pair<engine::Vec2, engine::Vec2>> pool;
  for (size_t k = 1; k < teeth.size(); ++k) {
    const BadTooth& a = *teeth[k - 1];
    const BadTooth& b = *teeth[k];
    if (!b.Intersects(a.BoundsMin, a.BoundsMax)) continue;
    pool.push_back({{std::max(a.BoundsMin.x, b.BoundsMin.x), std::max(a.BoundsMin.y, b.BoundsMin.y)},
                    {std::min(a.BoundsMax.x, b.BoundsMax.x), std::min(a.BoundsMax.y, b.BoundsMax.y)}});
  }
  return pool;
}

void FoodInToothCreator::CreateSomethingBadOnFace() { Run(_data, &list_).Forget(); }

engine::Task<void> FoodInToothCreator::Run(FoodInToothCreatorData data, ISomethingBadOnFaceList* list) {
  // One frame after the jaw, whose teeth have joined the list by then.
  for (int i = 0; i < 3; ++i) co_await engine::NextFrame();
  std::vector<BadTooth*> teeth;
  for (BadType kind : {BadType::YellowTooth, BadType::Caries}) {
    BadListPtr live = list->GetBadByType(kind);
    if (!live) {
      DebugLog::LogError(std::string("FoodInToothCreator: no ") + BadTypeName(kind) + " in the game");
      break;
    }
    for (const BadRef& ref : *live) {
      if (auto* tooth = dynamic_cast<BadTooth*>(ref.Get())) teeth.push_back(tooth);
    }
  }
  // The teeth arrive grouped by kind, yellow before caries. Sorting by number puts real neighbours
  // side by side, which ToothOverlaps needs; teeth with equal numbers keep their order.
  std::stable_sort(teeth.begin(), teeth.end(),
                   [](const BadTooth* a, const BadTooth* b) { return a->ToothNumber < b->ToothNumber; });
  // A gap needs two teeth, and the test also keeps front() below off an empty list.
  if (teeth.size() < 2) co_return;
  engine::Transform* parent = teeth.front()->transform().parent();
  std::vector<std::pair<engine::Vec2, engine::Vec2>> pool = ToothOverlaps(teeth);
  // The upper end is not reached; a range with nothing above its lower end gives that lower end.
  const int count = data.maxCount > data.minCount ? engine::Random::Range(data.minCount, data.maxCount) : data.minCount;
  for (int n = 0; n < count && !pool.empty() && parent != nullptr; ++n) {
    const auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())));
    const auto [mn, mx] = pool[pick];
    // A used gap leaves the pool, so no gap is filled twice and the loop ends early when gaps run
    // out: a count of 3 with two gaps makes two pieces.
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    engine::GameObject* food = CopyUnder(data.food, *parent);
    if (food == nullptr) {
      DebugLog::LogError("FoodInToothCreator: no food template");
      co_return;
    }
    // The middle of the overlap: x from 1.8 to 2 puts the food at 1.9.
    food->transform().SetPosition({(mn.x + mx.x) / 2, (mn.y + mx.y) / 2, 0});
  }
}

void BadSmellCreator::CreateSomethingBadOnFace() { Run(_data, &registry_).Forget(); }

// Every live point gets a copy, not just the first. A missing template ends the run before the
// registry is told, so the points stay listed.
engine::Task<void> BadSmellCreator::Run(BadSmellCreatorData data, IBadAreasAndPointsList* registry) {
  co_await engine::NextFrame();
  const PointList points = registry->Points(SpawnMarker::BadSmellPoint);
  for (const auto& p : points) {
    ISomethingBadOnFacePoint* point = p.Get();
    if (point == nullptr) continue;
    if (CopyUnder(data.badSmell, point->PointTransform()) == nullptr) {
      DebugLog::LogError("BadSmellCreator: no bad-smell template");
      co_return;
    }
  }
  co_await engine::NextFrame();
  registry->OnCreateInPointBadOnFace(SpawnMarker::BadSmellPoint);
}

// ---- controller

BadOnFaceController::BadOnFaceController()
    : _somethingBadOnFaceList(std::make_unique<SomethingBadOnFaceList>()),
      _currentSomethingBad(std::make_unique<CurrentSomethingBadOnFace>()),
      _badAreas(std::make_unique<BadAreasAndPointsList>()) {}

// Builds a creator for each kind and then starts the wanted ones. An empty badTypes means all of
// them.
void BadOnFaceController::CreateBad(SkinCareSettings& settings, const std::vector<BadType>& badTypes) {
  const std::set<BadType> targets(badTypes.begin(), badTypes.end());
  // Drops the creators of an earlier call; their coroutines may still be waiting, but they carry
  // their own copies of the settings.
  _creatorsList.clear();
  _creatorsList.push_back(std::make_unique<AcneCreator>(settings.acneCreatorData, *_badAreas));
  _creatorsList.push_back(std::make_unique<DirtCreator>(settings.dirtCreatorData, *_badAreas));
  // A copy, so that one doll's overrides do not leak into the shared settings. Each side is
  // replaced on its own, and a side without an override keeps the common hairs.
  EyebrowHairsCreatorData hairs = settings.eyebrowHairsCreatorData;
  if (_dollOverrides.eyebrowHairs.LeftHairs) hairs.LeftHairs = _dollOverrides.eyebrowHairs.LeftHairs;
  if (_dollOverrides.eyebrowHairs.RightHairs) hairs.RightHairs = _dollOverrides.eyebrowHairs.RightHairs;
  _creatorsList.push_back(std::make_unique<EyebrowHairsCreator>(hairs, *_badAreas));
  BadCircleCreatorData circles = settings.badCircleCreatorData;
  if (_dollOverrides.darkCirclesSprite) circles.BadCircleSprite = _dollOverrides.darkCirclesSprite;
  _creatorsList.push_back(std::make_unique<BadCircleCreator>(circles, *_badAreas));
  _creatorsList.push_back(
      std::make_unique<MaskCreator>(settings.maskCreatorData, settings.maskSprite, settings.pixelsPerUnit, *_badAreas));
  _creatorsList.push_back(std::make_unique<BadToothCreator>(settings.badToothCreatorData, *_badAreas));
  _creatorsList.push_back(std::make_unique<FoodInToothCreator>(settings.foodInToothCreatorData, *_somethingBadOnFaceList));
  _creatorsList.push_back(std::make_unique<BadSmellCreator>(settings.badSmellCreatorData, *_badAreas));
  // The jaw carries the caries and the yellow teeth alike, and the food sits between them: the jaw is made
  // whenever any of the three is treated.
  auto wanted = [&targets](BadType type) {
    // With only FoodInTooth asked for, both FoodInTooth and Caries pass; with only acne asked for,
    // nothing else does.
    if (targets.empty() || targets.count(type) > 0) return true;
    return type == BadType::Caries &&
           (targets.count(BadType::YellowTooth) > 0 || targets.count(BadType::FoodInTooth) > 0);
  };
  for (const auto& creator : _creatorsList) {
    if (wanted(creator->BadOnFaceType())) creator->CreateSomethingBadOnFace();
  }
}

// The bus is given bare pointers to the controller and to three objects it owns, so
// UnsubscribeComponent has to run before the controller is destroyed.
void BadOnFaceController::SubscribeComponent() {
  EventBus::Subscribe(this);
  EventBus::Subscribe(_badAreas.get());
  EventBus::Subscribe(_somethingBadOnFaceList.get());
  EventBus::Subscribe(_currentSomethingBad.get());
}

// Mirrors SubscribeComponent: an object added there must be taken off here as well.
void BadOnFaceController::UnsubscribeComponent() {
  EventBus::Unsubscribe(this);
  EventBus::Unsubscribe(_badAreas.get());
  EventBus::Unsubscribe(_somethingBadOnFaceList.get());
  EventBus::Unsubscribe(_currentSomethingBad.get());
}

}  // namespace game
