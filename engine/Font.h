// Font: a typeface measured through FreeType. Fonts are asked for by name
// through the font map ("Arial" is Liberation Sans from the Debian fonts) or
// made from font file bytes; metrics are in pixels at a pixel size (the
// text's font size times the canvas scale). Engine-owned like every asset.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Asset.h"

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Font final : public Asset {
 public:
  // One family's files by style; an empty style falls back to the regular face.
  struct FamilyFiles {
    std::string regular;
    std::string bold;
    std::string italic;
    std::string boldItalic;
  };
  // What a name the map lacks resolves to.
  static constexpr const char* kDefaultFontName = "Arial";

  // Adds or replaces a name of the font map.
  static void MapFontName(std::string name, FamilyFiles files);
  static const FamilyFiles* FindMappedFont(std::string_view name);

  // The loaded font of that name, else a new one from the font map (a name the
  // map lacks gets the default family, with a warning). Null, with an error,
  // when the font file cannot be read.
  static Font* Load(std::string_view name);
  // A new font of the map's family for that name, with a nominal size.
  static Font* CreateDynamicFontFromOSFont(std::string_view name, int size);
  // A font from TrueType/OpenType bytes; Load finds it by name afterwards.
  // Null, with an error, for bytes FreeType cannot open.
  static Font* CreateFromMemory(std::string name, std::string bytes);

  // The nominal size; measurements take their own size.
  int fontSize() const { return m_fontSize; }
  bool dynamic() const { return true; }

  struct LineMetrics {
    float ascent = 0.0f;      // above the baseline
    float descent = 0.0f;     // below the baseline (positive)
    float lineHeight = 0.0f;  // baseline to baseline
  };
  struct GlyphMetrics {
    bool found = false;  // false: the font lacks it; the metrics are its missing-glyph box
    float advance = 0.0f;
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;  // relative to the baseline, up positive
    float maxY = 0.0f;
  };
  LineMetrics GetLineMetrics(float pixelSize, FontStyle style = FontStyle::Normal) const;
  GlyphMetrics GetGlyph(char32_t c, float pixelSize, FontStyle style = FontStyle::Normal) const;
  bool HasCharacter(char32_t c) const;

  ~Font() override;

 private:
  friend class Asset;
  struct Impl;
  Font(std::string name, std::unique_ptr<Impl> impl, int fontSize);

  std::unique_ptr<Impl> m_impl;
  int m_fontSize = 16;
};

}  // namespace engine
