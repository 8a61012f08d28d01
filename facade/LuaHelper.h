// LuaHelper: the static facade through which the game's scripts reach native
// services, exported to Lua under the global name "LuaHelper". Nearly every
// entry is one forward to a module, the engine or a helper; a missing module
// or a bad argument becomes a Lua error raised by the binding layer.
// Main thread only; no locks.
//
// Index (one source file per area):
//   LuaHelperApp.cpp       static fields, application control, update and
//                          event registration, tasks, garbage collection
//   LuaHelperLoad.cpp      streams, resources, scenes, bundles, assets,
//                          template instancing, the Has* queries
//   LuaHelperDownload.cpp  downloads, split assets and caches
//   LuaHelperFiles.cpp     files, folders and the appending text writer
//   LuaHelperSound.cpp     sound
//   LuaHelperWeb.cpp       preferences, notifications, web requests (through
//                          HttpNetWork), MD5, the reachability probe, timing
//   LuaHelperScene.cpp     child finds, destruction, components, UI
//                          geometry: positions, polygons, overlap, notch;
//                          the event system's raycast, the UI follow and
//                          zoom-scale registrations
//   LuaHelperMath.cpp      rotation math, screen/world conversion, camera
//                          visibility tests, the band around a segment, the
//                          map camera's view offset
//   LuaHelperRender.cpp    material properties, new materials, camera
//                          clear flags, render textures, texture scaling
//   LuaHelperUtil.cpp      null tests, vibration, emoji filter, Base64, the
//                          error panel switch, layers, raw images (pictures,
//                          navigation lines), enumeration numbers, UI scale
//   LuaHelperAnimation.cpp clip events, animation speeds over object trees,
//                          number-tween formatters, tween groups, movement
//                          tweens, instancing, the gyroscope
//   LuaHelperPostProcess.cpp  post-processing buffer sizes and effect switches
//   LuaHelperSnow.cpp      the interactive snow's data and scale
//   LuaHelperDevTools.cpp  changed script files, saved tables, the keyboard
//                          height, the debug sector, inverse kinematics, the
//                          debug console, curves, memory snapshots, transform
//                          paths, the effect budget, placeholders
//   LuaHelperInput.cpp     hot keys, the gesture package's switches, the
//                          on-screen keyboard's visibility
//
// Callbacks handed in are called with no user parameter: their `param` is nil.
#pragma once

#include <any>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <fmt/format.h>

#include "assets/ResourceModule.h"
#include "core/CallbackDefine.h"
#include "engine/Ray.h"
#include "engine/Stopwatch.h"
#include "engine/TweenPackage.h"
#include "engine/Vector.h"
#include "facade/ScriptUrl.h"
#include "luabind/Stack.h"

namespace engine {
class Animation;
class AnimationCurve;
class Animator;
class Component;
class Gyroscope;
class Camera;
class Component;
class PointerEventData;
class RawImage;
class RenderTexture;
struct RaycastResult;
struct Color;
class Material;
class Canvas;
class GameObject;
class RectTransform;
class Sprite;
class Texture2D;
class Transform;
class Object;
}  // namespace engine

class IPostProcess;
class PostProcessManager;

namespace engine {
class DataAsset;
class Mesh;
}  // namespace engine

namespace Lumora::GameFramework {

class AnimSprite;
class SpriteAnimConfig;
class LuaFunction;
class StreamWriter;

// A runtime type as scripts name it (a class table or a type name).
struct RuntimeType {
  std::type_index type = typeid(void);
};

class LuaHelper {
 public:
  using ProgressHandler = CallbackDefine::DownloadTaskProgressHandler;
  using CompletedHandler = CallbackDefine::DownloadTaskCompletedHandler;
  using ClearHandler = std::function<void(float ratio)>;
  // Paths and file names from scripts: one holding a NUL byte is refused
  // before the entry runs (the C library would cut it short).
  using Path = cobalt::lua::FilePath;
  using Paths = std::vector<Path>;
  // URLs from scripts, refused the same way when they hold a NUL byte.
  using Url = ScriptUrl;

  static constexpr const char* kEmptySceneName = "Empty";

  // ---- static state
  static std::vector<std::string> EmojiPatten;
  static std::map<std::string, engine::Stopwatch> watchMap;
  static engine::Plane plane;     // the ground plane y = 0
  static engine::Plane plane_2d;  // the plane z = 0
  static int64_t chat_test;

  // How the process ends after KillApplication; tests replace it. The default
  // flushes the standard streams and ends the process at once.
  static std::function<void(int status)> ExitProcess;

