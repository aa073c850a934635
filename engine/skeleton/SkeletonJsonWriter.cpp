/*
 * Builds an ordered JSON tree from skeleton data and dumps it as text. Fields appear in the order
 * they are assigned, which keeps the output stable for equal data. Indices between bones, slots
 * and events are replaced by names, since the reader looks them up by name. Fields are left out
 * only where the reader puts the same value back, so each condition here is tied to a default on
 * the reading side.
 */
#include <charconv>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/skeleton/SkeletonJson.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// The shortest decimal that reads back as the same float, so 0.1f is written "0.1" and not as the
// seventeen digits of its double.
Json Num(float v) {
  char buffer[32];
  // to_chars writes no terminator, so one byte is held back for the null that strtod needs.
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, v);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

Json Pair(float x, float y) { return Json::array({Num(x), Num(y)}); }

Json ColorJson(const Color& c) { return Json::array({Num(c.r), Num(c.g), Num(c.b), Num(c.a)}); }

// A linear curve writes nothing, because the reader leaves a key without 'curve' on a default
// Curve.
void PutCurve(Json& key, const Curve& curve) {
  switch (curve.kind) {
    case Curve::Kind::Linear:
      break;
    case Curve::Kind::Stepped:
      key["curve"] = "stepped";
      break;
    case Curve::Kind::Bezier:
      key["curve"] = Json::array({Num(curve.x1), Num(curve.y1), Num(curve.x2), Num(curve.y2)});
      break;
  }
}

// The target is "bone" or "slot", of which the reader wants exactly one. The key array is created
// at once, so a timeline without keys still has the 'keys' field that the reader requires.
Json Channel(const char* target, const std::string& name, const char* property) {
  Json channel = Json::object();
  channel[target] = name;
  channel["property"] = property;
  channel["keys"] = Json::array();
  return channel;
}

Json Key(float time, Json value) {
  Json key = Json::object();
  key["t"] = Num(time);
  key["v"] = std::move(value);
  return key;
}

// Writes one channel per timeline, grouped by property. The timelines' bone and slot numbers index
// the lists in data without a range check, so the animation has to belong to that data.
Json AnimationJson(const SkeletonData& data, const Animation& animation) {
  Json out = Json::object();
  out["name"] = animation.Name();
  // Written even when the keys would suggest the same length, so the reader hands the builder an
  // explicit duration.
  out["duration"] = Num(animation.Duration());
  Json channels = Json::array();
  for (const RotateTimeline& tl : animation.Rotations()) {
    Json channel = Channel("bone", data.Bones()[static_cast<size_t>(tl.bone)].name, "angle");
    for (const FloatKey& k : tl.keys) {
      Json key = Key(k.time, Num(k.value));
      PutCurve(key, k.curve);
      channel["keys"].push_back(std::move(key));
    }
    channels.push_back(std::move(channel));
  }
  const auto vec2Channels = [&](const std::vector<Vec2Timeline>& timelines, const char* property) {
    for (const Vec2Timeline& tl : timelines) {
      Json channel = Channel("bone", data.Bones()[static_cast<size_t>(tl.bone)].name, property);
      for (const Vec2Key& k : tl.keys) {
        Json key = Key(k.time, Pair(k.x, k.y));
        PutCurve(key, k.curve);
        channel["keys"].push_back(std::move(key));
      }
      channels.push_back(std::move(channel));
    }
  };
  vec2Channels(animation.Translations(), "at");
  vec2Channels(animation.Scales(), "scale");
  for (const AttachmentTimeline& tl : animation.Attachments()) {
    Json channel = Channel("slot", data.Slots()[static_cast<size_t>(tl.slot)].name, "show");
    // An empty name becomes null, the form the reader expects for no region. No curve is written,
    // since the reader refuses one on these keys.
    for (const AttachmentKey& k : tl.keys) channel["keys"].push_back(Key(k.time, k.name.empty() ? Json() : Json(k.name)));
    channels.push_back(std::move(channel));
  }
  for (const ColorTimeline& tl : animation.Colors()) {
    Json channel = Channel("slot", data.Slots()[static_cast<size_t>(tl.slot)].name, "tint");
    for (const ColorKey& k : tl.keys) {
      Json key = Key(k.time, ColorJson(k.color));
      PutCurve(key, k.curve);
      channel["keys"].push_back(std::move(key));
    }
    channels.push_back(std::move(channel));
  }
  if (!channels.empty()) out["channels"] = std::move(channels);
  if (!animation.Events().empty()) {
    Json events = Json::array();
    for (const EventKey& k : animation.Events()) {
      const EventData& event = data.Events()[static_cast<size_t>(k.event)];
      Json key = Json::object();
      key["t"] = Num(k.time);
      key["event"] = event.name;
      // Only differences from the event's own values are stored. With an event value of 5, a key
      // value of 5 is left out, while a key value of 0 is written as "int": 0.
      if (k.stringValue != event.stringValue) key["string"] = k.stringValue;
      if (k.intValue != event.intValue) key["int"] = k.intValue;
      if (k.floatValue != event.floatValue) key["float"] = Num(k.floatValue);
      events.push_back(std::move(key));
    }
    out["events"] = std::move(events);
  }
  return out;
}

}  // namespace

