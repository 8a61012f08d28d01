// An inspector test component: fields of the kinds the inspector shows, and
// operations that exist for the inspector and do nothing at run time.
#pragma once

#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class AttributeTest : public engine::Behaviour {
 public:
  struct Data {
    int IntValue = 0;
    engine::Color ColorValue;
  };

  std::string TypeName() const override { return "AttributeTest"; }

  std::string ReadOnlyField = "Readonly Field";
  int Fps = 30;
  float FloatValue = 1.23f;
  int AnimNameIndex = 0;
  std::string AnimName;
  int NameIndex = 0;
  std::string Name;
  int ChangedCallbackField = 100;
  Data data;
  engine::Vector4 ColorChannel{1.0f, 0.0f, 0.0f, 0.0f};

  void OnTest1() {}
  void OnTest3() {}
  // The choice list offered for Name.
  std::vector<std::string> GetNameList() const { return {"Name1", "Name2", "Name3"}; }
};

}  // namespace Lumora::GameFramework
