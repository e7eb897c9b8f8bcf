#pragma once

// The pixel loops that gain from wider vectors are compiled twice on x86: once for AVX2 and once
// for the baseline, and the loader picks one for the machine at hand. GCC makes no such clones
// for other processors, which run their baseline build alone. Either build gives the same bytes:
// the loops keep a fixed order and the build never fuses a multiply into an add.
#if defined(__x86_64__) || defined(__i386__)
#define LUMENO_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define LUMENO_VECTOR_CLONES
#endif
