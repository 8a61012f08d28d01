#include "engine/ui/RecyclingScrollRect.h"

#include "engine/Serializer.h"

namespace engine {

void RecyclingScrollRect::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("PaddingLeft", PaddingLeft);
  s.Field("PaddingRight", PaddingRight);
  s.Field("PaddingTop", PaddingTop);
  s.Field("PaddingBottom", PaddingBottom);
  s.Field("Horizontal", Horizontal);
  s.Field("IsForward", IsForward);
  s.Field("IsGrid", IsGrid);
  s.Field("GridRowDirection", GridRowDirection);
}

}  // namespace engine
