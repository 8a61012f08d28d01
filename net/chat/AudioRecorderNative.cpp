/*
 * Turns calls that arrive by name from the Java bridge into calls on one process-wide listener. A
 * proxy made by Create hands the method name and arguments to Invoke, which checks the argument
 * types and picks the handler. The handlers for stopping and for a failed start clear the
 * recording flag first, then tell the listener. Listener and flag sit in a single shared state, so
 * a new proxy reports to the same listener as an older one.
 */
#include "net/chat/AudioRecorderNative.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace com::tdnn::rtm {

namespace {

using engine::javabridge::JavaValue;

// The lock guards the listener alone; the flag is atomic and is read and written without it, so
// the two do not change as one step.
struct NativeState {
  std::mutex lock;
  std::shared_ptr<AudioRecorderNative::IAudioRecorderListener> listener;
  std::atomic<bool> recording{false};
};

// Built on first use, which C++ makes thread-safe, so it does not depend on the order of static
// initialization.
NativeState& State() {
  static NativeState state;
  return state;
}

template <typename T>
const T* Arg(const std::vector<JavaValue>& args, size_t index) {
  // Null stands both for a missing argument and for one of another type. get_if does not convert:
  // an int32_t is not found when a double is asked for.
  return index < args.size() ? std::get_if<T>(&args[index]) : nullptr;
}

}  // namespace

void AudioRecorderNative::SetAudioRecorderListener(std::shared_ptr<IAudioRecorderListener> listener) {
  std::lock_guard guard(State().lock);
  State().listener = std::move(listener);
}

std::shared_ptr<AudioRecorderNative::IAudioRecorderListener> AudioRecorderNative::AudioRecorderListener() {
  // The caller gets its own shared_ptr and the lock ends here, so a listener replaced during a
  // callback lives until that callback returns, and it may set a new listener without deadlock.
  std::lock_guard guard(State().lock);
  return State().listener;
}

bool AudioRecorderNative::Recording() { return State().recording; }

void AudioRecorderNative::SetRecording(bool recording) { State().recording = recording; }

// -30 dB gives (-30 + 60) / 60 x 100 = 50; -90 dB is first raised to -60 and gives 0.
double AudioRecorderNative::VolumeOfDecibels(double db) { return (std::max(db, -60.0) + 60.0) / 60.0 * 100.0; }

void AudioRecorderNative::Reset() {
  SetAudioRecorderListener(nullptr);
  SetRecording(false);
}

std::shared_ptr<engine::javabridge::JavaProxy> AudioRecorderNative::AudioRecordAndroidProxy::Create() {
  auto proxy = std::make_shared<AudioRecordAndroidProxy>();
  // The lambda's copy of the shared_ptr keeps the object alive for as long as the callback exists.
  return engine::javabridge::JavaBridge::CreateProxy(
      kJavaInterface,
      [proxy](std::string_view method, const std::vector<JavaValue>& args) { return proxy->Invoke(method, args); });
}

void AudioRecorderNative::AudioRecordAndroidProxy::startRecord(bool success, const std::string&) {
  // Success leaves the flag as it was. Failure clears it before the listener runs, so a listener
  // that asks Recording() then sees false.
  if (!success) SetRecording(false);
  if (auto listener = AudioRecorderListener()) listener->RecordStart(success);
}

void AudioRecorderNative::AudioRecordAndroidProxy::stopRecord() {
  SetRecording(false);
  if (auto listener = AudioRecorderListener()) listener->RecordEnd();
}

void AudioRecorderNative::AudioRecordAndroidProxy::startBroad(bool success) {
  if (auto listener = AudioRecorderListener()) listener->PlayStart(success);
}

void AudioRecorderNative::AudioRecordAndroidProxy::broadFinish() {
  if (auto listener = AudioRecorderListener()) listener->PlayEnd();
}

void AudioRecorderNative::AudioRecordAndroidProxy::listenVolume(double db) {
  if (auto listener = AudioRecorderListener()) listener->OnVolumn(VolumeOfDecibels(db));
}

JavaValue AudioRecorderNative::AudioRecordAndroidProxy::Invoke(std::string_view method,
                                                               const std::vector<JavaValue>& args) {
  if (method == "startRecord") {
    const bool* success = Arg<bool>(args, 0);
    const std::string* message = Arg<std::string>(args, 1);
    // The flag is required, but a missing message or one of another type becomes an empty string.
    if (success) startRecord(*success, message ? *message : std::string());
  } else if (method == "stopRecord") {
    stopRecord();
  } else if (method == "startBroad") {
    if (const bool* success = Arg<bool>(args, 0)) startBroad(*success);
  } else if (method == "broadFinish") {
    broadFinish();
  } else if (method == "listenVolume") {
    // The level is accepted as double, float or int32_t, each tried in turn because the lookup
    // matches the exact type.
    if (const double* exact = Arg<double>(args, 0)) {
      listenVolume(*exact);
    } else if (const float* db = Arg<float>(args, 0)) {
      listenVolume(*db);
    } else if (const int32_t* whole = Arg<int32_t>(args, 0)) {
      listenVolume(*whole);
    }
  }
  return {};
}

}  // namespace com::tdnn::rtm
