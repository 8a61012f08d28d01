// TextEx: the extended text control of every screen. What it is given
// (m_outputText) is not what it shows: each assignment expands custom emoji
// codes, shapes right-to-left text, takes out its hyperlink and
// strike-through tags (keeping their ranges), puts placeholders in place of
// emoji, and hands the result to the engine's text. Text is UTF-16 inside
// (indices count UTF-16 units, as RichText does); the UTF-8 `text` of the
// engine is converted at the boundary.
//
// Index: data and records; the text pipeline; character maps; localised
// text and fitting; hyperlink hit test; number jump; rolling digits
// (TextExScroll.cpp); emoji (tables, placeholders, overlay); the mesh
// (links, strike-through, ellipsis, right-to-left lines).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/Utf.h"
#include "engine/Vector.h"
#include "engine/ui/Text.h"

namespace engine {
class PointerEventData;
}

namespace Lumora::GameFramework {

class EmojiConfig;
class EmojiImage;
class TextEx;

// One rolling digit position: two overlay copies of the owning text under
// its transform, the leaving digit rising and fading out while the arriving
// one rises into its place from below and fades in.
class ScrollText {
 public:
  // Makes the two copies (the owner's object without its children, hidden).
  explicit ScrollText(TextEx* owner);
  // The glyph's top-left corner, its size and colour; "" for a padded place.
  void Init(const engine::Vector3& glyphPos, const engine::Vector2& size, const engine::Color& color,
            const std::u16string& cur, const std::u16string& tar);
  // A duration of 0 or less ends at the first step.
  void Start(float during);
  // Adds dt and moves both copies; false once finished (both hidden then).
  bool Step(float dt);
  void Hide();

  bool isRunning = false;
  engine::Ref<TextEx> upText;
  engine::Ref<TextEx> downText;
  engine::Ref<engine::GameObject> srcObj;
  engine::Ref<engine::Transform> srcTran;
  engine::Vector3 mPos;
  engine::Vector2 mSize;
  std::u16string mCurText;
  std::u16string mTarText;
  engine::Color upColor;
  engine::Color downColor;
  engine::Vector3 upPos;
  engine::Vector3 downPos;
  float mTime = 0.0f;
  float mDuring = 0.0f;
  float moveSpeed = 0.0f;
  float mPivot = 0.5f;

 private:
  void Place();
};

namespace ConstDefine {
enum class TextFontColor : int {
  None = 0,
  HighWhite = 1,
  ChooseGray = 2,
  NormalWhite = 3,
  NormalGray = 4,
  NormalYellow = 5,
  NormalRed = 6,
  NormalGreen = 7,
  Black = 8,
  Blue = 9,
  purple = 10,
  orange = 11,
  brown = 12,
  DarkOrange = 13,
};
}  // namespace ConstDefine

class TextEx : public engine::Text {
 public:
  struct HyperlinkData {
    int startIndex = 0;
    int endIndex = 0;  // exclusive
    std::string param;
    engine::Color col;
    std::vector<engine::Rect> boxes;  // in the control's space, filled when drawing
  };
  struct StrikeThroughData {
    int startIndex = 0;
    int endIndex = 0;
    std::vector<engine::Rect> boxes;
  };
  struct EmojiData {
    int pos = 0;      // the placeholder's index in the shown text
    std::string emj;  // the emoji's name (code points in hexadecimal, "_" between)
  };

  static constexpr engine::Color HyperLinkColor{5.0f / 255.0f, 146.0f / 255.0f, 1.0f, 1.0f};
  static constexpr engine::Color GrayColor{0.0f, 0.0f, 0.0f, 1.0f};
  static constexpr char16_t EMJSPACE = u'\u2001';

  // Emoji text (converted code points) to its name; looked up by 4-, 2- and
  // 1-unit pieces without copying them.
  struct PieceHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
  };
  static inline std::unordered_map<std::u16string, std::string, PieceHash, std::equal_to<>> EmjRectDic;
  // "<key>" to the converted text it stands for, in configuration order.
  static inline std::vector<std::pair<std::u16string, std::u16string>> customEmoji;
  // Which units begin an entry of EmjRectDic (InitEmjDic keeps it; call it
  // after changing the table by hand).
  static void RebuildEmojiIndex();
  static const std::vector<bool>& EmojiFirstUnits();

  TextEx() = default;
  std::string TypeName() const override { return "TextEx"; }
  void Transfer(engine::Serializer& s) override;

  using engine::Text::SetColor;

