/*
 * Decodes a clip's frames in a background job and hands them to a polling caller through a
 * mutex-guarded Shared block. The constructor posts the first job, which opens the decoder and
 * decodes frame 0. Request then leaves an index in a single slot and posts a new job when none
 * runs, and Frame returns the picture held if its index matches. The job holds its own reference
 * to Shared, so it can outlive the session.
 */
#include "engine/video/VideoDecodeSession.h"

#include <atomic>
#include <mutex>

#include "engine/ThreadPool.h"

namespace engine {

namespace {

std::atomic<bool> g_inline{false};

}  // namespace

struct VideoDecodeSession::Shared {
  mutable std::mutex mutex;
  // Set once at start; then only the job in flight touches the decoder.
  VideoSourceData source;
  std::unique_ptr<VideoDecoder> decoder;
  // Under the mutex:
  bool cancelled = false;
  bool running = false;  // a job is posted or runs
  State state = State::Opening;
  std::string error;
  VideoInfo info;
  int64_t frames = 1;
  // A single slot: a newer request overwrites the one waiting, and the job sets it to -1 when it
  // takes the index.
  int64_t wanted = 0;       // the next frame to decode; -1: none
  int64_t decoding = -1;    // the frame the running job decodes
  int64_t heldIndex = -1;   // the frame in `held`
  std::shared_ptr<const VideoFrame> held;

  // The job: opens when needed, then decodes what is wanted until nothing is.
  static void Run(const std::shared_ptr<Shared>& s) {
    for (;;) {
      int64_t index = 0;
      {
        std::lock_guard lock(s->mutex);
        if (s->cancelled || s->wanted < 0 || s->state == State::Failed) {
          // Cleared under the same lock that found nothing wanted. A Request therefore either sees
          // the job running and leaves its index to it, or sees it stopped and posts a new one; no
          // index is stranded between the two.
          s->running = false;
          s->decoding = -1;
          return;
        }
        index = s->wanted;
        s->wanted = -1;
        s->decoding = index;
      }
      std::string error;
      if (!s->decoder) {
        s->decoder = VideoDecoder::Open(s->source, error);
        s->source = {};  // the decoder holds what it needs
        std::lock_guard lock(s->mutex);
        if (!s->decoder) {
          s->state = State::Failed;
          s->error = error;
          // The guard is released as this pass ends, before the next pass locks again; that pass
          // sees Failed and ends the job.
          continue;
        }
        s->info = s->decoder->info();
        s->frames = VideoFrameCount(s->info.length, s->info.frameRate);
      }
      auto frame = std::make_shared<VideoFrame>();
      // Asks for the middle of the frame so rounding cannot pick a neighbour: index 3 at 25 frames
      // a second gives 3.5 / 25 = 0.14 s, inside 0.12 to 0.16.
      const double time = (static_cast<double>(index) + 0.5) / s->info.frameRate;
      // Decodes without the mutex, so the polling thread does not wait for a picture.
      const bool ok = s->decoder->FrameAt(time, *frame, error);
      std::lock_guard lock(s->mutex);
      if (!ok) {
        s->state = State::Failed;
        s->error = error;
        continue;
      }
      s->held = std::move(frame);
      s->heldIndex = index;
      s->decoding = -1;
      // Ready once the first frame is in.
      if (s->state == State::Opening) s->state = State::Ready;
    }
  }
};

VideoDecodeSession::VideoDecodeSession(VideoSourceData source) : m_shared(std::make_shared<Shared>()) {
  m_shared->source = std::move(source);
  m_shared->wanted = 0;
  // Set before Post: an inline job finishes and clears the flag before Post returns.
  m_shared->running = true;
  Post();
}

VideoDecodeSession::~VideoDecodeSession() {
  std::lock_guard lock(m_shared->mutex);
  // Does not wait for the job, which sees the flag when it next looks for work.
  m_shared->cancelled = true;
}

void VideoDecodeSession::SetInline(bool runInline) { g_inline = runInline; }
bool VideoDecodeSession::IsInline() { return g_inline; }

void VideoDecodeSession::Post() {
  if (g_inline) {
    Shared::Run(m_shared);
    return;
  }
  ThreadPool::Shared().Post([shared = m_shared] { Shared::Run(shared); });
}

VideoDecodeSession::State VideoDecodeSession::state() const {
  std::lock_guard lock(m_shared->mutex);
  return m_shared->state;
}

std::string VideoDecodeSession::error() const {
  std::lock_guard lock(m_shared->mutex);
  return m_shared->error;
}

VideoInfo VideoDecodeSession::info() const {
  std::lock_guard lock(m_shared->mutex);
  return m_shared->info;
}

int64_t VideoDecodeSession::frameCount() const {
  std::lock_guard lock(m_shared->mutex);
  return m_shared->frames;
}

void VideoDecodeSession::Request(int64_t index) {
  {
    std::lock_guard lock(m_shared->mutex);
    if (m_shared->state != State::Ready || index < 0) return;
    if (index >= m_shared->frames) index = m_shared->frames - 1;
    if (index == m_shared->heldIndex || index == m_shared->decoding) return;
    m_shared->wanted = index;
    if (m_shared->running) return;  // the running job takes it next
    m_shared->running = true;
  }
  // Posted after the lock is released, because an inline job locks the same mutex on this thread.
  Post();
}

std::shared_ptr<const VideoFrame> VideoDecodeSession::Frame(int64_t index) const {
  std::lock_guard lock(m_shared->mutex);
  return m_shared->heldIndex == index && index >= 0 ? m_shared->held : nullptr;
}

bool VideoDecodeSession::Busy() const {
  std::lock_guard lock(m_shared->mutex);
  return m_shared->running;
}

}  // namespace engine
