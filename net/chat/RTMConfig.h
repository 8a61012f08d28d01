// The chat library's settings: process-wide values the library reads, and an options object the
// host hands to the control centre once (Config copies its eight fields over). Set on the main
// thread before clients exist; read from any thread afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "net/rpc/ErrorRecorder.h"

namespace com::tdnn::rtm {

// The relogin back-off. Public fields, as the host tunes them.
class RegressiveStrategy {
 public:
  int32_t startConnectFailedCount = 0;
  int32_t maxIntervalSeconds = 8;
  int32_t linearRegressiveCount = 4;
  int32_t maxRegressvieCount = 10;
};

class RTMConfig {
 public:
  static inline const std::string SDKVersion = "2.7.27";
  static inline const std::string InterfaceVersion = "2.7.3";  // carried, read by nothing
  static inline const std::string RTMGameObjectName = "RTM_GAMEOBJECT";

  static inline int32_t lostConnectionAfterLastPingInSeconds = 60;
  static inline int32_t globalConnectTimeoutSeconds = 30;
  static inline int32_t globalQuestTimeoutSeconds = 30;
  static inline int32_t fileGateClientHoldingSeconds = 150;
  static inline std::shared_ptr<common::ErrorRecorder> errorRecorder;
  static inline bool triggerCallbackIfAsyncMethodReturnFalse = true;
  static inline bool reloginWithIP = true;
  static inline std::shared_ptr<RegressiveStrategy> globalRegressiveStrategy =
      std::make_shared<RegressiveStrategy>();

  // The options object.
  int32_t maxPingInterval = 60;
  int32_t globalConnectTimeout = 30;
  int32_t globalQuestTimeout = 30;
  int32_t fileClientHoldingSeconds = 150;
  std::shared_ptr<common::ErrorRecorder> defaultErrorRecorder;
  bool forceTriggerCallbackWhenAsyncMethodReturnFalse = true;
  bool enbleReloginWithIP = true;
  std::shared_ptr<RegressiveStrategy> regressiveStrategy = std::make_shared<RegressiveStrategy>();

  // Copies the eight option fields into the process-wide ones.
  static void Config(const RTMConfig& config) {
    lostConnectionAfterLastPingInSeconds = config.maxPingInterval;
    globalConnectTimeoutSeconds = config.globalConnectTimeout;
    globalQuestTimeoutSeconds = config.globalQuestTimeout;
    fileGateClientHoldingSeconds = config.fileClientHoldingSeconds;
    errorRecorder = config.defaultErrorRecorder;
    triggerCallbackIfAsyncMethodReturnFalse = config.forceTriggerCallbackWhenAsyncMethodReturnFalse;
    reloginWithIP = config.enbleReloginWithIP;
    globalRegressiveStrategy = config.regressiveStrategy;
  }

  // The defaults again (the process reset).
  static void Reset() { Config(RTMConfig()); }
};

}  // namespace com::tdnn::rtm
