#pragma once
// Whole-number helpers shared by every layer.

namespace vextor {

constexpr int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// v with its low n bits cleared (an arithmetic shift, so negative values round down).
constexpr int snapDown(int v, int n) { return (v >> n) << n; }

}  // namespace vextor
