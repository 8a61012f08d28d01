/*
 * Measures glyphs through FreeType and renders the drawn ones into one growing texture per font. A
 * request turns the pixel size into an integer size, finds or measures the glyph in the font's
 * cache and, for drawing, places its bitmap in the atlas, uploads the texture and works out
 * texture coordinates. Font file bytes live as long as some face uses them, while the FreeType
 * library and the fallback faces stay open. The upload comes before the rebuilt event, so
 * listeners that fetch coordinates again meet finished pixels. The static maps and the caches take
 * no lock, so calls belong on one thread.
 */
#include "engine/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace engine {
namespace {

// Never closed: faces may outlive any other static at exit.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      Debug::LogError("Font: FreeType could not be initialised");
      l = nullptr;
    }
    return l;
  }();
  return library;
}

constexpr const char* kLiberationDir = "/usr/share/fonts/truetype/liberation/";

Font::FamilyFiles LiberationSans() {
  const std::string dir = kLiberationDir;
  return {dir + "LiberationSans-Regular.ttf", dir + "LiberationSans-Bold.ttf", dir + "LiberationSans-Italic.ttf",
          dir + "LiberationSans-BoldItalic.ttf"};
}

std::unordered_map<std::string, Font::FamilyFiles>& FontMap() {
  static std::unordered_map<std::string, Font::FamilyFiles> map = {
      {"Arial", LiberationSans()},
      {"Liberation Sans", LiberationSans()},
  };
  return map;
}

// Loaded fonts by name; destroyed fonts read as null and are made again.
std::unordered_map<std::string, Ref<Font>>& Loaded() {
  static std::unordered_map<std::string, Ref<Font>> loaded;
  return loaded;
}

// Font files are shared by every font made from them while any of them lives.
std::shared_ptr<const std::string> ReadFontFile(const std::string& path) {
  static std::unordered_map<std::string, std::weak_ptr<const std::string>> files;
  if (auto it = files.find(path); it != files.end()) {
    // When the last face of a file goes, its bytes go too, and the next request reads the file
    // again.
    if (auto bytes = it->second.lock()) return bytes;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::ostringstream data;
  data << in.rdbuf();
  auto bytes = std::make_shared<const std::string>(std::move(data).str());
  files[path] = bytes;
  return bytes;
}

// FreeType counts in 1/64 pixel: 16 px gives 1024 and 12.5 px gives 800. Sizes that round to the
// same value share cached metrics, and a size under 1/128 px rounds to 0, which the callers
// reject.
long CharSize(float pixelSize) { return std::lround(static_cast<double>(pixelSize) * 64.0); }

// Checked with `dpkg -L fonts-dejavu-core`.
constexpr const char* kFallbackRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFallbackBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Glyph cache key: 26.6 size, style, code point.
uint64_t GlyphKey(long size, FontStyle style, char32_t c) {
  // The size sits from bit 32 up, the style from bit 24, and a code point, at most 0x10FFFF, fits
  // in the low 24 bits. Bold "A" at 16 px gives 0x40001000041.
  return (static_cast<uint64_t>(size) << 32) | (static_cast<uint64_t>(style) << 24) |
         static_cast<uint64_t>(c & 0xFFFFFFu);
}

bool IsBold(FontStyle style) { return style == FontStyle::Bold || style == FontStyle::BoldAndItalic; }

}  // namespace

struct Font::Impl {
  struct Face {
    // FreeType reads from this memory for as long as the face is open and makes no copy, so the
    // face holds a share of it. The destructor closes the face before its members, and with them
    // the bytes, are released.
    std::shared_ptr<const std::string> bytes;
    FT_Face face = nullptr;
    long charSize = -1;
    std::unordered_map<long, LineMetrics> lines;

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
      if (face) FT_Done_Face(face);
    }

