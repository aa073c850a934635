#pragma once
// The device location service. This game never asks for the device's position: the provider declares
// itself disabled when it starts, so region checks always answer false.

#include <functional>
#include <vector>

#include "foundation/helpers/AbstractMonoSingleton.h"

namespace game {

enum class LocationProviderState : int { UNDEFINED = -1, STARTING = 0, READY = 1, DISABLED = 2, ERROR = 3 };

/// The platform's location record (degrees, metres, seconds); all zero while nothing fills it.
struct LocationInfo {
  float latitude = 0;
  float longitude = 0;
  float altitude = 0;
  float horizontalAccuracy = 0;
  float verticalAccuracy = 0;
  double timestamp = 0;
};

class LocationProvider : public AbstractMonoSingleton<LocationProvider> {
 public:
  using ProviderReady = std::function<void(LocationProviderState, const game::LocationInfo&)>;

  /// True when the instance's state is READY.
  static bool Enabled();
  static game::LocationInfo LocationInfo();
  /// Adds a handler; when the state is already known the whole chain hears it again at once.
  /// Returns a token for RemoveProviderReady. Without a provider nothing happens and 0 is returned.
  static int AddProviderReady(ProviderReady handler);
  static void RemoveProviderReady(int token);

  bool IsReady() const { return state != LocationProviderState::UNDEFINED && state != LocationProviderState::STARTING; }
  LocationProviderState State() const { return state; }

  void Start() override;
  /// The service start step: this build has no location service, so it is disabled.
  void InitService();

 private:
  void RaiseReady();

  LocationProviderState state = LocationProviderState::UNDEFINED;
  std::vector<std::pair<int, ProviderReady>> onProviderReady;
  game::LocationInfo locationInfo;
  int lastToken_ = 0;
};

class ApproximateRegion {
 public:
  /// A latitude and longitude box; every bound is stored as degrees + 180.
  struct RegionBounds {
    RegionBounds(float north, float south, float west, float east)
        : North(north + 180.0f), South(south + 180.0f), West(west + 180.0f), East(east + 180.0f) {}
    float North, South, West, East;
  };

  static const RegionBounds& russiaRegion();
  /// False while the provider is not enabled (always, in this game).
  static bool IsRussia();
  static bool InRegion(const LocationInfo& location, const RegionBounds& bounds);
  /// Tests on values already shifted by 180.
  static bool LatitudeInRegion(float shiftedLatitude, const RegionBounds& bounds);
  static bool LongitudeInRegion(float shiftedLongitude, const RegionBounds& bounds);
};

}  // namespace game
