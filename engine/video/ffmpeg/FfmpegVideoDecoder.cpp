/*
 * Decodes video through FFmpeg, from a file or from bytes in memory that MemoryReader serves to
 * the demuxer. Open sets up the container, stream and codec and settles the clip's size, rate and
 * length. FrameAt then seeks if it must, pulls pictures through NextFrame until one lies beyond
 * the time asked, and converts the one before it to bottom-up RGBA. The two frames and their flags
 * carry the position from call to call, so moving forward continues without a seek.
 */
#include "engine/video/ffmpeg/FfmpegVideoDecoder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {

constexpr int kIoBufferSize = 32 * 1024;
// A frame is found within this many packets, or the data is taken as broken.
constexpr int kMaxPacketsPerFrame = 4096;
// Further ahead than this, a seek is quicker than decoding on.
constexpr double kSeekAheadSeconds = 2.0;

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The clip's bytes as the demuxer reads them.
struct MemoryReader {
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  size_t position = 0;

  static int Read(void* opaque, uint8_t* buffer, int size) {
    auto* r = static_cast<MemoryReader*>(opaque);
    const size_t total = r->bytes->size();
    // Reports the end with an error code, since FFmpeg does not take 0 as end of data from a read
    // callback.
    if (r->position >= total || size <= 0) return AVERROR_EOF;
    const size_t n = std::min(static_cast<size_t>(size), total - r->position);
    std::memcpy(buffer, r->bytes->data() + r->position, n);
    r->position += n;
    return static_cast<int>(n);
  }

  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(opaque);
    const auto total = static_cast<int64_t>(r->bytes->size());
    int64_t target = 0;
    // The force flag may be combined with the mode, so it is masked off before the modes are
    // compared.
    switch (whence & ~AVSEEK_FORCE) {
      // A query for the total size; the position does not move.
      case AVSEEK_SIZE: return total;
      case SEEK_SET: target = offset; break;
      case SEEK_CUR: target = static_cast<int64_t>(r->position) + offset; break;
      case SEEK_END: target = total + offset; break;
      default: return AVERROR(EINVAL);
    }
    // The position just past the last byte is accepted; a read from there reports the end.
    if (target < 0 || target > total) return AVERROR(EINVAL);
    r->position = static_cast<size_t>(target);
    return target;
  }
};

