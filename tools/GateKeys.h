// Keys and certificates for the chat gate's wss:// side, made with OpenSSL: a CA of our own,
// a certificate it signs for 127.0.0.1 to 127.0.0.4 as IP addresses (the token gates of the
// chat tests listen on the last three), one it signs for another host name
// only, and a self-signed one nobody trusts. Made per test run or, for cobalt-chatgate, once
// per build folder; no key is kept in the sources.
#pragma once

#include <filesystem>
#include <string>

namespace chatgate {

struct TlsFiles {
  std::filesystem::path certificate;  // PEM
  std::filesystem::path privateKey;   // PEM
};

struct GateKeys {
  std::filesystem::path caCertificate;  // what a client trusts
  TlsFiles loopback;                    // signed by the CA for IP 127.0.0.1 to .4
  TlsFiles otherHost;                   // signed by the CA for "gate.invalid" only
  TlsFiles untrusted;                   // self-signed for IP 127.0.0.1
};

// Writes the files into folder (created when missing). With reuse, files already there are
// kept. Throws std::runtime_error when OpenSSL or the folder fails.
GateKeys MakeGateKeys(const std::filesystem::path& folder, bool reuse = false);

}  // namespace chatgate
