#pragma once
// Processor features that the hot loops (text scans, digests) may use beside their baseline code,
// chosen at run time so that one build runs on every x86 processor.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define MT_HAVE_AVX2_CODE 1
#define MT_TARGET_AVX2 __attribute__((__target__("avx2")))
#else
#define MT_HAVE_AVX2_CODE 0
#endif

namespace platform::internal {

#if MT_HAVE_AVX2_CODE
// The processor has AVX2 and the system saves its registers.
inline bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}
#else
inline bool HasAvx2() { return false; }
#endif

}  // namespace platform::internal
