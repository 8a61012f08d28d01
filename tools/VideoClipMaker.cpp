#include "tools/VideoClipMaker.h"

#include <fmt/format.h>

#include <filesystem>
#include <ostream>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace cobaltpack {

namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Everything one clip needs, freed in one place.
struct Writer {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  AVStream* stream = nullptr;
  bool opened = false;

  ~Writer() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format) {
      if (opened) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }

  // Sends a frame (null: the end) and writes the packets that come out.
  int Encode(const AVFrame* f) {
    int rc = avcodec_send_frame(codec, f);
    if (rc < 0) return rc;
    for (;;) {
      rc = avcodec_receive_packet(codec, packet);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return 0;
      if (rc < 0) return rc;
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      rc = av_interleaved_write_frame(format, packet);
      if (rc < 0) return rc;
    }
  }
};

}  // namespace

bool MakeSolidClip(const std::string& path, const SolidClip& clip, std::string& error) {
  const auto fail = [&](const std::string& what, int rc) {
    error = rc != 0 ? fmt::format("{}: {}", what, AvError(rc)) : what;
    return false;
  };
  if (clip.frames.empty() || clip.width < 2 || clip.height < 2 || clip.frameRate < 1) {
    return fail("a clip needs frames, a size of at least 2 x 2 and a frame rate", 0);
  }
  // The encoders' own chatter stays off the output; the level is put back after.
  struct LogLevel {
    int was = av_log_get_level();
    LogLevel() { av_log_set_level(AV_LOG_ERROR); }
    ~LogLevel() { av_log_set_level(was); }
  } level;
  Writer w;
  int rc = avformat_alloc_output_context2(&w.format, nullptr, nullptr, path.c_str());
  if (rc < 0 || !w.format) return fail("no container for " + path, rc);
  const bool webm = std::filesystem::path(path).extension() == ".webm";
  const AVCodec* codec =
      webm ? avcodec_find_encoder(AV_CODEC_ID_VP8) : avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!codec) return fail("no encoder", 0);
  w.stream = avformat_new_stream(w.format, nullptr);
  w.codec = avcodec_alloc_context3(codec);
  if (!w.stream || !w.codec) return fail("out of memory", 0);
  w.codec->width = clip.width;
  w.codec->height = clip.height;
  w.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  w.codec->time_base = AVRational{1, clip.frameRate};
  w.codec->framerate = AVRational{clip.frameRate, 1};
  w.codec->gop_size = clip.frameRate;
  w.codec->max_b_frames = 0;
  if (webm) {
    w.codec->bit_rate = 2000000;
    av_opt_set(w.codec->priv_data, "deadline", "good", 0);
  } else {
    // Near-lossless for flat colours.
    w.codec->flags |= AV_CODEC_FLAG_QSCALE;
    w.codec->global_quality = FF_QP2LAMBDA * 2;
  }
  if (w.format->oformat->flags & AVFMT_GLOBALHEADER) w.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  rc = avcodec_open2(w.codec, codec, nullptr);
  if (rc < 0) return fail("the encoder does not open", rc);
  rc = avcodec_parameters_from_context(w.stream->codecpar, w.codec);
  if (rc < 0) return fail("codec parameters", rc);
  w.stream->time_base = w.codec->time_base;
  w.stream->avg_frame_rate = w.codec->framerate;
  rc = avio_open(&w.format->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (rc < 0) return fail("cannot write " + path, rc);
  w.opened = true;
  rc = avformat_write_header(w.format, nullptr);
  if (rc < 0) return fail("container header", rc);

  w.frame = av_frame_alloc();
  w.packet = av_packet_alloc();
  if (!w.frame || !w.packet) return fail("out of memory", 0);
  w.frame->format = w.codec->pix_fmt;
  w.frame->width = clip.width;
  w.frame->height = clip.height;
  rc = av_frame_get_buffer(w.frame, 0);
  if (rc < 0) return fail("frame buffer", rc);
  w.scaler = sws_getContext(clip.width, clip.height, AV_PIX_FMT_RGBA, clip.width, clip.height, AV_PIX_FMT_YUV420P,
                            SWS_POINT, nullptr, nullptr, nullptr);
  if (!w.scaler) return fail("no colour conversion", 0);
  // Rows of aligned length with room after them: swscale reads whole vector blocks.
  const int stride = (clip.width * 4 + 63) / 64 * 64;
  std::vector<uint8_t> rgba(static_cast<size_t>(stride) * static_cast<size_t>(clip.height) + 64);
  for (size_t i = 0; i < clip.frames.size(); ++i) {
    for (int y = 0; y < clip.height; ++y) {
      const engine::Color32 c = clip.split.a != 0 && y >= clip.height / 2 ? clip.split : clip.frames[i];
      for (int x = 0; x < clip.width; ++x) {
        uint8_t* p = &rgba[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = 255;
      }
    }
    rc = av_frame_make_writable(w.frame);
    if (rc < 0) return fail("frame buffer", rc);
    const uint8_t* src[4] = {rgba.data(), nullptr, nullptr, nullptr};
    const int srcStride[4] = {stride, 0, 0, 0};
    sws_scale(w.scaler, src, srcStride, 0, clip.height, w.frame->data, w.frame->linesize);
    w.frame->pts = static_cast<int64_t>(i);
    rc = w.Encode(w.frame);
    if (rc < 0) return fail("encoding", rc);
  }
  rc = w.Encode(nullptr);
  if (rc < 0) return fail("encoding", rc);
  rc = av_write_trailer(w.format);
  if (rc < 0) return fail("container trailer", rc);
  return true;
}

int VideoClipCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // args: video-clip OUT SECONDS [FPS]
  if (args.size() < 3 || args.size() > 4) {
    err << "usage: cobalt-pack video-clip OUT SECONDS [FPS]\n";
    return 2;
  }
  int seconds = 0;
  int fps = 10;
  try {
    seconds = std::stoi(args[2]);
    if (args.size() == 4) fps = std::stoi(args[3]);
  } catch (const std::exception&) {
    seconds = 0;
  }
  if (seconds < 1 || seconds > 60 || fps < 1 || fps > 60) {
    err << "cobalt-pack video-clip: SECONDS 1 to 60, FPS 1 to 60\n";
    return 2;
  }
  static const engine::Color32 kColours[] = {{200, 40, 40, 255}, {40, 180, 70, 255}, {40, 60, 200, 255}};
  SolidClip clip;
  clip.width = 96;
  clip.height = 64;
  clip.frameRate = fps;
  // Frame i starts at i / fps seconds; the colour turns at 0.5 s, 1.5 s, 2.5 s...
  for (int i = 0; i < seconds * fps; ++i) clip.frames.push_back(kColours[((2 * i + fps) / (2 * fps)) % 3]);
  std::string error;
  if (!MakeSolidClip(args[1], clip, error)) {
    err << "cobalt-pack video-clip: " << error << "\n";
    return 1;
  }
  out << "video clip " << args[1] << ": " << seconds << " s at " << fps << " fps\n";
  return 0;
}

}  // namespace cobaltpack