  // ---- application control
  static void ReStartGame(bool force);
  // Raises the quit event, shuts the modules down and ends the process with
  // status 0 (an error of the exit itself is ignored). The shutdown closes
  // the Lua state that calls this, so the work is deferred: it runs in the
  // entry component's next routine pass, after the call has returned to Lua.
  // Later calls while it is pending are ignored.
  static void KillApplication();
  static bool IsKillPending();
  static void RegisterFunc(int eventid, std::shared_ptr<LuaFunction> func);
  static void RegisterLuaUpdate(std::shared_ptr<LuaFunction> func);
  // Stored by the module manager; nothing calls it.
  static void RegisterLuaLateUpdate(std::shared_ptr<LuaFunction> func);
  static void TaskManager_Clean();
  static void TaskManager_StopTask(int taskID);
  static void ShowLaunchTransitionView(bool bShow);

  // ---- loading (NORMAL priority throughout)
  static void LoadStream(const Path& path, CallbackDefine::LoadHandler onLoaded, bool async, bool remote,
                         bool isFullPath, bool inData);
  static void LoadResource(const Path& path, CallbackDefine::LoadHandler onLoaded, bool async);
  static void LoadScene(const std::string& name, CallbackDefine::LoadHandler onLoaded, bool async, bool additive);
  // Loads the scene "Empty" in place of the loaded scenes; onLoaded(true, nil)
  // once it has loaded. The scene is an empty one unless content registered it.
  static void LoadEmptyScene(CallbackDefine::LoadHandler onLoaded);
  static void UnloadScene(const std::string& name, bool additive);
  // depend is accepted and ignored.
  static void LoadBundle(const Path& path, CallbackDefine::LoadHandler onLoaded, bool async, bool depend);
  static void UnloadBundle(const Path& path, bool immediate);
  // Always looks in the data folder; the script's inData is not passed on.
  static void LoadAsset(const Path& path, RuntimeType type, CallbackDefine::LoadHandler onLoaded, bool async,
                        bool inData);
  static engine::Object* LoadAssetImmediate(const Path& path, RuntimeType type);
  static void UnloadAsset(const Path& path);
  static void LoadFromCacheOrDownload(const Url& strUrl, const Path& strPath, int resourceType,
                                      CallbackDefine::LoadHandler onLoadedCallback, bool async, bool fromCache);
  static void LoadResourceFile(const Path& strFullPath, int resourceType, CallbackDefine::LoadHandler onLoadedCallback,
                               bool async);
  static void BeginForegroundLoad();
  static void StartForegroundLoad();
  static void WarmUpShaderVariants();
  static void CancelLoad();
  static void ClearLoad();
  static void UnloadUnusedAssets();
  static void Collectgarbage();
  static void FullCollectgarbage();
  static std::string LuaSnapshotPath();
  static void UploadLuaSnapshot(int fileType, const Path& path, const std::string& note, const std::string& depend);
  static bool HasAsset(const Path& path);
  static bool HasSprite(const std::string& spriteName);
  static bool IsSpriteInAtlas(const std::string& spriteName);
  static void DumpAssetRequestLogs();

  // ---- template instancing
  static int LoadGameObject(const Path& path, engine::Transform* parent, ResourceModule::LoadHandler onLoaded,
                            bool async);
  static engine::GameObject* LoadGameObjectImmediate(const Path& path, engine::Transform* parent);
  static void ReleaseGameObject(engine::GameObject* go);
  static void CancelGameObject(int id);

  // ---- downloads: named bundles, assets and sprites at HIGH, split groups at
  // NORMAL, the background download at LOWER.
  static bool DisableDownload();
  static void SetDisableDownload(bool value);
  static void ClearObsolete();
  static void DownloadRestart();
  static int DownloadBackground(ProgressHandler onProgress, CompletedHandler onCompleted);
  static int DownloadSplit(uint8_t flag, ProgressHandler onProgress, CompletedHandler onCompleted);
  static int DownloadSplitList(const std::vector<uint8_t>& flags, ProgressHandler onProgress,
                               CompletedHandler onCompleted);
  static int DownloadSplitWithPriority(uint8_t flag, ProgressHandler onProgress, CompletedHandler onCompleted,
                                       int priority, int taskId);
  static int DownloadAssetBundle(const Path& abName, ProgressHandler onProgress, CompletedHandler onCompleted);
  static int DownloadAssetBundleList(const Paths& abNames, ProgressHandler onProgress, CompletedHandler onCompleted);
  static int DownloadAsset(const Path& assetPath, ProgressHandler onProgress, CompletedHandler onCompleted);
  static int DownloadAssetNew(const Path& assetPath, ProgressHandler onProgress, CompletedHandler onCompleted);
  static int DownloadSprite(const std::string& spriteName, ProgressHandler onProgress, CompletedHandler onCompleted);
  static int DownloadAssetList(const Paths& assetPaths, ProgressHandler onProgress, CompletedHandler onCompleted);
  static int DownloadSpriteList(const std::vector<std::string>& spriteNames, ProgressHandler onProgress,
                                CompletedHandler onCompleted);
  static int DownloadSpriteAndAssetList(const std::vector<std::string>& spriteNames, const Paths& assetPaths,
                                        ProgressHandler onProgress, CompletedHandler onCompleted);
  static void SetDownloadTaskPause(int id, bool pause);
  static bool IsDownloadTaskPause(int id);
  static void CancelDownloadTask(int id);
  static bool IsGameAssetSplit(const Path& assetPath);
  static std::optional<std::vector<uint8_t>> GetGameAssetSplitFlags(const Path& assetPath);
  static bool IsAssetDownloaded(const Path& name);
  static bool IsAssetDownloaded(uint8_t flag);
  static bool IsGameAssetDownloaded(const Path& assetPath);
  static bool IsSpriteDownloaded(const std::string& spriteName);
  static bool IsBackgroundDownloadSuccess();
  static float GetBackgroundTotalSize();
  static uint32_t GetSplitDownloadSize(uint8_t flag);
  static std::string GetSubstituteAsset(const Path& path);
  static void CollectSplitAssetCache();
  static void ClearSplitAssetCache();
  static void CheckVersionManifest();