    bool SetSize(long size) {
      if (size <= 0) return false;
      // A face has one current size, shared by everything measured or rendered from it, so SetSize
      // must come before a glyph is loaded. Remembering the size makes repeats cheap.
      if (size == charSize) return true;
      // At 72 dots per inch a point equals a pixel, so the size is taken as pixels.
      if (FT_Set_Char_Size(face, 0, size, 72, 72) != 0) return false;
      charSize = size;
      return true;
    }
    FT_UInt Index(char32_t c) const { return FT_Get_Char_Index(face, static_cast<FT_ULong>(c)); }
  };

  // A glyph as measured, and where the atlas holds it.
  struct Glyph {
    GlyphMetrics metrics;
    Face* face = nullptr;  // the face it is drawn from
    FT_UInt index = 0;
    int epoch = -1;  // the atlas epoch it was placed in; -1: not placed
    int x = 0, y = 0, width = 0, height = 0;
  };

  // Rows of glyphs; a row spans the whole width, so a wider atlas gives every
  // row room to the right and a taller one room for new rows.
  struct Atlas {
    Ref<Texture2D> texture;
    int width = kAtlasStartSize;
    int height = kAtlasStartSize;
    struct Shelf {
      int y = 0;
      int height = 0;
      int x = 0;
    };
    std::vector<Shelf> shelves;
    int usedHeight = 0;
    int epoch = 0;  // advances when the atlas is cleared
    int glyphs = 0;
    bool pending = false;  // pixels written since the last upload
  };

  std::unique_ptr<Face> faces[4];
  std::string paths[4];
  bool tried[4] = {false, false, false, false};
  // unordered_map does not move its elements when it grows, so the reference Find returns stays
  // valid while further glyphs are added.
  std::unordered_map<uint64_t, Glyph> glyphs;
  Atlas atlas;

  static std::unique_ptr<Face> Open(std::shared_ptr<const std::string> bytes) {
    FT_Library lib = Library();
    if (!lib || !bytes) return nullptr;
    auto f = std::make_unique<Face>();
    f->bytes = std::move(bytes);
    if (FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(f->bytes->data()),
                           static_cast<FT_Long>(f->bytes->size()), 0, &f->face) != 0) {
      f->face = nullptr;
      return nullptr;
    }
    return f;
  }

  // The face of the style, or the regular one when the family has none.
  Face* FaceFor(FontStyle style) {
    const int i = static_cast<int>(style);
    if (i > 0 && i < 4 && !tried[i]) {
      // Set before the file is opened, so an unreadable style is attempted once and the regular
      // face answers for it from then on.
      tried[i] = true;
      if (!paths[i].empty()) faces[i] = Open(ReadFontFile(paths[i]));
    }
    if (i > 0 && i < 4 && faces[i]) return faces[i].get();
    return faces[0].get();
  }

  // DejaVu Sans, shared by every font and never closed (like the library).
  static Face* Fallback(FontStyle style) {
    static Face* regular = nullptr;
    static Face* bold = nullptr;
    static bool triedRegular = false;
    static bool triedBold = false;
    const bool wantBold = IsBold(style);
    Face*& face = wantBold ? bold : regular;
    bool& tried = wantBold ? triedBold : triedRegular;
    if (!tried) {
      tried = true;
      // Ownership is given up here, so the face stays open and cached glyphs of many fonts can
      // keep plain pointers to it.
      face = Open(ReadFontFile(wantBold ? kFallbackBold : kFallbackRegular)).release();
      if (!face) {
        Debug::LogWarning(fmt::format("Font: the fallback face '{}' cannot be read; missing glyphs stay boxes",
                                      wantBold ? kFallbackBold : kFallbackRegular));
      }
    }
    // A missing bold file leads to the regular fallback. That call has no bold to want, so the
    // recursion goes one level deep at most.
    return face ? face : (wantBold ? Fallback(FontStyle::Normal) : nullptr);
  }

  static bool Measure(Face* f, FT_UInt index, long size, GlyphMetrics& out) {
    if (!f->SetSize(size)) return false;
    // Index 0 is the font's missing-glyph box.
    if (FT_Load_Glyph(f->face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    const FT_Glyph_Metrics& m = f->face->glyph->metrics;
    out.advance = static_cast<float>(f->face->glyph->advance.x) / 64.0f;
    out.minX = static_cast<float>(m.horiBearingX) / 64.0f;
    out.maxX = static_cast<float>(m.horiBearingX + m.width) / 64.0f;
    // Metrics arrive in 1/64 pixel. A bearing of 640 and a height of 768 give maxY 10 and minY -2,
    // so the glyph reaches two pixels below the baseline.
    out.maxY = static_cast<float>(m.horiBearingY) / 64.0f;
    out.minY = static_cast<float>(m.horiBearingY - m.height) / 64.0f;
    return true;
  }

  Glyph& Find(char32_t c, long size, FontStyle style) {
    const uint64_t key = GlyphKey(size, style, c);
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
    Glyph g;
    Face* own = FaceFor(style);
    if (own) {
      FT_UInt index = own->Index(c);
      Face* face = own;
      // Index 0 means the face lacks the character. The fallback is taken only if it has the
      // character; otherwise the font's own box is kept and found stays false.
      if (index == 0) {
        if (Face* fb = Fallback(style)) {
          if (const FT_UInt fi = fb->Index(c); fi != 0) {
            index = fi;
            face = fb;
            g.metrics.fallback = true;
          }
        }
      }
      g.metrics.found = index != 0;
      g.face = face;
      g.index = index;
      // A failed load also clears found and fallback, leaving a glyph without outline. It is
      // cached like the others and not tried again.
      if (!Measure(face, index, size, g.metrics)) g.metrics = GlyphMetrics{};
    }
    return glyphs.emplace(key, g).first->second;
  }

  Texture2D* Texture(const std::string& fontName) {
    if (!atlas.texture) {
      // A texture destroyed with the engine's assets takes its glyphs along.
      atlas.texture = Texture2D::Create(atlas.width, atlas.height, TextureFormat::Alpha8, fontName + " Texture");
      atlas.shelves.clear();
      atlas.usedHeight = 0;
      atlas.glyphs = 0;
      // The new texture holds none of the old glyphs, and the new epoch makes Place render them
      // again. The size the atlas had grown to is kept.
      ++atlas.epoch;
      atlas.pending = true;
    }
    return atlas.texture.Get();
  }

  // Doubles the atlas (width first when square), keeping every placed glyph
  // where it is. False at the largest size.
  bool Grow(Texture2D* tex) {
    if (atlas.width >= kAtlasMaxSize && atlas.height >= kAtlasMaxSize) return false;
    // From 256 x 256 the atlas goes to 512 x 256, 512 x 512, 1024 x 512 and so on, one edge at a
    // time.
    const int newWidth = atlas.width <= atlas.height && atlas.width < kAtlasMaxSize ? atlas.width * 2 : atlas.width;
    const int newHeight = newWidth == atlas.width ? atlas.height * 2 : atlas.height;
    // The pixels are copied out before Reinitialize changes the texture. They go back row by row
    // because a wider atlas starts its rows at other offsets.
    const std::vector<uint8_t> old = tex->GetRawTextureData();
    const int oldWidth = atlas.width;
    tex->Reinitialize(newWidth, newHeight, TextureFormat::Alpha8);
    std::span<uint8_t> pixels = tex->GetPixelData();
    for (int row = 0; row < atlas.height; ++row) {
      std::memcpy(pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(newWidth),
                  old.data() + static_cast<size_t>(row) * static_cast<size_t>(oldWidth), static_cast<size_t>(oldWidth));
    }
    // The epoch stays, since glyphs keep their pixel positions. Their texture coordinates do
    // change, being divided by the atlas size.
    atlas.width = newWidth;
    atlas.height = newHeight;
    return true;
  }

  void Clear(Texture2D* tex) {
    tex->Reinitialize(atlas.width, atlas.height, TextureFormat::Alpha8);
    atlas.shelves.clear();
    atlas.usedHeight = 0;
    atlas.glyphs = 0;
    // Placed glyphs still hold the old epoch, so Place renders them again on their next use
    // without a walk through the cache.
    ++atlas.epoch;
  }

  // A free spot of w x h (padding included), growing or clearing the atlas
  // when there is none; rebuilt tells the caller that glyphs moved.
  bool Allocate(Texture2D* tex, int w, int h, int& x, int& y, bool& rebuilt) {
    if (w > kAtlasMaxSize || h > kAtlasMaxSize) return false;
    for (int attempt = 0; attempt < 32; ++attempt) {
      Atlas::Shelf* best = nullptr;
      for (Atlas::Shelf& shelf : atlas.shelves) {
        if (shelf.height >= h && shelf.x + w <= atlas.width && (!best || shelf.height < best->height)) best = &shelf;
      }
      // A row up to about half again as tall is accepted at once: a glyph of height 10 takes one
      // of up to 17. A row of 30 is used only when no new row fits, because it would waste most of
      // its height.
      if (best && best->height <= h + h / 2 + 2) {
        x = best->x;
        y = best->y;
        best->x += w;
        return true;
      }
      if (atlas.usedHeight + h <= atlas.height && w <= atlas.width) {
        atlas.shelves.push_back({atlas.usedHeight, h, w});
        x = 0;
        y = atlas.usedHeight;
        atlas.usedHeight += h;
        return true;
      }
      if (best) {
        x = best->x;
        y = best->y;
        best->x += w;
        return true;
      }
      rebuilt = true;
      // Eight doublings reach the largest size, and a cleared atlas has room for what passed the
      // size check above, so the loop ends well before 32 attempts.
      if (!Grow(tex)) Clear(tex);
    }
    return false;
  }

  // Renders the glyph into the atlas; false when it has no bitmap.
  bool Place(Glyph& g, long size, bool& rebuilt, const std::string& fontName) {
    // This must come before the epoch test: making a new texture advances the epoch, and a glyph
    // of the old texture would otherwise count as placed.
    Texture2D* tex = Texture(fontName);
    if (g.epoch == atlas.epoch) return true;
    if (!g.face || !g.face->SetSize(size)) return false;
    // A glyph larger than the largest atlas is never rendered.
    if (g.metrics.maxX - g.metrics.minX > kAtlasMaxSize - 2 || g.metrics.maxY - g.metrics.minY > kAtlasMaxSize - 2) {
      return false;
    }
    if (FT_Load_Glyph(g.face->face, g.index, FT_LOAD_RENDER) != 0) return false;
    const FT_Bitmap& bm = g.face->face->glyph->bitmap;
    const int w = static_cast<int>(bm.width);
    const int h = static_cast<int>(bm.rows);
    if (w <= 0 || h <= 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    int x = 0;
    int y = 0;
    // The extra column and row keep neighbours apart, so filtered sampling at a glyph's edge does
    // not pick up the next one.
    if (!Allocate(tex, w + 1, h + 1, x, y, rebuilt)) return false;
    // Taken after Allocate, since growing or clearing reinitialises the texture and an earlier
    // view of its pixels could be stale.
    std::span<uint8_t> pixels = tex->GetPixelData();
    for (int row = 0; row < h; ++row) {
      const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
      // Texture rows run bottom-up, bitmap rows top-down.
      const size_t dst = static_cast<size_t>(y + h - 1 - row) * static_cast<size_t>(atlas.width) +
                         static_cast<size_t>(x);
      std::memcpy(pixels.data() + dst, src, static_cast<size_t>(w));
    }
    // Also read after Allocate, which may have cleared the atlas and advanced the epoch.
    g.epoch = atlas.epoch;
    g.x = x;
    g.y = y;
    g.width = w;
    g.height = h;
    ++atlas.glyphs;
    atlas.pending = true;
    return true;
  }
};

Font::Font(std::string name, std::unique_ptr<Impl> impl, int fontSize)
    : Asset(std::move(name)), m_impl(std::move(impl)), m_fontSize(fontSize) {}

Font::~Font() = default;

void Font::MapFontName(std::string name, FamilyFiles files) { FontMap()[std::move(name)] = std::move(files); }

const Font::FamilyFiles* Font::FindMappedFont(std::string_view name) {
  auto it = FontMap().find(std::string(name));
  return it == FontMap().end() ? nullptr : &it->second;
}

Font* Font::CreateDynamicFontFromOSFont(std::string_view name, int size) {
  const FamilyFiles* files = FindMappedFont(name);
  if (!files) {
    Debug::LogWarning(fmt::format("Font '{}' is not in the font map; {} is used instead", name, kDefaultFontName));
    // The font still gets the name that was asked for, so while it lives Load finds it under that
    // name without a second warning.
    files = FindMappedFont(kDefaultFontName);
  }
  if (!files) {
    Debug::LogError(fmt::format("Font '{}': the font map has no default font", name));
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->faces[0] = Impl::Open(ReadFontFile(files->regular));
  if (!impl->faces[0]) {
    Debug::LogError(fmt::format("Font '{}': cannot read the font file '{}'", name, files->regular));
    return nullptr;
  }
  impl->tried[0] = true;
  impl->paths[0] = files->regular;
  // Only the regular file has to open now; the other styles stay paths until FaceFor first needs
  // them.
  impl->paths[1] = files->bold;
  impl->paths[2] = files->italic;
  impl->paths[3] = files->boldItalic;
  return Asset::Create<Font>(std::string(name), std::move(impl), size);
}

Font* Font::Load(std::string_view name) {
  auto& loaded = Loaded();
  const std::string key(name);
  if (auto it = loaded.find(key); it != loaded.end() && it->second) return it->second.Get();
  Font* font = CreateDynamicFontFromOSFont(name, 16);
  if (font) loaded[key] = font;
  return font;
}

Font* Font::CreateFromMemory(std::string name, std::string bytes) {
  auto impl = std::make_unique<Impl>();
  impl->faces[0] = Impl::Open(std::make_shared<const std::string>(std::move(bytes)));
  if (!impl->faces[0]) {
    Debug::LogError(fmt::format("Font '{}': the bytes are not a font FreeType can open", name));
    return nullptr;
  }
  for (bool& t : impl->tried) t = true;
  const std::string key = name;
  Font* font = Asset::Create<Font>(std::move(name), std::move(impl), 16);
  // A font already loaded under this name is replaced in the map but not destroyed here.
  Loaded()[key] = font;
  return font;
}

Font::LineMetrics Font::GetLineMetrics(float pixelSize, FontStyle style) const {
  Impl::Face* f = m_impl->FaceFor(style);
  const long size = CharSize(pixelSize);
  if (!f || size <= 0) return {};
  if (auto it = f->lines.find(size); it != f->lines.end()) return it->second;
  if (!f->SetSize(size)) return {};
  const FT_Size_Metrics& m = f->face->size->metrics;
  LineMetrics out;
  out.ascent = static_cast<float>(m.ascender) / 64.0f;
  // FreeType gives the descender as negative below the baseline, so the sign is turned: -256
  // becomes a descent of 4 px.
  out.descent = static_cast<float>(-m.descender) / 64.0f;
  out.lineHeight = static_cast<float>(m.height) / 64.0f;
  f->lines.emplace(size, out);
  return out;
}

Font::GlyphMetrics Font::GetGlyph(char32_t c, float pixelSize, FontStyle style) const {
  const long size = CharSize(pixelSize);
  if (size <= 0) return {};
  return m_impl->Find(c, size, style).metrics;
}

bool Font::HasCharacter(char32_t c) const {
  Impl::Face* f = m_impl->FaceFor(FontStyle::Normal);
  return f && f->Index(c) != 0;
}

Texture2D* Font::texture() { return m_impl->Texture(Name()); }

int Font::atlasGlyphCount() const { return m_impl->atlas.glyphs; }

bool Font::GetGlyphUV(char32_t c, float pixelSize, FontStyle style, Rect& uv) {
  const long size = CharSize(pixelSize);
  if (size <= 0) return false;
  Impl::Glyph& g = m_impl->Find(c, size, style);
  if (!g.metrics.HasOutline()) return false;
  bool rebuilt = false;
  const bool placed = m_impl->Place(g, size, rebuilt, Name());
  Impl::Atlas& atlas = m_impl->atlas;
  if (atlas.pending && atlas.texture) {
    atlas.pending = false;
    atlas.texture->Apply();
  }
  if (rebuilt) RaiseRebuilt();
  if (!placed) return false;
  // Read after the listeners have run, as they may request glyphs and grow the atlas. A glyph at x
  // 10 with width 20 spans 10/256 to 30/256, but 10/512 to 30/512 once the atlas is 512 wide.
  const float w = static_cast<float>(atlas.width);
  const float h = static_cast<float>(atlas.height);
  uv = Rect::MinMaxRect(static_cast<float>(g.x) / w, static_cast<float>(g.y) / h,
                        static_cast<float>(g.x + g.width) / w, static_cast<float>(g.y + g.height) / h);
  return true;
}

void Font::RequestCharactersInTexture(std::u16string_view chars, float pixelSize, FontStyle style) {
  const long size = CharSize(pixelSize);
  if (size <= 0) return;
  bool rebuilt = false;
  for (size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i];
    // A UTF-16 surrogate pair is joined into one code point: D83D DE00 gives 10000 + F400 + 200 =
    // 1F600 in hex. An unpaired half is looked up as it stands.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < chars.size() && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
      ++i;
    }
    Impl::Glyph& g = m_impl->Find(c, size, style);
    if (g.metrics.HasOutline()) m_impl->Place(g, size, rebuilt, Name());
  }
  Impl::Atlas& atlas = m_impl->atlas;
  if (atlas.pending && atlas.texture) {
    atlas.pending = false;
    atlas.texture->Apply();
  }
  if (rebuilt) RaiseRebuilt();
}

void Font::RaiseRebuilt() {
  // Counted before the event, so a listener that compares generations sees the new one. Exceptions
  // end here, and the caller still gets its result.
  ++m_textureGeneration;
  try {
    textureRebuilt.Invoke(this);
  } catch (const std::exception& e) {
    Debug::LogError(fmt::format("Font '{}': a textureRebuilt listener failed: {}", Name(), e.what()));
  } catch (...) {
    Debug::LogError(fmt::format("Font '{}': a textureRebuilt listener failed", Name()));
  }
}

}  // namespace engine
