// VoronoiTextureGenerator: an authoring tool that paints a texture divided
// into Voronoi cells around random sites, each cell a flat colour of a
// red-green-blue ramp so that the cell index reads back from the colour,
// and shows it on a raw image. Saving into the project is the editor's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Texture2D.h"
#include "engine/ui/RawImage.h"

namespace Lumora::GameFramework {

class VoronoiTextureGenerator : public engine::Behaviour {
 public:
  struct Site {
    int x = 0;
    int y = 0;
  };

  std::string TypeName() const override { return "VoronoiTextureGenerator"; }
  void Transfer(engine::Serializer& s) override;

  void GenerateVoronoiImage();
  // Nothing in the application: the editor writes the image file.
  void SaveGeneratedTextureToProject() {}
  void GenerateAndSaveVoronoiImage();

  // The ramp colour of site i of count (count above 0).
  static engine::Color32 SiteColor(int i, int count);
  // Every pixel (RGB24, rows bottom-up) the colour of its nearest site; on
  // equal distances the lower index wins. Sites and colours pair by index.
  static void Fill(int width, int height, const std::vector<Site>& sites, const std::vector<engine::Color32>& colors,
                   uint8_t* rgb);

  engine::Texture2D* generatedTexture() const { return m_generatedTexture.Get(); }
  void SetGeneratedTexture(engine::Texture2D* texture) { m_generatedTexture = texture; }

  int textureWidth = 512;
  int textureHeight = 512;
  int polygonCount = 20;
  engine::Ref<engine::RawImage> displayImage;
  std::string defaultSaveFolderPath = "Assets/GeneratedVoronoiTextures/";
  std::string defaultSaveFileName = "VoronoiTexture.png";
  std::string nearyByKeys;

 protected:
  void OnDestroy() override;

 private:
  engine::Ref<engine::Texture2D> m_generatedTexture;
  // The texture this component made last; it goes with the component.
  engine::Ref<engine::Texture2D> m_owned;
};

}  // namespace Lumora::GameFramework
