// deltaE2000Batch's kernel eight pairs to a vector; this file alone is built for AVX2 (without
// fused multiply-adds), and is called only where the processor has it.
#include "picture/lab_batch_paths.h"

#if VEXTOR_HAS_AVX2_PATH
#include "picture/lab_batch_kernel.h"

namespace vextor {

namespace {
using Floats8 = float __attribute__((vector_size(32)));
}  // namespace

VEXTOR_INTERLEAVED void deltaE2000BatchEights(const LabPlanes& x, const LabPlanes& y, float* out, size_t n) {
    Ciede2000Kernel<Floats8>::batch(x, y, out, n);
}

VEXTOR_INTERLEAVED void deltaE2000BatchEights(const LabChroma* x, const LabChroma* y, float* out, size_t n) {
    Ciede2000Kernel<Floats8>::batch(x, y, out, n);
}

}  // namespace vextor
#endif
