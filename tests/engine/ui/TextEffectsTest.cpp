#include <gtest/gtest.h>

#include <cstdint>

#include "UiFixture.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

uint64_t Fnv1a(const Texture& frame) {
  uint64_t hash = 1469598103934665603ull;
  for (Color32 c : frame.Data()) {
    for (uint8_t byte : {c.r, c.g, c.b, c.a}) {
      hash ^= byte;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

class TextEffects : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    std::string error;
    font = UiFont::LoadFile(kFontPath, &error);
    ASSERT_TRUE(font) << error;
  }
  Text& AddText(const std::string& name, Rect r, const std::string& content, int size, Color color,
                TextAnchor alignment) {
    Text& text = AddRect(name, r).gameObject().AddComponent<Text>();
    text.font = font;
    text.fontSize = size;
    text.text = content;
    text.color = color;
    text.alignment = alignment;
    return text;
  }
  /// Three labels that between them use the alignments, wrapping, a see-through colour and a scaled object.
  void AddLabels() {
    AddText("upper", {10, 140, 180, 50}, "Salon", 30, Color::Green(), TextAnchor::UpperLeft);
    AddText("wrapped", {10, 60, 180, 70}, "Doll salon doll salon doll", 18, Color::White(),
            TextAnchor::MiddleCenter);
    Text& faded = AddText("faded", {60, 5, 130, 50}, "Glow", 24, {1, 0, 0, 0.5f}, TextAnchor::LowerRight);
    faded.transform().SetLocalScale({0.8f, 0.8f, 1});
  }
  std::shared_ptr<UiFont> font;
};

// The frame these labels gave before texts had effects. Texts without effects must keep drawing exactly
// these pixels; the value changes only with the font file or the rasterizer (update it then, after
// looking at the frame).
constexpr uint64_t kLabelsWithoutEffects = 13223742741095605751ull;

TEST_F(TextEffects, TextsWithoutEffectsDrawExactlyAsBefore) {
  AddLabels();
  const auto frame = Frame();
  EXPECT_EQ(Fnv1a(*frame), kLabelsWithoutEffects);
}

}  // namespace
}  // namespace engine
