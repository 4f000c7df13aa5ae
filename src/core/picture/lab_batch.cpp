// CIEDE2000 over many pairs at once, in single precision. The terms are those of deltaE2000,
// rearranged so that hues are handled as vectors: one arctangent per pair (for the blue-region
// rotation) instead of two, and no sine or cosine of the hues at all. Eight pairs to a vector
// where the processor has AVX2, else four: the same bits either way.
#include "picture/lab_batch_paths.h"

#include "picture/lab_batch_kernel.h"

namespace vextor {

namespace {

using Floats4 = float __attribute__((vector_size(16)));

bool processorHasAvx2() {
#if VEXTOR_HAS_AVX2_PATH
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

}  // namespace

VEXTOR_INTERLEAVED void deltaE2000BatchFours(const LabPlanes& x, const LabPlanes& y, float* out, size_t n) {
    Ciede2000Kernel<Floats4>::batch(x, y, out, n);
}

VEXTOR_INTERLEAVED void deltaE2000BatchFours(const LabChroma* x, const LabChroma* y, float* out, size_t n) {
    Ciede2000Kernel<Floats4>::batch(x, y, out, n);
}

bool avx2PathAvailable() {
    static const bool available = processorHasAvx2();
    return available;
}

void deltaE2000Batch(const LabPlanes& x, const LabPlanes& y, float* out, size_t n) {
#if VEXTOR_HAS_AVX2_PATH
    if (avx2PathAvailable()) return deltaE2000BatchEights(x, y, out, n);
#endif
    deltaE2000BatchFours(x, y, out, n);
}

void deltaE2000Batch(const LabChroma* x, const LabChroma* y, float* out, size_t n) {
#if VEXTOR_HAS_AVX2_PATH
    if (avx2PathAvailable()) return deltaE2000BatchEights(x, y, out, n);
#endif
    deltaE2000BatchFours(x, y, out, n);
}

}  // namespace vextor
