// Which vector path the searches take, decided once for the process.
#pragma once

// The AVX2 paths are built where the compiler can target them; each search
// keeps its plain path beside them, which every other CPU (an arm64
// machine, say) runs and which the tests hold them against. A build may
// leave them out (-DQUORVANE_HAS_AVX2_PATH=0), to run the plain paths here.
#if !defined(QUORVANE_HAS_AVX2_PATH)
#if defined(__x86_64__) && defined(__GNUC__)
#define QUORVANE_HAS_AVX2_PATH 1
#else
#define QUORVANE_HAS_AVX2_PATH 0
#endif
#endif

namespace quorvane {

// True when the AVX2 paths are built in and this CPU runs them; no avx2
// function may be called otherwise.
bool CpuHasAvx2();

}  // namespace quorvane
