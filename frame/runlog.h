// Run log: one timestamped text line per event, appended to a file in the
// folder "../velumetra_php/log" beside the working directory, or in the
// folder that DORVEXRUN_LOG_DIR names.
//
// The file is opened, appended to and closed for every line; nothing is held
// open between lines.  When the file has grown past kLogRotateBytes it becomes
// the single backup generation and a fresh file is started.  A line that
// cannot be written is lost and the run goes on: logging never affects the
// run.  The first such loss is reported on standard error, once per log
// that Log_Init names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "frame/text.h"

// A log file larger than this many bytes (decimal) is rotated before the next
// line is written; a file of exactly this size is still appended to.
inline constexpr long kLogRotateBytes = 5000000;

// File names of the log and of its backup, formed by Log_Init.  Empty until
// then, so a line written earlier is dropped.
extern Text<255> LogPfad;
extern Text<255> LogPfadBak;

// The environment variable that names the log folder, a deployment setting
// like the key.
inline constexpr const char* kLogOrdnerVariable = "DORVEXRUN_LOG_DIR";

// The folder of the run log when |folder| is null or empty.
inline constexpr const char* kLogOrdnerStandard = "../velumetra_php/log";

// Forms LogPfad "<folder>/dorvexrun_<schema>.log" and LogPfadBak
// ".../dorvexrun_<schema>.bak", in |folder| (the value of
// kLogOrdnerVariable) or, when it is null or empty, in kLogOrdnerStandard.
// A name longer than LogPfad holds leaves both empty: its lines are lost
// (and reported) rather than written elsewhere.  The schema name comes from outside, so within
// the file name every byte outside letters, digits, '_', '-' and a '.' that
// does not lead becomes '_' (Dateiname_Sicher): the log always
// stays in its folder.  A null or empty schema gives "dorvexrun_.log".
void Log_Init(const char* schema, const char* folder = nullptr);

// Opens LogPfad for appending (creating it) and rotates it first when it is
// larger than kLogRotateBytes: the backup is deleted, the log renamed to the
// backup and a new log opened.  Returns the open file, which the caller
// closes, or nullptr when the log cannot be opened.
FILE* Log_Open();

// Appends the finished line |line| of |len| bytes (time and line end
// included) under the folder's lock, rotating first: the whole line or, on a
// short write, nothing.  Returns 0 when written (or when no log is named
// yet), else the errno of the failure.  Safe in a signal handler: allocates
// nothing, takes no lock this process holds already.
int Log_Anhaengen(const char* line, std::size_t len);

// A function run before every line Log_Write writes (the statement layer
// sends its queued rows first, so that the lines of their answers come
// before it, where the single inserts would have written them).
void Log_VorZeile(void (*vorher)());

// Appends "YYYY-MM-DD HH:MM:SS  <message>\n" (local time) and closes the file.
// The message is written literally, never used as a format.  The line is lost
// when the log cannot be written; the first loss writes one line on
// standard error with the file's name and the reason.  A failure repeated past its first lines is
// counted instead of written (Log_Wiederholung, frame/logrepeat.h).
void Log_Write(const char* message);

// The messages handed to Log_Write so far, written, counted as repeated or
// lost alike.
uint64_t Log_Meldungen();

// Formats a message like printf (at most 4095 characters; longer text is cut)
// and hands the finished text to Log_Write.  Only |fmt| is a format: '%' in
// the arguments is written as it is.
void Log_Printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
