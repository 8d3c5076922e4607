# BRIMMEL_FUZZ: build the whole project for libFuzzer (clang only), with the
# fuzzer's coverage, AddressSanitizer, UndefinedBehaviorSanitizer and the
# bounds-checked standard library, so that a cell outside the screen's grid
# is caught where it is touched. Included before the libraries are defined.
option(BRIMMEL_FUZZ "Build the libFuzzer targets in fuzz/ (clang only)" OFF)
set(BRIMMEL_FUZZING OFF)
if(BRIMMEL_FUZZ)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(BRIMMEL_FUZZING ON)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
  else()
    message(WARNING "BRIMMEL_FUZZ needs clang; the fuzz targets are not built")
  endif()
endif()