std::string SkeletonJson::Write(const SkeletonData& data) {
  Json root = Json::object();
  root["format"] = "dollsalon-skeleton";
  root["version"] = 1;
  Json bones = Json::array();
  // List order is kept for bones, slots and regions, because other data refers to bones and slots
  // by position.
  for (const BoneData& b : data.Bones()) {
    Json bone = Json::object();
    bone["name"] = b.name;
    // A negative parent marks a bone without one, and the field is left out.
    if (b.parent >= 0) bone["parent"] = data.Bones()[static_cast<size_t>(b.parent)].name;
    // The pair is dropped only when both parts are at their default: x = 0 with y = 5 is written
    // as [0, 5]. The scale below works the same way with 1.
    if (b.x != 0 || b.y != 0) bone["at"] = Pair(b.x, b.y);
    if (b.rotation != 0) bone["angle"] = Num(b.rotation);
    if (b.scaleX != 1 || b.scaleY != 1) bone["scale"] = Pair(b.scaleX, b.scaleY);
    bones.push_back(std::move(bone));
  }
  root["bones"] = std::move(bones);
  Json slots = Json::array();
  for (const SlotData& s : data.Slots()) {
    Json slot = Json::object();
    slot["name"] = s.name;
    slot["bone"] = data.Bones()[static_cast<size_t>(s.bone)].name;
    if (s.color != Color::White()) slot["tint"] = ColorJson(s.color);
    if (!s.attachmentName.empty()) slot["show"] = s.attachmentName;
    if (!s.attachments.empty()) {
      Json regions = Json::array();
      for (const RegionAttachment& r : s.attachments) {
        Json region = Json::object();
        region["name"] = r.name;
        if (r.region != r.name) region["sprite"] = r.region;
        if (r.x != 0 || r.y != 0) region["at"] = Pair(r.x, r.y);
        if (r.rotation != 0) region["angle"] = Num(r.rotation);
        if (r.scaleX != 1 || r.scaleY != 1) region["scale"] = Pair(r.scaleX, r.scaleY);
        // Written for every region, as the reader has no default for it.
        region["size"] = Pair(r.width, r.height);
        if (r.color != Color::White()) region["tint"] = ColorJson(r.color);
        regions.push_back(std::move(region));
      }
      slot["regions"] = std::move(regions);
    }
    slots.push_back(std::move(slot));
  }
  root["slots"] = std::move(slots);
  // Events may be missing from a document, so an empty list is left out; bones, slots and
  // animations are written even when empty.
  if (!data.Events().empty()) {
    Json events = Json::array();
    for (const EventData& e : data.Events()) {
      Json event = Json::object();
      event["name"] = e.name;
      if (!e.stringValue.empty()) event["string"] = e.stringValue;
      if (e.intValue != 0) event["int"] = e.intValue;
      if (e.floatValue != 0) event["float"] = Num(e.floatValue);
      events.push_back(std::move(event));
    }
    root["events"] = std::move(events);
  }
  Json animations = Json::array();
  for (const Animation& animation : data.Animations()) animations.push_back(AnimationJson(data, animation));
  root["animations"] = std::move(animations);
  // Indents by one space per level and ends the text with a newline.
  return root.dump(1) + "\n";
}

}  // namespace engine
