#pragma once
// Routines of the loaders live as long as the loader's scene object: they wait on a token that is
// cancelled when that object is destroyed, so a scene torn down mid-download stops its transfers
// instead of calling back into what is gone. Without a scene (headless tools, unit tests) there is no
// object to outlive and the token never fires; once the loader's object has been destroyed the token is
// cancelled from the start, so a late download ends at its first wait.

#include "engine/async/CancellationToken.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/core/DestroyToken.h"

namespace game {

/// A token that is already cancelled.
inline engine::CancellationToken CancelledToken() {
  engine::CancellationTokenSource source;
  source.Cancel();
  return source.Token();
}

/// The lifetime token of the scene singleton T (an AbstractMonoSingleton), found or created on first use.
template <class T>
engine::CancellationToken SceneRoutineToken() {
  if (T::Destroyed()) return CancelledToken();
  T* host = T::Instance();
  return host != nullptr ? engine::GetCancellationTokenOnDestroy(*host) : engine::CancellationToken::None();
}

}  // namespace game
