#pragma once
// Four doubles computed at once, for the inner loops of the numerical kernels. A kernel on Lanes
// is built twice with [[gnu::target_clones("avx2", "default")]], and the loader picks the one
// the processor runs. Both compute every value by the same operations in the same order
// (separate products and sums: the AVX2 build has no fused multiply-add to contract them into),
// so the results are the same bits on any x86-64 processor.
//
// Functions that take or return Lanes by value would change the calling convention between the
// two builds; Lanes stay inside the kernels, in locals and through At.
using Lanes = double __attribute__((vector_size(4 * sizeof(double))));

// Four doubles at any address of a double, read and written as Lanes (declared as the compilers'
// own unaligned vector types are).
using LanesAtDouble = double __attribute__((vector_size(4 * sizeof(double)), aligned(alignof(double)), may_alias));

inline LanesAtDouble* At(double* p) { return reinterpret_cast<LanesAtDouble*>(p); }
inline const LanesAtDouble* At(const double* p) { return reinterpret_cast<const LanesAtDouble*>(p); }
