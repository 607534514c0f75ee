# Fails when a test skips without saying why: every GTEST_SKIP() in the
# test sources must stream its reason (GTEST_SKIP() << "why"), which
# `ctest -V` then shows beside the skip.
#
#   cmake -DTESTS=<folder of test sources> [-DEXCLUDE=<subfolder>] -P CheckSkipReasons.cmake
#
# EXCLUDE names a subfolder left out (the check's own fixture).

cmake_minimum_required(VERSION 3.20)

file(GLOB_RECURSE sources "${TESTS}/*.cpp" "${TESTS}/*.h")
set(faults "")
if(EXCLUDE)
  list(FILTER sources EXCLUDE REGEX "^${TESTS}/${EXCLUDE}/")
endif()
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "GTEST_SKIP\\(\\)" AND NOT line MATCHES "GTEST_SKIP\\(\\)[ ]*<<")
      file(RELATIVE_PATH shown "${TESTS}" "${source}")
      string(APPEND faults "${shown}:${number}: a skip that does not say why\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
