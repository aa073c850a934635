/*
 * Checks that header lookup ignores case while repeated names stay separate entries, and that body
 * bytes come out as valid UTF-8 text.
 */
#include <gtest/gtest.h>

#include "engine/net/HttpHeaders.h"
#include "engine/net/HttpResponse.h"

namespace engine {
namespace {

TEST(HttpHeaders, LookupIgnoresCaseAndFindsTheFirstOfRepeatedNames) {
  HttpHeaders headers{{"Last-Modified", "Wed, 21 Oct 2015 07:28:00 GMT"}, {"Set-Cookie", "a=1"}};
  headers.Add("set-cookie", "b=2");
  EXPECT_EQ(headers.Find("last-modified").value_or(""), "Wed, 21 Oct 2015 07:28:00 GMT");
  EXPECT_EQ(headers.Find("SET-COOKIE").value_or(""), "a=1");
  EXPECT_FALSE(headers.Find("Content-Length").has_value());
  // One letter short of a stored name, so a lookup that compared prefixes would fail here.
  EXPECT_FALSE(headers.Find("Last-Modifie").has_value());
  ASSERT_EQ(headers.Size(), 3u);
  EXPECT_EQ(headers.All()[2], (HttpHeader{"set-cookie", "b=2"}));
}

TEST(HttpResponse, TextIsAlwaysValidUtf8) {
  // Replacement goes by malformed piece, not by character: the cut E2 82 is one valid beginning
  // and gives one U+FFFD, while C0 AF gives two and ED A0 80 three.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"\xEF\xBB\xBFwith bom", "with bom"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"bad \xFF end", "bad \xEF\xBF\xBD end"},
      {"cut \xE2\x82", "cut \xEF\xBF\xBD"},
      {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {std::string("nul\0kept", 8), std::string("nul\0kept", 8)},
  };
  for (const auto& [raw, text] : cases) {
    SCOPED_TRACE(raw);
    HttpResponse response;
    response.body.assign(raw.begin(), raw.end());
    EXPECT_EQ(response.Text(), text);
  }
}

}  // namespace
}  // namespace engine
