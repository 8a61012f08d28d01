#include "engine/RenderSettings.h"

#include "engine/Light.h"
#include "engine/Material.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {
RenderSettings::Values& Live() {
  static RenderSettings::Values values;
  return values;
}
}  // namespace

RenderSettings::Values& RenderSettings::Current() { return Live(); }

void RenderSettings::Reset() { Live() = Values(); }

}  // namespace engine
