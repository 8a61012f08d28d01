// PostProcessParams: a preset of effect switches (and parameters) keyed by
// effect title, applied to a handle once at its first enable.
#pragma once

#include <string>
#include <vector>

#include "engine/Asset.h"

class PostProcessHandle;

class PostProcessParams : public engine::Asset {
 public:
  struct PPProperty {
    std::string Key;
    std::string Value;
  };
  struct PPData {
    std::string Title;
    bool Enable = false;
    std::vector<PPProperty> Propertys;
  };

  explicit PostProcessParams(std::string name = "PostProcessParams") : engine::Asset(std::move(name)) {}

  std::vector<PPData> Datas;

  // Writes each entry's switch into the effect of that title (the first
  // entry of a repeated title wins).
  void Apple(PostProcessHandle* handle) const;
  // The switch of the entry with exactly that title; false without one.
  bool GetEffectEnable(const std::string& title) const;
};
