// Diagnostic log: the one log stream, its opening and closing lines, messages.
#include "shell/log.h"

#include <chrono>
#include <cstdarg>
#include <ctime>
#include <vector>

namespace {
FILE* log_file = nullptr;
// When set, now() takes the stamp time from this instead of the system clock.
void (*time_source)(int64_t* seconds, int* millis) = nullptr;

void now(int64_t* seconds, int* millis)
{
    if (time_source) {
        time_source(seconds, millis);
        return;
    }
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // Milliseconds since the epoch are split into whole seconds and the remainder. For example,
    // 1234567 ms gives seconds 1234 and millis 567.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    *seconds = ms / 1000;
    *millis = static_cast<int>(ms % 1000);
}

// The classic 26-character "Www Mmm dd hh:mm:ss yyyy\n" text of local time,
// with English names whatever the locale says.
void ctime_text(char* out, size_t size, int64_t seconds)
{
    static const char days[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char months[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const time_t t = static_cast<time_t>(seconds);
    struct tm local {};
    // If the local time cannot be computed, a placeholder of the same layout is written, so the
    // fixed offsets in log_format_stamp still hold.
    if (!localtime_r(&t, &local)) {
        snprintf(out, size, "??? ??? ?? ??:??:?? ????\n");
        return;
    }
    // %3d pads the day to width 3, so day 5 reads "Jan  5". The modulo keeps the name indexes
    // within the tables.
    snprintf(out, size, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", days[local.tm_wday % 7],
             months[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
             1900 + local.tm_year);
}
}

char* log_format_stamp(char* out, size_t size, int64_t seconds, int millis)
{
    char text[64];
    ctime_text(text, sizeof text, seconds);
    // The first 19 characters are taken up to the seconds, then millis is inserted, then the text
    // from offset 20 follows (the year and newline). Millis is not zero-padded: a value of 7 gives
    // ".7".
    snprintf(out, size, "%.19s.%hu, %s", text, static_cast<unsigned short>(millis), text + 20);
    return out;
}

void log_set_time_source(void (*source)(int64_t* seconds, int* millis))
{
    time_source = source;
}

int log_open(const char* name, FILE* stream)
{
    // Reopening first closes the current log, which writes its closing line there.
    if (log_file)
        log_close();
    if (!name)
        name = "";
    if (stream) {
        log_file = stream;
    } else {
        // The file is opened with "w", so an existing log is truncated. After the opening line it
        // is closed and reopened with "a+" to append.
        log_file = fopen(name, "w");
        if (!log_file)
            return 0;
    }

    int64_t seconds = 0;
    int millis = 0;
    now(&seconds, &millis);
    char stamp[96];
    log_format_stamp(stamp, sizeof stamp, seconds, millis);
    log_write("\nOpening Error Output File (%s) on %s\n", name, stamp);

    if (stream)
        return 1;
    fclose(log_file);
    log_file = fopen(name, "a+");
    return log_file ? 1 : 0;
}

int log_close()
{
    if (!log_file)
        return 0;
    log_write("\nClosing Error Output File.");
    // stdout and stderr stay open; any other stream passed in is closed.
    if (log_file != stdout && log_file != stderr)
        fclose(log_file);
    log_file = nullptr;
    return 1;
}

int log_write(const char* format, ...)
{
    if (!format || !log_file)
        return 0;
    char message[LOG_MESSAGE_MAX];
    va_list args;
    va_start(args, format);
    va_list again;
    // A copy is kept because the first vsnprintf uses up args, and a second pass may be needed.
    va_copy(again, args);
    const int length = vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // vsnprintf returns the full length it needed, so a value of LOG_MESSAGE_MAX or more means the
    // buffer cut the message short.
    if (length >= LOG_MESSAGE_MAX) {
        // A long message (the opening line with a long file name) is written
        // whole rather than losing its end.
        std::vector<char> whole(static_cast<size_t>(length) + 1);
        vsnprintf(whole.data(), whole.size(), format, again);
        fputs(whole.data(), log_file);
    } else if (length > 0) {
        fputs(message, log_file);
    }
    va_end(again);
    // Flushing after each message keeps the file current even if the program stops without
    // log_close.
    fflush(log_file);
    return 1;
}
