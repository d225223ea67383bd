# GoogleTest: Debian's libgtest-dev natively; for the Windows build the same sources,
# which Debian ships in /usr/src/googletest, compiled with the cross compiler.
if(CMAKE_CROSSCOMPILING)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # The Wine prefix that every test of this build shares (tests/wine/WinePrefix.cmake makes it).
  set(MT_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  # Newer googletest sources define these aliases themselves.
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
  if(NOT TARGET GTest::gmock)
    add_library(GTest::gmock ALIAS gmock)
  endif()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# mt_add_gtest(name SOURCES ... LIBS ... [LABELS ...])
# A GoogleTest executable registered with CTest; under the Windows build its tests run in the
# shared Wine prefix (fixture "wineprefix").
function(mt_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE project_options GTest::gtest_main ${ARG_LIBS})
  # The helpers every suite shares (scratch folders, links).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/lib)
  if(CMAKE_CROSSCOMPILING)
    # One Wine process per executable: starting Wine per test case would cost more than the tests.
    # Exit code 77: the host cannot run this build's programs (scripts/wine-run.sh says why).
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wineprefix RESOURCE_LOCK wineprefix
      LABELS "${ARG_LABELS};wine" TIMEOUT 300 SKIP_RETURN_CODE 77 ENVIRONMENT "MT_WINEPREFIX=${MT_WINEPREFIX}")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()
