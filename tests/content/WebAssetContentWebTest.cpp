/*
 * Runs the real web adapter and the WebAssetLoader beneath it over a scripted transport and a
 * temporary directory, so no network is used. A request moves forward only while the frame driver
 * steps, since its update hook pumps the transport. The loader's configuration is static, so the
 * fixture sets it up before each test and clears it afterwards. One test follows bodies, errors
 * and file copies; the other covers which local files may be read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "content/web/WebAssetContentWeb.h"
#include "engine/async/testing/FrameDriver.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"
#include "net/WebAssetLoader.h"

namespace game {
namespace {

class WebAssetContentWebTest : public ::testing::Test {
 protected:
  // The process id in the directory name keeps test processes running side by side apart, and the
  // directory is wiped first in case an earlier run left files behind.
  WebAssetContentWebTest() : root_(std::filesystem::temp_directory_path() / ("content-web-adapter-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    driver_.GetHooks().update = [this] { transport_.Pump(); };
    WebAssetLoader::ResetForTests();
    WebAssetLoader::Configure({&transport_, (root_ / "tmp").string(), nullptr});
  }
  ~WebAssetContentWebTest() override {
    WebAssetLoader::ResetForTests();
    // The static loader was given the address of transport_, so it is configured empty before that
    // member is destroyed.
    WebAssetLoader::Configure({});
    std::filesystem::remove_all(root_);
  }
  // Steps at most 200 frames, so a request that does not finish is reported as a failure instead
  // of looping without end.
  ContentWebResult Get(ContentWebRequest request) {
    auto task = web_.Get(std::move(request));
    EXPECT_TRUE(driver_.StepUntil([&] { return task.IsCompleted(); }, 200));
    return task.GetResult();
  }

  std::filesystem::path root_;
  engine::testing::FrameDriver driver_;
  engine::FakeHttpTransport transport_;
  WebAssetContentWeb web_;
};

TEST_F(WebAssetContentWebTest, BodiesErrorsPicturesAndFileCopiesComeThroughTheWebAssetLoader) {
  transport_.Script(engine::HttpMethod::Get, "http://h.test/a.json", engine::FakeHttpTransport::Reply::Ok("{\"a\":1}"));
  transport_.Script(engine::HttpMethod::Get, "http://h.test/gone", engine::FakeHttpTransport::Reply::Status(404));
  const auto png = engine::Texture::Create(2, 2, {1, 2, 3, 255})->EncodeToPNG();
  transport_.Script(engine::HttpMethod::Get, "http://h.test/p.png",
                    engine::FakeHttpTransport::Reply::Ok(std::string_view(reinterpret_cast<const char*>(png.data()), png.size())));

  ContentWebRequest text;
  text.url = "http://h.test/a.json";
  text.timeoutSeconds = 4;
  ContentWebResult ok = Get(text);
  EXPECT_TRUE(ok.ok) << ok.error;
  EXPECT_EQ(ok.Text(), "{\"a\":1}");
  ASSERT_EQ(transport_.Sent().size(), 1u);

  ContentWebRequest gone;
  gone.url = "http://h.test/gone";
  ContentWebResult failed = Get(gone);
  EXPECT_FALSE(failed.ok);
  EXPECT_FALSE(failed.error.empty());

  ContentWebRequest picture;
  picture.url = "http://h.test/p.png";
  picture.asTexture = true;
  picture.caching = ContentCaching::LocalFirst;
  // The "copies" directory is not created here, so the load itself has to make it before writing
  // the file.
  picture.cachePath = (root_ / "copies" / "p.png").string();
  ContentWebResult first = Get(picture);
  ASSERT_TRUE(first.ok) << first.error;
  ASSERT_TRUE(first.texture);
  EXPECT_EQ(first.texture->Width(), 2);
  EXPECT_TRUE(std::filesystem::exists(picture.cachePath));
  // Forgets the first download, so the later check on Sent() covers the second request alone. That
  // one must return the same bytes as the original picture, read from the file copy.
  transport_.ClearSent();
  ContentWebResult second = Get(picture);
  EXPECT_TRUE(second.ok);
  EXPECT_TRUE(second.texture);
  EXPECT_EQ(second.bytes, png);
  EXPECT_TRUE(transport_.Sent().empty()) << "local-first reads the file copy";

  // Reuses the address of the JSON body: the download itself works, but the body is no picture, so
  // the result must not be ok.
  ContentWebRequest notPicture = text;
  notPicture.asTexture = true;
  EXPECT_FALSE(Get(notPicture).ok);
  // Called on the adapter directly because the task has to be faulted at once, without a single
  // frame stepped.
  auto blank = web_.Get(ContentWebRequest{});
  ASSERT_TRUE(blank.IsFaulted()) << "a blank address is refused, never sent";
  EXPECT_THROW(blank.GetResult(), std::invalid_argument);
}

TEST_F(WebAssetContentWebTest, OnlyTheBuiltInContentsFilesAreReadAndOtherFileAddressesFailUnread) {
  const auto content = root_ / "builtin";
  std::filesystem::create_directories(content / "config");
  ASSERT_TRUE(engine::Files::WriteAllText((content / "config/doll.json").string(), R"({"ok":1})"));
  ASSERT_TRUE(engine::Files::WriteAllText((root_ / "secret.txt").string(), "device's own file"));
  std::filesystem::create_directory_symlink(root_, content / "link");
  // The unqualified Get is the fixture's helper, so each address is stepped to completion.
  auto get = [&](const std::string& url) {
    ContentWebRequest request;
    request.url = url;
    return Get(std::move(request));
  };
  web_.SetLocalContentRoots({content.string() + "/"});
  const ContentWebResult inside = get("file://" + (content / "config/doll.json").string());
  EXPECT_TRUE(inside.ok) << inside.error;
  EXPECT_EQ(inside.Text(), R"({"ok":1})");
  // The file secret.txt lies beside the content root. "config/../../" climbs out to it, and "link"
  // points at the parent directory, so both addresses start with the root's path yet lead outside
  // it; comparing the text alone would let them through. A plain path without a scheme is refused
  // as well.
  for (const std::string& url : {"file://" + (root_ / "secret.txt").string(), (root_ / "secret.txt").string(),
                                 "file://" + (content / "config/../../secret.txt").string(),
                                 "file://" + (content / "link/secret.txt").string(), std::string("file:///etc/passwd")}) {
    SCOPED_TRACE(url);
    const ContentWebResult outside = get(url);
    EXPECT_FALSE(outside.ok);
    EXPECT_TRUE(outside.bytes.empty());
    EXPECT_NE(outside.error.find("outside the built-in content"), std::string::npos) << outside.error;
  }
  EXPECT_TRUE(transport_.Sent().empty());
}

}  // namespace
}  // namespace game
