/*
 * Tests how the double serves static files: headers and bodies, conditional requests, and the
 * refusal of paths that lead out of the content folder. SetUp builds a temporary tree with one
 * served file, a text file outside the served folder and a symlink leading to it; TearDown removes
 * the tree once the server has stopped. Files get a fixed modification time, so date headers can
 * be compared as text. Most requests use client_, while RawGet opens its own socket where the path
 * must arrive unchanged.
 */
#include "ServerTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <fstream>

namespace gameserver::test {
namespace {

constexpr std::int64_t kModified = 1700000000;  // Tue, 14 Nov 2023 22:13:20 GMT

// Returns void because ASSERT_EQ can only be used in functions that return nothing.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
  // Access time and modification time, each in seconds and microseconds. The temporary stream
  // above is closed at the end of its statement, so no later write can overwrite the time set
  // here.
  const timeval times[2] = {{kModified, 0}, {kModified, 0}};
  ASSERT_EQ(::utimes(file.c_str(), times), 0);
}

// Sends the request target byte for byte, as a hostile client would; an HTTP library would
// normalise or encode it first.
std::string RawGet(int port, const std::string& target) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return {};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Stays empty when connecting or sending fails, which callers must check for.
  std::string reply;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    // "Connection: close" makes the server end the connection after its reply; the receive loop
    // relies on that to know when to stop.
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    if (::send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      ssize_t got = 0;
      while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  return reply;
}

class StaticHostTest : public ServerTest {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    base_ = std::filesystem::temp_directory_path() /
            ("gameserver-static-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears leftovers under the same name; creating the symlink below would throw if it already
    // existed.
    std::filesystem::remove_all(base_);
    WriteFile(base_ / "content" / "configs" / "main.json", R"({"additionalConfigs":[]})");
    // Lies beside the content folder and not in it, so its text must not appear in a reply.
    WriteFile(base_ / "secret.txt", "top secret");
    // The link points back to base_, so /link/secret.txt reaches the outside file without a single
    // "..". The content folder exists by now because WriteFile created it.
    std::filesystem::create_directory_symlink(base_, base_ / "content" / "link");
    // Comes after base_ is set, because the base SetUp calls ContentDir(), which is built from it.
    ServerTest::SetUp();
  }

  void TearDown() override {
    ServerTest::TearDown();
    // remove_all deletes the symlink itself and does not follow it, so the link back to base_
    // causes no loop.
    std::filesystem::remove_all(base_);
  }

  std::filesystem::path ContentDir() const override { return base_ / "content"; }

  std::filesystem::path base_;
};

TEST_F(StaticHostTest, GetServesTheFileWithLengthTypeAndModificationDate) {
  const auto result = client_->Get("/configs/main.json");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, R"({"additionalConfigs":[]})");
  EXPECT_EQ(result->get_header_value("Content-Length"), "24");
  EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(result->get_header_value("Last-Modified"), "Tue, 14 Nov 2023 22:13:20 GMT");
}

TEST_F(StaticHostTest, HeadGivesTheHeadersWithoutTheBody) {
  const auto result = client_->Head("/configs/main.json");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_TRUE(result->body.empty());
  // HEAD announces the 24 bytes a GET would send, although no body follows.
  EXPECT_EQ(result->get_header_value("Content-Length"), "24");
  EXPECT_EQ(result->get_header_value("Last-Modified"), "Tue, 14 Nov 2023 22:13:20 GMT");
  const auto requests = server_->Recorder().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "HEAD");
}

TEST_F(StaticHostTest, IfModifiedSinceAnswersNotModifiedOnlyForACurrentCopy) {
  // A copy dated exactly like the file is current and gets 304. One second older, at 22:13:19, the
  // file is sent again, and a date that cannot be read is ignored.
  auto result = client_->Get("/configs/main.json", {{"If-Modified-Since", "Tue, 14 Nov 2023 22:13:20 GMT"}});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 304);
  EXPECT_TRUE(result->body.empty());
  result = client_->Get("/configs/main.json", {{"If-Modified-Since", "Tue, 14 Nov 2023 22:13:19 GMT"}});
  EXPECT_EQ(result->status, 200);
  result = client_->Get("/configs/main.json", {{"If-Modified-Since", "yesterday"}});
  EXPECT_EQ(result->status, 200);
}

TEST_F(StaticHostTest, MissingFilesAndFoldersAreNotFound) {
  // Folders answer like missing files, with or without the final slash: no listing and no index
  // page.
  for (const char* path : {"/configs/none.json", "/configs", "/configs/", "/"}) {
    const auto result = client_->Get(path);
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->status, 404) << path;
  }
}

TEST_F(StaticHostTest, PathsThatTryToLeaveTheFolderAreRefused) {
  // "/configs/./main.json" would stay inside the folder and still has to be refused, so the rule
  // is stricter than checking where a path ends up.
  const std::vector<std::string> targets = {
      "/../secret.txt",
      "/configs/../../secret.txt",
      "/%2e%2e/secret.txt",
      "/configs/%2E%2E/%2e%2e/secret.txt",
      "/..%2fsecret.txt",
      "/configs/..%5c..%5csecret.txt",
      "/configs/..\\..\\secret.txt",
      "/link/secret.txt",
      "//" + (base_ / "secret.txt").string(),
      "/configs/./main.json",
      "/configs/main.json%00.png",
  };
  for (const auto& target : targets) {
    const std::string reply = RawGet(server_->Port(), target);
    ASSERT_FALSE(reply.empty()) << target;
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the reply begins with this status.
    EXPECT_EQ(reply.rfind("HTTP/1.1 400", 0), 0u) << target << "\n" << reply.substr(0, 40);
    EXPECT_EQ(reply.find("top secret"), std::string::npos) << target;
  }
  EXPECT_EQ(RawGet(server_->Port(), "/configs/main.json").rfind("HTTP/1.1 200", 0), 0u) << "the raw client itself works";
}

TEST(HttpDate, FormatsAndParsesThePreferredForm) {
  EXPECT_EQ(StaticHost::FormatHttpDate(kModified), "Tue, 14 Nov 2023 22:13:20 GMT");
  EXPECT_EQ(StaticHost::FormatHttpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
  EXPECT_EQ(StaticHost::ParseHttpDate("Tue, 14 Nov 2023 22:13:20 GMT"), kModified);
  // In turn: nothing at all, no zone, an unknown month, the older form with a long day name and
  // dashes, and one character too many at the end.
  for (const char* bad : {"", "Tue, 14 Nov 2023 22:13:20", "Tue, 14 Foo 2023 22:13:20 GMT", "Tuesday, 14-Nov-23 22:13:20 GMT",
                          "Tue, 14 Nov 2023 22:13:20 GMTx"}) {
    EXPECT_FALSE(StaticHost::ParseHttpDate(bad)) << bad;
  }
}

}  // namespace
}  // namespace gameserver::test
