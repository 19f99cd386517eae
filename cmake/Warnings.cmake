# Project-wide compile flags. Third-party sources compiled into the build opt out with
# rl_relax_warnings().
add_library(rl_warnings INTERFACE)
target_compile_options(rl_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough)
if(REDLINE_WERROR)
  target_compile_options(rl_warnings INTERFACE -Werror)
endif()

if(REDLINE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Fuzz builds instrument every library for coverage and memory errors; the fuzz targets add
# the libFuzzer driver themselves (fuzz/CMakeLists.txt). UBSan stays on the targets only:
# clang 14 cannot emit coverage-instrumented coroutines with it ("difference across sections").
if(REDLINE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address)
endif()

function(rl_relax_warnings)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "-w")
endfunction()
