#include "platform/SDKHelper.h"

#include "engine/DevicePlatform.h"
#include "engine/Log.h"

namespace Lumora::GameFramework {

namespace {
int g_openStorageCalls = 0;
int g_conversationCalls = 0;
}  // namespace

void SDKHelper::OpenSystemSettingsStorage() { ++g_openStorageCalls; }

int SDKHelper::OpenSystemSettingsStorageCalls() { return g_openStorageCalls; }

void SDKHelper::ShowConversation() {
  ++g_conversationCalls;
  engine::Debug::Log("SDKHelper: help-desk conversation (not available on this platform)");
}

int SDKHelper::ShowConversationCalls() { return g_conversationCalls; }

std::string SDKHelper::GetCountry() { return engine::DevicePlatform::Current().GetCountry(); }

}  // namespace Lumora::GameFramework
