/*
 * Pins down how text becomes a normalised, escaped URI and how that URI maps to local and
 * cache-relative paths. The tests run tables of inputs through the parser and compare the parts,
 * so a row shows the exact form expected. Dot segments are resolved while parsing, before a
 * relative path is taken; the raw-path variant skips that step and refuses ".." instead. Form
 * encoding and percent unescaping are checked separately, since they are not inverses of each
 * other.
 */
#include "engine/net/Uri.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Expected parts are in escaped form. The query comes without its "?", and a file URI has an empty
// host and port -1.
struct ParseCase {
  const char* text;
  const char* absolute;
  const char* scheme;
  const char* host;
  int port;
  const char* path;
  const char* query;
};

TEST(Uri, ParsesAbsoluteUrisIntoTheirEscapedParts) {
  // In the Example.COM row, scheme and host are lowercased and the default port 80 leaves the
  // absolute form, yet Port() still reports 80 and the path keeps its case. An existing %20 stays
  // as it is, while a lone % becomes %25. The fragment shows in the absolute form but not in
  // Query().
  const ParseCase cases[] = {
      {"https://cdn.example.com/configs/main.json", "https://cdn.example.com/configs/main.json", "https",
       "cdn.example.com", 443, "/configs/main.json", ""},
      {"HTTP://Example.COM:80/A/b?x=1&y=Z", "http://example.com/A/b?x=1&y=Z", "http", "example.com", 80, "/A/b",
       "x=1&y=Z"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/", "http", "127.0.0.1", 8080, "/", ""},
      {"http://h/a b/\xC3\xA9.png", "http://h/a%20b/%C3%A9.png", "http", "h", 80, "/a%20b/%C3%A9.png", ""},
      {"http://h/already%20escaped/100%", "http://h/already%20escaped/100%25", "http", "h", 80,
       "/already%20escaped/100%25", ""},
      {"http://h/a/./b/../c/", "http://h/a/c/", "http", "h", 80, "/a/c/", ""},
      {"http://h/../../etc/passwd", "http://h/etc/passwd", "http", "h", 80, "/etc/passwd", ""},
      {"http://h/x\\y", "http://h/x%5Cy", "http", "h", 80, "/x%5Cy", ""},
      {"http://h/p?q=a b#frag", "http://h/p?q=a%20b#frag", "http", "h", 80, "/p", "q=a%20b"},
      {"http://[::1]:9000/v", "http://[::1]:9000/v", "http", "[::1]", 9000, "/v", ""},
      {"  http://h/trimmed \n", "http://h/trimmed", "http", "h", 80, "/trimmed", ""},
      {"file:///tmp/cache/a.json", "file:///tmp/cache/a.json", "file", "", -1, "/tmp/cache/a.json", ""},
      {"/tmp/cache/a b.json", "file:///tmp/cache/a%20b.json", "file", "", -1, "/tmp/cache/a%20b.json", ""},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto uri = Uri::Parse(c.text, &error);
    // Stops the test here on failure, because the lines below dereference the result.
    ASSERT_TRUE(uri.has_value()) << error;
    EXPECT_EQ(uri->AbsoluteUri(), c.absolute);
    EXPECT_EQ(uri->Scheme(), c.scheme);
    EXPECT_EQ(uri->Host(), c.host);
    EXPECT_EQ(uri->Port(), c.port);
    EXPECT_EQ(uri->Path(), c.path);
    EXPECT_EQ(uri->Query(), c.query);
    // The escaped form is a fixed point: parsing it again changes nothing.
    EXPECT_EQ(Uri::Parse(uri->AbsoluteUri())->AbsoluteUri(), uri->AbsoluteUri());
  }
}

TEST(Uri, RejectsTextThatIsNotAnAbsoluteUri) {
  const char* cases[] = {"",           "   ",           "relative/path.json", "://nohost",
                         "http:/x",    "http:///path",  "http://h:99999/",    "http://h:12ab/",
                         "http://a b/", "http://[::1/x", "1http://h/",         "ht tp://h/"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(Uri::Parse(text, &error).has_value());
    EXPECT_FALSE(error.empty());
  }
}

TEST(Uri, SegmentsAndLastSegmentSkipEmptyOnes) {
  // The double slash makes an empty segment, which Segments() drops but PathAndQuery() keeps.
  const auto uri = Uri::Parse("http://h/contest//images/doll%201.png?size=2");
  ASSERT_TRUE(uri);
  EXPECT_EQ(uri->Segments(), (std::vector<std::string>{"contest", "images", "doll%201.png"}));
  EXPECT_EQ(uri->LastSegment(), "doll%201.png");
  EXPECT_EQ(uri->PathAndQuery(), "/contest//images/doll%201.png?size=2");
  EXPECT_EQ(Uri::Parse("http://h/")->LastSegment(), "");
  EXPECT_EQ(Uri::Parse("http://h/dir/")->LastSegment(), "dir");
}

TEST(Uri, LocalPathsRoundTripThroughFileUris) {
  // Unescaped, the "#" and "?" in the second path would start a fragment and a query, and
  // LocalPath() would lose the rest.
  const char* paths[] = {"/tmp/cache/plain.json", "/tmp/with space/na\xC3\xAFve#1?.png", "/tmp/100%/x",
                         "/"};
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    const auto uri = Uri::FromLocalPath(path);
    ASSERT_TRUE(uri);
    EXPECT_TRUE(uri->IsFile());
    EXPECT_TRUE(uri->AbsoluteUri().starts_with("file:///"));
    EXPECT_EQ(uri->LocalPath(), path);
    EXPECT_EQ(Uri::Parse(uri->AbsoluteUri())->LocalPath(), path);
  }
  EXPECT_FALSE(Uri::FromLocalPath("relative/x").has_value());
  EXPECT_EQ(Uri::Parse("http://h/a")->LocalPath(), "");
  EXPECT_EQ(Uri::Parse("file:///tmp/a%00b")->LocalPath(), "") << "a NUL byte would cut the path short";
}