class FfmpegVideoDecoder final : public VideoDecoder {
 public:
  // Also cleans up after an Open that stopped halfway, as these free functions accept null
  // pointers. The demuxer is closed before the I/O context it reads through is freed.
  ~FfmpegVideoDecoder() override {
    sws_freeContext(m_scaler);
    av_freep(&m_converted);
    av_frame_free(&m_shown);
    av_frame_free(&m_ahead);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_format);  // leaves a custom I/O context to us
    if (m_io) {
      // Freed through the context, because FFmpeg may have replaced the buffer handed over in
      // Open.
      av_freep(&m_io->buffer);
      avio_context_free(&m_io);
    }
  }

  bool Open(const VideoSourceData& source, std::string& error) {
    m_format = avformat_alloc_context();
    if (!m_format) return Fail(error, "out of memory");
    if (source.bytes) {
      m_reader.bytes = source.bytes;
      auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
      if (!buffer) return Fail(error, "out of memory");
      // Read-only, with 0 for the write flag and no write callback. FFmpeg keeps the address of
      // m_reader, so this object must stay where it is while the context lives.
      m_io = avio_alloc_context(buffer, kIoBufferSize, 0, &m_reader, &MemoryReader::Read, nullptr,
                                &MemoryReader::Seek);
      // Without a context nothing owns the buffer yet, so it is freed here; afterwards the
      // destructor frees it through the context.
      if (!m_io) {
        av_free(buffer);
        return Fail(error, "out of memory");
      }
      m_format->pb = m_io;
      m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    // On failure avformat_open_input frees the context (never our I/O context).
    int rc = avformat_open_input(&m_format, source.bytes ? nullptr : source.path.c_str(), nullptr, nullptr);
    if (rc < 0) return Fail(error, "not a video container: " + AvError(rc));
    rc = avformat_find_stream_info(m_format, nullptr);
    if (rc < 0) return Fail(error, "no stream information: " + AvError(rc));
    m_streamIndex = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m_streamIndex < 0) return Fail(error, "no video stream");
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
      // Tells the demuxer to drop audio and other streams, so reading yields little besides video
      // packets.
      if (static_cast<int>(i) != m_streamIndex) m_format->streams[i]->discard = AVDISCARD_ALL;
    }
    AVStream* stream = m_format->streams[m_streamIndex];
    const AVCodecParameters* par = stream->codecpar;
    // Checked before the codec is opened, so a huge claimed size is refused before picture buffers
    // are allocated.
    if (!VideoSizeAllowed(par->width, par->height)) {
      return Fail(error, fmt::format("frame size {} x {} is not allowed", par->width, par->height));
    }
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) return Fail(error, "no decoder for the video codec");
    m_codec = avcodec_alloc_context3(codec);
    if (!m_codec) return Fail(error, "out of memory");
    rc = avcodec_parameters_to_context(m_codec, par);
    if (rc < 0) return Fail(error, "bad codec parameters: " + AvError(rc));
    m_codec->thread_count = 1;  // already off the main thread, one job per player
    rc = avcodec_open2(m_codec, codec, nullptr);
    if (rc < 0) return Fail(error, "the video codec does not open: " + AvError(rc));

    m_timeBase = av_q2d(stream->time_base);
    if (!(m_timeBase > 0) || !std::isfinite(m_timeBase)) return Fail(error, "no time base");
    // Timestamps need not start at 0; this offset is subtracted in FrameTime and added back in
    // SeekTo.
    m_startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    AVRational rate = stream->avg_frame_rate;
    // An unknown average rate is 0 over something or has a zero denominator, so the stream's other
    // rate is tried before giving up.
    if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
    m_info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    // The rate is a divisor in FrameAt and FrameTime, so 0 and NaN must not get past here.
    if (!(m_info.frameRate > 0) || m_info.frameRate > 1000) return Fail(error, "no usable frame rate");
    double length = 0;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
      // Stream durations count time base ticks: 900000 ticks of 1/90000 s are 10 s. The
      // container's duration, used when the stream has none, counts units of 1 / AV_TIME_BASE
      // instead.
      length = static_cast<double>(stream->duration) * m_timeBase;
    } else if (m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0) {
      length = static_cast<double>(m_format->duration) / AV_TIME_BASE;
    }
    // The upper limit is seven days, 604800 s.
    if (!(length > 0) || !std::isfinite(length) || length > 86400.0 * 7) return Fail(error, "no usable length");
    m_info.length = length;
    m_info.width = par->width;
    m_info.height = par->height;

    m_packet = av_packet_alloc();
    m_shown = av_frame_alloc();
    m_ahead = av_frame_alloc();
    if (!m_packet || !m_shown || !m_ahead) return Fail(error, "out of memory");
    return true;
  }

  const VideoInfo& info() const override { return m_info; }

  // Finds the last frame starting at or before the time by decoding one frame too many. At 25
  // frames a second a request for 0.14 s has a slack of 0.01 s: the frame at 0.12 s becomes the
  // shown one, the frame at 0.16 s exceeds 0.15 s and stops the loop, and 0.12 s is converted. The
  // frame at 0.16 s stays in m_ahead for the next call.
  bool FrameAt(double time, VideoFrame& out, std::string& error) override {
    if (!m_format) return Fail(error, "the clip is closed");
    const double t = std::clamp(time, 0.0, m_info.length);
    const double slack = 0.25 / m_info.frameRate;  // rounding of the timestamps
    // Back in time, or far ahead: seek to the key frame before it.
    if ((m_hasShown && t + slack < m_shownTime) || (!m_hasShown && m_started) ||
        (m_hasShown && t > m_shownTime + kSeekAheadSeconds)) {
      if (!SeekTo(t, error)) return false;
    }
    m_started = true;
    // The packet count is passed by reference and runs over this whole call, so the limit covers
    // the frames stepped through together, not each one anew.
    for (int packets = 0; !(m_hasAhead && m_aheadTime > t + slack);) {
      if (m_hasAhead) {
        // The frame ahead is due: it becomes the one shown.
        av_frame_unref(m_shown);
        // Moving the reference copies no pixels and leaves m_ahead empty for the next decode. The
        // target has to be released first, or its old buffers would leak.
        av_frame_move_ref(m_shown, m_ahead);
        m_shownTime = m_aheadTime;
        m_hasShown = true;
        m_hasAhead = false;
      }
      // Past the end there is nothing to pull, so the last frame stays the answer for later times.
      if (m_ended) break;
      const int rc = NextFrame(m_ahead, packets, error);
      if (rc < 0) return false;
      if (rc == 0) {
        m_ended = true;
        break;
      }
      m_aheadTime = FrameTime(m_ahead);
      m_hasAhead = true;
    }
    if (!m_hasShown && m_hasAhead) {
      // Asked for a time before the first frame: that frame.
      av_frame_move_ref(m_shown, m_ahead);
      m_shownTime = m_aheadTime;
      m_hasShown = true;
      m_hasAhead = false;
    }
    if (!m_hasShown) return Fail(error, "no frame decodes");
    return Convert(m_shown, m_shownTime, out, error);
  }

 private:
  bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
  }

  double FrameTime(const AVFrame* frame) {
    int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) pts = frame->pts;
    // A frame without a timestamp is placed one frame after the shown one, so at 25 frames a
    // second 0.12 s is followed by 0.16 s; with none shown it counts as 0.
    if (pts == AV_NOPTS_VALUE) return m_hasShown ? m_shownTime + 1.0 / m_info.frameRate : 0.0;
    const double seconds = static_cast<double>(pts - m_startPts) * m_timeBase;
    return std::isfinite(seconds) ? seconds : 0.0;
  }

  bool SeekTo(double t, std::string& error) {
    // Seconds become stream ticks: 2 s with a time base of 1/90000 is 180000 ticks after the
    // start.
    const auto target = m_startPts + static_cast<int64_t>(t / m_timeBase);
    int rc = av_seek_frame(m_format, m_streamIndex, target, AVSEEK_FLAG_BACKWARD);
    // When no key frame is found before the target, falls back to the start of the stream and
    // accepts any frame there; FrameAt then decodes forward to the time.
    if (rc < 0) rc = av_seek_frame(m_format, m_streamIndex, m_startPts, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
    if (rc < 0) return Fail(error, "seek failed: " + AvError(rc));
    // Drops pictures buffered from the old position and lets the codec take packets again after it
    // was drained.
    avcodec_flush_buffers(m_codec);
    av_frame_unref(m_shown);
    av_frame_unref(m_ahead);
    // The frames, the end and the draining belong to the old position; an m_ended left set would
    // stop FrameAt before it decodes anything.
    m_hasShown = m_hasAhead = m_ended = m_draining = false;
    return true;
  }

  // 1: a frame in `frame`; 0: the stream ended; -1: an error.
  int NextFrame(AVFrame* frame, int& packets, std::string& error) {
    for (;;) {
      int rc = avcodec_receive_frame(m_codec, frame);
      if (rc == 0) {
        // A size change within the stream is refused, because Convert reads and writes pictures of
        // the size given by m_info.
        if (frame->width != m_info.width || frame->height != m_info.height) {
          av_frame_unref(frame);
          error = fmt::format("a frame of {} x {} in a {} x {} clip", frame->width, frame->height, m_info.width,
                              m_info.height);
          return -1;
        }
        return 1;
      }
      if (rc == AVERROR_EOF) return 0;
      if (rc != AVERROR(EAGAIN)) {
        error = "the video does not decode: " + AvError(rc);
        return -1;
      }
      // While draining, a codec that asks for more input has nothing left to give, so this counts
      // as the end.
      if (m_draining) return 0;
      if (++packets > kMaxPacketsPerFrame) {
        error = "no frame within the packets read";
        return -1;
      }
      rc = av_read_frame(m_format, m_packet);
      if (rc < 0) {
        // The end (or a truncated file): what the decoder holds comes out.
        m_draining = true;
        // A null packet starts draining: the codec then returns the frames it had held back for
        // reordering.
        avcodec_send_packet(m_codec, nullptr);
        continue;
      }
      if (m_packet->stream_index == m_streamIndex) {
        rc = avcodec_send_packet(m_codec, m_packet);
        av_packet_unref(m_packet);
        // A damaged packet is skipped and reading goes on; other errors end the call.
        if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_INVALIDDATA) {
          error = "the video does not decode: " + AvError(rc);
          return -1;
        }
      } else {
        av_packet_unref(m_packet);
      }
    }
  }

  bool Convert(const AVFrame* frame, double frameTime, VideoFrame& out, std::string& error) {
    const int w = m_info.width;
    const int h = m_info.height;
    // Reuses the scaler while size and pixel format stay the same and replaces it when the format
    // changes. Source and target sizes are equal, so this changes the format without resizing.
    m_scaler = sws_getCachedContext(m_scaler, w, h, static_cast<AVPixelFormat>(frame->format), w, h,
                                    AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
    if (!m_scaler) return Fail(error, "the pixel format does not convert");
    // swscale writes whole vector blocks: it gets rows of aligned length with
    // room after them, and the rows are copied out bottom-up (texture order).
    const size_t stride = static_cast<size_t>(w) * 4;
    // Rounds the row up to a multiple of 64 bytes: a width of 1282 needs 5128 bytes and gets 5184.
    const size_t padded = (stride + 63) / 64 * 64;
    // Reallocates when the buffer is too small and otherwise reuses it from frame to frame; a
    // failure leaves the pointer null.
    av_fast_malloc(&m_converted, &m_convertedSize, padded * static_cast<size_t>(h) + 64);
    if (!m_converted) return Fail(error, "out of memory");
    uint8_t* planes[4] = {m_converted, nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(padded), 0, 0, 0};
    const int rows = sws_scale(m_scaler, frame->data, frame->linesize, 0, h, planes, strides);
    if (rows != h) return Fail(error, "the frame does not convert");
    out.rgba.resize(stride * static_cast<size_t>(h));
    // Copies just the pixels and leaves the padding behind. For a height of 720, row 0 lands in
    // row 719.
    for (int y = 0; y < h; ++y) {
      std::memcpy(out.rgba.data() + stride * static_cast<size_t>(h - 1 - y),
                  m_converted + padded * static_cast<size_t>(y), stride);
    }
    out.width = w;
    out.height = h;
    out.time = frameTime;
    return true;
  }

  MemoryReader m_reader;
  AVIOContext* m_io = nullptr;
  AVFormatContext* m_format = nullptr;
  AVCodecContext* m_codec = nullptr;
  AVPacket* m_packet = nullptr;
  AVFrame* m_shown = nullptr;    // the last frame at or before the time asked
  AVFrame* m_ahead = nullptr;    // the first frame after it, once decoded
  SwsContext* m_scaler = nullptr;
  uint8_t* m_converted = nullptr;  // the scaler's output rows (aligned)
  // Capacity kept by av_fast_malloc, so it must change together with m_converted.
  unsigned m_convertedSize = 0;
  VideoInfo m_info;
  int m_streamIndex = -1;
  double m_timeBase = 0;
  int64_t m_startPts = 0;
  double m_shownTime = 0;
  double m_aheadTime = 0;
  bool m_hasShown = false;
  bool m_hasAhead = false;
  // Set once FrameAt has begun decoding and not cleared by a seek; it tells a fresh decoder, which
  // needs no seek, from one that lost its place.
  bool m_started = false;
  bool m_ended = false;
  bool m_draining = false;
};

}  // namespace

std::unique_ptr<VideoDecoder> OpenFfmpegVideoDecoder(const VideoSourceData& source, std::string& error) {
  // Null bytes mean a path is used and pass this check; an empty buffer is refused before FFmpeg
  // is involved.
  if (source.bytes && source.bytes->empty()) {
    error = "no bytes";
    return nullptr;
  }
  auto decoder = std::make_unique<FfmpegVideoDecoder>();
  // A failed open drops the decoder here, and its destructor releases whatever had been set up.
  if (!decoder->Open(source, error)) return nullptr;
  return decoder;
}

void InstallFfmpegVideoDecoder() {
  // The log level is global to the process, so it also silences other uses of FFmpeg in the same
  // program.
  av_log_set_level(AV_LOG_QUIET);  // failures reach the player's error, not stderr
  VideoDecoder::Install(&OpenFfmpegVideoDecoder);
}

}  // namespace engine
