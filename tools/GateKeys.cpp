/*
 * Creates the chat gate's test credentials with OpenSSL and stores them as PEM files. MakeGateKeys
 * fixes the file names, returns early when a complete set may be reused, and otherwise builds each
 * key and certificate in memory before it writes them out. The CA comes first, because its
 * certificate and key sign the loopback and other-host certificates; the untrusted one signs
 * itself. Helpers report failure by throwing through Fail, and the owning pointers release the
 * OpenSSL objects on the way out.
 */
#include "tools/GateKeys.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace chatgate {

namespace fs = std::filesystem;

namespace {

// Deleter for the smart pointer below; OpenSSL objects are freed by their own functions, not by
// delete.
struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
  void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("chat gate keys: " + what);
}

Key NewKey() {
  Key key(EVP_EC_gen("P-256"));
  if (!key) Fail("cannot make an EC key");
  return key;
}

// The context tells OpenSSL which certificate is the subject and which the issuer. The value
// "hash" is computed from the subject's public key, so that key has to be set before this is
// called.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) Fail(std::string("cannot make extension ") + value);
  // X509_add_ext stores a copy, at the end for position -1, so the local extension still has to be
  // freed here.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// Signed by issuer (with issuerKey), or by itself when issuer is null.
Cert NewCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                    long serial, bool isCa, const char* altName) {
  Cert cert(X509_new());
  if (!cert) Fail("cannot make a certificate");
  // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  // Validity starts an hour before now, so a peer whose clock runs slightly behind still accepts
  // the certificate.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 60L * 60 * 24 * 365 * 5);
  X509_set_pubkey(cert.get(), key);
  // This points into the certificate, which keeps ownership; the entries added below change its
  // subject in place.
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Cobalt Harbor chat gate"), -1,
                             -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // For a self-signed certificate the issuer name is copied from its own subject, so the subject
  // must be complete by now.
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  // altName is read only in the leaf branch, which is why the CA can pass null.
  if (isCa) {
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  } else {
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
    AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    AddExtension(cert.get(), signer, NID_subject_alt_name, altName);
  }
  // Signing comes last because the signature covers all the fields set above. issuer and issuerKey
  // are chosen separately, so callers pass both or neither.
  if (X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) == 0) Fail("cannot sign");
  return cert;
}

void WritePem(const fs::path& path, X509* cert) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) Fail("cannot write " + path.string());
  const bool ok = PEM_write_X509(file, cert) == 1;
  std::fclose(file);
  if (!ok) Fail("cannot write " + path.string());
}

// The null cipher and passphrase arguments mean the key is written unencrypted.
void WritePem(const fs::path& path, EVP_PKEY* key) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) Fail("cannot write " + path.string());
  const bool ok = PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  std::fclose(file);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  if (!ok) Fail("cannot write " + path.string());
}

}  // namespace

GateKeys MakeGateKeys(const fs::path& folder, bool reuse) {
  GateKeys keys;
  keys.caCertificate = folder / "chatgate-ca.pem";
  keys.loopback = {folder / "chatgate-loopback.pem", folder / "chatgate-loopback.key"};
  keys.otherHost = {folder / "chatgate-otherhost.pem", folder / "chatgate-otherhost.key"};
  keys.untrusted = {folder / "chatgate-untrusted.pem", folder / "chatgate-untrusted.key"};
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) Fail("cannot make " + folder.string() + ": " + ec.message());
  const fs::path all[] = {keys.caCertificate,         keys.loopback.certificate,
                          keys.loopback.privateKey,   keys.otherHost.certificate,
                          keys.otherHost.privateKey,  keys.untrusted.certificate,
                          keys.untrusted.privateKey};
  bool present = true;
  // A path whose check fails counts as absent. Reuse is all or nothing: with six of the seven
  // files there, the whole set is made anew, so the leaves keep matching the CA.
  for (const fs::path& path : all) present = present && fs::exists(path, ec);
  if (reuse && present) return keys;

  const Key caKey = NewKey();
  const Cert ca = NewCertificate(caKey.get(), "Cobalt Harbor test CA", nullptr, nullptr, 1, true,
                                 nullptr);
  const Key loopbackKey = NewKey();
  const Cert loopback = NewCertificate(loopbackKey.get(), "127.0.0.1", ca.get(), caKey.get(), 2,
                                       false, "IP:127.0.0.1,IP:127.0.0.2,IP:127.0.0.3,IP:127.0.0.4");
  const Key otherKey = NewKey();
  const Cert other = NewCertificate(otherKey.get(), "gate.invalid", ca.get(), caKey.get(), 3,
                                    false, "DNS:gate.invalid");
  // Here the address matches but no CA stands behind it, so the chain check is what fails.
  const Key untrustedKey = NewKey();
  const Cert untrusted = NewCertificate(untrustedKey.get(), "127.0.0.1", nullptr, nullptr, 4,
                                        false, "IP:127.0.0.1");
  WritePem(keys.caCertificate, ca.get());
  WritePem(keys.loopback.certificate, loopback.get());
  WritePem(keys.loopback.privateKey, loopbackKey.get());
  WritePem(keys.otherHost.certificate, other.get());
  WritePem(keys.otherHost.privateKey, otherKey.get());
  WritePem(keys.untrusted.certificate, untrusted.get());
  WritePem(keys.untrusted.privateKey, untrustedKey.get());
  return keys;
}

}  // namespace chatgate