TEST(Uri, SafeRelativePathKeepsTheMappingInsideTheCacheFolder) {
  // An empty optional means the URL has no place in the cache folder.
  struct Case {
    const char* url;
    std::optional<std::string> relative;
  };
  // Host, port and query take no part, so the first two rows share one file. Escaped dots and
  // separators stay escaped and count as plain name characters; unescaping the result would turn
  // %2e%2e back into "..".
  const Case cases[] = {
      {"http://h/a/b/c.json", "a/b/c.json"},
      {"http://other-host:81/a/b/c.json?v=3#x", "a/b/c.json"},
      {"http://h//a///b/c.json", "a/b/c.json"},
      {"http://h/a/./b/c.json", "a/b/c.json"},
      {"http://h/../../etc/passwd", "etc/passwd"},
      {"http://h/a/%2e%2e/%2E%2E/x", "a/%2e%2e/%2E%2E/x"},
      {"http://h/a%2F..%2F..%2Fetc/x", "a%2F..%2F..%2Fetc/x"},
      {"http://h/a%5C..%5Cx", "a%5C..%5Cx"},
      {"http://h/name%00.png", "name%00.png"},
      {"http://h/C:/windows/x", std::nullopt},
      {"http://h/", std::nullopt},
      {"http://h", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const auto uri = Uri::Parse(c.url);
    ASSERT_TRUE(uri);
    EXPECT_EQ(uri->SafeRelativePath(), c.relative);
  }
}

TEST(Uri, SafeRelativePathOfRawPathsRejectsEscapesAndSeparators) {
  struct Case {
    const char* path;
    std::optional<std::string> relative;
  };
  // "." segments and empty ones are dropped, but "/a/../b" is refused rather than shortened to "b"
  // as parsing would do.
  const Case cases[] = {
      {"/a/b", "a/b"},       {"a/b", "a/b"},           {"/./a/.", "a"},        {"/a/../b", std::nullopt},
      {"..", std::nullopt},  {"/a\\..\\b", std::nullopt}, {"/a/\x01x", std::nullopt}, {"///", std::nullopt},
      {"", std::nullopt},    {"/d:", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Uri::SafeRelativePathOf(c.path), c.relative);
  }
}

TEST(Uri, UrlEncodeIsFormEncodingAndUnescapeUndoesPercentEscapes) {
  const std::pair<const char*, const char*> encodings[] = {
      {"abcXYZ019", "abcXYZ019"},
      {"a b", "a+b"},
      {"*-._", "*-._"},
      {"~!'()", "%7E%21%27%28%29"},
      {"a&b=c/d?e#f%", "a%26b%3Dc%2Fd%3Fe%23f%25"},
      {"caf\xC3\xA9", "caf%C3%A9"},
      {"", ""},
  };
  for (const auto& [plain, encoded] : encodings) {
    SCOPED_TRACE(plain);
    EXPECT_EQ(Uri::UrlEncode(plain), encoded);
  }
  // "+" is left alone, so "a b" encoded to "a+b" does not come back as "a b". Incomplete or
  // non-hex escapes pass through unchanged. The explicit length 3 keeps the NUL in the expected
  // string.
  const std::pair<const char*, std::string> unescapes[] = {
      {"a%20b", "a b"},     {"%41%62", "Ab"},      {"a+b", "a+b"},          {"100%", "100%"},
      {"%zz%4", "%zz%4"},   {"%2F%2e", "/."},      {"x%00y", std::string("x\0y", 3)},
  };
  for (const auto& [escaped, plain] : unescapes) {
    SCOPED_TRACE(escaped);
    EXPECT_EQ(Uri::Unescape(escaped), plain);
  }
}

}  // namespace
}  // namespace engine
