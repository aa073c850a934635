/*
 * Applies a text's glow colour once the current frame ends, through a coroutine that nobody
 * awaits.
 */
#include "foundation/localization/TMPProText.h"

#include "engine/async/FrameWait.h"
#include "engine/async/Task.h"
#include "foundation/localization/TMPExtensions.h"

namespace game {
namespace {

engine::Task<void> GlowAtEndOfFrame(engine::Ref<engine::Text> text, engine::Color color) {
  co_await engine::WaitForEndOfFrame();
  // The label is looked up again after the wait, since it may be gone by then.
  if (engine::Text* label = text.Get()) TMPExtensions::SetGlowColor(*label, color);
}

}  // namespace

void TMPProWithFont::SetGlowColor(engine::Color color) { GlowAtEndOfFrame(Text, color).Forget(); }

}  // namespace game
