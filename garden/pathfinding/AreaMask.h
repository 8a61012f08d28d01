// An overlay of one integer value per garden cell, coloured from a value to
// colour list, with short labels drawn into a second texture in a built-in
// 5-row bitmap font (capitals, digits, point and space; other characters
// are skipped). A value listed twice keeps its first colour.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Texture2D.h"
#include "engine/Vector.h"
#include "engine/render/MeshFilter.h"

struct ColorData {
  int value = 0;
  engine::Color color;
};

class AreaMask : public engine::Behaviour {
 public:
  using Glyph = std::vector<std::vector<int>>;  // rows top to bottom, 1 = ink

  std::string TypeName() const override { return "AreaMask"; }
  void Transfer(engine::Serializer& s) override;

  static constexpr const char* ID_MainTex = "_MainTex";
  static constexpr const char* ID_MainTex2 = "_MainTex2";
  engine::Ref<engine::MeshRenderer> TargetRenderer;
  std::vector<ColorData> colorMap;
  std::map<int, engine::Color> mColorMap;
  engine::Ref<engine::Texture2D> m_texture;
  std::vector<int> mDatas;  // mRow x mCol
  int initX = 0, initZ = 0;
  int mRow = 0, mCol = 0;
  int mScale = 1;
  engine::Color color_default{1, 1, 1, 1};
  std::vector<std::string> mTexts;  // empty until the first label
  engine::Ref<engine::Texture2D> text_texture;
  int text_scale = 20;
  engine::Color color1{0, 0, 0, 0};
  engine::Color color2{0, 0, 0, 1};
  static inline std::map<char, Glyph> CharMap;

  void InitAreas(int x, int z, int width, int height);
  // row = garden z, col = garden x; outside the rectangle: ignored.
  void SetArea(int row, int col, int value, const std::string& text);
  // Relative cell indices.
  void SetArea(int row, int col, const std::string& text);
  void ClearDatas();
  void ClearTexts();
  void RefreshAreas();
  void RefreshTexts();
  int SetTrees(const std::vector<engine::Vector2Int>& trees);
  void SetActive(bool isActive);

  int GetValue(int row, int col) const;  // relative indices, 0 outside
  static engine::Color32 GetColor24(const engine::Color& color);
  void DrawText(std::span<uint8_t> raw, int row, int col);
  int GetOffsetX(const std::string& text) const;
  int GetOffsetY(const std::string& text) const;
  static void InitCharMap();

 protected:
  void OnDestroy() override;
};
