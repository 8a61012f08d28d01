// FontUpdateTracker: the enabled texts of each font, told when the font's
// glyph texture is rebuilt (Font::textureRebuilt) so that they rebuild their
// meshes. Texts track themselves while enabled. Main thread only.
#pragma once

namespace engine {

class Font;
class Text;

class FontUpdateTracker {
 public:
  static void TrackText(Text* text);
  static void UntrackText(Text* text);
  // The texts tracked for the font now (tests).
  static int TrackedCount(const Font* font);
  // Tells every tracked text of the font; the tracker does this itself on
  // the font's textureRebuilt.
  static void RebuildForFont(Font* font);
};

}  // namespace engine
