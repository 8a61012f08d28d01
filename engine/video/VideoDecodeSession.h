// The decoding behind one prepared video player: the clip is opened and its
// frames decoded off the main thread, on the process thread pool, one job at
// a time and at most one frame ahead; the player polls the results on the
// main thread and writes the texture itself. Destroying the session cancels
// it: a job in flight holds only the shared state (never the player), drops
// its result and frees the decoder when it ends. The inline mode (tests)
// runs each job at once on the calling thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/video/VideoDecoder.h"

namespace engine {

class VideoDecodeSession {
 public:
  enum class State { Opening, Ready, Failed };

  // Main thread. Starts opening the source and decoding its first frame.
  explicit VideoDecodeSession(VideoSourceData source);
  ~VideoDecodeSession();
  VideoDecodeSession(const VideoDecodeSession&) = delete;
  VideoDecodeSession& operator=(const VideoDecodeSession&) = delete;

  static void SetInline(bool runInline);
  static bool IsInline();

  // Main thread from here on.
  State state() const;
  // Why it failed (Failed only).
  std::string error() const;
  // The clip's info once Ready.
  VideoInfo info() const;
  int64_t frameCount() const;

  // Asks for frame `index`: nothing when it is the frame held or the one
  // being decoded; otherwise decoded next (a request made while a job runs
  // replaces any older one waiting, so requests never queue up).
  void Request(int64_t index);
  // The decoded frame `index`, once it is here (kept until another is).
  std::shared_ptr<const VideoFrame> Frame(int64_t index) const;
  // Whether a job runs or waits.
  bool Busy() const;

  struct Shared;

 private:
  void Post();
  std::shared_ptr<Shared> m_shared;
};

}  // namespace engine
