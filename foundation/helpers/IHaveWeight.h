#pragma once

namespace game {

/// Something chosen by weight (a weight of 0 is allowed: it goes behind every positive weight).
class IHaveWeight {
 public:
  virtual ~IHaveWeight() = default;
  virtual double Weight() const = 0;
};

}  // namespace game
