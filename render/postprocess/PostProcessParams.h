// PostProcessParams: a preset of effect switches and parameter values keyed
// by effect title, applied to a handle once at its first enable and saved
// from a running one. Values go through each effect's field table
// (IPostProcess::Fields) under the names of its Propertys.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Asset.h"
#include "engine/Serializer.h"
#include "engine/Vector.h"

class IPostProcess;
class PostProcessHandle;

class PostProcessParams : public engine::Asset {
 public:
  struct PPProperty {
    std::string Key;
    // Text form for plain types; none leaves the field alone.
    std::optional<std::string> Value;
    bool IsObj = false;
    engine::Ref<engine::Object> Obj;
    std::optional<engine::AnimationCurve> AniCurve;

    // Writes this value into the effect's field named Key; throws
    // std::exception with the reason when that fails.
    void SetValue(IPostProcess& effect) const;
    // Reads the effect's field named Key into this property.
    void GetValue(const IPostProcess& effect);
    // "(x, y, z, w)": the first and last character dropped, four decimals
    // split at commas.
    static engine::Vector4 ParseVector4(const std::string& text);
    void Transfer(engine::Serializer& s);
  };
  struct PPData {
    std::string Name;
    bool Enable = false;
    std::vector<PPProperty> Propertys;
    void Transfer(engine::Serializer& s);
  };

  explicit PostProcessParams(std::string name = "PostProcessParams") : engine::Asset(std::move(name)) {}

  std::vector<PPData> m_datas;

  // Each effect of the handle takes the switch and the values of the entry
  // of its title; a value that fails is logged and skipped. Of a repeated
  // name the first entry counts (the repeat is logged once).
  void Apple(PostProcessHandle* handle) const;
  // Replaces the entries by the handle's effects: title, switch and every
  // field named in Propertys.
  void Save(PostProcessHandle* handle);
  // The switch of the first entry with exactly that name; false without one.
  bool GetEffectEnable(const std::string& title) const;

  // The data asset form: {"m_datas": [{"Name", "Enable", "Propertys":
  // [{"Key", "Value" (text, or absent for none), "IsObj", "Obj" (an asset
  // reference), "AniCurve"}]}]}. A malformed field is logged and keeps its
  // default.
  static PostProcessParams* FromJson(const std::string& name, const engine::Json& data);
  engine::Json ToJson() const;
};
