#pragma once

// Which sanitizer this build runs under, for tests whose length or figures
// depend on it: BRIMMEL_UNDER_ASAN and BRIMMEL_UNDER_TSAN (gcc names the
// sanitizers by macro, clang by __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define BRIMMEL_UNDER_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__)
#define BRIMMEL_UNDER_TSAN 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIMMEL_UNDER_ASAN 1
#endif
#if __has_feature(thread_sanitizer)
#define BRIMMEL_UNDER_TSAN 1
#endif
#endif
