# Warnings for the game's own code. They are errors where the project builds itself
# (the presets and CI set ZOLM_WERROR), never by default: a user's or a distribution's
# build with another compiler or other flags must not stop on a new warning, least of
# all on one that comes from a system header.
target_compile_options(zolm_options INTERFACE -Wall -Wextra)
if(ZOLM_WERROR)
  target_compile_options(zolm_options INTERFACE -Werror)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # g++ 12 at -O3 warns inside its own <string> on `"literal" + std::string` and on
    # assigning a one-character literal (GCC bugs 105651 and 105329): false positives
    # in libstdc++'s inlined code, fixed in g++ 13. Only this one warning, only there.
    target_compile_options(zolm_options INTERFACE -Wno-restrict)
  endif()
  if(ZOLM_WERROR AND (ZOLM_SANITIZE OR CMAKE_CXX_FLAGS MATCHES "-fsanitize"))
    # The sanitizers' instrumentation makes g++ see uninitialised reads that are not
    # there (inside <functional> for std::regex): the GCC manual advises against
    # -Werror with sanitizers. The warning is still shown.
    target_compile_options(zolm_options INTERFACE -Wno-error=maybe-uninitialized)
  endif()
endif()
