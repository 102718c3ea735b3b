#pragma once

namespace zolm {

// "Think of new features": one new genuine RFE of a random kind, throwing away
// some false ones of that kind. 30 minutes.
void think_of_new_features();

// "Test ZOLM": looks for minor or major bugs, throws away a report that cannot be
// right and finds a bug the reports do not cover yet. 30 minutes.
void test_game();

}  // namespace zolm
