#pragma once
// One helper thread shared by the whole program, for work made of independent items: the
// calling thread and the helper take the items between them. Conversions are short, so the
// helper is started once and kept.
#include <functional>

namespace vextor {

// Runs work(item, worker) once for every item of 0..count-1 and returns when all are done. The
// calling thread is worker 0 and takes items in increasing order; the helper, worker 1, takes the
// next free item whenever it is ready, so a helper that is slow to wake (or busy with another
// caller's items) leaves more to the caller and never holds it up. Items must not depend on each
// other; state kept per worker is safe. An exception from an item reaches the caller once the
// helper has stopped; the items not yet begun are then left undone.
void shareItems(int count, const std::function<void(int item, int worker)>& work);

// How many CPUs this process may run on (its affinity mask), at least 1.
int availableCpus();

}  // namespace vextor
