// The recycling scroll list, which re-uses a few item views for a long list.
// A stand-in for now: it keeps its four paddings (written directly, nothing
// is refreshed) and lays nothing out.
#pragma once

#include "engine/Component.h"

namespace engine {

class RecyclingScrollRect final : public Behaviour {
 public:
  std::string TypeName() const override { return "RecyclingScrollRect"; }
  void Transfer(Serializer& s) override;

  int PaddingLeft = 0;
  int PaddingRight = 0;
  int PaddingTop = 0;
  int PaddingBottom = 0;
};

}  // namespace engine
