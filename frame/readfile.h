// Opening the files a run reads (configuration, key) without being held
// up by what is not a plain file.
#pragma once

#include <cstdio>
#include <sys/types.h>

// Opens |path| for reading when it is a regular file of at most |max_bytes|
// bytes; a FIFO, a device such as /dev/zero, a folder or a larger file
// gives nullptr (the open itself never blocks).  |mode|, when given,
// receives the file's permission bits.
std::FILE* Datei_Oeffnen(const char* path, long max_bytes, mode_t* mode = nullptr);
