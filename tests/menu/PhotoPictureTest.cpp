// The pictures of the photo screen: the photo's file name, the desktop's pictures folder and photo
// gallery, the photo kept and copied with its toast, and the doll's 1024 x 1024 picture framed on her
// outline with the backdrop's state put back.

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/PicturesFolder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/Doll.h"
#include "foundation/platform/Platform.h"
#include "menu/photo/IWhiteScreenForPhoto.h"
#include "menu/photo/PhotoFiles.h"
#include "menu/photo/ScreenShotRenderController.h"
#include "tests/support/TempFolder.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

// Each part is zero-padded to a fixed width: 14:05:09 turns into 140509 and midnight into 000000,
// never 12. The middle row sits on the last second of a year, where a mix-up of local fields or a
// rounding up would show at once.
TEST(PhotoFilesTest, ThePhotoIsNamedAfterTheWordAndTheLocalTimeOnTheTwentyFourHourClock) {
  struct Case {
    engine::DateTime at;
    const char* name;
  };
  const Case cases[] = {
      {engine::DateTime(2031, 3, 2, 14, 5, 9), "dollName 2031-03-02 140509.jpg"},
      {engine::DateTime(2030, 12, 31, 23, 59, 59), "dollName 2030-12-31 235959.jpg"},
      {engine::DateTime(2031, 1, 1, 0, 0, 0), "dollName 2031-01-01 000000.jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(PhotoFiles::PhotoFileName("dollName", c.at), c.name);
}

// Numbering starts at (2), since the plain name counts as the first. The method has no memory of
// its own: it learns which names are in use only through the callback.
TEST(PhotoFilesTest, PhotosWithinOneSecondGetNamesOfTheirOwn) {
  std::set<std::string> taken;
  const engine::DateTime at(2031, 3, 2, 14, 5, 9);
  // Captured by reference, so each name inserted at the end of a turn counts as taken in the next.
  auto isTaken = [&](const std::string& n) { return taken.contains(n); };
  for (const char* expected : {"dollName 2031-03-02 140509.jpg", "dollName 2031-03-02 140509 (2).jpg",
                               "dollName 2031-03-02 140509 (3).jpg"}) {
    const std::string name = PhotoFiles::FreePhotoFileName("dollName", at, isTaken);
    EXPECT_EQ(name, expected);
    taken.insert(name);
  }
}

TEST(PicturesFolderTest, FollowsTheXdgSettingThenTheUserDirsFileThenHomePictures) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::optional<std::string> userDirs;
    std::string expected;
  };
  // The first row fills both sources with different folders, so only the right precedence passes.
  // A relative entry such as "Bilder" is ignored and falls back to Pictures under HOME, while a
  // missing HOME leaves nothing to build on and gives an empty path.
  const Case cases[] = {
      {"variable",
       {{"HOME", "/home/ann"}, {"XDG_PICTURES_DIR", "/data/pics"}},
       "XDG_PICTURES_DIR=\"$HOME/Bilder\"",
       "/data/pics"},
      {"user dirs",
       {{"HOME", "/home/ann"}},
       "# written by xdg-user-dirs\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/ann/Bilder"},
      {"absolute", {{"HOME", "/home/ann"}}, "XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
      {"relative refused", {{"HOME", "/home/ann"}}, "XDG_PICTURES_DIR=\"Bilder\"", "/home/ann/Pictures"},
      {"no file", {{"HOME", "/home/ann"}}, std::nullopt, "/home/ann/Pictures"},
      {"nothing", {}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    std::string readPath;
    // Answers like getenv: null for an unset variable, otherwise a pointer into the row's map,
    // which outlives the call.
    auto env = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    // Notes the path asked for and hands back the row's text; nullopt plays a file that is not
    // there.
    auto read = [&](const std::string& path) {
      readPath = path;
      return c.userDirs;
    };
    EXPECT_EQ(engine::PicturesFolder::Locate(env, read), c.expected) << c.what;
    // The path is checked only where the file has to be consulted. With the variable set there is
    // no need to read it, and without HOME there is no folder to look in.
    if (c.env.contains("HOME") && !c.env.contains("XDG_PICTURES_DIR")) {
      EXPECT_EQ(readPath, "/home/ann/.config/user-dirs.dirs") << c.what;
    }
  }
}

// Keeps the toast texts in order so that tests can check both the wording and the number; the two
// integers of a toast are dropped.
struct RecordingDevice final : IDeviceSupport {
  void ShowToast(const std::string& message, int, int) override { toasts.push_back(message); }
  bool IsPackageInstalled(const std::string&) override { return false; }
  void LaunchOrInstall(const std::vector<std::string>&) override {}
  std::vector<std::string> toasts;
};

// Stands in for the white cover and counts how often a capture calls for a flash. The fixture
// subscribes and unsubscribes it by hand, as it is not a scene component.
class Flash final : public IWhiteScreenForPhoto {
 public:
  void TakeScreenShot() override { ++flashes; }
  int flashes = 0;
};

/// A doll as the photo set holds one: a sprite of `height` units standing on `bottom`.
class TestDoll final : public engine::ComponentT<TestDoll, Doll> {};

class PhotoPictureTest : public ::testing::Test {
 protected:
  PhotoPictureTest() {
    // The bus, the controller and the market settings keep static state that outlives a test, so
    // it is cleared before anything here registers itself.
    EventBus::ResetForTests();
    ScreenShotRenderController::ResetForTests();
    MarketSettings::ResetForTests();
    flash.Subscribe();
    // The clock is set by hand and not advanced, so all photos of one test fall in the same second
    // and their file names can be written out in full.
    clock.SetUtcNow(engine::DateTime(2031, 3, 2, 14, 5, 9, 0, engine::DateTimeKind::Utc));
    auto& market = engine.scene().CreateGameObject("MarketSettings").AddComponent<MarketSettings>();
    market.currentBuildPlatform = PlatformEnum::PlayMarket;
    market.SetServices({.deviceSupport = &device,
                        .urlOpener = nullptr,
                        .clock = &clock,
                        .serverAddresses = {},
                        .makeNotifications = {}});

    engine::Scene& scene = engine.scene();
    engine::GameObject& screen = scene.CreateGameObject("PhotoScreen");
    engine::GameObject& cameraObject = scene.CreateGameObject("PhotoCamera", &screen.transform());
    cameraObject.transform().SetPosition({0, 0, -10});
    camera = &cameraObject.AddComponent<engine::Camera>();
    camera->orthographicSize = 9.6f;
    camera->backgroundColor = {0.2f, 0.2f, 0.2f, 1};
    cameraObject.SetActive(false);  // renders only when asked
    engine::GameObject& set = scene.CreateGameObject("PhotoSet", &screen.transform());
    engine::GameObject& dollParent = scene.CreateGameObject("DollParent", &set.transform());
    engine::GameObject& backdropObject = scene.CreateGameObject("Backdrop", &set.transform());
    backdrop = &backdropObject.AddComponent<engine::SpriteRenderer>();
    // Four pixels at 0.1 pixels per unit make a square of 40 units, enough to cover the whole view
    // of the photo camera.
    backdrop->sprite =
        engine::Sprite::Create(engine::Texture::Create(4, 4, {255, 255, 255, 255}), {}, {0.5f, 0.5f}, 0.1f);
    // Tints the white texture: 0.4 * 255 = 102 red and 1.0 * 255 = 255 blue, the values the photo
    // test looks for in a corner.
    backdrop->color = {0.4f, 0.6f, 1.0f, 1};
    backdrop->sortingOrder = -10;

    auto& controller =
        scene.CreateGameObject("ScreenShotRenderController").AddComponent<ScreenShotRenderController>();
    controller.photoCamera = camera;
    controller.parentInScreenShotScreen = &screen;
    controller.parentInPhotoScreen = &screen;
    controller.boundsObjectHolder = &dollParent;
    controller.allObjectHolder = &set;
    controller.backgroundImage = backdrop;
    // The kept photo and the gallery's copy go to separate folders below one temporary folder, so
    // each can be checked without the other.
    controller.services.photoFolder = folder / "persistent";
    controller.services.gallery = &gallery;
    render = &controller;
    holder = &dollParent;
  }
  // The scene is cleared in the body, while the clock, device and gallery its components point to
  // are still alive; members are destroyed only afterwards.
  ~PhotoPictureTest() override {
    flash.Unsubscribe();
    engine.scene().Clear();
    EventBus::ResetForTests();
  }

  /// A 2-unit-wide red doll standing on y = bottom, `height` units tall.
  engine::GameObject& AddDoll(float bottom, float height) {
    engine::GameObject& doll = engine.scene().CreateGameObject("Doll", &holder->transform());
    doll.AddComponent<TestDoll>();
    auto& body = doll.AddComponent<engine::SpriteRenderer>();
    // The pivot at the middle of the lower edge makes the object's y the doll's lowest point, and
    // one pixel per unit makes the texture size her size. The cast drops fractions, so pass whole
    // heights.
    body.sprite = engine::Sprite::Create(
        engine::Texture::Create(2, static_cast<int>(height), {255, 0, 0, 255}), {}, {0.5f, 0}, 1.0f);
    doll.transform().SetPosition({0, bottom, 0});
    return doll;
  }

  // Rendering is on because the tests read pixels back; sound stays silent.
  engine::Engine engine{
      engine::EngineOptions{.width = 270, .height = 480, .render = true, .silentAudio = true}};
  TempFolder folder;
  engine::ManualClock clock;
  RecordingDevice device;
  // Built from `folder`, so it has to be declared after it.
  DesktopPhotoGallery gallery{folder / "Pictures"};
  Flash flash;
  engine::Camera* camera = nullptr;
  engine::SpriteRenderer* backdrop = nullptr;
  engine::GameObject* holder = nullptr;
  ScreenShotRenderController* render = nullptr;
};

TEST_F(PhotoPictureTest, TheDollsPictureStandsHerLowestPointOnItsLowerEdgeOnTransparency) {
  AddDoll(-3, 8);
  // Taken before the capture, which frames the doll with this same camera and has to return it
  // afterwards.
  const engine::Vec3 before = camera->transform().position();
  std::shared_ptr<engine::Texture> picture = render->TakeDollScreenShot();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 1024);
  EXPECT_EQ(picture->Height(), 1024);
  // 16 units over 1024 pixels: the doll spans the bottom 8 * 64 rows, 2 * 64 columns round the middle.
  EXPECT_EQ(picture->GetPixel32(512, 4).r, 255);
  EXPECT_EQ(picture->GetPixel32(512, 4).a, 255);
  // Samples lie four pixels to either side of the doll's upper edge at row 512, which keeps
  // blending on the edge itself out of the check.
  EXPECT_EQ(picture->GetPixel32(512, 8 * 64 - 4).a, 255);
  EXPECT_EQ(picture->GetPixel32(512, 8 * 64 + 4).a, 0);
  // Her left edge is at column 512 - 64 = 448; column 444 is just outside it, at a height where
  // she is drawn.
  EXPECT_EQ(picture->GetPixel32(512 - 64 - 4, 100).a, 0);
  // Nothing else is drawn: the backdrop is hidden for the doll's picture.
  EXPECT_EQ(picture->GetPixel32(0, 0), (engine::Color32{0, 0, 0, 0}));
  EXPECT_EQ(picture->GetPixel32(1023, 1023), (engine::Color32{0, 0, 0, 0}));
  // The camera is back as the designer left it.
  EXPECT_EQ(camera->transform().position(), before);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 9.6f);
}

