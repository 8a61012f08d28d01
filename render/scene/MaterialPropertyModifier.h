// MaterialPropertyModifier: changes shader properties of one material slot
// of one renderer in authored groups (comma-separated 1-based entry
// numbers). Applying a group sets its plain entries at once and fades its
// animated colour and float entries frame by frame through the slot's
// property block; when the last fade ends, in that frame, the Lua
// completion is called once with its table. Keywords go on the shared
// material, so every renderer using it changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/Vector.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "luabind/LuaFunction.h"

class MaterialPropertyModifier : public engine::Behaviour {
 public:
  enum class PropertyType { Color = 0, Float = 1, Vector = 2, Texture = 3, Integer = 4, Keyword = 5 };

  class PropertyModification {
   public:
    std::string propertyName;
    PropertyType propertyType = PropertyType::Float;
    engine::Color colorValue = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    float floatValue = 0.0f;
    engine::Vector4 vectorValue;
    engine::Ref<engine::Texture2D> textureValue;
    bool keywordEnabled = false;
    std::string keywordName;
    bool isAnimation = false;
    float duration = 0.0f;
    bool isLinear = true;
    // Set when it has keys.
    std::shared_ptr<engine::AnimationCurve> curve1;
    float animFloatValue = 0.0f;
    bool isTilingOffset = false;

    void Transfer(engine::Serializer& s);
  };
  using PropertyModificationPtr = std::shared_ptr<PropertyModification>;

  std::string TypeName() const override { return "MaterialPropertyModifier"; }
  void Transfer(engine::Serializer& s) override;

  void ApplyBgGroupIndex(int index, std::shared_ptr<Lumora::GameFramework::LuaTable> self,
                         std::shared_ptr<Lumora::GameFramework::LuaFunction> applyFinishHandler);
  void ApplyProperty(const PropertyModification& property);
  void SetColorProperty(const std::string& propertyName, const engine::Color& color);
  void SetFloatProperty(const std::string& propertyName, float value);
  void SetTextureProperty(const std::string& propertyName, engine::Texture2D* texture);
  void SetVectorProperty(const std::string& propertyName, const engine::Vector4& vector);
  void SetKeyword(const std::string& keywordName, bool enabled);
  void ResetAllProperties();
  void AddPropertyModification(PropertyModificationPtr modification);
  void RemovePropertyModification(const std::string& propertyName);
  PropertyModificationPtr FindPropertyModification(const std::string& propertyName) const;
  engine::Material* GetCurrentMaterial() const;
  engine::MaterialPropertyBlock& GetPropertyBlock();
  void Initialize();

  engine::Ref<engine::Renderer> targetRenderer;
  int materialIndex = 0;
  std::vector<PropertyModificationPtr> propertiesToModify;
  std::vector<std::string> modifyGroups;
  engine::MaterialPropertyBlock propertyBlock;
  bool isPropertyBlockInitialized = false;
  std::vector<PropertyModificationPtr> animProperties;
  std::shared_ptr<Lumora::GameFramework::LuaFunction> m_onApplyCompleted;
  std::shared_ptr<Lumora::GameFramework::LuaTable> m_luaSelf;
  float _startTime = 0.0f;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void WriteFades();
};
