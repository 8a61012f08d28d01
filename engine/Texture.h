// Texture: what every texture kind answers, whatever holds its pixels (a CPU
// buffer or a render target): its size in pixels.
#pragma once

#include <string>
#include <utility>

#include "engine/Asset.h"

namespace engine {

class Texture : public Asset {
 public:
  virtual int width() const = 0;
  virtual int height() const = 0;

 protected:
  explicit Texture(std::string name) : Asset(std::move(name)) {}
};

}  // namespace engine
