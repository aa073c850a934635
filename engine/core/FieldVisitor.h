#pragma once
// Components declare their stored fields once, through Reflect(FieldVisitor&). The same declaration
// serves the template clone (which rewrites references that point inside the template) and the
// content bundles (which read and write the fields by name).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Field(std::string_view /*name*/, bool& /*value*/) {}
  virtual void Field(std::string_view /*name*/, int32_t& /*value*/) {}
  virtual void Field(std::string_view /*name*/, int64_t& /*value*/) {}
  virtual void Field(std::string_view /*name*/, float& /*value*/) {}
  virtual void Field(std::string_view /*name*/, double& /*value*/) {}
  virtual void Field(std::string_view /*name*/, std::string& /*value*/) {}
  virtual void Field(std::string_view /*name*/, Vec2& /*value*/) {}
  virtual void Field(std::string_view /*name*/, Vec3& /*value*/) {}
  virtual void Field(std::string_view /*name*/, Color& /*value*/) {}
  virtual void Field(std::string_view /*name*/, Rect& /*value*/) {}
  virtual void Field(std::string_view /*name*/, std::vector<int32_t>& /*value*/) {}
  virtual void Field(std::string_view /*name*/, std::vector<float>& /*value*/) {}
  virtual void Field(std::string_view /*name*/, std::vector<std::string>& /*value*/) {}
  /// A handle to another scene object or component.
  virtual void Reference(std::string_view /*name*/, RefBase& /*ref*/) {}

  /// Enumerations are stored as their integer value.
  template <class E>
  void Enum(std::string_view name, E& value) {
    int32_t raw = static_cast<int32_t>(value);
    Field(name, raw);
    value = static_cast<E>(raw);
  }
  /// A list of handles: each element is visited as "name[i]".
  template <class R>
  void References(std::string_view name, std::vector<R>& refs) {
    for (size_t i = 0; i < refs.size(); ++i) {
      std::string element = std::string(name) + "[" + std::to_string(i) + "]";
      Reference(element, refs[i]);
    }
  }
};

}  // namespace engine
