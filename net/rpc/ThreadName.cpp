#include "net/rpc/ThreadName.h"

#include <pthread.h>

namespace com::tdnn::common {
namespace {

thread_local std::string t_name;

}  // namespace

void SetCurrentThreadName(const std::string& name) {
  t_name = name;
  pthread_setname_np(pthread_self(), name.substr(0, kOsThreadNameBytes).c_str());
}

const std::string& CurrentThreadName() { return t_name; }

}  // namespace com::tdnn::common
