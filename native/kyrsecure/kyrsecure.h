/* kyrsecure: the client's native security library. Verifies Ed25519
 * signatures and decrypts enciphered Lua chunks ("KLUA") and protected
 * configuration bundles ("KBND"). Every function returns 0 on success.
 *
 * Payload layout (both kinds):
 *   magic (4: "KLUA" or "KBND") | version (1: 1) | nonce (24) | ciphertext | tag (16)
 * enciphered with XChaCha20-Poly1305 (IETF); the associated data is the
 * magic, the version byte and the resource id (its UTF-8 bytes, no NUL), so
 * a payload only opens under the id it was made for.
 *
 * The cipher key is read from the key file named by the environment variable
 * KYRSECURE_KEY_FILE: 64 hexadecimal digits (32 bytes), surrounding white
 * space ignored. kyr_secure_init reads it again on every call; the two
 * decryptions read it on first use when no initialisation has run. Without
 * the variable only verification works. */
#ifndef KYRSECURE_H
#define KYRSECURE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KYR_OK 0
#define KYR_ERR_ARGUMENT 1   /* a null pointer or a bad length */
#define KYR_ERR_CRYPTO 2     /* the crypto library could not start */
#define KYR_ERR_KEY 3        /* the key file is missing, unreadable or malformed */
#define KYR_ERR_FORMAT 4     /* wrong magic, version, or too short */
#define KYR_ERR_AUTH 5       /* authentication failed (tampered, wrong key or id) */
#define KYR_ERR_CAPACITY 6   /* the output buffer is too small */
#define KYR_ERR_SIGNATURE 7  /* the signature does not match */

int kyr_secure_init(void);
int kyr_secure_verify_ed25519(const unsigned char* message, size_t message_length, const unsigned char* signature,
                              const unsigned char* public_key);
int kyr_secure_decrypt_lua(const unsigned char* payload, size_t payload_length, const char* resource_id,
                           unsigned char* output, size_t output_capacity, size_t* output_length);
int kyr_secure_decrypt_bundle(const unsigned char* payload, size_t payload_length, const char* resource_id,
                              unsigned char* output, size_t output_capacity, size_t* output_length);

#ifdef __cplusplus
}
#endif

#endif
