#pragma once
// Clocks of the benchmark's own process, for start-up times and CPU use.

namespace vxl::bench {

// Seconds since the kernel started this process (clock-tick resolution, 10 ms here): counts
// the loading of the program and its libraries, which a clock started in main cannot see.
double SecondsSinceProcessStart();
// CPU seconds of the whole process (every thread, user and system).
double ProcessCpuSeconds();
// CPU seconds of the calling thread.
double ThreadCpuSeconds();

}  // namespace vxl::bench
