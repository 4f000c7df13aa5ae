#pragma once
// How the programs hold their memory. On the machines they run on, the first touch of each
// fresh 4 KiB page costs some 10 microseconds, more than converting its pixels: a conversion
// touches a few megabytes once, a batch or a gallery does so per picture or per run. So every
// block lives in one heap that is never given back (a freed workspace is reused by the next
// picture, not unmapped and faulted in again), asked for in large steps and backed by 2 MiB
// pages, which cost one fault each.
namespace vextor {

// Call once, first thing in main(), before any thread starts.
void prepareProcessMemory();

}  // namespace vextor
