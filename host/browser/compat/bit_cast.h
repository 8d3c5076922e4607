#pragma once

// Emscripten 3.1.6's libc++ (13) lacks std::bit_cast, which C++20 code of
// this project uses; the compiler's builtin does the same. Included ahead of
// every source of the web tree, and empty where the library has its own.
#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>

namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
