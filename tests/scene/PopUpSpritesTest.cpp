/*
 * Checks the pictures made for the pop-ups without starting an engine or a scene: the flags are
 * looked up by name and compared by texture, and the panel and switches are judged by single
 * pixels.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/Texture.h"
#include "foundation/localization/LocalizationTypes.h"
#include "scene/PopUpSprites.h"

namespace game {
namespace {

TEST(PopUpSpritesTest, EveryLanguageHasAFlagTheDropDownFindsByItsCloneName) {
  PopUpSprites sprites;
  std::set<const engine::Texture*> textures;
  // Walks the language values from 0 up to and including Hindi. Each flag is asked for with the
  // clone suffix but must carry the plain language name.
  for (int i = 0; i <= static_cast<int>(SystemLanguage::Hindi); ++i) {
    const std::string name(SystemLanguageName(static_cast<SystemLanguage>(i)));
    SCOPED_TRACE(name);
    std::shared_ptr<engine::Sprite> flag = sprites.flags->GetSprite(name + "(Clone)");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->Name(), name);
    textures.insert(flag->GetTexture().get());
  }
  // The set keeps distinct textures, so two languages sharing a picture make it smaller than the
  // count, and so does a flag that belongs to none of the languages walked above.
  EXPECT_EQ(textures.size(), sprites.flags->Count()) << "one picture per language";
}

TEST(PopUpSpritesTest, TheRoundedPanelSlicesAtItsCornersAndTheSwitchesLookDifferentOff) {
  PopUpSprites sprites;
  const engine::Texture& panel = *sprites.rounded->GetTexture();
  // The border reaches two pixels past the corner's radius, so the rounding stays inside the
  // unstretched part when the panel is sliced.
  EXPECT_EQ(sprites.rounded->Border().x, PopUpSprites::kCornerRadius + 2);
  EXPECT_EQ(panel.GetPixel32(0, 0).a, 0) << "the corner is cut round";
  EXPECT_EQ(panel.GetPixel32(panel.Width() / 2, panel.Height() / 2).a, 255);
  EXPECT_EQ(panel.GetPixel32(panel.Width() / 2, 3).a, 255) << "the edges are straight between the corners";
  // The off switches are greyed: the badge's colour differs where no icon is drawn.
  auto badge = [](const std::shared_ptr<engine::Sprite>& s) { return s->GetTexture()->GetPixel32(64, 10); };
  EXPECT_NE(badge(sprites.musicOn).r, badge(sprites.musicOff).r);
  EXPECT_NE(badge(sprites.soundsOn).r, badge(sprites.soundsOff).r);
}

}  // namespace
}  // namespace game
