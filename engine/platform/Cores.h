#pragma once
// How many processor cores the process may run on: the cores of its CPU affinity mask (a container's or
// `taskset`'s limit), not every core of the machine. Worker pools are sized from it.

namespace engine {

/// The cores the calling thread may run on (at least one); the machine's count when the system does not say.
unsigned UsableCores();

}  // namespace engine
