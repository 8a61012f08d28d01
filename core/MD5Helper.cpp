#include "core/MD5Helper.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Lumora::GameFramework {

namespace {

struct CtxDeleter {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using Ctx = std::unique_ptr<EVP_MD_CTX, CtxDeleter>;

// Large enough that the read calls cost little next to the hashing.
constexpr size_t kBlockSize = 1 << 20;
constexpr size_t kSmallestBlock = 4096;

Ctx NewMd5() {
  Ctx ctx(EVP_MD_CTX_new());
  if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) ctx.reset();
  return ctx;
}

std::string Finish(EVP_MD_CTX* ctx) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(ctx, digest, &length) != 1) return {};
  return MD5Helper::CalcMd5StringFromHash(std::span<const uint8_t>(digest, length));
}

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string MD5Helper::CalcMd5StringFromHash(std::span<const uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(bytes.size() * 2, '0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    out[2 * i] = kHex[bytes[i] >> 4];
    out[2 * i + 1] = kHex[bytes[i] & 0x0f];
  }
  return out;
}

std::string MD5Helper::GetMd5(std::span<const uint8_t> bytes) {
  Ctx ctx = NewMd5();
  if (!ctx || EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1) return {};
  return Finish(ctx.get());
}

std::string MD5Helper::GetMd5(std::string_view text) {
  return GetMd5(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string MD5Helper::GetFileMd5(std::string_view path) {
  const FdCloser file{::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return {};
  ::posix_fadvise(file.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  Ctx ctx = NewMd5();
  if (!ctx) return {};
  // A buffer no larger than the file, and not zeroed: the checks hash
  // thousands of small files, and a zeroed MiB for each cost more than the
  // hashing (and page faults whenever the allocator gave the MiB back).
  struct stat info {};
  const size_t size = ::fstat(file.fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : kBlockSize;
  const size_t blockSize = std::min(kBlockSize, std::max(size, kSmallestBlock));
  const auto block = std::make_unique_for_overwrite<uint8_t[]>(blockSize);
  for (;;) {
    const ssize_t n = ::read(file.fd, block.get(), blockSize);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return {};  // a folder, or a read error part-way
    }
    if (EVP_DigestUpdate(ctx.get(), block.get(), static_cast<size_t>(n)) != 1) return {};
  }
  return Finish(ctx.get());
}

bool MD5Helper::IsMd5Text(std::string_view text) {
  if (text.size() != 32) return false;
  // Every manifest entry is checked: two 16-byte compares where there are
  // vector registers, else without a branch per digit.
  const char* const digits = text.data();
#ifdef __SSE2__
  const auto hex = [](__m128i bytes) {
    // A byte is in [lo, lo + n) when its distance from lo, taken unsigned,
    // is its own minimum with n - 1.
    const auto within = [bytes](char lo, char last) {
      const __m128i d = _mm_sub_epi8(bytes, _mm_set1_epi8(lo));
      return _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(static_cast<char>(last - lo))), d);
    };
    return _mm_movemask_epi8(_mm_or_si128(within('0', '9'), within('a', 'f')));
  };
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(digits));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(digits + 16));
  return (hex(first) & hex(second)) == 0xFFFF;
#else
  bool ok = true;
  for (int i = 0; i < 32; ++i) {
    const unsigned u = static_cast<unsigned char>(digits[i]);
    ok &= (u - '0' < 10u) | (u - 'a' < 6u);
  }
  return ok;
#endif
}

}  // namespace Lumora::GameFramework
