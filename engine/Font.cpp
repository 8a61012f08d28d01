#include "engine/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/Log.h"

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

long CharSize(float pixelSize) { return std::lround(static_cast<double>(pixelSize) * 64.0); }

}  // namespace

struct Font::Impl {
  struct Face {
    std::shared_ptr<const std::string> bytes;
    FT_Face face = nullptr;
    long charSize = -1;
    std::unordered_map<uint64_t, GlyphMetrics> glyphs;
    std::unordered_map<long, LineMetrics> lines;

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
      if (face) FT_Done_Face(face);
    }

    bool SetSize(long size) {
      if (size <= 0) return false;
      if (size == charSize) return true;
      if (FT_Set_Char_Size(face, 0, size, 72, 72) != 0) return false;
      charSize = size;
      return true;
    }
  };

  std::unique_ptr<Face> faces[4];
  std::string paths[4];
  bool tried[4] = {false, false, false, false};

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
      tried[i] = true;
      if (!paths[i].empty()) faces[i] = Open(ReadFontFile(paths[i]));
    }
    if (i > 0 && i < 4 && faces[i]) return faces[i].get();
    return faces[0].get();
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
  out.descent = static_cast<float>(-m.descender) / 64.0f;
  out.lineHeight = static_cast<float>(m.height) / 64.0f;
  f->lines.emplace(size, out);
  return out;
}

Font::GlyphMetrics Font::GetGlyph(char32_t c, float pixelSize, FontStyle style) const {
  Impl::Face* f = m_impl->FaceFor(style);
  const long size = CharSize(pixelSize);
  if (!f || size <= 0) return {};
  const uint64_t key = (static_cast<uint64_t>(size) << 32) | static_cast<uint64_t>(c);
  if (auto it = f->glyphs.find(key); it != f->glyphs.end()) return it->second;
  GlyphMetrics out;
  if (f->SetSize(size)) {
    const FT_UInt index = FT_Get_Char_Index(f->face, static_cast<FT_ULong>(c));
    out.found = index != 0;
    // Index 0 is the font's missing-glyph box.
    if (FT_Load_Glyph(f->face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
      const FT_Glyph_Metrics& m = f->face->glyph->metrics;
      out.advance = static_cast<float>(f->face->glyph->advance.x) / 64.0f;
      out.minX = static_cast<float>(m.horiBearingX) / 64.0f;
      out.maxX = static_cast<float>(m.horiBearingX + m.width) / 64.0f;
      out.maxY = static_cast<float>(m.horiBearingY) / 64.0f;
      out.minY = static_cast<float>(m.horiBearingY - m.height) / 64.0f;
    }
  }
  f->glyphs.emplace(key, out);
  return out;
}

bool Font::HasCharacter(char32_t c) const {
  Impl::Face* f = m_impl->FaceFor(FontStyle::Normal);
  return f && FT_Get_Char_Index(f->face, static_cast<FT_ULong>(c)) != 0;
}

}  // namespace engine
