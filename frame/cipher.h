// Blowfish cipher of the configuration values.
//
// A configuration value is hexadecimal text of 8-byte Blowfish blocks in
// electronic code book mode.  Each block is written as 16 digits, high digit
// of each byte first; the two 32-bit halves of a block (bytes 1-4 and 5-8)
// are read and written with the first byte as the least significant one,
// which is not the big-endian order of the published test vectors.  The
// plain value ends at the first zero byte, so the last block is zero-filled.
//
// The key is a deployment setting, never part of the configuration file.
// Deployments use a key of 7 characters; any key of 1 to 56 bytes (the range
// of Blowfish) is used as given.
#pragma once

#include <cstddef>
#include <string_view>

#include "frame/text.h"

// The decryption key: 1 to 56 bytes, or empty when none is set.
using CipherKey = Text<56>;

// Longest plain value that Cipher_Encipher accepts: 12 blocks, so that the
// hexadecimal text fits the 200 characters of a configuration value.
constexpr std::size_t kCipherMaxPlain = 96;

// Reads the key from the deployment settings into |key|: the first line
// (line end stripped, nothing else) of the file named by the environment
// variable DORVEXRUN_KEY_FILE, or else the value of DORVEXRUN_KEY.  An empty
// variable counts as unset; a key file that is named but unreadable is not
// replaced by DORVEXRUN_KEY.  |key| is empty unless 0 is returned.
// The key file must be a regular file of at most kMaxZeilenDatei bytes that
// neither group nor others may read, owned by the running account.
// Returns 0 key read, 1 neither variable set, 2 key file cannot be read (or
// is no regular file, or is too long), 3 key empty or longer than 56 bytes,
// 4 key file readable by group or others, 5 key file owned by another
// account.
int Cipher_KeyFromEnvironment(CipherKey* key);

// Overwrites the key with zeros so that it does not linger in memory.
void Cipher_KeyClear(CipherKey* key);

// Deciphers the hexadecimal text |hex| with |key| into |plain| (capacity
// |cap| bytes including the terminator, |cap| > 0) and returns the length of
// the plain text.  Digits "A" to "F" count 10 to 15, every other character
// its code minus 48 (so lower-case letters are no hexadecimal digits), a byte
// is 16 * high + low modulo 256.  Only whole blocks of 16 digits are
// deciphered; a trailing partial block is ignored.  The plain text ends at
// the first zero byte, after the last block, or at |cap| - 1 bytes.  An empty
// key gives an empty text.  The key schedule is cleared before returning.
std::size_t Cipher_Decipher(const CipherKey& key, std::string_view hex,
                            char* plain, std::size_t cap);

// Enciphers |plain| with |key| into upper-case hexadecimal text, the last
// block filled with zero bytes; an empty value gives an empty text.
// |hex| is empty unless 0 is returned.
// Returns 0 done, 1 plain longer than kCipherMaxPlain, 2 plain contains a
// zero byte (it would end the value), 3 key empty.
int Cipher_Encipher(const CipherKey& key, std::string_view plain, Text<200>* hex);
