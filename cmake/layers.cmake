# One static library per layer (folder of src/), linking only the layers beneath it.
# A layer's sources see, besides their own folder, only the headers of the layers it
# links: each library offers its folder through a view in the build tree that holds
# that folder alone. So an include of a layer above does not compile, and a call
# into one (a declaration written by hand) does not link: every layer is also linked
# whole, on its own, into a program that does nothing (zolm_<layer>_alone).
#
#   zolm_layer(NAME SOURCES file... [BENEATH layer...])

function(zolm_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "SOURCES;BENEATH")
  set(view "${PROJECT_BINARY_DIR}/layers/${name}")
  file(MAKE_DIRECTORY "${view}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${name}" "${view}/${name}" SYMBOLIC)

  add_library(zolm_${name} STATIC ${layer_SOURCES})
  target_include_directories(zolm_${name} PUBLIC "${view}")
  target_link_libraries(zolm_${name} PUBLIC zolm_options)
  foreach(beneath IN LISTS layer_BENEATH)
    target_link_libraries(zolm_${name} PUBLIC zolm_${beneath})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ZOLM_LAYERS ${name})
endfunction()

# The programs that link each layer whole with only the layers beneath it. The
# browser build has none: its backend's own test links it alone.
function(zolm_layer_checks)
  if(EMSCRIPTEN)
    return()
  endif()
  get_property(layers GLOBAL PROPERTY ZOLM_LAYERS)
  set(main "${PROJECT_BINARY_DIR}/layers/alone.cpp")
  file(CONFIGURE OUTPUT "${main}" CONTENT "int main() { return 0; }\n")
  foreach(name IN LISTS layers)
    add_executable(zolm_${name}_alone "${main}")
    target_link_libraries(zolm_${name}_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,zolm_${name}>")
  endforeach()
endfunction()
