// How long the viewer takes: opening a record (its game played through once, for the
// days' figures and the checkpoints), a step to the next key, a seek to any key, each
// the game resumed at the nearest checkpoint and played to that key without a screen.
//
//   zolm_seek_measure TRANSCRIPT|RECORD [ROUNDS]
//   zolm_seek_measure --limit STYLE [--write FILE]
//
// --limit makes a record just under the 16 MiB a record file may hold (about 2 million
// keys), the same on every run: STYLE "play" is a long game of every menu with bursts
// of marker moves and ignored keys; "colour", "day", "work" and "quit" put all its keys
// in one place (the colour question, the day's menu, the work menu, the quit question).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/checkpoints.hpp"
#include "app/game_history.hpp"
#include "app/record_file.hpp"
#include "support/record_bot.hpp"
#include "support/reference_records.hpp"

namespace {

using namespace zolm;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

void print_times(const char* what, const std::vector<double>& ms) {
    std::printf("  %-34s median %7.3f ms, 99th percentile %7.3f ms, worst %7.3f ms (%zu)\n",
                what, percentile(ms, 0.5), percentile(ms, 0.99),
                *std::max_element(ms.begin(), ms.end()), ms.size());
}

// Positions spread over the whole record, the same on every run.
std::vector<std::size_t> spread(std::size_t length, std::size_t count) {
    std::vector<std::size_t> at;
    std::uint64_t x = 88172645463325252ULL;
    for (std::size_t i = 0; i < count; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        at.push_back(static_cast<std::size_t>(x % (length + 1)));
    }
    return at;
}

void measure(const std::string& name, const Record& record, std::size_t text_bytes, int rounds) {
    std::printf("%s: %zu keys, %zu bytes\n", name.c_str(), record.keys.size(), text_bytes);
    auto start = Clock::now();
    const GameHistory history = history_of(record);
    std::printf("  the figures of its %zu days (--history): %.0f ms\n", history.days.size(),
                ms_since(start));
    start = Clock::now();
    const IndexedRecord index(record);
    std::printf("  opened for the viewer (figures and %zu checkpoints): %.0f ms\n",
                index.checkpoints().size(), ms_since(start));

    const std::size_t length = history.keys;
    // Every key when there are few, else a few thousand spread over the record.
    std::vector<std::size_t> steps;
    if (length <= 5000) {
        for (int round = 0; round < rounds; ++round)
            for (std::size_t n = 0; n <= length; ++n) steps.push_back(n);
    } else {
        steps = spread(length - 1, 4000);
    }
    std::vector<double> step_ms, seek_ms;
    for (const std::size_t n : steps) {
        index.seek(n);  // where the viewer stands
        start = Clock::now();
        const Seek next = index.seek(std::min(n + 1, length));
        step_ms.push_back(ms_since(start));
        if (next.keys != std::min(n + 1, length)) throw std::runtime_error("a step fell short");
    }
    for (const std::size_t n : spread(length, steps.size())) {
        start = Clock::now();
        if (index.seek(n).keys != n) throw std::runtime_error("a seek fell short of its key");
        seek_ms.push_back(ms_since(start));
    }
    print_times("a step to the next key:", step_ms);
    print_times("a seek to any key:", seek_ms);
}

Record limit_record(const std::string& style_name) {
    using Only = test::BotStyle::Only;
    test::BotStyle style;
    style.keys = 3'000'000;
    style.bytes = 16u << 20;
    style.longest_burst = 2000;
    if (style_name == "colour") style.only = Only::ColourQuestion;
    else if (style_name == "day") style.only = Only::DayMenu;
    else if (style_name == "work") style.only = Only::WorkMenu;
    else if (style_name == "quit") style.only = Only::QuitQuestion;
    else if (style_name != "play") throw std::runtime_error("no such style: " + style_name);
    return test::bot_record(7, 0, style);
}

int usage() {
    std::fprintf(stderr,
                 "usage: zolm_seek_measure TRANSCRIPT|RECORD [ROUNDS]\n"
                 "       zolm_seek_measure --limit play|colour|day|work|quit [--write FILE]\n");
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    try {
        const std::string first = argv[1];
        if (first == "--limit") {
            if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--write")) return usage();
            const Record record = limit_record(argv[2]);
            const std::string text = test::record_text(record);
            if (argc == 5) std::ofstream(argv[4], std::ios::binary) << text;
            measure(std::string("a record at the limit (") + argv[2] + ")", record, text.size(), 1);
            return 0;
        }
        if (argc > 3) return usage();
        const int rounds = argc == 3 ? std::max(1, std::atoi(argv[2])) : 3;
        std::ifstream file(first, std::ios::binary);
        std::string head;
        std::getline(file, head);
        if (head.starts_with("zolm-record")) {
            const auto start = Clock::now();
            const RecordRead read = read_record_file(first);
            if (!read.error.empty()) throw std::runtime_error(read.error);
            std::printf("%s read and parsed: %.0f ms\n", first.c_str(), ms_since(start));
            measure(first, read.record, test::record_text(read.record).size(), rounds);
        } else {
            const Record record = test::record_of(test::load_transcript(first));
            measure(first, record, test::record_text(record).size(), rounds);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zolm_seek_measure: %s\n", e.what());
        return 1;
    }
    return 0;
}
