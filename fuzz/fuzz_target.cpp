// One libFuzzer target per check (ZOLM_FUZZ_CHECK names it): a broken property
// aborts, so libFuzzer keeps the input as a crash.
#include <cstdio>
#include <cstdlib>

#include "checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = zolm::fuzz::ZOLM_FUZZ_CHECK(zolm::fuzz::Bytes(data, size));
    if (!failure.empty()) {
        std::fprintf(stderr, "property broken: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
