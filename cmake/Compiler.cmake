set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

set(flags -Wall -Wextra -Wno-missing-field-initializers -Wpedantic -Wshadow -Wfloat-conversion
          -Wdouble-promotion)
if(VELVANE_WERROR)
  list(APPEND flags -Werror)
endif()

# Results are defined to the bit, so every float operation rounds by itself. The other two change no value;
# they let loops with a float comparison or a square root be vectorised.
list(APPEND flags -ffp-contract=off -fno-trapping-math -fno-math-errno)
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "86|AMD64")
  list(APPEND flags -msse2 -mfpmath=sse)
endif()

if(VELVANE_SANITIZERS)
  list(APPEND flags -fsanitize=${VELVANE_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${VELVANE_SANITIZERS})
endif()

if(VELVANE_FUZZ)
  list(APPEND flags -fsanitize=fuzzer-no-link)
endif()

add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${flags}>")
