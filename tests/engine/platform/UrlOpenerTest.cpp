/*
 * Checks how an address reaches the program that opens it. DesktopUrlOpener vets the address and
 * starts a real program, with the address as a single argument; RecordingUrlOpener starts nothing
 * and keeps a list.
 */
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/TempFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

using testing::TempFolder;

TEST(DesktopUrlOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
  TempFolder temp;
  // A stand-in handler that records its arguments, one per line.
  const std::string handler = temp / "handler.sh";
  ASSERT_TRUE(Files::WriteAllText(
      handler, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.out\"\n"));
  // Without the execute bit the script could not be started as a program.
  ASSERT_EQ(::chmod(handler.c_str(), 0700), 0);
  DesktopUrlOpener opener(handler);
  const std::string url = "https://example.com/a b?x=1&y=$(touch pwned);`id`";
  EXPECT_EQ(opener.OpenUrlAndWait(url), 0);
  // A single output line shows that the space did not split the address; a shell would also have
  // run the touch.
  EXPECT_EQ(Files::ReadAllText(handler + ".out"), url + "\n");
  EXPECT_FALSE(Files::Exists(temp / "pwned"));
  EXPECT_FALSE(Files::Exists("pwned"));
}

TEST(DesktopUrlOpener, RefusesAddressesThatCouldBeMisread) {
  ScopedLogCapture log;
  // This program succeeds whatever it is given, so a false result has to come from the check.
  DesktopUrlOpener opener("/bin/true");
  for (const char* url : {"", "--help", "-x", "https://a\nb", "https://a\x7f"}) {
    EXPECT_FALSE(DesktopUrlOpener::IsSafeToPass(url)) << url;
    EXPECT_FALSE(opener.OpenUrl(url)) << url;
  }
  EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
  EXPECT_TRUE(DesktopUrlOpener::IsSafeToPass("market://details?id=com.example"));
}

TEST(DesktopUrlOpener, MissingHandlerIsAnErrorNotACrash) {
  ScopedLogCapture log;
  DesktopUrlOpener opener("/nonexistent/handler-program");
  EXPECT_FALSE(opener.OpenUrl("https://example.com"));
  // An empty optional means no program ran, as distinct from an exit code.
  EXPECT_FALSE(opener.OpenUrlAndWait("https://example.com").has_value());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot start"));
}

TEST(RecordingUrlOpener, RecordsInOrderAndAnswersTheSetResult) {
  RecordingUrlOpener opener;
  EXPECT_TRUE(opener.OpenUrl("https://one"));
  opener.SetResult(false);
  // The address is recorded even when the answer is false.
  EXPECT_FALSE(opener.OpenUrl("https://two"));
  EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"https://one", "https://two"}));
}

}  // namespace
}  // namespace engine
