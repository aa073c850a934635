/*
 * Turns the text fields of the configs into values the offers use: a video's background colour and
 * whether the video is usable. OnAfterJsonRead derives the colour through ParseHtmlColor after the
 * fields are read, while IsValid checks the addresses on each call and so decides whether an offer
 * counts as a video offer.
 */
#include "services/crosspromo/CrossPromoRecords.h"

#include <cctype>
#include <map>

namespace game::CrossPromo {
namespace {

// Empty text counts as blank, since the loop finds nothing to reject.
bool Blank(const std::string& text) {
  for (char c : text) {
    // The cast matters because std::isspace is undefined for negative char values other than EOF.
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Gives 0 to 15 for a hex digit of either case and -1 for anything else, which the caller takes as
// a sign to reject the whole text.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Text starting with # is read as hex digits, anything else as a name. Spaces are not trimmed, so
// " red" gives none.
std::optional<engine::Color> ParseHtmlColor(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text[0] == '#') {
    std::string_view digits = text.substr(1);
    std::vector<int> values;
    for (char c : digits) {
      const int v = Hex(c);
      if (v < 0) return std::nullopt;
      values.push_back(v);
    }
    // A short digit is doubled, which equals multiplying by 17: f gives 15 * 17 = 255, or 1.0, and
    // 8 gives 136 / 255, about 0.533. In the long form two digits make one channel, so 80 gives 8
    // * 16 + 0 = 128, about 0.502. The index i counts channels, not digits.
    auto channel = [&](size_t i, bool shortForm) {
      return shortForm ? (values[i] * 17) / 255.0f : (values[2 * i] * 16 + values[2 * i + 1]) / 255.0f;
    };
    // The digit count picks the form, and the checks on it keep channel within values. Without
    // alpha digits the colour is opaque. A lone # has no digits and ends in the default case.
    switch (values.size()) {
      case 3:
      case 4: {
        const float a = values.size() == 4 ? channel(3, true) : 1.0f;
        return engine::Color{channel(0, true), channel(1, true), channel(2, true), a};
      }
      case 6:
      case 8: {
        const float a = values.size() == 8 ? channel(3, false) : 1.0f;
        return engine::Color{channel(0, false), channel(1, false), channel(2, false), a};
      }
      default:
        return std::nullopt;
    }
  }
  static const std::map<std::string, engine::Color> kNames = {{"red", {1, 0, 0, 1}},
                                                              {"cyan", {0, 1, 1, 1}},
                                                              {"blue", {0, 0, 1, 1}},
                                                              {"darkblue", {0, 0, 0.627f, 1}},
                                                              {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
                                                              {"purple", {0.502f, 0, 0.502f, 1}},
                                                              {"yellow", {1, 1, 0, 1}},
                                                              {"lime", {0, 1, 0, 1}},
                                                              {"fuchsia", {1, 0, 1, 1}},
                                                              {"white", {1, 1, 1, 1}},
                                                              {"silver", {0.753f, 0.753f, 0.753f, 1}},
                                                              {"grey", {0.502f, 0.502f, 0.502f, 1}},
                                                              {"gray", {0.502f, 0.502f, 0.502f, 1}},
                                                              {"black", {0, 0, 0, 1}},
                                                              {"orange", {1, 0.647f, 0, 1}},
                                                              {"brown", {0.647f, 0.165f, 0.165f, 1}},
                                                              {"maroon", {0.502f, 0, 0, 1}},
                                                              {"green", {0, 0.502f, 0, 1}},
                                                              {"olive", {0.502f, 0.502f, 0, 1}},
                                                              {"navy", {0, 0, 0.502f, 1}},
                                                              {"teal", {0, 0.502f, 0.502f, 1}},
                                                              {"aqua", {0, 1, 1, 1}},
                                                              {"magenta", {1, 0, 1, 1}}};
  // The table's keys are lower case, so "Red" and "RED" both find red.
  std::string lowered;
  for (char c : text) lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto it = kNames.find(lowered);
  if (it == kNames.end()) return std::nullopt;
  return it->second;
}

bool CrossVideoSettings::IsValid() const {
  // The overlay is as necessary as the video: an offer with just one of the two addresses is
  // treated as an image offer.
  return !Blank(videoUrl) && !Blank(overlayUrl);
}

void CrossVideoSettings::OnAfterJsonRead() {
  // A bad colour falls back to white and does not make the video invalid.
  BackgroundColor = ParseHtmlColor(bgColor).value_or(engine::Color{1, 1, 1, 1});
}

}  // namespace game::CrossPromo
