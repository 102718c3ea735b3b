// How long a seek takes: the screen at every key of a reference game, each one the
// game played again from its start, as the viewer does for every screen it shows.
//
//   zolm_seek_measure TRANSCRIPT [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "app/game_history.hpp"
#include "app/seek.hpp"
#include "support/reference_records.hpp"

namespace {

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zolm;
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: zolm_seek_measure TRANSCRIPT [ROUNDS]\n");
        return 64;
    }
    try {
        const Record record = test::record_of(test::load_transcript(argv[1]));
        const int rounds = argc == 3 ? std::max(1, std::atoi(argv[2])) : 3;
        using Clock = std::chrono::steady_clock;
        std::vector<double> micros;
        for (int round = 0; round < rounds; ++round)
            for (std::size_t n = 0; n <= record.keys.size(); ++n) {
                const auto start = Clock::now();
                const Seek at = seek(record, n);
                micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
                if (at.keys != n) throw std::runtime_error("a seek fell short of its key");
            }
        const auto start = Clock::now();
        const GameHistory history = history_of(record);
        const double history_us =
            std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        std::printf("seek to every key of %s (%zu keys, %d rounds)\n", argv[1], record.keys.size(),
                    rounds);
        std::printf("  seek: median %.0f us, 99th percentile %.0f us, worst %.0f us\n",
                    percentile(micros, 0.5), percentile(micros, 0.99),
                    *std::max_element(micros.begin(), micros.end()));
        std::printf("  the figures of its %zu days (the whole game played once): %.0f us\n",
                    history.days.size(), history_us);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zolm_seek_measure: %s\n", e.what());
        return 1;
    }
    return 0;
}
