#include "render/scene/UIScaleRoundColor.h"

#include <algorithm>

#include "engine/FixedStep.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"

void UIScaleRoundColor::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("_Scale", _Scale);
  s.Field("RotationSpeed", RotationSpeed);
  s.Field("_Color", _Color);
  s.Field("ZRotaion", ZRotaion);
  s.Field("_RotateZ", _RotateZ);
  s.Field("Scale", Scale);
  s.Field("_Image", _Image);
  s.Field("ScaleXY", ScaleXY);
  s.Field("_ScaleX", _ScaleX);
  s.Field("_ScaleY", _ScaleY);
  s.Field("ColorRGBA", ColorRGBA);
  s.Field("ColorStar", ColorStar);
  s.Field("ColorEnd", ColorEnd);
}

void UIScaleRoundColor::Awake() { Scale = dynamic_cast<engine::RectTransform*>(transform()); }

void UIScaleRoundColor::OnEnable() {
  if (engine::RectTransform* rect = Scale.Get()) ScaleOne = rect->LocalScale();
  _Image = gameObject()->GetComponent<engine::Image>();
  timer = 0.0f;
  FixedUpdate();
  const engine::Ref<UIScaleRoundColor> self(this);
  m_fixedStepId = engine::FixedStep::Add(
      [self] {
        if (UIScaleRoundColor* c = self.Get()) c->FixedUpdate();
      },
      TypeName());
}

void UIScaleRoundColor::OnDisable() {
  engine::FixedStep::Remove(m_fixedStepId);
  m_fixedStepId = 0;
  if (engine::RectTransform* rect = Scale.Get()) rect->SetLocalScale(ScaleOne);
}

void UIScaleRoundColor::FixedUpdate() {
  timer += engine::FixedStep::DeltaTime();
  const float t = timer;
  if (engine::RectTransform* rect = Scale.Get()) {
    if (ScaleXY) {
      rect->SetLocalScale({ScaleOne.x + _ScaleX.Evaluate(t), ScaleOne.y + _ScaleY.Evaluate(t), 1.0f});
    } else {
      const float s = _Scale.Evaluate(t);
      rect->SetLocalScale({ScaleOne.x + s, ScaleOne.y + s, ScaleOne.z + s});
    }
    const engine::Vector3 turn = ZRotaion ? engine::Vector3(0.0f, 0.0f, _RotateZ.Evaluate(t)) : RotationSpeed;
    rect->Rotate(turn, engine::Transform::Space::Self);
  }
  engine::Image* image = _Image.Get();
  if (!image) return;
  if (ColorRGBA) {
    const float c = std::clamp(_Color.Evaluate(t), 0.0f, 1.0f);
    // Weighted so that 1 gives ColorStar and 0 ColorEnd exactly.
    const auto mix = [c](float end, float star) { return end * (1.0f - c) + star * c; };
    image->SetColor(engine::Color(mix(ColorEnd.r, ColorStar.r), mix(ColorEnd.g, ColorStar.g),
                                  mix(ColorEnd.b, ColorStar.b), mix(ColorEnd.a, ColorStar.a)));
  } else {
    engine::Color color = image->color();
    color.a = _Color.Evaluate(t);
    image->SetColor(color);
  }
}
