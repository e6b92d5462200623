# Helpers shared by every module's CMakeLists.txt.
#
# sd_module(<name> DIR <dir> [DEPS ...])
#   A static library from every .cpp under <dir> (not recursive), so a module
#   can grow without touching the build files. Header-only modules still get an
#   INTERFACE-free static library with no sources via a stub-free check.
# sd_test(<name> DIR <dir> DEPS ...)
#   One GoogleTest executable from every .cpp under <dir>, registered with CTest.
# sd_bench(<name> SOURCES ... DEPS ...)

function(sd_module name)
  cmake_parse_arguments(M "" "DIR" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${M_DIR}/*.cpp")
  set_property(GLOBAL APPEND PROPERTY SD_MODULES ${name})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

function(sd_test name)
  cmake_parse_arguments(T "" "DIR" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${T_DIR}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} sd_test_support GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SCHOOLDAY_ASSETS=${PROJECT_SOURCE_DIR}/assets")
endfunction()

function(sd_bench name)
  if(NOT SD_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark)
endfunction()
