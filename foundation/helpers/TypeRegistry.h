#pragma once
// Named types for look-up by name at run time: a type is registered once under its qualified name with
// the methods, fields and static properties that may be reached by name, each wrapped so that it takes
// and returns type-erased values. C++ has no reflection of its own; this registry is what
// ReflectionTools searches.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "foundation/helpers/CsFormat.h"
#include "foundation/helpers/TypeName.h"

namespace game {

/// A pointer to an object together with its C++ type, so a registered member can check what it is given.
struct ReflectInstance {
  void* object = nullptr;
  const std::type_info* type = nullptr;

  template <class T>
  static ReflectInstance Of(T& object) {
    return {&object, &typeid(T)};
  }
  explicit operator bool() const { return object != nullptr; }
};

/// Arguments of a call by name; each element holds a value of the parameter's exact (decayed) type.
using ReflectArgs = std::vector<std::any>;

/// One registered type and its members reachable by name.
class ReflectedType {
 public:
  using Method = std::function<std::any(ReflectInstance, ReflectArgs&)>;
  using StaticMethod = std::function<std::any(ReflectArgs&)>;
  struct Field {
    std::function<std::any(ReflectInstance)> get;
    std::function<void(ReflectInstance, const std::any&)> set;
    /// The value as a text, for log lines ("True", "12", "0.5", the string itself).
    std::function<std::string(const std::any&)> text;
  };

  ReflectedType(std::string fullName, const std::type_info& type);

  /// The name registered ("game.Settings"), and its last part ("Settings").
  const std::string& FullName() const { return fullName_; }
  const std::string& Name() const { return name_; }
  const std::type_info& CppType() const { return *type_; }

  /// Null when there is no member of that name.
  const Method* FindMethod(const std::string& name) const;
  const StaticMethod* FindStaticMethod(const std::string& name) const;
  const Field* FindField(const std::string& name) const;
  const std::function<std::any()>* FindStaticProperty(const std::string& name) const;

  /// Adds type-erased members; a name given twice for the same kind of member is a programming error
  /// (std::logic_error), since a look-up by name must find one member.
  void AddMethod(const std::string& name, Method method);
  void AddStaticMethod(const std::string& name, StaticMethod method);
  void AddField(const std::string& name, Field field);
  void AddStaticProperty(const std::string& name, std::function<std::any()> getter);

  /// The instance as a T*, or std::invalid_argument when it is none or of another type.
  template <class T>
  T* Cast(ReflectInstance instance) const {
    if (!instance) throw std::invalid_argument("'" + fullName_ + "': a member of an instance needs an instance");
    if (*instance.type != typeid(T)) throw std::invalid_argument("the instance is no '" + fullName_ + "'");
    return static_cast<T*>(instance.object);
  }

 private:
  std::string fullName_;
  std::string name_;
  const std::type_info* type_;
  std::map<std::string, Method> methods_;
  std::map<std::string, StaticMethod> staticMethods_;
  std::map<std::string, Field> fields_;
  std::map<std::string, std::function<std::any()>> staticProperties_;
};

namespace reflect_detail {

/// The argument at `index` as the parameter type P; a missing or differently typed one throws.
template <class P>
std::decay_t<P>& Arg(ReflectArgs& args, size_t index, const std::string& member) {
  if (index >= args.size()) throw std::invalid_argument("'" + member + "': too few arguments");
  auto* value = std::any_cast<std::decay_t<P>>(&args[index]);
  if (value == nullptr) {
    throw std::invalid_argument("'" + member + "': argument " + std::to_string(index) + " has the wrong type");
  }
  return *value;
}

inline void CheckCount(const ReflectArgs& args, size_t count, const std::string& member) {
  if (args.size() != count) {
    throw std::invalid_argument("'" + member + "' takes " + std::to_string(count) + " arguments, not " +
                                std::to_string(args.size()));
  }
}

/// Calls `f` with the arguments unpacked; a void result becomes an empty value.
template <class R, class... P, class F, size_t... I>
std::any Apply(F& f, ReflectArgs& args, const std::string& member, std::index_sequence<I...>) {
  CheckCount(args, sizeof...(P), member);
  if constexpr (std::is_void_v<R>) {
    f(Arg<P>(args, I, member)...);
    return {};
  } else {
    return std::any(f(Arg<P>(args, I, member)...));
  }
}

template <class V>
std::string Text(const std::any& value) {
  if (!value.has_value()) return {};
  const V* typed = std::any_cast<V>(&value);
  // A value of another type is refused when written; the log line still says what was offered.
  if (typed == nullptr) return SimpleTypeName(value.type());
  if constexpr (std::is_constructible_v<FormatArg, const V&>) {
    return FormatArg(*typed).Format({});
  } else {
    return SimpleTypeName(typeid(V));
  }
}

}  // namespace reflect_detail

/// Registers the members of T on a ReflectedType, with their C++ signatures.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ReflectedType& type) : type_(type) {}

