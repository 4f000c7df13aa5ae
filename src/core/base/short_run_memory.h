#pragma once
// Memory set up for a command-line run. On the machines this runs on, the first touch of each
// fresh 4 KiB page costs some 10 microseconds, more than converting its pixels: a conversion
// touches a few megabytes once, a batch does so per picture. So the run keeps every block in
// one heap that is never given back (a freed workspace is reused by the next picture, not
// unmapped and faulted in again), asks for that heap in large steps, and lets the system back
// it with 2 MiB pages, which cost one fault each.
namespace vextor {

// Call once, first thing in main(), before any thread starts.
void prepareMemoryForShortRun();

}  // namespace vextor
