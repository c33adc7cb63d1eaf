// Reading the files the programs read (configuration, key and password
// files, SQL scripts) without being held up or flooded by what is not a
// plain file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

// A file of one short line: a key or a password.
inline constexpr long kMaxZeilenDatei = 4096;

// Owner and permission bits of a file read.
struct DateiArt {
  mode_t mode;
  uid_t owner;
};

// Reads all of |path| into |out| when it is a regular file of at most
// |max_bytes| bytes; a FIFO, a device such as /dev/zero, a folder or a
// larger file is not read, and the open never blocks.  The bytes are read
// into one allocation, so a caller that wipes |out| leaves no copy behind.
// |out| is empty unless kRcOk is returned; |art| receives owner and mode,
// |why| (when given) the reason of a failure as a message naming |path|.
// Returns kRcOk, kRcFileMissing (no such file) or kRcFileRefused.
int32_t Datei_Lesen(const char* path, long max_bytes, std::string* out, DateiArt* art = nullptr,
                    std::string* why = nullptr);

// Whether a file of |art| belongs to the running account (for root: to
// root), so that no other account can have put or changed its content.
bool Datei_Eigene(const DateiArt& art);

// The first line of |text| without its line end (LF, CR LF, or a CR that
// ends the text).
std::string_view Erste_Zeile(std::string_view text);
