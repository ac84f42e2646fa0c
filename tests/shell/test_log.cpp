// The diagnostic log: exact file contents, the time stamp, streams and
// failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/log.h"

namespace fs = std::filesystem;

namespace {

// Sun Dec 13 21:43:32 2026 UTC.
constexpr int64_t FIXED_SECONDS = 1797198212;
int fixed_millis = 57;

void fixed_time(int64_t* seconds, int* millis)
{
    *seconds = FIXED_SECONDS;
    *millis = fixed_millis;
}

std::string read_file(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Log : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pinning the zone to UTC makes the stamp of FIXED_SECONDS the same text on every machine.
        setenv("TZ", "UTC", 1);
        tzset();
        dir = fs::temp_directory_path() / ("tarvoth-log-" + std::to_string(getpid()));
        fs::create_directories(dir);
        // The log takes its time from fixed_time instead of the clock; TearDown puts the clock
        // back with nullptr.
        log_set_time_source(fixed_time);
    }
    void TearDown() override
    {
        // Closing here covers tests that leave the log open; closing an unopened log just returns
        // 0.
        log_close();
        log_set_time_source(nullptr);
        fs::remove_all(dir);
    }
    fs::path dir;
};

}  // namespace

TEST_F(Log, FileHoldsOpeningLineMessagesAndClosingLine)
{
    const fs::path file = dir / "err.txt";
    {
        std::ofstream old(file);
        old << "old contents that must go";
    }
    // Opening empties an existing file: the old text is gone from the result.
    ASSERT_EQ(log_open(file.c_str(), nullptr), 1);
    EXPECT_EQ(log_write("\npixel format = %d", 8), 1);
    // The text goes in as an argument, so its percent sign is printed, not read as a format.
    EXPECT_EQ(log_write("%s", "100% plain"), 1);
    EXPECT_EQ(log_close(), 1);
    // The opening line carries the file name and a stamp with 57 ms as .57; messages follow
    // exactly as written, with no newline added between them.
    EXPECT_EQ(read_file(file), "\nOpening Error Output File (" + file.string() +
                                   ") on Sun Dec 13 21:43:32.57, 2026\n\n"
                                   "\npixel format = 8"
                                   "100% plain"
                                   "\nClosing Error Output File.");
    EXPECT_EQ(log_close(), 0);
}

TEST_F(Log, StampShowsMillisecondsWithoutLeadingZeros)
{
    struct Case {
        int millis;
        const char* stamp;
    };
    const Case cases[] = {
        {5, "Sun Dec 13 21:43:32.5, 2026\n"},
        {57, "Sun Dec 13 21:43:32.57, 2026\n"},
        {0, "Sun Dec 13 21:43:32.0, 2026\n"},
        {999, "Sun Dec 13 21:43:32.999, 2026\n"},
    };
    for (const Case& c : cases) {
        char out[64];
        // Milliseconds follow the seconds without padding, so 5 ms reads .5 and 57 ms reads .57.
        EXPECT_STREQ(log_format_stamp(out, sizeof out, FIXED_SECONDS, c.millis), c.stamp);
    }
    // A single-digit day is padded with a blank, as the classic form has it.
    char out[64];
    // Ten days of 86,400 seconds earlier gives a single-digit day.
    EXPECT_STREQ(log_format_stamp(out, sizeof out, FIXED_SECONDS - 10 * 86400, 1),
                 "Thu Dec  3 21:43:32.1, 2026\n");
}

TEST_F(Log, MessagesAreOnDiskAtOnceAndLongOnesAreKeptWhole)
{
    const fs::path file = dir / "flushed.txt";
    ASSERT_EQ(log_open(file.c_str(), nullptr), 1);
    const std::string long_text(200, 'x');
    ASSERT_EQ(log_write("\n%s", long_text.c_str()), 1);
    // Read while the log is still open.
    EXPECT_NE(read_file(file).find("\n" + long_text), std::string::npos);
}

TEST_F(Log, StandardErrorStaysOpenAfterClose)
{
    testing::internal::CaptureStderr();
    // Given a stream, the log writes there and uses the name only in the opening line; closing
    // does not close the stream.
    ASSERT_EQ(log_open("stderr", stderr), 1);
    EXPECT_EQ(log_write("\nhello %d", 1), 1);
    EXPECT_EQ(log_close(), 1);
    fputs("still open", stderr);
    fflush(stderr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\nOpening Error Output File (stderr) on Sun Dec 13 21:43:32.57, 2026\n\n"
              "\nhello 1\nClosing Error Output File.still open");
}

TEST_F(Log, NothingHappensWhileClosedOrWhenTheFileCannotBeMade)
{
    const fs::path cwd = fs::current_path();
    // Running inside the empty scratch directory shows that a closed log creates no file of its
    // own relative to it.
    fs::current_path(dir);
    EXPECT_EQ(log_write("\nlost %d", 1), 0);
    EXPECT_EQ(log_close(), 0);
    EXPECT_TRUE(fs::is_empty(dir));

    EXPECT_EQ(log_open((dir / "missing" / "err.txt").c_str(), nullptr), 0);
    EXPECT_EQ(log_write("\nlost"), 0);
    // A null format is refused rather than written.
    EXPECT_EQ(log_write(nullptr), 0);
    EXPECT_TRUE(fs::is_empty(dir));
    fs::current_path(cwd);
}
