// Work on a large picture shared out over threads in bands of rows.
#pragma once

#include <functional>

namespace quorin {

// The cores this process may run on: its affinity mask where the system has
// one (a container or `taskset` may grant fewer cores than the machine has),
// else the machine's count. At least 1.
int UsableCores();

// Work(k) for k = 0 .. Count - 1, on threads of their own but the caller's
// share, which it does itself; without threads to be had, all of it. Returns
// once every band is done.
void RunBands(int Count, const std::function<void(int)>& Work);

}  // namespace quorin