  // ---- caches
  static bool IsEnableCache();
  static float GetAssetCacheTime();
  static void AddClearHandler(ClearHandler onClear);
  static void RemoveClearHandler(ClearHandler onClear);
  static void ClearCacheRatio(float ratio);
  static bool EnableTimerClear();
  static void SetEnableTimerClear(bool enable);

  // ---- files and folders: paths are used as the script gives them.
  static bool IsFileExist(const Path& path);
  static bool ExistPath(const Path& path);
  // None when nothing exists at path; a file gives itself alone.
  static std::optional<std::vector<std::string>> GetPathFiles(const Path& path, const std::string& pattern);
  static std::vector<std::string> GetAllFiles(const Path& dir, const std::string& suffix);
  static void DeleteFolder(const Path& dir);
  static void DeleteFile(const Path& path);
  static void CreateDirectoryFromFile(const Path& path);
  static void SaveTextToFile(const std::string& str, const Path& path);
  static std::optional<std::vector<uint8_t>> ReadBytesFromFile(const Path& path);
  static void SaveBytesToFile(const std::vector<uint8_t>& bytes, const Path& path);
  static std::string GetPersistentDataPath(const Path& path);
  // Opens path + "/" + fileName for appending (the folder is created); the
  // script owns the writer and closes it with CloseStreamWriter.
  static std::shared_ptr<StreamWriter> GetOneStreamWriter(const Path& path, const Path& fileName);
  static void WriteStreamWriter(const std::shared_ptr<StreamWriter>& writer, const std::string& text);
  static void WriteLineStreamWriter(const std::shared_ptr<StreamWriter>& writer, const std::string& text);
  static void CloseStreamWriter(const std::shared_ptr<StreamWriter>& writer);
  static std::string OpenFolderPanel(const Path& dir);
  static std::string OpenFilePanel(const Path& dir);

  // ---- sound
  static bool MusicMute();
  static void SetMusicMute(bool mute);
  static bool SoundMute();
  static void SetSoundMute(bool mute);
  static bool VoiceMute();
  static void SetVoiceMute(bool mute);
  static float MusicVolume();
  static void SetMusicVolume(float volume);
  static float SoundVolume();
  static void SetSoundVolume(float volume);
  static float VoiceVolume();
  static void SetVoiceVolume(float volume);
  static void PlaySound(const std::string& name);
  static void StopSound(const std::string& name);
  static void StopAllSound();
  static int PlaySoundInPosition(const engine::Vector3& pos, const std::string& name);
  static int PlaySoundInPositionEx(float x, float y, float z, const std::string& name);
  static int PlaySoundInGameObject(engine::GameObject* go, const std::string& name);
  static void StopSoundById(int id);
  static float GetPeakLevel(const std::string& busName, int channel);
  static float GetPeakHoldLevel(const std::string& busName, int channel);
  static void SetInteractiveSoundControl(const std::string& categoryName, const std::string& controlName, float value);
  static void SetAmbiDistance(float value);
  static bool InGamePreview();