TEST_F(PhotoPictureTest, ACaptureLeavesTheBackdropAsItFoundIt) {
  AddDoll(-3, 8);
  // Both starting states are needed: a capture that simply switched the backdrop on at the end
  // would pass with `true` alone.
  for (bool shown : {true, false}) {
    backdrop->SetEnabled(shown);
    std::shared_ptr<engine::Texture> picture = render->TakeDollScreenShot();
    EXPECT_EQ(backdrop->enabled(), shown) << "after the doll's picture";
    render->TakeScreenShot();
    EXPECT_EQ(backdrop->enabled(), shown) << "after the photo";
    // Hiding must go through the renderer's own switch and leave the object active.
    EXPECT_TRUE(backdrop->gameObject().activeSelf());
  }
}

TEST_F(PhotoPictureTest, ADollWithoutRenderersOrNoDollIsFramedOnAOneUnitBoxAroundTheHolder) {
  holder->transform().SetPosition({1, 2, 0});
  // The second value holds half sizes, so 0.5 each way is the one-unit box, centred on the holder
  // at (1, 2, 0). Here the holder is still empty.
  EXPECT_EQ(ScreenShotRenderController::CalculateBounds(*holder),
            (engine::Bounds{{1, 2, 0}, {0.5f, 0.5f, 0.5f}}));
  engine::GameObject& bare = engine.scene().CreateGameObject("Bare", &holder->transform());
  bare.AddComponent<TestDoll>();
  // A renderer on a child of the doll does not count.
  engine::GameObject& child = engine.scene().CreateGameObject("Child", &bare.transform());
  // Were this sprite counted, the box would take its size and place instead of the fallback's.
  child.AddComponent<engine::SpriteRenderer>().sprite = engine::Sprite::Create(engine::Texture::Create(4, 4));
  EXPECT_EQ(ScreenShotRenderController::CalculateBounds(*holder),
            (engine::Bounds{{1, 2, 0}, {0.5f, 0.5f, 0.5f}}));
}

