/*
 * Draws the game's random numbers from a PCG32 generator, or from another source while one is set;
 * seeding, saving and restoring reach only the built-in generator, whichever source is current.
 */
#include "game/random.hpp"

namespace zolm {

void Pcg32::seed(std::uint64_t initstate, std::uint64_t initseq) {
    state_ = 0;
    // The increment must be odd for the generator's full period: 54 becomes 109.
    inc_ = (initseq << 1u) | 1u;
    next();
    state_ += initstate;
    next();
}

std::uint32_t Pcg32::next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
}

std::uint16_t PcgSource::draw(std::uint16_t n) {
    // The high half of the 64-bit product is below n: 0x80000000 times 6 gives 3. For n of 0 the
    // result is 0, yet a step is still taken.
    return static_cast<std::uint16_t>((static_cast<std::uint64_t>(generator_.next()) * n) >> 32u);
}

namespace {
PcgSource& built_in() {
    static PcgSource source(0);
    return source;
}
RandomSource* current = nullptr;
}  // namespace

void set_random_source(RandomSource* source) { current = source; }

void seed_random(std::uint64_t seed) { built_in() = PcgSource(seed); }

Pcg32 random_generator() { return built_in().generator(); }

void set_random_generator(const Pcg32& generator) { built_in().generator() = generator; }

std::uint16_t Random(std::uint32_t n) {
    RandomSource& source = current != nullptr ? *current : built_in();
    return source.draw(static_cast<std::uint16_t>(n & 0xFFFFu));
}

}  // namespace zolm