  // ---- preferences, notifications, web requests and timing. The web
  // operations answer failures through their callbacks, never a Lua error.
  using TextAction = std::function<void(const std::string&)>;
  using TextureAction = std::function<void(engine::Texture2D*)>;
  using SpriteAction = std::function<void(bool failed, engine::Sprite*)>;
  using BoolAction = std::function<void(bool)>;
  // Set GameConfig and store the preference at once.
  static void SetKingdom(int kingdom);
  static void SetLanguage(const std::string& lang);
  static bool IsNotificationStatus();
  static void ShowNotificationSettings();
  static void AddNotificationDelay(const std::string& title, const std::string& message, int second, bool isDayRepeat,
                                   const std::string& intentData);
  static void AddNotificationTime(const std::string& title, const std::string& message, int hour, int minute,
                                  int second, bool isDayRepeat, const std::string& intentData);
  static void CleanNotification();
  // The two give up after timeoutSeconds (nil or left out: 60, the texture
  // request's), then answer as for a failed connection: HttpGet with the
  // empty body, HttpPostJson with the error answer.
  static void HttpGet(const Url& url, TextAction onComplete, std::optional<float> timeoutSeconds = {});
  // The task ids of the routines; TaskManager_StopTask cancels them.
  static int HttpGetTexture(const Url& url, TextureAction actionResult);
  // (false, a sprite of the whole texture, pivot (0.5, 0.5)) or (true, nil).
  static int HttpGetSprite(const Url& url, SpriteAction actionResult);
  // actionResult(true) for any failure, an HTTP error status included.
  static int HttpDownloadFile(const Url& url, const Path& downloadFilePathAndName, BoolAction actionResult);
  // One text field per entry, in order (the scripts' table in traversal order).
  static void HttpPostFormData(const Url& url, const std::vector<std::pair<std::string, std::string>>& fields,
                               TextAction actionResult);
  static void HttpPostJson(const Url& url, const std::string& jsonData, TextAction onComplete,
                           std::optional<float> timeoutSeconds = {});
  static void HttpPostCustomHead(const Url& url, const std::string& uid, const std::string& kid,
                                 const std::string& fpid, const std::string& abbr, const std::string& time,
                                 const std::string& token, const std::string& sign, const Path& imgPath,
                                 const Path& check_imgPath, TextAction actionResult);
  static void HttpPostChatReport(const Url& url, const std::string& sign, const std::string& time,
                                 const std::string& uid, const std::string& kid, const std::string& env,
                                 const std::string& nickname, const std::string& level, const std::string& m_str,
                                 const std::string& m_type, const std::string& m_id, const std::string& report_type,
                                 TextAction actionResult);
  static void HttpClientGetTexture(const Url& url, TextureAction actionResult);
  // A new local response cache: entries younger than seconds, size bytes in all.
  static void HttpClientCleanCache(uint32_t seconds, uint32_t size);
  static void HttpClientDeleteEntity(const Url& url, bool removeFromLib);
  static std::string MD5(const std::string& str);
  // True when a TCP connect to the IPv4 address completed (accepted or
  // refused) within 50 ms; false otherwise and on any error.
  static bool PingAddress(const std::string& ip, int port);
  static void StartTime(const std::string& id);
  // Elapsed milliseconds of the stopped stopwatch; 0 for a name never started.
  static double StopTime(const std::string& id);
  static void StartWatch(const std::string& message);
  static double StopWatch(const std::string& message);
  static void WriteLog(const std::string& title, const std::string& text);