TEST_F(PhotoPictureTest, ThePhotoIsKeptAsAJpegCopiedIntoTheAlbumAndTheToastSaysSo) {
  AddDoll(-3, 8);
  // No frame is ticked before the checks, so the flash, both files and the toast must be done when
  // the call returns.
  render->TakeScreenShot();
  EXPECT_EQ(flash.flashes, 1);
  const std::string name = "dollName 2031-03-02 140509.jpg";
  const std::string kept = folder / ("persistent/" + name);
  const std::string copied = folder / ("Pictures/Doll Salon/" + name);
  ASSERT_TRUE(fs::exists(kept));
  ASSERT_TRUE(fs::exists(copied));
  // Decoding the copy proves that a whole image was written, not just a file with the right name.
  std::shared_ptr<engine::Texture> photo = engine::Texture::FromImage(*engine::Files::ReadAllBytes(copied));
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->Width(), camera->pixelWidth());
  EXPECT_EQ(photo->Height(), camera->pixelHeight());
  // The backdrop fills the photo; the doll stands in its middle.
  const engine::Color32 corner = photo->GetPixel32(2, photo->Height() - 3);
  // JPEG is lossy, so colours are compared with a margin of 12 instead of exactly.
  EXPECT_NEAR(corner.b, 255, 12);
  EXPECT_NEAR(corner.r, 102, 12);
  EXPECT_EQ(device.toasts, std::vector<std::string>{"Image saved to Gallery!"});

  // A second photo in the same second keeps the first.
  render->TakeScreenShot();
  // The name is chosen anew for each photo: 140509 is in use by now, so the album gets (2).
  EXPECT_TRUE(fs::exists(folder / "Pictures/Doll Salon/dollName 2031-03-02 140509 (2).jpg"));
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_EQ(device.toasts.size(), 2u);
}

