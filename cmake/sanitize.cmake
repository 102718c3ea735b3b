# AddressSanitizer and UndefinedBehaviorSanitizer for our code and tests; any finding
# aborts. The implicit-conversion checks make every silent cut of a counter to 8 or
# 16 bits a finding: the wraps the game means are written with wrap8/wrap16 or a cast.
# Unsigned overflow is left unchecked: the generator's arithmetic is modulo 2^64 by
# design, and our narrow counters are computed in int, where the checks above see them.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "ZOLM_SANITIZE and ZOLM_FUZZ need clang (CMAKE_CXX_COMPILER=clang++)")
endif()
set(ZOLM_SANITIZERS address,undefined,float-divide-by-zero,implicit-conversion)
target_compile_options(zolm_options INTERFACE
  -fsanitize=${ZOLM_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer
)
target_link_options(zolm_options INTERFACE -fsanitize=${ZOLM_SANITIZERS})