  // ---- scene objects and UI geometry
  // Direct children only, in child order.
  static engine::GameObject* FindChildFromName(engine::GameObject* parent, const std::string& name);
  // Pre-order over parent and its subtree: parent itself first.
  static engine::GameObject* FindChildByName(engine::GameObject* parent, const std::string& name);
  // Every match of the subtree, parent and inactive objects included, pre-order.
  static std::vector<engine::GameObject*> FindAllChildByName(engine::GameObject* parent, const std::string& name);
  // Active objects only.
  static engine::GameObject* FindGameObject(const std::string& name);
  static void Destroy(engine::Object* obj, float t);
  static void DestroyImmediate(engine::Object* obj, bool allowDestroyingAssets);
  // Components by exact runtime type; adding needs a type the component
  // registry knows (anything else throws).
  static engine::Component* GetOrAddComponent(engine::GameObject* obj, RuntimeType t);
  static engine::Component* GetOrAddComponentByComp(engine::Component* obj, RuntimeType t);
  // Destroys the object's first component of type t, if any (deferred / at once).
  static void RemoveIfComponentExit(engine::GameObject* obj, RuntimeType t);
  static void RemoveIfComponentExitImme(engine::GameObject* obj, RuntimeType t);
  // A new list from the current event system; throws without one.
  static std::vector<engine::RaycastResult> EventSystem_RaycastAll(engine::PointerEventData* eventData);
  // UI following world objects: the follow manager is found or created.
  static int64_t AddUIFollow(engine::RectTransform* rect, engine::Transform* target, engine::Canvas* canvas,
                             bool isFollow, float x, float y, float z);
  static bool RemoveUIFollow(int64_t id);
  static void SetUIFollowOffset(int64_t id, float x, float y, float z);
  // UI scaled by the camera zoom: throws while no scale manager has woken.
  static int64_t AddUIScale(engine::RectTransform* rect, float x, float y, float z, float ratio);
  static bool RemoveUIScale(int64_t id);
  static void SetUIScaleSize(int64_t id, float x, float y, float z);
  // Stretches the object's UI rectangle over its parent; without one logs
  // "transform failed" and changes nothing.
  static void UIRtInit(engine::GameObject* go);
  static void SetCanvasSortingOrder(engine::Canvas* canvas, int sortingOrder);
  // Even-odd test in the x-y plane; no corners gives false.
  static bool IsPointInsidePolygon(const std::vector<engine::Vector3>& polygonCorners, const engine::Vector3& point);
  static bool IsPointInPolygon(const std::vector<engine::Vector3>& polygonCorners,
                               const std::vector<engine::Vector3>& points);
  // A corner of one inside the other, both ways; crossing rectangles do not count.
  static bool IsRectOverlapping(engine::RectTransform* rect1, engine::RectTransform* rect2);
  static float GetUITopNotch(engine::RectTransform* UIRoot);
  static float GetUITopNotchEx(engine::RectTransform* UIRoot, float maxNotchHeight);
  // The unsafe bands at the top and bottom in UI units; UIRoot null: the
  // main UI canvas's rectangle.
  static void GetUISafeArea(engine::RectTransform* UIRoot, float& topHeight, float& bottomHeight);
  // The canvas's extra shader channels become exactly the first and second
  // extra texture coordinates (3).
  static void OpenUV2(engine::Canvas* canvas);
  // Replaces ButtonEx's disabled-click handler.
  static void RegisterButtonDisable(std::function<void(const std::string&)> onClickDisable);
  // UI positions: a local point of a UI rectangle, (0, 0) when the screen
  // point's ray misses it. The world-point form with no canvas does not check
  // GameConfig.IsInited; the mouse and camera forms give (0, 0) before it.
  static engine::Vector2 GetUIRectPosition(const engine::Vector3& worldPos);
  static engine::Vector2 GetUIRectPosition(const engine::Vector3& worldPos, engine::Canvas* canvas);
  static void GetUIRectPositionByScreenPos(const engine::Vector2& screenPos, engine::RectTransform* component,
                                           float& x, float& y);
  static engine::Vector2 ScreenToUIPosition(engine::RectTransform* parent, const engine::Vector3& screenPos,
                                            engine::Camera* camera);
  static engine::Vector2 GetUIPositionMouse();
  static engine::Vector2 GetUIPosition(const engine::Vector3& targetPos, engine::Canvas* canvas);
  static void GetUIPositionEx(const engine::Vector3& targetPos, engine::Canvas* canvas, float& x, float& y);
  static engine::Vector2 GetUIPositionCamera(const engine::Vector3& targetPos, engine::Camera* camera);

  // ---- rotation math and coordinate conversion (angles in degrees)
  static engine::Vector3 AngleAxis(const engine::Vector3& direct, float angle);
  static void AngleAxisXYZ(float angleX, float angleY, float angleZ, float x, float y, float z, float& newX,
                           float& newY, float& newZ);
  static float GetVectorAngleXYZ(float v1x, float v1y, float v1z, float v2x, float v2y, float v2z);
  // The signed turn from (x1, z1) to (x2, z2), in (-360, 0].
  static float CalculateVectorRotatedAngel(float x1, float z1, float x2, float z2);
  // Heading towards (targetX, targetZ) in (0, 360]: right of forward in
  // (0, 180], left in [180, 360), no movement 360. An object without a parent
  // takes the identity as its parent's rotation.
  static float HeadingAngle(engine::Transform* transform, float targetX, float targetZ);
  static float CalculateRotateAngleTowardsTarget(engine::GameObject* sourceGameObject, float targetPosX,
                                                 float targetPosZ);
  // At depth 4 for an orthographic camera, 99 (then onto y = 0) for a
  // perspective one; zero for a missing camera.
  static engine::Vector3 ScreenToWorldPoint(engine::Camera* camera, float x, float y);
  static void ScreenToWorldPointForOrthoCam(engine::Camera* camera, float posScreen_x, float posScreen_y, float& x,
                                            float& y, float& z);
  static void ScreenToWorldPointForOrthoCam2D(engine::Camera* camera, float posScreen_x, float posScreen_y, float& x,
                                              float& y, float& z);
  static engine::Vector3 GetCameraRayPosition(engine::Camera* camera, const engine::Vector3& position);
  static void WorldToScreenPoint(engine::Camera* camera, float wx, float wy, float wz, float& sx, float& sy);
  // Against the 640 x 960 design size, bounds included.
  static bool IsPointInsideCamera(engine::Camera* main, float x, float y, float z);
  // Against the device's pixels, bounds excluded.
  static bool IsPosInsideScreen(engine::Camera* main, float x, float y, float z);
  static bool IsPosInsideCameraViewPort(engine::Camera* main, float x, float y, float z);
  // Within rectHalfHeight of the segment (a capsule); the axis position is
  // the unclamped foot on the axis line. A zero-length segment is the disc
  // around its start, whose foot is the start.
  static bool IsPointInRectangle(float centerStartX, float centerStartY, float centerEndX, float centerEndY,
                                 float pointX, float pointY, float rectHalfHeight,
                                 engine::Vector2& centralAxisPosition);
  // The map camera's current view offset in cells.
  static float GetTerrainCameraViewOffset();

