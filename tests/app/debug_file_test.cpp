// The "debug" file: the grammar of its first number, the failures of reading it,
// and the run-time error line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "app/debug_file.hpp"

namespace zolm::test {
namespace {

TEST(DebugNumber, Grammar) {
    struct Case {
        std::string bytes;
        int error;
        std::int32_t value;
    };
    const Case cases[] = {
        {"1", 0, 1},
        {"0", 0, 0},
        {"2", 0, 2},
        {"257", 0, 257},
        {"-255", 0, -255},
        {"+1", 0, 1},
        {"$101", 0, 257},
        {"$ff", 0, 255},
        {"$FF", 0, 255},
        {"$aB", 0, 171},
        {"-$1", 0, -1},
        {"0001", 0, 1},
        // Only the first token counts; it ends at any code of 32 or less.
        {"1 7", 0, 1},
        {"1\n2\n", 0, 1},
        {"1\r\n", 0, 1},
        {"1\tx", 0, 1},
        {std::string("1\0x", 3), 0, 1},
        {"1\x1a", 0, 1},
        // Blanks, tabs, line ends and control codes before it are skipped.
        {"\n  \t1", 0, 1},
        {std::string("\0\x01\x1f" "1", 4), 0, 1},
        // An empty or blank file is 0; code 26 ends the file.
        {"", 0, 0},
        {" \r\n\t \n", 0, 0},
        {"\x1a" "1", 0, 0},
        {"  \n\x1a 1", 0, 0},
        // 32-bit bounds.
        {"2147483647", 0, 2147483647},
        {"-2147483648", 0, INT32_MIN},
        {"$7FFFFFFF", 0, 2147483647},
        {"2147483648", 106, 0},
        {"-2147483649", 106, 0},
        {"$80000000", 106, 0},
        {"99999999999999999999999", 106, 0},
        // Not numbers.
        {"01x", 106, 0},
        {"x", 106, 0},
        {"12abc", 106, 0},
        {"1.5", 106, 0},
        {"1,", 106, 0},
        {"+", 106, 0},
        {"-", 106, 0},
        {"$", 106, 0},
        {"+$", 106, 0},
        {"$-1", 106, 0},
        {"--1", 106, 0},
        {"+-1", 106, 0},
        {"$g", 106, 0},
        {"\x7f", 106, 0},
        {"  y\n1", 106, 0},
    };
    for (const Case& k : cases) {
        const DebugFileResult r = parse_debug_file(k.bytes);
        EXPECT_EQ(r.error, k.error) << '"' << k.bytes << '"';
        if (k.error == 0) {
            EXPECT_EQ(r.value, k.value) << '"' << k.bytes << '"';
        }
    }
}

// A scratch directory, removed with its contents afterwards.
class DebugFile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zolm-debug-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string write(const std::string& bytes) {
        const std::string path = dir_ + "/debug";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string dir_;
};

const std::regex kErrorLine("Runtime error (\\d{3}) at [0-9A-F]{4}:[0-9A-F]{4}\\.");

TEST_F(DebugFile, ReadsTheFirstNumber) {
    EXPECT_EQ(read_debug_file(write("1\n").c_str()).value, 1);
    EXPECT_EQ(read_debug_file(write("  -255 9\n3\n").c_str()).value, -255);
    const DebugFileResult empty = read_debug_file(write("").c_str());
    EXPECT_EQ(empty.error, 0);
    EXPECT_EQ(empty.value, 0);
}

TEST_F(DebugFile, ANumberAcrossTheReadChunksIsReadWhole) {
    for (std::size_t blanks : {4094u, 4095u, 4096u, 9000u}) {
        const DebugFileResult r =
            read_debug_file(write(std::string(blanks, ' ') + "257 1").c_str());
        EXPECT_EQ(r.error, 0) << blanks;
        EXPECT_EQ(r.value, 257) << blanks;
    }
    const DebugFileResult bad = read_debug_file(write(std::string(4095, '\n') + "1x").c_str());
    EXPECT_EQ(bad.error, 106);
}

// Neither an endless file nor a pipe without a writer may hang the start-up.
TEST_F(DebugFile, EndlessOrWriterlessFilesGiveDebugOff) {
    ::alarm(20);  // a read that hangs ends the test run instead of stalling it
    const DebugFileResult zeros = read_debug_file("/dev/zero");
    EXPECT_EQ(zeros.error, 0);
    EXPECT_EQ(zeros.value, 0);

    const std::string fifo = dir_ + "/debug";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const DebugFileResult pipe = read_debug_file(fifo.c_str());
    EXPECT_EQ(pipe.error, 0);
    EXPECT_EQ(pipe.value, 0);
    ::alarm(0);
}

TEST_F(DebugFile, AMissingFileIsError2) {
    const DebugFileResult r = read_debug_file((dir_ + "/debug").c_str());
    EXPECT_EQ(r.error, 2);
    const std::string line = runtime_error_line(r);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, kErrorLine)) << line;
    EXPECT_EQ(m[1], "002");
}

TEST_F(DebugFile, ADirectoryCannotBeRead) {
    const std::string path = dir_ + "/debug";
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    const DebugFileResult r = read_debug_file(path.c_str());
    EXPECT_EQ(r.error, EISDIR);
    EXPECT_TRUE(std::regex_match(runtime_error_line(r), kErrorLine)) << runtime_error_line(r);
}

// A link to itself cannot be opened by anyone, root included (CI runs as root).
TEST_F(DebugFile, AFileThatCannotBeOpenedGivesItsErrorNumber) {
    const std::string path = dir_ + "/debug";
    ASSERT_EQ(symlink("debug", path.c_str()), 0);
    const DebugFileResult r = read_debug_file(path.c_str());
    EXPECT_EQ(r.error, ELOOP);
    EXPECT_EQ(runtime_error_line(r), "Runtime error 040 at 0001:0010.");
}

TEST(DebugErrorLine, TextOfEachFailure) {
    const DebugFileResult bad_number = parse_debug_file("01x");
    std::smatch m;
    const std::string line = runtime_error_line(bad_number);
    ASSERT_TRUE(std::regex_match(line, m, kErrorLine)) << line;
    EXPECT_EQ(m[1], "106");
    // Each failed step names its own location.
    const DebugFileResult missing = read_debug_file("/nonexistent-zolm-dir/debug");
    EXPECT_NE(runtime_error_line(missing).substr(21), line.substr(21));
}

}  // namespace
}  // namespace zolm::test
