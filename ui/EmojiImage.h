// EmojiImage: the image that draws emoji pictures from the emoji atlas over
// the placeholders of its text (the text control's child "emoji"). Each
// record is drawn as one quad, s = m_fontSize wide and high at most (the
// atlas rectangle's aspect kept), its left edge at the record's x and its
// centre s / 4 above the record's y.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Vector.h"
#include "engine/ui/Image.h"

namespace Lumora::GameFramework {

class EmojiConfig;

class EmojiImage : public engine::Image {
 public:
  struct EmojiData {
    engine::Vector3 pos;
    std::string emj;
  };

  static constexpr const char* MAT_PATH = "ui/emoji/emoji_mat.mat";

  std::string TypeName() const override { return "EmojiImage"; }

  // Emoji name to its UV rectangle (xMin, yMin, xMax, yMax) in the emoji atlas.
  static inline std::unordered_map<std::string, engine::Vector4> EmjRectDic;

  // Empties the table, then adds each entry of m_datas in order; a name
  // already taken is logged and skipped (the first wins).
  static void InitEmjDic(const EmojiConfig& config);

  // A new set of count records drawn at fontSize; the mesh is rebuilt next frame.
  void Init(int fontSize, int count);
  void AddEmoji(const EmojiData& data) { m_datas.push_back(data); }
  const std::vector<EmojiData>& datas() const { return m_datas; }
  int fontSize() const { return m_fontSize; }
  bool pendingRebuild() const { return m_isSet; }

 protected:
  void Awake() override;
  void Update() override;
  void OnPopulateMesh(engine::VertexHelper& vh) override;

 private:
  std::vector<EmojiData> m_datas;
  int m_fontSize = 0;
  bool m_isSet = false;
};

}  // namespace Lumora::GameFramework