TEST_F(PhotoPictureTest, WithoutABackdropThePhotoIsWhiteBehindTheDoll) {
  // The camera's own background is grey, 0.2 * 255 = 51, so white can only come from the capture
  // itself. The texture is compared exactly, as it has not been through JPEG.
  render->backgroundImage = nullptr;
  backdrop->gameObject().SetActive(false);
  std::shared_ptr<engine::Texture> photo = render->CaptureTexture(false, true);
  EXPECT_EQ(photo->GetPixel32(5, 5), (engine::Color32{255, 255, 255, 255}));
}

TEST_F(PhotoPictureTest, APicturesFolderThatCannotBeWrittenShowsNoToastAndTheLogSaysWhy) {
  // A file where the pictures folder should be.
  ASSERT_TRUE(engine::Files::WriteAllText(folder / "Blocked", "not a folder").IsOk());
  // No folder can be made at a path already held by a file, so the copy fails while the persistent
  // folder still works.
  DesktopPhotoGallery blocked(folder / "Blocked");
  render->services.gallery = &blocked;
  engine::ScopedLogCapture log;
  render->TakeScreenShot();
  // The toast promises a photo in the gallery, so it depends on that copy and not on the kept
  // file.
  EXPECT_TRUE(device.toasts.empty());
  EXPECT_TRUE(fs::exists(folder / "persistent/dollName 2031-03-02 140509.jpg")) << "the kept photo stays";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Photo: dollName 2031-03-02 140509.jpg was not saved to the gallery"));
  EXPECT_TRUE(log.Contains("could not be made"));

  // An empty path is what the folder lookup gives when HOME is unset; it fails for a reason of its
  // own, with its own log text.
  DesktopPhotoGallery none("");
  render->services.gallery = &none;
  // Drops the first failure's lines, so the next check cannot be met by them.
  log.Clear();
  render->TakeScreenShot();
  EXPECT_TRUE(device.toasts.empty());
  EXPECT_TRUE(log.Contains("no pictures folder"));
}

}  // namespace
}  // namespace game::testing
