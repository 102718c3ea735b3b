#pragma once
// A scripted Random(n), which pins the order of the draws a routine takes.
#include <cstdint>
#include <vector>

#include "game/random.hpp"

namespace zolm::test {

// Checks each n asked for and returns the chosen value.
class ScriptedRandom : public RandomSource {
public:
    struct Draw {
        std::uint16_t n;
        std::uint16_t value;
    };
    explicit ScriptedRandom(std::vector<Draw> draws) : draws_(std::move(draws)) {}
    std::uint16_t draw(std::uint16_t n) override;
    bool all_used() const { return next_ == draws_.size(); }
    const std::vector<std::uint16_t>& asked() const { return asked_; }

private:
    std::vector<Draw> draws_;
    std::size_t next_ = 0;
    std::vector<std::uint16_t> asked_;
};

// Installs a ScriptedRandom for one scope.
class ScopedRandom {
public:
    explicit ScopedRandom(std::vector<ScriptedRandom::Draw> draws) : random_(std::move(draws)) {
        set_random_source(&random_);
    }
    ~ScopedRandom() { set_random_source(nullptr); }
    ScopedRandom(const ScopedRandom&) = delete;
    ScopedRandom& operator=(const ScopedRandom&) = delete;
    ScriptedRandom& operator*() { return random_; }
    ScriptedRandom* operator->() { return &random_; }

private:
    ScriptedRandom random_;
};

}  // namespace zolm::test