  /// An instance method, called with arguments of exactly its parameter types.
  template <class R, class... P>
  TypeBuilder& Method(const std::string& name, R (T::*method)(P...)) {
    return AddMethod<R, P...>(name, [method](T& self, auto&&... a) -> R { return (self.*method)(a...); });
  }
  template <class R, class... P>
  TypeBuilder& Method(const std::string& name, R (T::*method)(P...) const) {
    return AddMethod<R, P...>(name, [method](T& self, auto&&... a) -> R { return (self.*method)(a...); });
  }
  /// A free or static function reached through the type.
  template <class R, class... P>
  TypeBuilder& StaticMethod(const std::string& name, R (*function)(P...)) {
    const std::string member = type_.Name() + "." + name;
    type_.AddStaticMethod(name, [function, member](ReflectArgs& args) {
      return reflect_detail::Apply<R, P...>(function, args, member, std::index_sequence_for<P...>{});
    });
    return *this;
  }
  /// A data member, read and written as a value of exactly its type.
  template <class V>
  TypeBuilder& Field(const std::string& name, V T::*field) {
    const ReflectedType* type = &type_;
    const std::string member = type_.Name() + "." + name;
    ReflectedType::Field f;
    f.get = [type, field](ReflectInstance i) { return std::any(type->Cast<T>(i)->*field); };
    f.set = [type, field, member](ReflectInstance i, const std::any& value) {
      T* self = type->Cast<T>(i);
      const V* typed = std::any_cast<V>(&value);
      if (typed == nullptr) throw std::invalid_argument("'" + member + "': the value has the wrong type");
      self->*field = *typed;
    };
    f.text = &reflect_detail::Text<V>;
    type_.AddField(name, std::move(f));
    return *this;
  }
  /// A value of the type that needs no instance, read through its getter.
  template <class V>
  TypeBuilder& StaticProperty(const std::string& name, V (*getter)()) {
    type_.AddStaticProperty(name, [getter] { return std::any(getter()); });
    return *this;
  }

 private:
  template <class R, class... P, class F>
  TypeBuilder& AddMethod(const std::string& name, F call) {
    const ReflectedType* type = &type_;
    const std::string member = type_.Name() + "." + name;
    type_.AddMethod(name, [type, call, member](ReflectInstance instance, ReflectArgs& args) {
      T* self = type->Cast<T>(instance);
      auto bound = [&](auto&&... a) -> R { return call(*self, a...); };
      return reflect_detail::Apply<R, P...>(bound, args, member, std::index_sequence_for<P...>{});
    });
    return *this;
  }

  ReflectedType& type_;
};

/// The named types. One registry serves the whole program (Default); tests may make their own.
class TypeRegistry {
 public:
  static TypeRegistry& Default();

  /// Registers T under `fullName` ("game.Settings") and returns a builder for its members. Registering a
  /// name again replaces the earlier type (a fresh one, with no members).
  template <class T>
  TypeBuilder<T> Register(const std::string& fullName) {
    auto type = std::make_unique<ReflectedType>(fullName, typeid(T));
    ReflectedType& added = *type;
    types_[fullName] = std::move(type);
    return TypeBuilder<T>(added);
  }
  /// Forgets a type; handles to it become dangling, so only for set-up and tests.
  void Remove(const std::string& fullName) { types_.erase(fullName); }
  /// Null when no type has that name.
  const ReflectedType* Find(const std::string& fullName) const;

 private:
  std::map<std::string, std::unique_ptr<ReflectedType>> types_;
};

}  // namespace game
