#pragma once
// The two builds of deltaE2000Batch, for tests that hold them to the same bits: four pairs to a
// vector (SSE), and eight (AVX2) on x86-64, which deltaE2000Batch takes where the processor has it.
#include <cstddef>

#include "picture/lab.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define VEXTOR_HAS_AVX2_PATH 1
#else
#define VEXTOR_HAS_AVX2_PATH 0
#endif

namespace vextor {

void deltaE2000BatchFours(const LabPlanes& x, const LabPlanes& y, float* out, size_t n);
void deltaE2000BatchFours(const LabChroma* x, const LabChroma* y, float* out, size_t n);
// True where the processor runs the AVX2 build.
bool avx2PathAvailable();
#if VEXTOR_HAS_AVX2_PATH
void deltaE2000BatchEights(const LabPlanes& x, const LabPlanes& y, float* out, size_t n);
void deltaE2000BatchEights(const LabChroma* x, const LabChroma* y, float* out, size_t n);
#endif

}  // namespace vextor
