/*
 * Keeps one process-wide string that the getter copies out and the setter replaces.
 */
#include "engine/GUIUtility.h"

namespace engine {

namespace {
std::string& CopyBuffer() {
  static std::string text;
  return text;
}
}  // namespace

std::string GUIUtility::systemCopyBuffer() { return CopyBuffer(); }
void GUIUtility::SetSystemCopyBuffer(const std::string& text) { CopyBuffer() = text; }

}  // namespace engine
