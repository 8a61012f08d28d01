// CsValueListTransfer: a scene component with typed value lists that
// designers set on a template, tagged with a scheme id and a key, for the
// scripts to read. Every list may be unset (null): its Get<Kind>Values()
// answers nil, while its length and element accessors throw, as does an
// element index outside 0..length-1. Lists are handed out as they are
// (shared); a vector element comes back by value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Vector.h"
#include "luabind/Array.h"

namespace Lumora::GameFramework {

class CsValueListTransfer : public engine::Behaviour {
 public:
  template <typename E>
  using List = cobalt::lua::ArrayRef<E>;
  using CurveRef = std::shared_ptr<engine::AnimationCurve>;
  using GameObjectRef = engine::Ref<engine::GameObject>;

  CsValueListTransfer() = default;
  std::string TypeName() const override { return "CsValueListTransfer"; }
  void Transfer(engine::Serializer& s) override;

  int32_t GetKey() const { return key; }

  const List<int32_t>& GetIntValues() const { return intValues; }
  int32_t GetIntValueLength() const { return Length(intValues, "intValues"); }
  int32_t GetIntValueAt(int32_t index) const { return At(intValues, index, "intValues"); }
  const List<float>& GetFloatValues() const { return floatValues; }
  int32_t GetFloatValueLength() const { return Length(floatValues, "floatValues"); }
  float GetFloatValueAt(int32_t index) const { return At(floatValues, index, "floatValues"); }
  const List<std::string>& GetStringValues() const { return stringValues; }
  int32_t GetStringValueLength() const { return Length(stringValues, "stringValues"); }
  const std::string& GetStringValueAt(int32_t index) const { return At(stringValues, index, "stringValues"); }
  const List<bool>& GetBoolValues() const { return boolValues; }
  int32_t GetBoolValueLength() const { return Length(boolValues, "boolValues"); }
  bool GetBoolValueAt(int32_t index) const;
  const List<engine::Vector3>& GetVectorValues() const { return vectorValues; }
  int32_t GetVectorValueLength() const { return Length(vectorValues, "vectorValues"); }
  engine::Vector3 GetVectorValueAt(int32_t index) const { return At(vectorValues, index, "vectorValues"); }
  const List<engine::Vector4>& GetVector4Values() const { return vector4Values; }
  int32_t GetVector4ValueLength() const { return Length(vector4Values, "vector4Values"); }
  engine::Vector4 GetVector4ValueAt(int32_t index) const { return At(vector4Values, index, "vector4Values"); }
  const List<CurveRef>& GetAnimationCurveValues() const { return curveValues; }
  int32_t GetAnimationCurveValueLength() const { return Length(curveValues, "curveValues"); }
  CurveRef GetAnimationCurveValueAt(int32_t index) const { return At(curveValues, index, "curveValues"); }
  const List<GameObjectRef>& GetGameObjectValues() const { return gameObjectValues; }
  int32_t GetGameObjectValueLength() const { return Length(gameObjectValues, "gameObjectValues"); }
  engine::GameObject* GetGameObjectValueAt(int32_t index) const {
    return At(gameObjectValues, index, "gameObjectValues").Get();
  }

  int32_t schemeId = 0;
  int32_t key = 0;
  List<int32_t> intValues;
  List<float> floatValues;
  List<std::string> stringValues;
  List<bool> boolValues;
  List<engine::Vector3> vectorValues;
  List<engine::Vector4> vector4Values;
  List<CurveRef> curveValues;
  List<GameObjectRef> gameObjectValues;
  std::string detail;  // a designer's note

 private:
  template <typename E>
  static int32_t Length(const List<E>& list, const char* name) {
    return static_cast<int32_t>(Checked(list, name).size());
  }
  template <typename E>
  static const E& At(const List<E>& list, int32_t index, const char* name) {
    const auto& items = Checked(list, name);
    CheckIndex(index, items.size(), name);
    return items[static_cast<size_t>(index)];
  }
  template <typename E>
  static const cobalt::lua::Array<E>& Checked(const List<E>& list, const char* name) {
    if (!list) ThrowUnset(name);
    return *list;
  }
  [[noreturn]] static void ThrowUnset(const char* name);
  static void CheckIndex(int32_t index, size_t length, const char* name);
};

}  // namespace Lumora::GameFramework
