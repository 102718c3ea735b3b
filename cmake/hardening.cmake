# Hardened as Debian hardens its packages (dpkg-buildflags, hardening=+all): a canary
# on the stack, checked string and memory functions, relocations read-only and bound
# at start. The package is made from this build, and the tests run on it; none of it
# changes what the game computes. (Position-independent executables are the
# compilers' default here.)
include(CheckCXXSourceCompiles)

target_compile_options(zolm_options INTERFACE -fstack-protector-strong)
target_link_options(zolm_options INTERFACE LINKER:-z,relro LINKER:-z,now)

# The checked functions need optimisation, and the sanitizers want the plain ones.
# Flags or a compiler that set _FORTIFY_SOURCE already keep their own level.
if(NOT (ZOLM_SANITIZE OR ZOLM_FUZZ OR CMAKE_CXX_FLAGS MATCHES "-fsanitize"))
  set(CMAKE_REQUIRED_FLAGS -O2)
  check_cxx_source_compiles([[
#include <cstdio>
#ifdef _FORTIFY_SOURCE
#error _FORTIFY_SOURCE is set
#endif
int main() {}]] ZOLM_FORTIFY_SOURCE_UNSET)
  unset(CMAKE_REQUIRED_FLAGS)
  if(ZOLM_FORTIFY_SOURCE_UNSET)
    target_compile_definitions(zolm_options INTERFACE
      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endif()
endif()
