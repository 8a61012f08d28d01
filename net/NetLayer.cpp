#include "net/NetLayer.h"

#include "core/ProcessState.h"
#include "net/chat/AudioConvert.h"
#include "net/chat/AudioRecorderNative.h"
#include "net/chat/ChatModule.h"
#include "net/chat/ChatProxy.h"
#include "net/chat/RTMConfig.h"
#include "net/chat/RTMControlCenter.h"
#include "net/rpc/AdvanceAnswer.h"
#include "net/rpc/ClientEngine.h"
#include "net/rpc/TaskThreadPool.h"
#include "net/rpc/WebSocketClient.h"

namespace Lumora::GameFramework {

void RegisterNetLayer() {
  ProcessState::AddReset("com.tdnn.TaskThreadPool", [] {
    com::tdnn::common::TaskThreadPool::defaultErrorRecorder.reset();
    com::tdnn::common::TaskThreadPool::SetThreadStarter(nullptr);
  });
  // The engine first: its pool may still run callbacks that send.
  ProcessState::AddReset("com.tdnn.ClientEngine", [] { com::tdnn::ClientEngine::Reset(); });
  ProcessState::AddReset("com.tdnn.WebSocketClient", [] {
    com::tdnn::WebSocketClient::ResetSocketOptions();
    com::tdnn::WebSocketAdvancedAnswerInfo::Answered();
  });
  // Registered after the RPC pieces, so reset before them: the clients go first.
  ProcessState::AddReset("com.tdnn.rtm.RTMConfig", [] { com::tdnn::rtm::RTMConfig::Reset(); });
  ProcessState::AddReset("com.tdnn.rtm.AudioRecorderNative", [] { com::tdnn::rtm::AudioRecorderNative::Reset(); });
  ProcessState::AddReset("com.tdnn.rtm.AudioConvert", [] { com::tdnn::rtm::AudioConvert::Reset(); });
  ProcessState::AddReset("com.tdnn.rtm.RTMControlCenter", [] { com::tdnn::rtm::RTMControlCenter::ResetProcessState(); });
  ProcessState::AddReset("Lumora.GameFramework.ChatProxy", [] {
    ChatProxy::ResetProcessState();
    ChatQuestProcessor::ResetCounters();
  });
}

}  // namespace Lumora::GameFramework
