#include "support/scripted_random.hpp"

#include <gtest/gtest.h>

namespace zolm::test {

std::uint16_t ScriptedRandom::draw(std::uint16_t n) {
    asked_.push_back(n);
    if (next_ >= draws_.size()) {
        ADD_FAILURE() << "unexpected draw Random(" << n << ") after " << draws_.size() << " draws";
        return n > 1 ? 1 : 0;  // not 0, so that a draw repeated until not 0 ends
    }
    const Draw d = draws_[next_++];
    EXPECT_EQ(d.n, n) << "draw " << next_ << " asked Random(" << n << "), expected Random(" << d.n
                      << ")";
    return d.value;
}

}  // namespace zolm::test
