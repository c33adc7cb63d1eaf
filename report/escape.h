// Texts from the database on their way into the report.
//
// The database hands texts over as bytes: UTF-8 from PostgreSQL and SQLite,
// often a single-byte Western code page from SQL Server, and a field cut at
// its width may end inside a character.  Every text is first read as UTF-8;
// a byte that does not start a complete, valid sequence is taken as a
// character of Windows-1252 (Latin-1 with the printable characters in
// 0x80..0x9F).  Control characters never reach the output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// |s| as HTML text, usable in element content and in quoted attribute
// values: & < > " ' written as character references; control characters
// other than tab, line feed and carriage return as U+FFFD.
std::string Html_Text(std::string_view s);

// |s| for a terminal: valid UTF-8 with every control character (line
// breaks and escape sequences included) written as '?'.
std::string Klartext(std::string_view s);

// Number of characters (code points) of a valid UTF-8 text, for aligning
// columns in the text report.
std::size_t Zeichen_Anzahl(std::string_view utf8);
