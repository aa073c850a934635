/*
 * The demo scene is built in a real engine, stepped in ticks of a sixtieth of a second, and judged
 * by its rendered pixels, its components and a JSON dump of its objects. Positions are in design
 * pixels of 1080 by 1920 while the engine runs at a quarter or half of that size, so pixel reads
 * and dumps convert between the two. PlayScript feeds pointer input from a text and returns the
 * dump afterwards, and the rectangles found there supply the coordinates for the next script.
 * Scripts played on one engine build on each other, because the scene keeps its state between
 * them.
 */
#include "apps/dollsalon/DemoScene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSourceComponent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/InputScript.h"
#include "engine/runtime/SceneDump.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/bus/EventBus.h"

namespace dollsalon {
namespace {

engine::Color32 At(const engine::Texture& frame, float designX, float designY) {
  // Design pixels (1080 x 1920, origin top-left) to the picture (origin bottom-left).
  const int x = static_cast<int>(designX * frame.Width() / 1080);
  // Flips the row, since design y grows downwards and picture y upwards. In a 270 by 480 frame the
  // design point (540, 1150) becomes x 135 and y 479 - 287 = 192. Design values must stay below
  // 1080 and 1920, or the pixel falls outside the picture.
  const int y = frame.Height() - 1 - static_cast<int>(designY * frame.Height() / 1920);
  return frame.GetPixel32(x, y);
}

TEST(DemoScene, DrawsTheDollOverTheBackgroundAndAnimates) {
  engine::Engine engine(engine::EngineOptions{270, 480, true, true});
  BuildDemoScene(engine, DOLLSALON_CONTENT_DIR);
  // One tick is needed before reading pixels, so that a frame has been drawn.
  engine.Tick(1.0 / 60);
  auto first = engine.device()->ReadPixels();
  // The dress is pink in the middle of the screen; the corners show the pastel background.
  const engine::Color32 dress = At(*first, 540, 1150);
  EXPECT_GT(dress.r, 200);
  EXPECT_LT(dress.g, 120);
  const engine::Color32 corner = At(*first, 20, 1900);
  EXPECT_GT(corner.r, 200);
  EXPECT_GT(corner.b, 200);

  engine::SceneDump dump(engine.scene());
  // Gives the dump the design size and the real screen size, so its rectangles can be compared in
  // design pixels.
  dump.SetSizes({1080, 1920}, {270, 480});
  const auto json = dump.Dump();
  bool sawDoll = false;
  for (const auto& o : json["objects"]) {
    if (o["path"] == "Doll") {
      sawDoll = true;
      ASSERT_TRUE(o.contains("rect"));
      // The rectangle holds x, y, width and height, so x plus half the width is the doll's centre,
      // expected near 540, the middle of the 1080 wide design.
      EXPECT_NEAR(o["rect"][0].get<float>() + o["rect"][2].get<float>() / 2, 540, 20);
    }
  }
  // Without this check a scene that has no doll would pass, as the loop would simply find nothing
  // to test.
  EXPECT_TRUE(sawDoll);

  // Half a second later the stars have turned: the picture differs.
  for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60);
  auto later = engine.device()->ReadPixels();
  const auto a = first->Data();
  const auto b = later->Data();
  EXPECT_FALSE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
}

TEST(DemoScene, TheBundleFlowerSwaysAndItsEventThrowsSparklesAndChimes) {
  engine::Engine engine(engine::EngineOptions{270, 480, true, true});
  BuildDemoScene(engine, DOLLSALON_CONTENT_DIR);
  engine::GameObject* flower = engine.scene().Find("Flower");
  ASSERT_NE(flower, nullptr) << "the demo bundle did not load";
  auto* skeleton = flower->GetComponent<engine::SkeletonAnimation>();
  auto* sparkles = engine.scene().Find("Flower/Sparkles")->GetComponent<engine::ParticleSystem>();
  auto* chime = flower->GetComponent<engine::AudioSourceComponent>();
  engine.Tick(1.0 / 60);
  // The stem is drawn in green at the flower's foot.
  auto frame = engine.device()->ReadPixels();
  // The design point lands on x 48, y 119 of the small frame.
  const engine::Color32 stem = At(*frame, 194, 1440);
  EXPECT_GT(stem.g, stem.r);
  EXPECT_GT(stem.g, stem.b);
  // Kept as a number, because the bone is the live one and its rotation changes as the engine
  // ticks.
  const float rotationAtStart = skeleton->Skeleton()->FindBone("head")->rotation;
  EXPECT_EQ(sparkles->particleCount(), 0u);
  EXPECT_FALSE(chime->isPlaying());
  // The "sparkle" event is keyed at one second.
  for (int i = 0; i < 62; ++i) engine.Tick(1.0 / 60);
  // With the first tick, 63 frames have passed, about 1.05 seconds. That is just beyond the event,
  // so the sparkles and the chime should have begun and still be going.
  EXPECT_GT(sparkles->particleCount(), 0u);
  EXPECT_TRUE(chime->isPlaying());
  EXPECT_NE(skeleton->Skeleton()->FindBone("head")->rotation, rotationAtStart);
}

/// Plays a script on the demo (half-size screen) and returns the final scene dump.
nlohmann::ordered_json PlayScript(engine::Engine& engine, const std::string& text) {
  // The dump reads the scene when Dump is called, so creating it before the script runs still
  // gives the final state.
  engine::SceneDump dump(engine.scene());
  dump.SetSizes({1080, 1920}, {540, 960});
  std::string error;
  auto script = engine::InputScript::Parse(text, error);
  EXPECT_TRUE(script) << error;
  engine::ScriptRunner::Host host;
  host.pointerDown = [&](engine::Vec2 p) { engine.events().PointerDown(p); };
  host.pointerMove = [&](engine::Vec2 p) { engine.events().PointerMove(p); };
  host.pointerUp = [&](engine::Vec2 p) { engine.events().PointerUp(p); };
  engine::ScriptRunner runner(std::move(*script), host, dump);
  // Ends when the script is finished or after 600 frames, ten seconds, so a script that never
  // completes cannot hang the test.
  for (int frame = 0; frame < 600 && !runner.finished(); ++frame) {
    // Runs before the tick, so the pointer events it sends are already in place when that frame is
    // processed.
    EXPECT_TRUE(runner.BeforeFrame(1.0 / 60, error)) << error;
    engine.Tick(1.0 / 60);
  }
  return dump.Dump();
}

// Returns the first object with exactly this path, or null if there is none. The pointer leads
// into the dump passed in, so that dump must be kept in a variable for as long as the result is
// used.
const nlohmann::ordered_json* Object(const nlohmann::ordered_json& dump, const std::string& path) {
  for (const auto& o : dump["objects"]) {
    if (o["path"] == path) return &o;
  }
  return nullptr;
}

TEST(DemoScene, ScriptedTapsAndDragsDriveTheControls) {
  engine::Engine engine(engine::EngineOptions{540, 960, true, true});
  BuildDemoScene(engine, DOLLSALON_CONTENT_DIR);
  engine.PlaceCanvases();
  auto* heart = engine.scene().Find("Heart")->GetComponent<engine::SpriteRenderer>();
  auto* doll = engine.scene().Find("Doll")->GetComponent<engine::SpriteRenderer>();

  // Only waits for a frame. Its purpose is the dump, which tells where the controls lie before
  // they are touched.
  auto before = PlayScript(engine, "wait 1");
  const auto* handle = Object(before, "Canvas/Panel/Size/Handle");
  const auto* track = Object(before, "Canvas/Panel/Size");
  const auto* swatch = Object(before, "Canvas/Panel/Swatches/Content/Swatch 1");
  ASSERT_TRUE(handle && track && swatch);
  // Writes the middle of a rectangle as "x y", the form the script commands take. A rectangle at
  // 100, 200 that is 50 wide and 30 high gives "125 215".
  auto centre = [](const nlohmann::ordered_json& o) {
    return std::to_string(int(o["rect"][0].get<float>() + o["rect"][2].get<float>() / 2)) + " " +
           std::to_string(int(o["rect"][1].get<float>() + o["rect"][3].get<float>() / 2));
  };
  const int trackRight = int((*track)["rect"][0].get<float>() + (*track)["rect"][2].get<float>());
  const std::string handleAt = centre(*handle);
  // The part after the space is the handle's y, which keeps the drag level along the track.
  const std::string handleY = handleAt.substr(handleAt.find(' ') + 1);

  // Two taps on the button, a drag of the handle to the track's right edge, then a tap on the
  // swatch. The swatch position from the first dump still holds, since nothing here scrolls the
  // row.
  auto after = PlayScript(engine, "tap-object Canvas/Panel/Sparkle\nwait 2\ntap-object Canvas/Panel/Sparkle\nwait 2\n"
                                  "drag " + handleAt + " " + std::to_string(trackRight) + " " + handleY + " 8\nwait 2\n"
                                  "tap " + centre(*swatch) + "\nwait 2");
  EXPECT_EQ((*Object(after, "Canvas/Panel/Counter"))["text"], "Taps: 2");
  EXPECT_NEAR(doll->transform().localScale().x, 1.2f, 0.02f);  // the slider at its right end
  EXPECT_GT(heart->color.r, 0.99f);  // the first swatch is the pink one
  EXPECT_LT(heart->color.g, 0.35f);

  // A drag along the swatch row scrolls it instead of picking a colour.
  const float xBefore = (*Object(after, "Canvas/Panel/Swatches/Content"))["rect"][0].get<float>();
  // Drags from x 800 to x 200 at the swatch's own height, 600 design pixels to the left.
  auto scrolled = PlayScript(engine, "drag 800 " + centre(*swatch).substr(centre(*swatch).find(' ') + 1) +
                                         " 200 " + centre(*swatch).substr(centre(*swatch).find(' ') + 1) + " 10\nwait 30");
  // A smaller x means the row moved left. Asking for more than 100 pixels rules out a slight
  // shift.
  EXPECT_LT((*Object(scrolled, "Canvas/Panel/Swatches/Content"))["rect"][0].get<float>(), xBefore - 100);
}

TEST(DemoScene, TheUiKitPageOpensAPopUpByNameAndSwitchesLanguage) {
  engine::Engine engine(engine::EngineOptions{540, 960, true, true});
  // Registered as a system of the engine, the bus's poll for pending raises runs with the ticks
  // that PlayScript makes.
  engine.loop().AddSystem(engine::FrameStage::UpdateWaits, "bus", [] { game::EventBus::PollPendingRaises(); });
  BuildDemoScene(engine, DOLLSALON_CONTENT_DIR);
  engine.PlaceCanvases();
  // The order matters: the page is opened before its own buttons are tapped, and the waits give
  // the scene frames to react before the next step.
  auto dump = PlayScript(engine, "wait 2\ntap-object Canvas/UiKit\nwait 5\ntap-object FoundationShowcase/Language\n"
                                 "wait 5\ntap-object FoundationShowcase/OpenPopUp\nwait 40");
  bool popUpShown = false;
  std::string title;
  for (const auto& o : dump["objects"]) {
    const std::string path = o["path"];
    // Matches anything active below the holder, so the test does not depend on the name of the
    // pop-up object.
    if (path.find("FoundationShowcase/PopUpHolder/") == 0 && o["active"].get<bool>()) popUpShown = true;
    if (path.find("FoundationShowcase/Title") == 0 && o.contains("text")) title = o["text"];
  }
  EXPECT_TRUE(popUpShown);
  // The German text shows that the tap on the language button reached the title.
  EXPECT_EQ(title, "Hallo, Puppensalon!");
}

}  // namespace
}  // namespace dollsalon
