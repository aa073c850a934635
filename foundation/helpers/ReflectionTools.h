#pragma once
// Members of a type reached by name at run time, for developer consoles and debugging aids: the type is
// looked up in the registry of named types (TypeRegistry), then its method, field or static property by
// name. Calls are logged through DebugLog.

#include <any>
#include <string>

#include "foundation/helpers/TypeRegistry.h"

namespace game {

class ReflectionTools {
 public:
  /// The type registered as `typeName` in `registry`; std::runtime_error
  /// ("ReflectionTools: Cannot get Type \"name\"") when there is none.
  static const ReflectedType& TryToGetType(const std::string& typeName,
                                           const TypeRegistry& registry = TypeRegistry::Default());

  /// Calls the instance method `method` on `instance` and returns its result (empty for none). Logs
  /// "ReflectionTools: Call method: Type.method" first; with no such method, returns empty after the log.
  /// Arguments of another count or type, or an instance of another type, throw std::invalid_argument.
  static std::any InvokeMethod(const ReflectedType& type, ReflectInstance instance, const std::string& method,
                               ReflectArgs arguments = {});
  /// The same for a static method (logged as "ReflectionTools: Call static method: Type.method").
  static std::any InvokeStaticMethod(const ReflectedType& type, const std::string& method, ReflectArgs arguments);

  /// Reads a field and logs "ReflectionTools.GetFieldValue: Type.field = value". A field that does not
  /// exist throws std::invalid_argument.
  static std::any GetFieldValue(const ReflectedType& type, ReflectInstance instance, const std::string& field);
  /// Logs "ReflectionTools.SetFieldValue: Type.field = value", then writes the field (the value must hold
  /// the field's exact type). A field that does not exist throws std::invalid_argument.
  static void SetFieldValue(const ReflectedType& type, ReflectInstance instance, const std::string& field,
                            const std::any& value);

  /// The static property's value; std::runtime_error ("ReflectionTools: Cannot get PropertyInfo \"name\" of
  /// Type \"full name\"") when there is none.
  static std::any GetStaticPropertyValue(const ReflectedType& type, const std::string& property);
};

}  // namespace game
