#include "engine/Graphics.h"

namespace engine {
namespace {
int g_clears = 0;
Color g_lastClear = Color::Clear();
}  // namespace

void Graphics::ClearScreen(const Color& color) {
  ++g_clears;
  g_lastClear = color;
}

int Graphics::ClearCount() { return g_clears; }

Color Graphics::LastClearColor() { return g_lastClear; }

}  // namespace engine
