// SpriteDirect: per direction, per state, a stored layout of the controlled
// children (shown or hidden, local position, angles and scale, and the
// sprite, mesh or template to show). Setting a direction or a state applies
// the layout. The layouts are authored with the template.
#pragma once

#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/Mesh.h"
#include "engine/Sprite.h"
#include "engine/Vector.h"

class SpriteDirect : public engine::Behaviour {
 public:
  enum class ObjectType { Normal = 0, Sprite = 1, Mesh = 2, Template = 3 };
  enum class ActiveType { None = 0, Show = 1, Hide = 2 };

  struct DirectObject {
    engine::Ref<engine::GameObject> obj;
    ObjectType type = ObjectType::Normal;
    void Transfer(engine::Serializer& s);
  };
  struct ChildDirectData {
    ActiveType activeType = ActiveType::None;
    ObjectType type = ObjectType::Normal;
    engine::Vector3 mPos = engine::Vector3::Zero();
    engine::Vector3 mAngle = engine::Vector3::Zero();
    engine::Vector3 mScale = engine::Vector3::One();
    engine::Ref<engine::Mesh> mMesh;
    engine::Ref<engine::Sprite> mSprite;
    engine::Ref<engine::Template> mTemplate;
    void Transfer(engine::Serializer& s);
  };
  struct DirectData {
    int state = 0;
    std::vector<ChildDirectData> childs;
    void Transfer(engine::Serializer& s);
  };
  struct DirectCollect {
    std::vector<DirectData> directs;
    // The first layout of that state, else the first layout; null without any.
    DirectData* GetDirectData(int state);
    void Transfer(engine::Serializer& s);
  };

  std::string TypeName() const override { return "SpriteDirect"; }
  void Transfer(engine::Serializer& s) override;

  // Records dir and applies (dir, current state); an out-of-range dir is
  // kept but applies nothing.
  void SetDirect(int dir);
  // A different state is recorded and (current direction, state) applied.
  void SetState(int state);
  int GetCount() const { return static_cast<int>(collects.size()); }
  // The own object and every controlled child that exists.
  void SetAcitve(bool isActive);
  // Authoring: every layout gets one child entry per controlled object.
  void UpdateChild();
  void SynchDirects(std::vector<ChildDirectData>& datas, int _size);

  int m_state = 0;
  int m_dir = 0;
  std::vector<DirectObject> objects;
  std::vector<DirectCollect> collects;

 private:
  void ApplyTemplate(engine::GameObject& child, const ChildDirectData& data);
};
