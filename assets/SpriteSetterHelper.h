// SpriteSetterHelper: the hook table through which sprite setters reach the
// atlas module. The module installs its handlers when it is constructed and
// removes them when it is disposed; without them every call does nothing
// (GetDefaultTexture gives null), so setters work before and after it.
// Main thread.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Component;
class Image;
class Texture2D;
}  // namespace engine

namespace Lumora::GameFramework {

class ISpriteSetter;

class SpriteSetterHelper {
 public:
  using GetDefaultTextureHandler = std::function<engine::Texture2D*(const engine::Image* image)>;

  // Takes the setter out of the table of setters waiting for an atlas download.
  static inline std::function<void(ISpriteSetter* target)> onCancelWaitDownload;
  // Drops one reference on the named atlas.
  static inline std::function<void(const std::string& atlasName)> onDiscardAtlas;
  // Sets a sprite on the setter by name.
  static inline std::function<void(ISpriteSetter* target, const std::string& spriteName)> onSetSpriteName;
  // Picks the fallback texture for an image without a sprite.
  static inline GetDefaultTextureHandler onGetDefaultTexture;
  // Every hook off, as before the module is constructed.
  static void ClearHooks() {
    onCancelWaitDownload = nullptr;
    onDiscardAtlas = nullptr;
    onSetSpriteName = nullptr;
    onGetDefaultTexture = nullptr;
  }

  static void SetSpriteName(ISpriteSetter* target, const std::string& spriteName);
  static void CancelWaitDownload(ISpriteSetter* target);
  static void DiscardAtlas(const std::string& atlasName);
  static engine::Texture2D* GetDefaultTexture(const engine::Image* image);
  // Re-issues a name set before the target woke: the pending name is taken,
  // cleared and passed to the target's SetSpriteName. False when there is none.
  static bool CheckDownloadInAwake(ISpriteSetter* target);
  // The names a setter reports in its messages: its object's and its parent's ("" when absent).
  static void GetObjectNames(const engine::Component& setter, std::string& selfName, std::string& parentName);
};

}  // namespace Lumora::GameFramework
