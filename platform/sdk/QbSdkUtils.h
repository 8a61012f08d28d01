// QbSdkUtils: the SDK's log, its main-thread queue, the broadcast to the
// scripts and the language-code table. The device services it also fronts
// come with the utility wrapper. One instance for the process (Instance()).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/QbLanguage.h"

namespace qbgame {

class QbSdkUtils {
 public:
  enum class QbLogType : int32_t { QbError = 0, QbWarn = 1, QbDebug = 2 };
  using Action = std::function<void()>;

  static constexpr std::string_view SDK_TAG = "qb";
  static constexpr std::string_view SdkDemoTag = "qb_demo";

  static QbSdkUtils& Instance();

  // The broadcast target the scripts may set.
  std::function<void(const std::string&)> actions;
  bool debugEnable = false;

  // "[tag] msg" to the engine log: a warning for QbWarn, a plain line
  // otherwise. Callers never pass secrets (see SdkJson.h). Any thread.
  static void Log(QbLogType type, std::string_view tag, std::string_view msg);

  // Any thread; a null action is logged and dropped.
  void MainThreadEnqueue(Action action);
  // Main thread, once a frame: runs actions until the queue is empty, those
  // enqueued meanwhile included. No lock is held while an action runs; an
  // action that throws ends this frame's drain (the exception goes on to the
  // caller) and the rest run from the next frame on.
  void ExcuitMainThreadCallback();
  size_t PendingCount() const { return s_actionTaskQueue.Count(); }

  void setDebugEnable(bool enable) { debugEnable = enable; }
  void SendBroadCastAction(const std::string& actionMsg);
  static std::string GetLanguageCode(QbLanguage lang);

  // A fresh process: no queued actions, no broadcast target.
  static void ResetForProcess();

 private:
  QbSdkUtils() = default;
  static Internal::MainThreadQueue s_actionTaskQueue;
};

// The SDK log with the tag "qb".
inline void LogE(std::string_view msg) { QbSdkUtils::Log(QbSdkUtils::QbLogType::QbError, QbSdkUtils::SDK_TAG, msg); }
inline void LogW(std::string_view msg) { QbSdkUtils::Log(QbSdkUtils::QbLogType::QbWarn, QbSdkUtils::SDK_TAG, msg); }
inline void LogD(std::string_view msg) { QbSdkUtils::Log(QbSdkUtils::QbLogType::QbDebug, QbSdkUtils::SDK_TAG, msg); }

}  // namespace qbgame
