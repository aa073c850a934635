/*
 * Reaches methods, fields and static properties by name through registered type descriptions,
 * logging method calls and field access. A caller first gets the type from TryToGetType and passes
 * it to the other functions. Missing types, fields and properties throw, whereas a missing method
 * yields an empty std::any.
 */
#include "foundation/helpers/ReflectionTools.h"

#include <stdexcept>

#include "foundation/helpers/DebugLog.h"

namespace game {
namespace {

// Shared by the field getter and setter, so both fail with the same std::invalid_argument before
// they touch the instance.
const ReflectedType::Field& FieldOf(const ReflectedType& type, const std::string& field) {
  const ReflectedType::Field* found = type.FindField(field);
  if (found == nullptr) {
    throw std::invalid_argument("ReflectionTools: Type \"" + type.FullName() + "\" has no field \"" + field + "\"");
  }
  return *found;
}

}  // namespace

const ReflectedType& ReflectionTools::TryToGetType(const std::string& typeName, const TypeRegistry& registry) {
  const ReflectedType* type = registry.Find(typeName);
  if (type == nullptr) throw std::runtime_error("ReflectionTools: Cannot get Type \"" + typeName + "\"");
  return *type;
}

std::any ReflectionTools::InvokeMethod(const ReflectedType& type, ReflectInstance instance, const std::string& method,
                                       ReflectArgs arguments) {
  const ReflectedType::Method* found = type.FindMethod(method);
  // Logged before the null check, so a call to a method that does not exist still leaves a trace.
  DebugLog::Log("ReflectionTools: Call method: " + type.Name() + "." + method);
  // The caller cannot tell this result from that of a method which itself returns an empty
  // std::any.
  if (found == nullptr) return {};
  return (*found)(instance, arguments);
}

std::any ReflectionTools::InvokeStaticMethod(const ReflectedType& type, const std::string& method,
                                             ReflectArgs arguments) {
  const ReflectedType::StaticMethod* found = type.FindStaticMethod(method);
  DebugLog::Log("ReflectionTools: Call static method: " + type.Name() + "." + method);
  if (found == nullptr) return {};
  return (*found)(arguments);
}

std::any ReflectionTools::GetFieldValue(const ReflectedType& type, ReflectInstance instance, const std::string& field) {
  const ReflectedType::Field& found = FieldOf(type, field);
  std::any value = found.get(instance);
  // found.text runs even with logging off, because arguments are evaluated before LogFormat checks
  // the switch.
  DebugLog::LogFormat("ReflectionTools.GetFieldValue: {0}.{1} = {2}", type.Name(), field, found.text(value));
  return value;
}

void ReflectionTools::SetFieldValue(const ReflectedType& type, ReflectInstance instance, const std::string& field,
                                    const std::any& value) {
  const ReflectedType::Field& found = FieldOf(type, field);
  // The new value is logged before it is stored, so the entry appears even if the setter throws.
  DebugLog::LogFormat("ReflectionTools.SetFieldValue: {0}.{1} = {2}", type.Name(), field, found.text(value));
  found.set(instance, value);
}

std::any ReflectionTools::GetStaticPropertyValue(const ReflectedType& type, const std::string& property) {
  const std::function<std::any()>* getter = type.FindStaticProperty(property);
  if (getter == nullptr) {
    throw std::runtime_error("ReflectionTools: Cannot get PropertyInfo \"" + property + "\" of Type \"" +
                             type.FullName() + "\"");
  }
  return (*getter)();
}

}  // namespace game
