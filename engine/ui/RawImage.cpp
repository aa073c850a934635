/*
 * Supplies the local rectangle, pivot at its origin, that Draw fills.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine {

Rect RawImage::rectTransformRect() const { return rectTransform().rect(); }

}  // namespace engine
