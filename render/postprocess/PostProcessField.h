// PostProcessField: one public parameter field of an effect, as presets read
// and write it: its name, its kind and typed accessors. Each effect type
// declares one table of them (IPostProcess::Fields); the names are those of
// the effect's Propertys.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/Vector.h"

class IPostProcess;

struct PostProcessField {
  // Other: a type presets cannot write; reading gives its text form.
  enum class Kind { Text, Bool, Color, Int, Enum, Float, Vector4, Object, Curve, Other };
  // Enum values travel as int, objects as the object (or null), curves as
  // the curve (or none).
  using Value = std::variant<std::string, bool, engine::Color, int, float, engine::Vector4, engine::Object*,
                             std::optional<engine::AnimationCurve>>;

  std::string name;
  Kind kind = Kind::Other;
  // Enum: the value names, with their values.
  std::vector<std::pair<std::string, int>> enumNames;
  std::function<Value(const IPostProcess&)> get;
  // Throws std::invalid_argument when the value does not fit the field
  // (an object of another type).
  std::function<void(IPostProcess&, const Value&)> set;

  // A field of a plain member: its kind follows the member's type.
  template <typename E, typename T>
  static PostProcessField Of(std::string name, T E::*member);
  // An enumeration member with its value names.
  template <typename E, typename En>
  static PostProcessField OfEnum(std::string name, En E::*member, std::vector<std::pair<std::string, int>> names);
};

template <typename E, typename T>
PostProcessField PostProcessField::Of(std::string name, T E::*member) {
  PostProcessField f;
  f.name = std::move(name);
  if constexpr (std::is_same_v<T, std::string>) {
    f.kind = Kind::Text;
  } else if constexpr (std::is_same_v<T, bool>) {
    f.kind = Kind::Bool;
  } else if constexpr (std::is_same_v<T, engine::Color>) {
    f.kind = Kind::Color;
  } else if constexpr (std::is_same_v<T, int>) {
    f.kind = Kind::Int;
  } else if constexpr (std::is_same_v<T, float>) {
    f.kind = Kind::Float;
  } else if constexpr (std::is_same_v<T, engine::Vector4>) {
    f.kind = Kind::Vector4;
  } else if constexpr (std::is_same_v<T, engine::AnimationCurve>) {
    f.kind = Kind::Curve;
  } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<engine::Object, std::remove_pointer_t<T>>) {
    f.kind = Kind::Object;
  } else {
    static_assert(std::is_same_v<T, void>, "a field of another type needs its own accessors");
  }
  f.get = [member](const IPostProcess& effect) -> Value {
    const T& v = static_cast<const E&>(effect).*member;
    if constexpr (std::is_same_v<T, engine::AnimationCurve>) {
      return std::optional<engine::AnimationCurve>(v);
    } else if constexpr (std::is_pointer_v<T>) {
      return static_cast<engine::Object*>(v);
    } else {
      return v;
    }
  };
  f.set = [member](IPostProcess& effect, const Value& value) {
    T& v = static_cast<E&>(effect).*member;
    if constexpr (std::is_same_v<T, engine::AnimationCurve>) {
      const auto& curve = std::get<std::optional<engine::AnimationCurve>>(value);
      v = curve ? *curve : engine::AnimationCurve();
    } else if constexpr (std::is_pointer_v<T>) {
      engine::Object* object = std::get<engine::Object*>(value);
      auto* typed = dynamic_cast<T>(object);
      if (object && !typed) throw std::invalid_argument("Object of type mismatch cannot be set to the field");
      v = typed;
    } else {
      v = std::get<T>(value);
    }
  };
  return f;
}

template <typename E, typename En>
PostProcessField PostProcessField::OfEnum(std::string name, En E::*member,
                                          std::vector<std::pair<std::string, int>> names) {
  static_assert(std::is_enum_v<En>);
  PostProcessField f;
  f.name = std::move(name);
  f.kind = Kind::Enum;
  f.enumNames = std::move(names);
  f.get = [member](const IPostProcess& effect) -> Value {
    return static_cast<int>(static_cast<const E&>(effect).*member);
  };
  f.set = [member](IPostProcess& effect, const Value& value) {
    static_cast<E&>(effect).*member = static_cast<En>(std::get<int>(value));
  };
  return f;
}
