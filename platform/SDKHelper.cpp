#include "platform/SDKHelper.h"

namespace Lumora::GameFramework {

namespace {
int g_openStorageCalls = 0;
}  // namespace

void SDKHelper::OpenSystemSettingsStorage() { ++g_openStorageCalls; }

int SDKHelper::OpenSystemSettingsStorageCalls() { return g_openStorageCalls; }

}  // namespace Lumora::GameFramework