  // ---- materials: a missing material (or texture) does nothing
  static void SetMaterialFloat(engine::Material* mat, const std::string& propertyName, float value);
  static void SetMaterialColor(engine::Material* mat, const std::string& propertyName, const engine::Color& value);
  static void SetMaterialTexture(engine::Material* mat, const std::string& propertyName, engine::Texture2D* texture);
  // Null for a missing material or one without "_MainTex".
  static engine::Texture2D* GetMaterialMainTexture(engine::Material* mat);
  static engine::Color GetMaterialColor(engine::Material* mat, const std::string& propertyName);
  // A new material for LoadModule's shader; an unknown shader throws.
  static engine::Material* NewMaterial(const std::string& shaderName);
  static void SetCameraClearFlags(engine::Camera* cam, int clearFlagsIndex);
  // Sets the requested mip level of the main texture; throws without a 2D
  // main texture. Returns mat.
  static engine::Material* SetMaterialTextureMipmap(engine::Material* mat, int mipmapLevel);
  // The share image of ShareImageCreate's instance; without one the callback hears 0 at once.
  // The sprite-animation module's configuration query and instancing switch
  // (false and nothing while the module is not registered).
  static bool ExistSprite(const std::string& key);
  static void ActiveGPUInstance(bool active);
  // The sprite configuration (or the data asset holding its "spriteMap"),
  // the shared quad mesh and the instancing switch, into the module.
  static void InitSpriteSetting(std::shared_ptr<SpriteAnimConfig> config, engine::Mesh* mesh, bool enable);
  static void InitSpriteSetting(engine::DataAsset* config, engine::Mesh* mesh, bool enable);
  // A new sprite of the figure held by the data asset (one figure per asset,
  // shared by its sprites); null without the module or a figure.
  static std::shared_ptr<AnimSprite> CreateSprite(engine::DataAsset* data);
  static void DeleteSprite(AnimSprite* anim);
  static void CleanRenderAnimModule();
  // Every LodAvatar on the active objects of the tree shows its sprite when
  // enable is set, else its model.
  static void ActiveLodAvatar(engine::GameObject* obj, bool enable);
  static void CreateShareImage(int sizeX, int sizeY, const std::string& path, std::function<void(float)> callback,
                               bool transparent);

  // ---- render textures and texture scaling
  // A width x height texture with a depth buffer of depth bits, made the
  // camera's target: R8 when the device renders into it, else RFloat, else
  // the default format. The caller releases and destroys it.
  static engine::RenderTexture* CreateR8RenderTextureToCamera(engine::Camera* cam, int width, int height, int depth);
  static void ReleaseRenderTexture(engine::RenderTexture* rt);
  // A new texture in the source's format with a mip chain, each pixel the
  // source's bilinear sample at its lower-left corner (x / w, y / h).
  // Throws for an unreadable source or a side below 1.
  static engine::Texture2D* ScaleTexture(engine::Texture2D* source, int targetWidth, int targetHeight);

  // ---- device and text utilities
  static void Vibrate();
  static void Vibrate(int value);
  static void Vibrate_Android(int milliseconds);
  static void Vibrate_iOS(int type);
  // Removes, pattern by pattern, the characters of EmojiPatten: surrogate
  // code units (so every supplementary character), private use, unassigned,
  // U+2702..U+27B0. Invalid UTF-8 reads as one U+FFFD per bad byte.
  static std::string FilterEmoji(const std::string& str);
  static std::string GetBase64String(const std::string& str);
  // Throws std::runtime_error for text that is not Base64.
  static std::string GetStringFromBase64(const std::string& str);
  static bool SetErrorPanel(bool enable);
  // The device clipboard (DevicePlatform) and the engine's own copy buffer.
  static std::string SystemCopyBuffer();
  static void SetSystemCopyBuffer(const std::string& text);
  static std::string EngineSystemCopyBuffer();
  static void SetEngineSystemCopyBuffer(const std::string& text);
  static std::string EliminateEmj(const std::string& str);
  // Every object of the tree (inactive included).
  static void SetLayer(engine::Transform* tran, int layerNumber);
  // Only the objects of the tree that carry a renderer.
  static void SetLayer(engine::GameObject* go, int layerNumber);
  // The raw image as a textured line from (posX, posZ) along the forward:
  // width set (height kept), right axis along the forward, the UV width
  // width / lineSourceWidth. Throws for lineSourceWidth not above 0.
  static void SetUINavigationLine(engine::RawImage* rawImage, float width, float lineSourceWidth, float posX,
                                  float posZ, float forwardX, float forwardZ);
  // The rectangle's UIScale gets the ratio; nothing without one.
  static void SetUIScale(engine::RectTransform* tran, float ratio);
  // False for an empty path, a missing file or one that does not decode (the
  // image untouched); else a new texture of the picture is shown. The
  // replaced texture is left to whoever made it.
  static bool LoadRawImage(engine::RawImage* image, const Path& path);
  static int GetEnumNumber(int enumValue);

