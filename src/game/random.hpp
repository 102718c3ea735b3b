#pragma once
// The one random generator of the game. Random(n) takes one step per call, so a
// seed and a list of keys replay a game exactly.
#include <cstdint>

namespace zolm {

// PCG32 (XSH-RR 64/32), the reference minimal generator.
class Pcg32 {
public:
    explicit Pcg32(std::uint64_t initstate = 0, std::uint64_t initseq = 54) { seed(initstate, initseq); }
    void seed(std::uint64_t initstate, std::uint64_t initseq = 54);
    std::uint32_t next();
    friend bool operator==(const Pcg32&, const Pcg32&) = default;

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

// Where Random(n) gets its numbers; tests swap in a scripted source.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual std::uint16_t draw(std::uint16_t n) = 0;
};

class PcgSource : public RandomSource {
public:
    explicit PcgSource(std::uint64_t seed) : generator_(seed) {}
    std::uint16_t draw(std::uint16_t n) override;
    Pcg32& generator() { return generator_; }

private:
    Pcg32 generator_;
};

// Sets the source of Random(n); nullptr restores the built-in generator.
void set_random_source(RandomSource* source);
// Seeds the built-in generator.
void seed_random(std::uint64_t seed);
// The built-in generator as it stands, and put back: a game resumed where it was saved.
Pcg32 random_generator();
void set_random_generator(const Pcg32& generator);

// A whole number from 0 to n - 1 (0 for n of 0 or 1); n is cut to 16 bits.
std::uint16_t Random(std::uint32_t n);

// Random(Trunc(range)): a real range truncated toward zero, then cut to 16 bits.
inline std::uint16_t random_trunc(double range) {
    return Random(static_cast<std::uint32_t>(static_cast<std::int64_t>(range)));
}

// Random(n) drawn again and again until it is not 0.
inline std::uint16_t random_not_zero(std::uint16_t n) {
    std::uint16_t draw = 0;
    while (draw == 0) draw = Random(n);
    return draw;
}

}  // namespace zolm