  // --- text -------------------------------------------------------------
  // The pipeline (UTF-8 at the boundary).
  void SetText(std::string text) override;
  void SetText(std::u16string_view text);
  // The shown (processed) text.
  const std::u16string& shownText() const { return m_shown; }
  // The last text assigned, before processing.
  const std::u16string& outputText() const { return m_outputText; }
  std::string outputTextUtf8() const;

  bool isRich() const { return supportRichText(); }
  int lineCount() const;

  // --- operations for scripts --------------------------------------------
  void SetTextByKey(const std::string& key);
  void SetStaticText();
  const std::string& GetKey() const { return m_key; }
  void SetGray(bool isGray);
  void SetColor(const std::string& txt, const std::string& color);
  void SetTextBase(const std::string& txt);
  void ReplaceText(const std::string& str1, const std::string& str2);
  void SetFontSizeEx(int size);
  void SetNewBestFitMaxFontSize(int size);
  void SetNewBestFitMinFontSize(int size);
  void UpdateNewFontBestFit();
  void OnScreenResolutionChange() { UpdateNewFontBestFit(); }
  void AutoSetPreferredHeight(const std::string& newText);
  int GetPreferredFontCount();
  float GetCharLength(const std::string& ch);
  float GetPreferredWidth() { return GetCharLength(engine::Utf16ToUtf8(m_shown)); }
  static bool IsSpace(int ch);
  static void EndLine(std::string& s);
  static void EndLine(std::u16string& s);
  void SetAlignmentEx(int align) { SetAlignment(static_cast<engine::TextAnchor>(align)); }

  // The link under the pointer: its parameter, and with outBox its box's
  // centre (world) and size. False with "" when none is hit.
  bool IsClickHyperlink(const engine::PointerEventData& eventData, std::string& paramStr) const;
  bool IsClickHyperlinkEx(const engine::PointerEventData& eventData, bool outBox, std::string& paramStr,
                          engine::Vector2& center, engine::Vector2& size) const;

  // Number jump: counts the shown number towards newNum over time seconds.
  void JumpVal(int64_t newNum, const std::string& exStr, float time, float scale);
  void JumpValUnit(int64_t newNum, const std::string& exStr, float time, float scale);
  void JumpValKey(int64_t oldNum, int64_t newNum, const std::string& key, float time, float scale);
  void ClearJump();
  bool IsJumping() const { return jumpTaskID != 0; }
  // One frame of the jump started as generation; false once it has ended.
  bool StepJumpFor(int generation);

  // Rolling digits: the first occurrence of curVal in the shown text outside
  // colour-tag markup rolls to tarVal over scrollTime seconds a digit; the
  // shorter of the two is padded with "0" (those places roll from or to
  // nothing) and the text keeps the new value's place with invisible
  // characters meanwhile. A running roll is finished first. Not found:
  // nothing happens. A digit without a quad (cut off) shows the final text
  // at once.
  void ScrollVal(const std::string& curVal, const std::string& tarVal, float scrollTime);
  // When rolling: ends it now and shows the final text (the new value unpadded).
  void StopScroll();
  bool IsScrolling() const { return isScroll; }
  const std::vector<ScrollText>& scrollTexts() const { return m_scrollList; }
  const std::vector<ScrollText>& scrollCache() const { return m_scrollCache; }
  // Where value first stands in text outside colour-tag markup, or -1.
  static int FindScrollValue(std::u16string_view text, std::u16string_view value);

  // The renderer's cull flag (the drawing hides while the object stays active).
  bool cull() const;
  void SetCull(bool cull);

  // --- character maps -----------------------------------------------------
  // The text index of the glyph vertex v belongs to, or -1.
  int GetGlyphTextIndex(int vertex) const;
  // The first vertex of text index i: 4 x its glyph when shown; for a hidden
  // index 4 x the glyph before it (at least 0); -1 for an unknown index.
  int GetVertexIndex(int index) const;
  // 4 x the quad drawn for text index i in the last mesh, or -1.
  int GetDrawnVertexIndex(int index) const;
  bool IsLinkIndex(int index) const;
  int glyphCount() const { return static_cast<int>(m_glyphToChar.size()); }

  const std::vector<HyperlinkData>& hyperlinks() const { return m_hyperlinks; }
  const std::vector<StrikeThroughData>& strikeThroughs() const { return m_strikes; }
  const std::vector<EmojiData>& emojis() const { return m_emojis; }
  EmojiImage* emojiImage() const;

