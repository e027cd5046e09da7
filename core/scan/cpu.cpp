/*
 * Tells whether AVX2 code may run, asking the CPU once per process.
 */
#include "core/scan/cpu.h"

namespace quorvane {

bool CpuHasAvx2() {
#if QUORVANE_HAS_AVX2_PATH
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

}  // namespace quorvane
