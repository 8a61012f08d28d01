// Uploads a Lua memory snapshot file, with the device's model and name, to the
// developers' snapshot service as a multipart form. Main thread only; the
// request completes through the HTTP client's main-thread queue.
#pragma once

#include <string>
#include <string_view>

namespace Lumora::GameFramework {

class LuaSnapshotHelper {
 public:
  // The snapshot service's base address with a trailing "/", taken once from
  // the service addresses (SnapshotServiceBase, overrides included) on first
  // use; empty when none is configured.
  static const std::string& URL();

  // Posts the file to URL + "upload" as the fields "key" (the file's MD5),
  // "project", "type", "data" ({"model","name"}), "depend" and "note" (each
  // only when not empty) and the file part "file". A missing file sends
  // nothing; a failed request (an error status included), no configured
  // service or an address IsAllowedAddress refuses is logged as an error.
  // RELEASE builds send nothing and log one warning.
  static void UploadFile(int type, const std::string& path, const std::string& note, const std::string& depend);

  // Where a snapshot may go: an https:// address, or an http:// one whose
  // host is a loopback one (127.0.0.0/8, "localhost", "::1").
  static bool IsAllowedAddress(std::string_view url);

  // Uploads still out; each is dropped once it completes.
  static size_t PendingCount();
  // Forgets URL and drops the uploads still out (tests).
  static void Reset();
};

}  // namespace Lumora::GameFramework
