#pragma once
// Reference transcripts: a seeded game, its keys, and the screen at every wait.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/backend.hpp"
#include "console/screen.hpp"

namespace zolm::test {

struct ExpectedScreen {
    int cursor_column = 1;
    int cursor_row = 1;
    std::array<std::string, kRows> text;   // 80 characters each
    std::array<std::string, kRows> color;  // 0-f, "-" default, "." blank, "?" not compared
};

struct TranscriptKey {
    std::string name;
    std::string bytes;  // what a terminal sends for the key
    KeyEvent event;     // what the decoder must make of it
};

struct Transcript {
    std::string title;
    std::uint64_t seed = 0;
    std::optional<std::string> debug_bytes;  // nullopt: no "debug" file
    std::vector<TranscriptKey> keys;
    std::vector<ExpectedScreen> waits;  // waits[i]: the screen while waiting for key i + 1
    int exit_status = 0;
    ExpectedScreen final_screen;
};

Transcript load_transcript(const std::string& path);

// The reference games kept in the test data.
inline constexpr const char* kTranscriptFiles[] = {"first-screens.txt", "menu-keys.txt",
                                                   "days.txt",          "work.txt",
                                                   "tour.txt",          "victory.txt"};

// A test name for a transcript file: "menu-keys.txt" -> "menu_keys".
std::string transcript_test_name(const std::string& file);

// "" when `actual` matches, otherwise a readable account of the differences.
std::string compare_screen(const Screen& actual, const ExpectedScreen& expected,
                           bool check_cursor = true);

}  // namespace zolm::test