  // --- emoji (static) -------------------------------------------------------
  // Rebuilds EmjRectDic and customEmoji. An entry whose name is not
  // hexadecimal, or whose key is taken, is logged and skipped.
  static void InitEmjDic(const EmojiConfig& cfg);
  // "1f1fa_1f1f8" to its UTF-16 text; throws std::invalid_argument for a
  // piece that is not hexadecimal (or no code point).
  static std::u16string GetConvertedString(std::string_view name);
  static bool CheckEmj(std::u16string_view str, int index, bool& hasPicture, int& length);
  static std::u16string EliminateEmj(const std::u16string& str);
  static std::string EliminateEmj(const std::string& str);

  // --- fields set in scenes or by scripts -------------------------------
  bool m_PointerTween = false;
  engine::Vector2 m_TweenScale{1.2f, 1.2f};
  bool m_isMaxWidth = false;
  float m_maxWidth = 0.0f;
  ConstDefine::TextFontColor colorType = ConstDefine::TextFontColor::None;
  bool m_isStatic = false;
  std::string m_key;
  bool supportHyperLink = false;
  bool m_useFirstArabic = false;
  bool m_isSet = false;
  bool m_isEllipsis = false;
  bool m_ignoreOver = false;
  bool isNewBestFit = false;
  bool isLayoutBestFit = false;
  int newBestFitMinFontSize = -1;
  int newBestFitMaxFontSize = -1;
  engine::Vector2 preRectSize;
  int layoutDirtyIndex = 0;
  bool isAutoSetPreferredHeight = false;
  float autoSetExtraHeight = 2.0f;
  bool m_supportEmoji = false;
  bool supportStrikeThrough = false;

  // Read by scripts and the mesh.
  bool m_isArabic = false;
  bool m_isFirstArabic = false;
  bool UseRTL() const;

  // Number jump state.
  double m_currVal = 0.0;
  double m_newNum = 0.0;
  double m_speed = 0.0;
  int jumpTweenID = 0;
  int jumpTaskID = 0;
  bool isUnit = false;
  std::string m_exStr;
  std::string m_txtKey;

  // The shown text as the last mesh drew it (the maps' string).
  const std::u16string& checkStr() const { return m_check; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnPopulateMesh(engine::VertexHelper& vh) override;
  std::u16string LayoutText() const override { return m_shown; }

 private:
  // Shows s as it is (no pipeline) and rebuilds the maps.
  void ShowDirect(std::u16string s);
  void RunPipeline(std::u16string v);
  std::u16string ParseHyperlinks(std::u16string_view text);
  std::u16string ParseStrikeThrough(std::u16string_view text);
  std::u16string ExpandCustomEmoji(std::u16string text) const;
  std::u16string ParseEmoji(std::u16string_view text);
  void CreateEmojiOverlay();
  void HideEmojiOverlay();
  void RebuildMaps(const std::u16string& s);
  void BestFit(std::u16string_view t);
  float MeasureForBestFit(std::u16string_view t, int size);
  static std::vector<bool>& FirstUnitsTable();
  void StartJump(double from, int64_t to, float time, float scale, std::string exStr, std::string txtKey);
  void ShowJumpValue(double value);
  engine::Vector2 RectSize() const;


  std::u16string m_outputText;
  std::u16string m_shown;
  std::u16string m_check;
  bool m_hasOutput = false;
  std::vector<HyperlinkData> m_hyperlinks;
  std::vector<StrikeThroughData> m_strikes;
  std::vector<EmojiData> m_emojis;
  engine::Ref<EmojiImage> m_emjImg;
  std::map<int, bool> m_rtlLineDic;
  // Text index to glyph (a negative value for a hidden index), glyph to text
  // index, text index to the quad drawn for it.
  std::vector<int> m_charToGlyph;
  std::vector<int> m_glyphToChar;
  std::vector<int> m_charToQuad;
  bool m_initColor = false;
  engine::Color m_color;
  int m_layoutCallbackId = 0;
  engine::TextGenerator m_tempGenerator;  // the ellipsis, underline and strike glyphs
  // Ends the step routine of an earlier jump for good.
  int m_jumpGeneration = 0;

  // Rolling digits.
  void StepScroll(float dt);
  std::u16string ScrollFinalText() const;
  bool isScroll = false;
  bool m_scrollWasRich = false;  // the rich-text flag before the roll
  std::u16string old_text;
  std::u16string curVal;
  std::u16string tarVal;
  int tarLength = 0;
  int m_scrollPos = -1;
  float scrollTime = 0.0f;
  std::vector<ScrollText> m_scrollList;
  std::vector<ScrollText> m_scrollCache;
};

}  // namespace Lumora::GameFramework
