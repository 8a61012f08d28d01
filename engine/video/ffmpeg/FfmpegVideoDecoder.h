// The engine's video decoder on Debian's FFmpeg libraries (libavformat,
// libavcodec, libswscale): a clip's bytes are read in place through a custom
// I/O context (no temporary file), a file by its path; the first video
// stream is decoded (audio and the rest are ignored) and converted to RGBA.
// Its own library, linked only into the programs that play video.
#pragma once

#include <memory>
#include <string>

#include "engine/video/VideoDecoder.h"

namespace engine {

// Null, with `error` set, for anything that is not a clip a player takes.
std::unique_ptr<VideoDecoder> OpenFfmpegVideoDecoder(const VideoSourceData& source, std::string& error);

// VideoDecoder::Install with the decoder above; safe to call again.
void InstallFfmpegVideoDecoder();

}  // namespace engine
