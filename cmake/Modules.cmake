# rl_add_library(NAME DIRS d... [EXCLUDE d...] LIBS l...)
# A static library of every .cpp below the given folders, so new files need no CMake edits.
function(rl_add_library NAME)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;LIBS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${dir}/")
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_BINARY_DIR}/generated/${NAME}_empty.cpp)
    file(WRITE ${stub} "// placeholder so an empty module still forms a library\n")
    set(sources ${stub})
  endif()
  add_library(${NAME} STATIC ${sources})
  target_include_directories(${NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${NAME} PUBLIC ${ARG_LIBS} PRIVATE rl_warnings)
endfunction()

# rl_add_test_dir(DIR LIBS l... [SERIAL filter]): one GoogleTest executable per folder under
# tests/. Tests matching the SERIAL gtest filter run alone: they play the game on real time
# (recordings), so a machine busy with other tests would stretch them.
function(rl_add_test_dir DIR)
  cmake_parse_arguments(ARG "" "SERIAL" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name ${DIR})
  add_executable(test_${name} ${sources})
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE rl_test_support ${ARG_LIBS} GTest::gmock GTest::gtest rl_warnings)
  target_compile_definitions(test_${name} PRIVATE
    REDLINE_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    REDLINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set(env ENVIRONMENT "REDLINE_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  if(ARG_SERIAL)
    gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      TEST_FILTER "-${ARG_SERIAL}" PROPERTIES ${env})
    gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      TEST_FILTER "${ARG_SERIAL}" PROPERTIES ${env} RUN_SERIAL TRUE)
  else()
    gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      PROPERTIES ${env})
  endif()
endfunction()
