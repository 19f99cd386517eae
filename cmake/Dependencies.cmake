# Every library comes from Debian packages installed by scripts/setup.
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(Threads REQUIRED)
# Replay files deflate their frames.
find_package(ZLIB REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
find_path(HTTPLIB_INCLUDE_DIR httplib.h)
# Debian ships cpp-httplib compiled: the header declares, the library defines.
find_library(HTTPLIB_LIBRARY cpp-httplib)
# The library is compiled with TLS and compression support, and those switches change the
# classes the header declares: every user of the header must see the same switches.
pkg_check_modules(CPPHTTPLIB QUIET cpp-httplib)
add_library(rl_httplib INTERFACE)
target_include_directories(rl_httplib SYSTEM INTERFACE ${HTTPLIB_INCLUDE_DIR})
target_compile_options(rl_httplib INTERFACE ${CPPHTTPLIB_CFLAGS_OTHER})
if(HTTPLIB_LIBRARY)
  target_link_libraries(rl_httplib INTERFACE ${HTTPLIB_LIBRARY})
endif()

add_library(rl_stb INTERFACE)
target_include_directories(rl_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
# JPEG pictures come from remote catalogues and feeds: they are decoded by libjpeg-turbo, whose
# decoder is hardened against hostile input, rather than by stb's (which reads out of bounds on
# some damaged files). stb keeps PNG.
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)

# libcurl is loaded when the first web transfer starts (platform/services/Http.cpp), not linked:
# only its headers are needed to build.
add_library(rl_curl_headers INTERFACE)
target_include_directories(rl_curl_headers SYSTEM INTERFACE ${CURL_INCLUDE_DIRS})
target_link_libraries(rl_curl_headers INTERFACE ${CMAKE_DL_LIBS})

set(RL_PLATFORM_LIBS SQLite::SQLite3 rl_curl_headers nlohmann_json::nlohmann_json pugixml::pugixml
    Threads::Threads rl_stb PkgConfig::TURBOJPEG)

if(REDLINE_DESKTOP)
  find_package(SDL2 REQUIRED)
  find_package(OpenAL REQUIRED)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  add_library(rl_openal INTERFACE)
  target_include_directories(rl_openal SYSTEM INTERFACE ${OPENAL_INCLUDE_DIR})
  target_link_libraries(rl_openal INTERFACE ${OPENAL_LIBRARY})
  # Dear ImGui: the library from libimgui-dev, plus its SDL2 and OpenGL3 backends compiled from
  # the sources Debian ships as examples (the OpenGL one loads GL through libepoxy).
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
  find_path(IMGUI_BACKEND_DIR imgui_impl_opengl3.cpp
    PATHS /usr/share/doc/libimgui-dev/examples/backends REQUIRED)
  set(RL_IMGUI_BACKEND_SOURCES ${IMGUI_BACKEND_DIR}/imgui_impl_opengl3.cpp
      ${IMGUI_BACKEND_DIR}/imgui_impl_sdl.cpp)
  set(RL_DESKTOP_LIBS SDL2::SDL2 PkgConfig::EPOXY PkgConfig::IMGUI rl_openal)
endif()
