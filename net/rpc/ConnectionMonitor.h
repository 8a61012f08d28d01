// Follows the application's pause and focus for the connections, on its own kept scene
// object "ConnectionMonitor" that ClientEngine::Init creates. Background means paused and
// without focus. Nothing acts on it yet.
#pragma once

#include "net/rpc/Singleton.h"

namespace com::tdnn {

class ConnectionMonitor final : public Singleton<ConnectionMonitor> {
 public:
  void Init() {}
  void CheckInBackground() { _isBackground = _isPause && !_isFocus; }

  bool IsPause() const { return _isPause; }
  bool IsFocus() const { return _isFocus; }
  bool IsBackground() const { return _isBackground; }

 protected:
  void OnEnable() override {
    _isPause = false;
    _isFocus = true;
    _isBackground = false;
  }
  void OnApplicationPause(bool paused) override {
    _isPause = paused;
    CheckInBackground();
  }
  void OnApplicationFocus(bool focused) override {
    _isFocus = focused;
    CheckInBackground();
  }

 private:
  bool _isPause = false;
  bool _isFocus = true;
  bool _isBackground = false;
};

}  // namespace com::tdnn
