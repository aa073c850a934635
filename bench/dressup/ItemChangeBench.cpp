// One item change on the dress-up screen as a tap makes it: the strip's frame tap, the item put on with
// the categories its conflicts take off, the doll's state written, the worn marks of the strip moved and
// the palette asked for. The doll is the sample doll with the most skeleton slots, read from her
// generated dress-up bundle the way the game reads it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "content/bundles/TemplateComponents.h"
#include "content/parsers/AtlasToSpritesListsParser.h"
#include "dressup/doll/DollDressUp.h"
#include "dressup/doll/DollDressUpReader.h"
#include "dressup/panel/PreviewItemController.h"
#include "engine/assets/AssetBundle.h"
#include "engine/runtime/Engine.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/bus/EventBus.h"
#include "tools/contentgen/BundleContent.h"
#include "tools/contentgen/DollBuilder.h"
#include "tools/contentgen/DollLook.h"

namespace {

using namespace game;

class NoMarks final : public IPanelItemMarks {
 public:
  bool IsUnlockItem(Category, int) override { return true; }
  bool IsNewItem(Category, int, std::string& key, const std::string&) override {
    key.clear();
    return false;
  }
  void RemoveNewItem(const std::string&) override {}
};

struct DressUpRig {
  DressUpRig() {
    EventBus::ResetForTests();
    contentgen::RegisterTemplateComponents(components);
    RegisterDollDressUpReader();
    // The richest skeleton of the sample dolls.
    size_t most = 0;
    for (const auto& look : contentgen::SampleDolls(1)) {
      contentgen::DollBundles built = contentgen::DollBuilder(look).Build();
      auto loaded = engine::AssetBundle::LoadFromMemory(built.dressUp.Bytes(), {&engine.scene(), &components, nullptr});
      if (!loaded) continue;
      auto skeleton = loaded.bundle->LoadAsset<engine::SkeletonAsset>(look.name + "_skeleton");
      if (skeleton->data->Slots().size() > most) {
        most = skeleton->data->Slots().size();
        bundle = loaded.bundle;
        name = look.name;
      }
    }
    slots = most;
    engine::GameObject& prototype = *bundle->LoadAsset<engine::GameObject>(name + "DressUp");
    TemplateComponents::Apply(*bundle, prototype, name + "DressUp");
    doll = &engine.scene().Instantiate(*prototype.GetComponent<DollDressUp>());
    doll->Init(name, state);

    engine::Scene& scene = engine.scene();
    engine::GameObject& frameObject = scene.CreateTemplate("Frame");
    frameObject.AddComponent<engine::RectTransform>();
    PreviewFrame& frame = frameObject.AddComponent<PreviewFrame>();
    frame.frame = &frameObject.AddComponent<engine::Image>();
    engine::GameObject& paletteObject = scene.CreateGameObject("Palette", &frameObject.transform());
    paletteObject.AddComponent<engine::RectTransform>();
    auto& palette = paletteObject.AddComponent<PaletteButton>();
    palette.image = &paletteObject.AddComponent<engine::Image>();
    palette.button = &paletteObject.AddComponent<engine::Button>();
    frame.paletteButton = &palette;
    data.previewFramePrefab = &frame;
    data.contentInScrollRect = &scene.CreateGameObject("Content").AddComponent<engine::RectTransform>();

    panel = std::make_unique<PreviewItemController>(name, doll->GetActiveItems(), doll->GetColorableItems(),
                                                    AtlasToSpritesListsParser::Parse(*doll->dependencies.preview, {}), data, marks);
    // What the screen controller does with the panel's choices.
    panel->ItemChoosen.Add([this](int id, Category category, bool) { doll->SetItem(id, category); });
    panel->ItemRemoved.Add([this](int id, Category category) { doll->RemoveItem(id, category); });
    doll->ConflictedItemRemoved().Add([this](Category category) { panel->OnConflictedItemRemoved(category); });
    EventBus::Subscribe(panel.get());
  }
  ~DressUpRig() {
    panel.reset();
    EventBus::ResetForTests();
  }
  /// Two items of the category the strip shows, to tap in turn.
  std::pair<int, int> TwoItems(Category category) {
    panel->OnChooseCategory(category);
    const auto& frames = panel->Frames();
    return {frames.front()->ID(), frames.back()->ID()};
  }

  engine::Engine engine{[] {
    engine::EngineOptions o;
    o.render = false;
    return o;
  }()};
  engine::ComponentRegistry components;
  std::shared_ptr<engine::AssetBundle> bundle;
  std::string name;
  size_t slots = 0;
  DollState state;
  DollDressUp* doll = nullptr;
  PreviewControllerData data;
  NoMarks marks;
  std::unique_ptr<PreviewItemController> panel;
};

void Tap(int id) {
  EventBus::RaiseEvent<IPreviewItemController>([id](IPreviewItemController* p) { p->OnClickPreviewFrame(id); });
}

// A dress for another dress: the dress's conflicts take off the tops, skirts, trousers and the rest.
void BM_ItemChange_DressWithConflicts(benchmark::State& s) {
  DressUpRig rig;
  const auto [a, b] = rig.TwoItems(Category::dress);
  bool first = true;
  for (auto _ : s) {
    Tap(first ? a : b);
    first = !first;
  }
  s.counters["skeleton_slots"] = static_cast<double>(rig.slots);
  s.counters["strip_frames"] = static_cast<double>(rig.panel->Frames().size());
  s.counters["worn"] = static_cast<double>(rig.state.DollItems().size());
}
BENCHMARK(BM_ItemChange_DressWithConflicts)->Unit(benchmark::kMicrosecond);

// A top after a dress and back: each tap is on another category's strip, so the strip is built again
// (frames reused) before the tap, as a category button tap followed by a frame tap.
void BM_ItemChange_CategorySwitchAndPutOn(benchmark::State& s) {
  DressUpRig rig;
  const int dress = rig.TwoItems(Category::dress).first;
  const int top = rig.TwoItems(Category::top).first;
  bool onDress = true;
  for (auto _ : s) {
    const Category category = onDress ? Category::dress : Category::top;
    EventBus::RaiseEvent<IPreviewItemController>([category](IPreviewItemController* p) { p->OnChooseCategory(category); });
    Tap(onDress ? dress : top);
    onDress = !onDress;
  }
}
BENCHMARK(BM_ItemChange_CategorySwitchAndPutOn)->Unit(benchmark::kMicrosecond);

}  // namespace
