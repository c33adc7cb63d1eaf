// The configuration file: enciphered connection settings in pairs of lines.
//
// The file is plain text, read from the top in pairs of lines; a line ends
// with LF or CR LF and the line end is never part of a field.
//   line A: ...;section;...   section = second ";" field (empty with < 2 ";")
//   line B: number;key;value  number = leading decimal integer of the text
//           before the first ";", key = text between the first and second ";"
//           (empty with < 2 ";"), value = the rest after the second ";"
//           (after the only ";" when there is one) up to the line end, cut to
//           200 characters.  A line B without a line end (the last line of
//           the file, or one longer than can be read) has an empty value; a
//           line B without any ";" has its whole text as the number.
// Line A is read with at most 199 and line B with at most 399 characters,
// the line end included (CR LF counts as one); the rest of a longer line is
// read as the next line, which shifts the pairing.
#pragma once

#include "frame/cipher.h"
#include "frame/text.h"

// A configuration file holds a handful of pairs; a file far larger than
// that (or no regular file at all) is not read.
inline constexpr long kMaxKonfigBytes = 1 << 20;

// What Konfig_Lesen leaves for its caller: the pair taken and its value,
// deciphered.  All empty (number 0) when no pair was taken.
struct KonfigErgebnis {
  Text<199> Sektion;
  Text<399> Schluessel;
  long Nummer;
  Text<200> Wert;
};

// The four connection settings of a run after the length rules.
struct KonfigEinstellungen {
  Text<199> Database;  // "DATABASE": ODBC data source name
  Text<20> Schema;     // "SCHEMA": plain value without its last character
  Text<199> Login;     // "LOGIN": database user
  Text<199> Pass;      // "PASS": database password
};

// Looks up the first pair of the file |path| whose section equals |sektion|,
// or whose key equals |schluessel|, or whose number equals |nummer|, and
// leaves it in |erg| with its value deciphered with |key| (empty key: empty
// value).  Every call reads from the top of the file.
// Returns 0 pair taken, 100 no pair taken, -1 file cannot be opened (|path|
// null included); |erg| is all empty unless 0 is returned.
int Konfig_Lesen(const char* sektion, const char* schluessel, long nummer,
                 const char* path, const CipherKey& key, KonfigErgebnis* erg);

// Reads "DATABASE", "SCHEMA", "LOGIN" and "PASS" (empty section, number 0)
// from |path| with |key| into |out| and applies the length rules: the data
// source is taken whole; the schema drops the last character of its plain
// value and is taken only when that value has 1 to 21 characters; login and
// password are taken when they have 1 to 199 characters.  Anything not
// found or not taken stays empty.
void Konfig_Einstellungen_Lesen(const char* path, const CipherKey& key,
                                KonfigEinstellungen* out);

// As above with the key of the deployment setting (Cipher_KeyFromEnvironment).
// Without a usable key every setting stays empty.
// Returns 0 key found, else the code of Cipher_KeyFromEnvironment (1-3).
int Konfig_Einstellungen_Lesen(const char* path, KonfigEinstellungen* out);
