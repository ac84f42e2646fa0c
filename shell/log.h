// Diagnostic log: printf-style messages appended to a text file or to an open
// standard stream, each flushed at once. Writing while closed does nothing.
#pragma once

#include <cstdint>
#include <cstdio>

// Messages up to LOG_MESSAGE_MAX - 1 characters are formatted in a fixed
// buffer; longer ones are written whole all the same.
inline constexpr int LOG_MESSAGE_MAX = 80;

// Opens the log: on stream when it is non-null (the log does not own it),
// else on a new file name (truncated, then reopened for appending). Writes the
// opening line naming name and the local time to the millisecond. An already
// open log is closed first. Returns 1 if the log is open afterwards, else 0.
int log_open(const char* name, FILE* stream);

// Writes the closing line and closes the file (a standard output or error
// stream is left open). Returns 1 if a log was open, else 0.
int log_close();

// Formats one message (printf rules) and writes it unchanged, flushed.
// Returns 1 if written, 0 if format is null or no log is open.
int log_write(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Replaces the time of day used by the opening line: source stores seconds
// since the epoch and milliseconds (0-999). Null returns to the real clock.
// For tests.
void log_set_time_source(void (*source)(int64_t* seconds, int* millis));

// Writes the opening line's time stamp for seconds and millis into out:
// "Www Mmm dd hh:mm:ss.<ms>, yyyy\n" in local time, the milliseconds without
// leading zeros. Returns out.
char* log_format_stamp(char* out, size_t size, int64_t seconds, int millis);
