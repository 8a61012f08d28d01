// Font: a typeface measured through FreeType. Fonts are asked for by name
// through the font map ("Arial" is Liberation Sans from the Debian fonts) or
// made from font file bytes; metrics are in pixels at a pixel size (the
// text's font size times the canvas scale). Engine-owned like every asset.
//
// What the font's own face lacks comes from DejaVu Sans (its bold face for
// the bold styles), so Arabic, symbols and the blank U+2001 measure and draw.
// Glyphs that are drawn are rendered once into the font's texture, an Alpha8
// atlas that starts at 256 x 256 and doubles up to 4096 x 4096; when full it
// is cleared and refilled with the glyphs asked for since. Growing or
// clearing moves glyphs, so it raises textureRebuilt with the font, and texts
// of the font rebuild their meshes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Asset.h"
#include "engine/Rect.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Texture2D;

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
  // The atlas's first and largest edge, in pixels.
  static constexpr int kAtlasStartSize = 256;
  static constexpr int kAtlasMaxSize = 4096;

  // Raised (main thread) after a font's texture grew or was cleared: every
  // glyph rectangle handed out before is stale.
  static inline UIEvent<Font*> textureRebuilt;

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
    // false: neither the font nor the fallback has it; the metrics are the
    // font's missing-glyph box.
    bool found = false;
    bool fallback = false;  // measured in the fallback face
    float advance = 0.0f;
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;  // relative to the baseline, up positive
    float maxY = 0.0f;
    bool HasOutline() const { return maxX > minX && maxY > minY; }
  };
  // The font's own line metrics (the fallback never changes them).
  LineMetrics GetLineMetrics(float pixelSize, FontStyle style = FontStyle::Normal) const;
  GlyphMetrics GetGlyph(char32_t c, float pixelSize, FontStyle style = FontStyle::Normal) const;
  // Whether the font's own face has the character (the fallback not asked).
  bool HasCharacter(char32_t c) const;

  // The glyph's rectangle in the texture as texture coordinates, rendering it
  // there first when needed; false for a glyph without outline. May grow or
  // clear the texture (textureRebuilt, raised once the glyph is placed).
  bool GetGlyphUV(char32_t c, float pixelSize, FontStyle style, Rect& uv);
  // Renders every character of chars that has an outline into the texture.
  void RequestCharactersInTexture(std::u16string_view chars, float pixelSize,
                                  FontStyle style = FontStyle::Normal);
  // The atlas (made on first use).
  Texture2D* texture();
  // Counts the rebuilds: a rectangle from an older generation is stale.
  int textureGeneration() const { return m_textureGeneration; }
  // Glyphs placed in the texture now.
  int atlasGlyphCount() const;

  ~Font() override;

 private:
  friend class Asset;
  struct Impl;
  Font(std::string name, std::unique_ptr<Impl> impl, int fontSize);
  void RaiseRebuilt();

  std::unique_ptr<Impl> m_impl;
  int m_fontSize = 16;
  int m_textureGeneration = 0;
};

}  // namespace engine