  // ---- animation, tweens, touch and device motion. Tree walks take the
  // first component of each object, inactive objects included, pre-order
  // (ComponentsInTree); a missing object or component does nothing.
  static void ClearAnimatorEvent();
  static void ClearAllAnimatorEvent();
  static void SetAnimatorTrigger(engine::Animator* anim, const std::string& triggerName);
  static void ClearAnimationAllClip(engine::Animation* anim);
  static void SetAnimationSpeed(engine::Animation* anim, float speed);
  // Every state of the legacy animations, then the animators, then the
  // particle systems' simulation speed.
  static void SetPlaySpeed(engine::GameObject* obj, float speed);
  // The speed of the graph's first root playable of every director whose graph is valid.
  static void SetTimelineSpeed(engine::GameObject* obj, float speed);
  // The clip players' global speed (CustomAnimatorController::GlobalSpeed).
  static float GetCustomAnimatorControllerSpeed();
  static void SetCustomAnimatiorControllerSpeed(float speed);
  static void SetTweenNumberFormatTextFunc(engine::GameObject* obj, std::shared_ptr<LuaFunction> formatTextFunc);
  // The object's MatrixTweenManager, when it has one; no completion.
  static void TweenManagerPlay(engine::GameObject* obj, int groupId);
  static void TweenManagerPlayBack(engine::GameObject* obj, int groupId);
  static void TweenManagerStop(engine::GameObject* obj, int groupId);
  static void TweenManagerStopAll(engine::GameObject* obj);
  // The four points in order: start, two controls, end.
  static engine::TweenHandle MoveByPath(engine::GameObject* ob, const engine::Vector3& point1,
                                        const engine::Vector3& point2, const engine::Vector3& point3,
                                        const engine::Vector3& point4, float time);
  // rotateAngle: HeadingAngle towards the target (360 when not moving).
  static engine::TweenHandle MoveLocal(engine::GameObject* targetGameObject, float targetX, float targetY,
                                       float targetZ, float moveTime, float& rotateAngle);
  static bool IsSupportsInstancing();
  static bool IsSupportGyroscope();
  static engine::Gyroscope* GetGyroscope();
  static void ToggleGyroscope(bool isEnable);
  // The tilt of the device's right axis out of the x-y plane, in [-90, 90].
  static float GetPhoneGameRotAngle();

  // ---- hot keys, gestures and the on-screen keyboard. The hot keys go to
  // InputManager's live instance; without one they do nothing (the table
  // is ""). Key codes are engine::KeyCode numbers (Ctrl+S: 306, 115).
  static void AddHotKey(const std::string& name, const std::vector<int>& keys, std::function<void()> func,
                        bool isClick);
  static void RemoveHotKey(const std::string& name);
  static std::string GetHotKeyTable();
  // The global simple display mode of marches (MarchSimpleMode.Enable).
  static void SetMarchSimpleMode(bool enable);
  // Creates the gesture driver on a kept object when there is none, then
  // switches gesture input. The other switches need a driver.
  static void TouchGestureSwitch(bool open);
  static void EnableTouchGesturePinch(bool isEnable);
  // A picking camera, never a UI camera.
  static void AddTouchGestureCamera(engine::Camera* camera);
  static void RemoveTouchGestureCamera(engine::Camera* camera);
  static void SetEnable2DCollider(bool isEnable);
  static void Set3DPickableLayer(int mask);
  static void Set2DPickableLayer(int mask);
  static bool TouchScreenKeyBoard_visible();

