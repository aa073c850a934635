#pragma once
// Something a generic close button can close (a pop-up, a panel).

namespace game {

class IClosable {
 public:
  virtual ~IClosable() = default;
  virtual void Close() = 0;
};

}  // namespace game
