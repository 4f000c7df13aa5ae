#pragma once
// One helper thread shared by the whole program, for work that splits into two independent parts
// (conversions are short: a thread started per call would cost more than it saves).
#include <functional>

namespace vextor {

// Runs part(0) on the calling thread and part(1) on the helper, and returns when both are done.
// When the helper is busy (another caller has it) or the machine has a single core, the caller
// runs both parts itself. Either way the parts must not depend on each other's order. An
// exception from either part reaches the caller.
void runInTwoParts(const std::function<void(int part)>& part);

}  // namespace vextor
