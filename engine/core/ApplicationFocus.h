#pragma once
// The application's input focus: the window was activated or left (on a phone, the game came back to the
// front or went to the background). The window run and the input script report each change; the scene
// tells every component that listens, like its other lifecycle calls.

namespace engine {

class Scene;

/// Implemented by a component that wants to hear focus changes.
class IApplicationFocusListener {
 public:
  virtual ~IApplicationFocusListener() = default;
  virtual void OnApplicationFocus(bool hasFocus) = 0;
};

/// Calls OnApplicationFocus on every enabled component of an active object of the scene that implements
/// the listener, in hierarchy order. Templates hear nothing. A listener may change the scene meanwhile:
/// those found when the call began are told, except one destroyed before its turn.
void SendApplicationFocus(Scene& scene, bool hasFocus);

}  // namespace engine
