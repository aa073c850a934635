/*
 * Owns the shared source, made through RandomSourceFactory on first use; a factory replaced later
 * matters only after a reset to null.
 */
#include "foundation/RandomUtility.h"

namespace game {

namespace {
std::unique_ptr<IRandomSource>& Shared() {
  static std::unique_ptr<IRandomSource> source;
  return source;
}
}  // namespace

IRandomSource& RandomUtility::rnd() {
  if (!Shared()) Shared() = RandomSourceFactory::Create();
  return *Shared();
}

void RandomUtility::SetSourceForTests(std::unique_ptr<IRandomSource> source) { Shared() = std::move(source); }

}  // namespace game
