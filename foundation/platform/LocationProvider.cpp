/*
 * Keeps the state of the location service with its list of handlers, and tests positions against
 * latitude and longitude boxes. Start sets the state to DISABLED before raising, so handlers hear
 * the settled state. IsRussia asks Enabled first and compares coordinates only when the state is
 * READY.
 */
#include "foundation/platform/LocationProvider.h"

namespace game {

bool LocationProvider::Enabled() {
  LocationProvider* p = Instance();
  return p != nullptr && p->state == LocationProviderState::READY;
}

LocationInfo LocationProvider::LocationInfo() {
  LocationProvider* p = Instance();
  return p != nullptr ? p->locationInfo : game::LocationInfo{};
}

int LocationProvider::AddProviderReady(ProviderReady handler) {
  LocationProvider* p = Instance();
  if (p == nullptr) return 0;
  // The counter is raised before use, so the first token is 1 and 0 stays free to mean that no
  // provider exists.
  p->onProviderReady.emplace_back(++p->lastToken_, std::move(handler));
  if (p->IsReady()) p->RaiseReady();
  return p->lastToken_;
}

void LocationProvider::RemoveProviderReady(int token) {
  LocationProvider* p = Instance();
  if (p == nullptr) return;
  for (auto it = p->onProviderReady.begin(); it != p->onProviderReady.end(); ++it) {
    if (it->first == token) {
      p->onProviderReady.erase(it);
      return;
    }
  }
}

void LocationProvider::Start() {
  InitService();
  RaiseReady();
}

void LocationProvider::InitService() { state = LocationProviderState::DISABLED; }

void LocationProvider::RaiseReady() {
  // Iterates over a copy, so a handler may remove itself during the call without invalidating the
  // loop; one removed midway is still called this round.
  auto handlers = onProviderReady;
  for (auto& [token, handler] : handlers) handler(state, locationInfo);
}

const ApproximateRegion::RegionBounds& ApproximateRegion::russiaRegion() {
  static const RegionBounds bounds(81.843079f, 41.185272f, 19.638611f, -169.016998f);
  return bounds;
}

bool ApproximateRegion::IsRussia() {
  if (!LocationProvider::Enabled()) return false;
  return InRegion(LocationProvider::LocationInfo(), russiaRegion());
}

bool ApproximateRegion::InRegion(const LocationInfo& location, const RegionBounds& bounds) {
  return LatitudeInRegion(location.latitude + 180.0f, bounds) &&
         LongitudeInRegion(location.longitude + 180.0f, bounds);
}

bool ApproximateRegion::LatitudeInRegion(float shiftedLatitude, const RegionBounds& bounds) {
  return shiftedLatitude >= bounds.South && shiftedLatitude <= bounds.North;
}

bool ApproximateRegion::LongitudeInRegion(float shiftedLongitude, const RegionBounds& bounds) {
  // For russiaRegion West is about 199.64 and East about 10.98, so the second test applies: 217
  // (37 east) and 5 (175 west) are inside, 100 is not.
  if (bounds.West < bounds.East) return bounds.West <= shiftedLongitude && shiftedLongitude <= bounds.East;
  // The box crosses the 180th meridian.
  return shiftedLongitude < bounds.East || shiftedLongitude > bounds.West;
}

}  // namespace game
