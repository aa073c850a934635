#pragma once
// A small doll used across the skeleton tests: three bones, three slots, two events and a few
// animations, each touching one kind of timeline so a failure points at one thing.

#include <memory>
#include <stdexcept>

#include "engine/skeleton/SkeletonBuilder.h"

namespace engine::test {

//  root ── hip (0, 10) ── arm (10, 0)
//  slots in draw order: body (hip), hand (arm), hat (root, starts empty)
inline std::shared_ptr<const SkeletonData> MakeDoll() {
  SkeletonBuilder b;
  b.AddBone("root").AddBone("hip", "root", {.x = 0, .y = 10}).AddBone("arm", "hip", {.x = 10, .y = 0});
  b.AddSlot("body", "hip", Color::White(), "body_1")
      .AddSlot("hand", "arm", Color::White(), "hand")
      .AddSlot("hat", "root");
  b.AddRegion("body", {.name = "body_1", .width = 20, .height = 40});
  b.AddRegion("body", {.name = "body_2", .region = "body_alt", .width = 10, .height = 10});
  b.AddRegion("hand", {.name = "hand", .x = 2, .width = 4, .height = 4, .color = {1, 0, 0, 1}});
  b.AddRegion("hat", {.name = "hat", .y = 50, .width = 6, .height = 6});
  b.AddEvent({.name = "text", .stringValue = "default", .intValue = 3, .floatValue = 0.5f});
  b.AddEvent({.name = "step"});
  b.AddAnimation("wave", 1.0f)
      .Rotate("arm", {{0, 0}, {0.5f, 90}, {1, 0}})
      .Translate("hip", {{0, 0, 0, Curve::Stepped()}, {0.5f, 5, 5}})
      .Scale("arm", {{0, 1, 1}, {1, 2, 3}});
  b.AddAnimation("swap", 1.0f)
      .Attachment("body", {{0, "body_2"}, {0.5f, ""}})
      .Tint("hand", {{0, Color::White()}, {1, Color::Clear()}});
  b.AddAnimation("talk", 1.0f)
      .Event(0.75f, "text")
      .Event(0.25f, "text", {.stringValue = "hello", .intValue = 7})
      .Event(0.5f, "step");
  b.AddAnimation("short", 0.5f).Rotate("hip", {{0, 0}, {0.5f, 30}});
  b.AddAnimation("edges", 1.0f).Event(0, "step").Event(1, "text");
  SkeletonDataResult result = b.Build();
  if (!result) throw std::runtime_error(result.error);
  return result.data;
}

}  // namespace engine::test
