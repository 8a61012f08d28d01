#include "platform/sdk/QbSdkUtils.h"

#include <fmt/format.h>

#include <array>

#include "engine/Log.h"

namespace qbgame {

Internal::MainThreadQueue QbSdkUtils::s_actionTaskQueue;

QbSdkUtils& QbSdkUtils::Instance() {
  static QbSdkUtils instance;
  return instance;
}

void QbSdkUtils::Log(QbLogType type, std::string_view tag, std::string_view msg) {
  std::string line;
  line.reserve(tag.size() + msg.size() + 3);
  line.append("[").append(tag).append("] ").append(msg);
  engine::Logger::Write(type == QbLogType::QbWarn ? engine::LogType::Warning : engine::LogType::Log, line);
}

void QbSdkUtils::MainThreadEnqueue(Action action) {
  if (!action) {
    LogD("synMainThread enqueue action is null");
    return;
  }
  s_actionTaskQueue.Enqueue(std::move(action));
}

void QbSdkUtils::ExcuitMainThreadCallback() {
  while (s_actionTaskQueue.Count() > 0) {
    LogD(fmt::format("synMainThread actionTaskQueue.Count:{}", s_actionTaskQueue.Count()));
    LogD("synMainThread get action");
    Action action;
    // A producer still linking its node: what it hides runs next frame.
    if (!s_actionTaskQueue.TryDequeue(action)) return;
    if (action) {
      action();
    } else {
      LogW("synMainThread dequeue action is null");
    }
  }
}

void QbSdkUtils::SendBroadCastAction(const std::string& actionMsg) {
  if (actions) actions(actionMsg);
}

std::string QbSdkUtils::GetLanguageCode(QbLanguage lang) {
  static constexpr std::array<const char*, 21> kCodes = {
      "ar", "nl", "en", "fr", "de", "id", "it", "ja", "ko", "nn", "pl",
      "pt", "ru", "zh-CN", "es", "sv", "th", "zh-TW", "tr", "vi", "ms"};
  const auto index = static_cast<int32_t>(lang);
  if (index < 0 || index >= static_cast<int32_t>(kCodes.size())) return "en";
  return kCodes[static_cast<size_t>(index)];
}

void QbSdkUtils::ResetForProcess() {
  s_actionTaskQueue.Clear();
  QbSdkUtils& utils = Instance();
  utils.actions = nullptr;
  utils.debugEnable = false;
}

}  // namespace qbgame
