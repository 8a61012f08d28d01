/*
 * Lets a visibility controller drive a timeline: the playing state is reported as visibility, and
 * a change of visibility resumes or pauses the director.
 */
#include "render/quality/PlayableDirectorVisibleObject.h"

#include "engine/Serializer.h"

namespace Lumora::GameFramework {

void PlayableDirectorVisibleObject::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("target", target);
}

// Derived from the director rather than stored, so a director that stops playing by itself also
// reads as not visible.
bool PlayableDirectorVisibleObject::ControllerVisible() const {
  const engine::PlayableDirector* director = target.Get();
  return director && director->playing();
}

void PlayableDirectorVisibleObject::SetControllerVisible(bool visible) {
  engine::PlayableDirector* director = target.Get();
  if (!director) return;
  if (visible) {
    director->Resume();
  } else {
    director->Pause();
  }
}

}  // namespace Lumora::GameFramework
