#include "engine/ui/FontUpdateTracker.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/Font.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// By the font's instance id; a destroyed font's entry only holds dead texts.
std::unordered_map<int64_t, std::vector<Ref<Text>>>& Tracked() {
  static std::unordered_map<int64_t, std::vector<Ref<Text>>> tracked;
  return tracked;
}

void Subscribe() {
  static bool subscribed = false;
  if (subscribed) return;
  subscribed = true;
  Font::textureRebuilt.AddListener([](Font* font) { FontUpdateTracker::RebuildForFont(font); });
}

}  // namespace

void FontUpdateTracker::TrackText(Text* text) {
  Font* font = text ? text->font() : nullptr;
  if (!font) return;
  Subscribe();
  auto& texts = Tracked()[font->InstanceId()];
  std::erase_if(texts, [](const Ref<Text>& t) { return !t; });
  const Ref<Text> ref(text);
  if (std::find(texts.begin(), texts.end(), ref) == texts.end()) texts.push_back(ref);
}

void FontUpdateTracker::UntrackText(Text* text) {
  Font* font = text ? text->font() : nullptr;
  if (!font) return;
  auto it = Tracked().find(font->InstanceId());
  if (it == Tracked().end()) return;
  const Ref<Text> ref(text);
  std::erase_if(it->second, [&](const Ref<Text>& t) { return !t || t == ref; });
  if (it->second.empty()) Tracked().erase(it);
}

int FontUpdateTracker::TrackedCount(const Font* font) {
  if (!font) return 0;
  auto it = Tracked().find(font->InstanceId());
  if (it == Tracked().end()) return 0;
  return static_cast<int>(std::count_if(it->second.begin(), it->second.end(), [](const Ref<Text>& t) { return !!t; }));
}

void FontUpdateTracker::RebuildForFont(Font* font) {
  if (!font) return;
  auto it = Tracked().find(font->InstanceId());
  if (it == Tracked().end()) return;
  // A text may untrack itself (or others) while told.
  const std::vector<Ref<Text>> texts = it->second;
  for (const Ref<Text>& t : texts) {
    if (Text* text = t.Get()) text->FontTextureChanged();
  }
}

}  // namespace engine
