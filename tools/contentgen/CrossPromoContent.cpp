/*
 * Paints the pictures and video of three sample promotions and writes the JSON lists that point at
 * them. WriteCrossPromo runs the whole job: Paint turns a colour function such as the one from
 * Poster into PNG bytes, and Offer builds the URLs under which the same files are listed. Files
 * and URLs match only through their spelling, so a name changed on one side must change on the
 * other. Media are written first and the main config last, and the first failure ends the job with
 * its Status.
 */
#include "tools/contentgen/CrossPromoContent.h"

#include <cmath>
#include <functional>

#include "engine/platform/Files.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoEncoder.h"

namespace contentgen {
namespace {

using engine::Color32;
using engine::Json;
using engine::Status;

// The overlay and the video share this size, so the pill lines up with the frames it is laid over.
constexpr int kVideoWidth = 270, kVideoHeight = 480, kVideoFrames = 60, kVideoRate = 30;

// Blends each channel on its own; t must stay within 0..1 or the cast to a byte can wrap. The
// subtraction is done in int, so falling channels work too: 255 to 186 at t = 0.5 gives 220.5,
// rounded to 221.
Color32 Mix(Color32 a, Color32 b, float t) {
  auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// A picture painted per pixel, top-left origin, as PNG bytes.
std::vector<uint8_t> Paint(int w, int h, const std::function<Color32(int, int)>& pixel) {
  auto texture = engine::Texture::Create(w, h);
  for (int y = 0; y < h; ++y) {
    // The callback counts rows from the top and the texture from the bottom, hence the flip: with
    // h = 256, y = 0 lands in row 255.
    for (int x = 0; x < w; ++x) texture->SetPixel32(x, h - 1 - y, pixel(x, y));
  }
  return texture->EncodeToPNG();
}

bool InDisc(float x, float y, float cx, float cy, float r) {
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// A promoted app's picture: a vertical gradient, a big disc and a band of smaller ones.
std::function<Color32(int, int)> Poster(int w, int h, Color32 top, Color32 bottom, Color32 accent) {
  // Captures by value, because the returned function outlives the arguments of this call.
  return [=](int x, int y) {
    Color32 c = Mix(top, bottom, static_cast<float>(y) / static_cast<float>(h));
    // Both radii scale with the width alone, so the discs stay round on tall pictures. At 256 x
    // 256 the big one has its centre at (128, 102.4) and a radius of 76.8.
    if (InDisc(static_cast<float>(x), static_cast<float>(y), w * 0.5f, h * 0.4f, w * 0.3f)) c = accent;
    for (int i = 0; i < 5; ++i) {
      // Centres lie at 0.1, 0.3, 0.5, 0.7 and 0.9 of the width; with a radius of 0.06 neighbours
      // keep a gap of 0.08.
      if (InDisc(static_cast<float>(x), static_cast<float>(y), w * (0.1f + 0.2f * i), h * 0.8f, w * 0.06f)) {
        c = Mix(accent, {255, 255, 255, 255}, 0.5f);
      }
    }
    return c;
  };
}

Status Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  return engine::Files::WriteAllBytes(path, bytes);
}

Status WriteJson(const std::string& path, const Json& value) {
  return engine::Files::WriteAllText(path, engine::DumpJson(value, true));
}

// The id ties an offer to its pictures: "pets" expects pets_icon.png and pets_full.png in the
// crosspromo folder. base must not end in a slash, as one is added here.
Json Offer(const std::string& base, const std::string& id, const std::string& name, double weight) {
  return {{"name", name},
          {"crossImg", base + "/crosspromo/" + id + "_icon.png"},
          {"fullscreenImg", base + "/crosspromo/" + id + "_full.png"},
          {"packageName", "com.dollsalon." + id + ".android"},
          {"url", "https://play.google.com/store/apps/details?id=com.dollsalon." + id + ".android"},
          {"payload", ""},
          {"weight", weight},
          {"safe", true}};
}

}  // namespace

Json CrossPromoListing(const std::string& baseUrl) {
  return {{"configName", "crossPromo"},
          {"loadPath", baseUrl + "/config/crossPromo.json"},
          {"configLoadPathIOS", ""},
          {"configLoadPathAmazon", ""},
          {"configLoadPathPlayMarket", ""}};
}

Status WriteCrossPromo(const std::string& outDir, const std::string& baseUrl) {
  const std::string folder = engine::Files::Combine(outDir, "host/crosspromo");
  auto file = [&folder](const std::string& name) { return engine::Files::Combine(folder, name); };
  struct App {
    const char* id;
    const char* name;
    Color32 top, bottom, accent;
  };
  // Each id here yields an icon and a full-screen picture. "nails" is missing from the image
  // offers below because its pictures serve the video offer.
  const App apps[] = {
      {"pets", "Pet Parlour", {255, 214, 232, 255}, {186, 120, 220, 255}, {255, 140, 180, 255}},
      {"wedding", "Wedding Studio", {214, 236, 255, 255}, {120, 150, 230, 255}, {250, 250, 255, 255}},
      {"nails", "Nail Studio", {255, 240, 200, 255}, {240, 130, 110, 255}, {200, 60, 120, 255}}};
  for (const App& app : apps) {
    if (Status s = Write(file(std::string(app.id) + "_icon.png"),
                         Paint(256, 256, Poster(256, 256, app.top, app.bottom, app.accent)));
        !s) {
      return s;
    }
    if (Status s = Write(file(std::string(app.id) + "_full.png"),
                         Paint(540, 960, Poster(540, 960, app.top, app.bottom, app.accent)));
        !s) {
      return s;
    }
  }
  // The video's overlay: clear, with a pill at the bottom that asks for the tap.
  const auto overlay = Paint(kVideoWidth, kVideoHeight, [](int x, int y) -> Color32 {
    const float cx = kVideoWidth * 0.5f, cy = kVideoHeight * 0.86f, hw = kVideoWidth * 0.34f, hh = 28;
    // Distance beyond the straight middle of the pill, zero inside it, so the test below rounds
    // both ends. Here hw is 91.8 and hh 28: the straight part reaches 63.8 either side of the
    // centre, and the pill spans x from 43.2 to 226.8.
    const float dx = std::max(0.0f, std::abs(x - cx) - (hw - hh));
    if (dx * dx + (y - cy) * (y - cy) <= hh * hh) return {255, 255, 255, 230};
    return {0, 0, 0, 0};
  });
  if (Status s = Write(file("nails_overlay.png"), overlay); !s) return s;
  // Two seconds of a disc crossing a gradient that turns from warm to cool, with a bar that fills.
  const std::string video = engine::EncodeVideo(
      file("nails_video.mp4"),
      {.width = kVideoWidth, .height = kVideoHeight, .frames = kVideoFrames, .framesPerSecond = kVideoRate},
      [](int frame, int x, int y) -> Color32 {
        // Dividing by the frame count less one makes t exactly 0 on the first frame and 1 on the
        // last.
        const float t = static_cast<float>(frame) / (kVideoFrames - 1);
        Color32 c = Mix(Mix({255, 200, 150, 255}, {150, 190, 255, 255}, t), {90, 40, 110, 255},
                        static_cast<float>(y) / kVideoHeight * 0.6f);
        // The centre runs from x = 40 to 230, so a disc of radius 36 stays 4 pixels clear of both
        // sides.
        const float cx = 40 + t * (kVideoWidth - 80), cy = kVideoHeight * 0.42f;
        if (InDisc(static_cast<float>(x), static_cast<float>(y), cx, cy, 36)) c = {255, 90, 160, 255};
        if (y > kVideoHeight - 24 && x < t * kVideoWidth) c = {255, 255, 255, 255};
        return c;
      });
  // The encoder reports through text: an empty result means success, anything else is the error
  // message.
  if (!video.empty()) return Status::Error("the sample video offer: " + video);

  const Json images = {{"ItemsList", Json::array({Offer(baseUrl, "pets", "Pet Parlour", 4),
                                                  Offer(baseUrl, "wedding", "Wedding Studio", 2)})}};
  Json videoOffer = Offer(baseUrl, "nails", "Nail Studio", 1);
  videoOffer["video"] = {{"videoUrl", baseUrl + "/crosspromo/nails_video.mp4"},
                         {"overlayUrl", baseUrl + "/crosspromo/nails_overlay.png"},
                         {"bgColor", "#2A1030FF"}};
  const Json videos = {{"ItemsList", Json::array({videoOffer})}};
  const Json main = {
      {"CrossPromoConfigs",
       Json::array(
           {{{"Enabled", true}, {"CrossUrl", baseUrl + "/crosspromo/images.json"}, {"Weight", 10}},
            {{"Enabled", true}, {"CrossUrl", baseUrl + "/crosspromo/videos.json"}, {"Weight", 10}}})}};
  // Both inner lists are written before the main config that refers to them, so a failure here
  // leaves that config unwritten by this run.
  if (Status s = WriteJson(file("images.json"), images); !s) return s;
  if (Status s = WriteJson(file("videos.json"), videos); !s) return s;
  // The main config sits with the other named configs.
  return WriteJson(engine::Files::Combine(outDir, "host/config/crossPromo.json"), main);
}

}  // namespace contentgen