  // ---- script files, keyboard, debugging. Files of scripts live below
  // AppDataPath(path): engine::Application::DataPath() + "/" + path.
  static std::string AppDataPath(const std::string& path);
  static std::string GetModifyLuaFile(double serverTime, const Path& path);
  // The module names ("ui.login") of the ".lua" files below pathNames last
  // written after serverTime (whole Unix seconds), joined by ","; order not
  // fixed. The walk runs on one worker per processor, joined before it
  // returns; a file gone before its time is read is skipped. A missing
  // folder throws std::runtime_error.
  static std::string FindAllFiles(const Path& pathNames, double serverTime, int luaPathLength);
  // The Lua source SaveLuaTable writes for the table at index (N = name):
  // keys that are not identifiers as [n] or ["key"], strings as escaped
  // literals. Throws std::runtime_error for an array element that is not a
  // table. The binding's SaveLuaTable(path, table) writes it at
  // AppDataPath(path) through FileHelper::WriteFile.
  static std::string LuaTableSource(lua_State* L, int index, const std::string& name);
  static void SaveLuaTable(const Path& path, const std::string& source);
  // GameConfig::originHeight - the visible frame's bottom (+ the text-input
  // dialog's height when includeInput); 0 on a device without the frame.
  static int GetKeyboardHeight(bool includeInput);
  static int GetRelativeKeyboardHeight(engine::RectTransform* rectTransform, bool includeInput);
  // The caller owns the new object "2DSector".
  static engine::GameObject* Generate2DSectorObj(float posX, float posY, float posZ, float dirX, float dirZ,
                                                 float angle, float radius);
  // ikType 1 look-at, 2 cyclic coordinate descent, 3 forward and backward
  // reaching; weight <= 0 disables and keeps the solver's weight.
  static void SetIKWeight(engine::Component* ik, int ikType, float weight);
  static void OpenDebugConsole();
  // None for an unknown name; throws before the curve asset has loaded.
  static std::optional<engine::AnimationCurve> GetAnimationCurve(const std::string& name);
  using SnapshotAction = std::function<void(const std::string& path, bool success)>;
  // Development builds only (engine::Application::IsDevelopmentBuild);
  // otherwise onCompleted is never called.
  static void TakeMemorySnapshot(SnapshotAction onCompleted);
  // The names below parent down to the component's object, joined by "/";
  // parent null: up to and including the root.
  static std::string GetPathStr(engine::Component* component, engine::Transform* parent);
  static void ChangeVFXBudgetConfig(int low, int middle, int high);
  static void ChatTest_SetLong(int64_t num) { chat_test = num; }
  static int64_t ChatTest_GetLong() { return chat_test; }
  // Placeholders the scripts call: no effect.
  static void ChangeVFXAlwaysShow(bool alwaysShow);
  static void Call(const std::string& method, const std::string& param);
  static std::string Invoke(const std::string& method, const std::string& param);
  static void InitRemoteDebug();
  static void AddRemoteDebugDontDestroyGameObject(engine::GameObject* obj);
  static void RemoveRemoteDebugDontDestroyGameObject(engine::GameObject* obj);
  static void ReportException(const std::string& name, const std::string& message, const std::string& stack);
  static void SetSystemGestureDeferMode(int mode);

  // ---- post-processing. A null or missing manager does nothing (null).
  // The running handle's buffer scale (percent), applied by restarting it.
  static void SetPostProcessResolutionScale(int scale);
  // scale 0: the render size of the current quality, not a zero size.
  static void SetPostProcessResolutionScale(PostProcessManager* post, int scale);
  static void SetPostProcessResolutionScale(engine::Component* component, int scale);
  static void SetPostProcessResolution(PostProcessManager* postCmpt, int width, int height);
  // Effects by "TdSSSS", "TdFXAA3", "TdBloom", "TdFinal", "TdHotmap"; the
  // manager lacking the named effect throws.
  static IPostProcess* SetPostProcessState(const std::string& postName, bool isEnable);
  static IPostProcess* SetPostProcessState(engine::Component* component, const std::string& postName, bool isEnable,
                                           bool checkParams);
  // Effects by "SSSS", "FXAA3", "Bloom", "Final", "Hotmap"; needs a preset
  // whose entry is on; errors are logged and give null.
  static IPostProcess* SetPostProcessStateNew(PostProcessManager* postManager, const std::string& postName,
                                              bool isEnable);
  static void SetPostProcessBloomThreshold(PostProcessManager* post, float value);
  // The custom point lights of a state group (PointLightEx::SetGroupState).
  static void SetPointLightGroupState(int group, int state);
  // ---- interactive snow: false when no InteractiveSnow is enabled. The
  // code table comes as a byte string.
  static bool InteractiveSnowInit(const std::string& byteBuf, engine::GameObject* obj1, engine::GameObject* obj2);
  static bool SetInteractiveSnowScale(float scale);
};

// The appending UTF-8 text writer that GetOneStreamWriter hands out. Text is
// buffered until Flush; a new (empty) file starts with a byte-order mark.
class StreamWriter {
 public:
  // Throws std::runtime_error when the file cannot be opened.
  explicit StreamWriter(const std::string& file);
  ~StreamWriter();
  StreamWriter(const StreamWriter&) = delete;
  StreamWriter& operator=(const StreamWriter&) = delete;

  void Write(std::string_view text);
  void WriteLine(std::string_view text);
  void Flush();
  void Close();
  bool IsOpen() const { return m_file != nullptr; }

 private:
  std::string m_path;
  std::FILE* m_file = nullptr;
  std::string m_buffer;
  bool m_checkedStart = false;
};

namespace helper_detail {
// The module, or a std::runtime_error naming it (a Lua error for the script).
template <typename T>
T& Require(T* module, const char* name) {
  if (!module) throw std::runtime_error(fmt::format("{} is not available", name));
  return *module;
}
}  // namespace helper_detail

}  // namespace Lumora::GameFramework
