// The care doll's mouth: open on the teeth pages, shining for a moment after a kind of bad thing is gone.

#include "care/DollSkinningCare.h"

#include "tests/care/CareFixture.h"

namespace game::testing {
namespace {

class CareDollMouth : public CareFixture {
 protected:
  void SetUp() override {
    CareFixture::SetUp();
    EventBus::Subscribe(&audio);
    engine::Scene& scene = engine.scene();
    engine::GameObject& root = scene.CreateGameObject("DollSkinningCare");
    // Switched off until its four parts are set, so that activating the doll below finds them in
    // place.
    root.SetActive(false);
    doll = &root.AddComponent<DollSkinningCare>();
    // Each pair holds the address of a doll field, so assigning through part fills that field.
    for (auto [name, part] :
         {std::pair{"mouth", &doll->mouth}, std::pair{"mouthOpen", &doll->mouthOpen},
          std::pair{"mouthShine", &doll->mouthShine}, std::pair{"cheeks", &doll->cheeks}}) {
      *part = &scene.CreateGameObject(name, &root.transform());
    }
    root.SetActive(true);
  }
  void TearDown() override {
    // The recorder is a member of this fixture and leaves the bus while it still exists.
    EventBus::Unsubscribe(&audio);
    CareFixture::TearDown();
  }
  bool Shown(const engine::Ref<engine::GameObject>& part) const { return part->activeSelf(); }

  RecordingAudio audio;
  DollSkinningCare* doll = nullptr;
};

TEST_F(CareDollMouth, AShineShowsTheShiningMouthForOneAndAHalfSeconds) {
  EXPECT_FALSE(doll->MouthShining()) << "at rest";
  doll->StartShine();
  EXPECT_TRUE(doll->MouthShining());
  EXPECT_TRUE(Shown(doll->mouth)) << "the shine lies over the normal mouth";
  // 1.4 s is just before the end at 1.5 s, and the next check at 1.6 s just after it.
  Seconds(1.4);
  EXPECT_TRUE(doll->MouthShining());
  Seconds(0.2);
  EXPECT_FALSE(doll->MouthShining());
}

TEST_F(CareDollMouth, AnOpenMouthKeepsItsTreatmentPictureThroughAShine) {
  doll->OnActiveSlotsChanged(true);
  doll->StartShine();
  EXPECT_FALSE(doll->MouthShining());
  EXPECT_TRUE(Shown(doll->mouthOpen));
  EXPECT_TRUE(Shown(doll->cheeks));

  // The page changes during a shine that began on a closed mouth: the open mouth hides the shine.
  doll->OnActiveSlotsChanged(false);
  doll->StartShine();
  EXPECT_TRUE(doll->MouthShining());
  doll->OnActiveSlotsChanged(true);
  EXPECT_FALSE(doll->MouthShining());
  EXPECT_TRUE(Shown(doll->mouthOpen));
  // Outlasts the shine's 1.5 s: its end must not bring the closed mouth back in place of the open
  // one.
  Seconds(2);
  EXPECT_FALSE(doll->MouthShining());
  EXPECT_TRUE(Shown(doll->mouthOpen));
}

TEST_F(CareDollMouth, TheFirstOfTwoOverlappingShinesToEndBringsTheNormalMouthBack) {
  doll->StartShine();
  Seconds(1.0);
  doll->StartShine();
  // Time is now 1.6 s: the first shine ended at 1.5 s, while the second alone would have run until
  // 2.5 s.
  Seconds(0.6);
  EXPECT_FALSE(doll->MouthShining());
  EXPECT_TRUE(Shown(doll->mouth));
}

}  // namespace
}  // namespace game::testing
