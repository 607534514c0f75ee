# Helpers that keep the build description out of the way of the code:
# every folder of src/ is one library made of the .cpp files it holds, every
# folder of tests/ one GoogleTest executable, every bench/*.cpp one benchmark.

function(rl_add_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    # A folder whose code is still all headers: keep it a real library.
    set(sources ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
  # The link list is also the layering rule: a folder may include headers of
  # the folders it links, directly or through them, and of no other.
  get_filename_component(folder ${dir} NAME)
  set(line ${folder})
  foreach(dep ${ARGN})
    get_property(dep_folder GLOBAL PROPERTY RL_FOLDER_OF_${dep})
    if(dep_folder)
      string(APPEND line " ${dep_folder}")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY RL_FOLDER_OF_${name} ${folder})
  set_property(GLOBAL APPEND PROPERTY RL_LAYER_MATRIX "${line}")
endfunction()

# Writes the layer matrix gathered by rl_add_library and registers the test
# that holds every source folder to it, and the test that the check itself
# refuses a folder that reaches up.
function(rl_add_layering_tests)
  get_property(matrix GLOBAL PROPERTY RL_LAYER_MATRIX)
  string(REPLACE ";" "\n" matrix "${matrix}")
  file(WRITE ${CMAKE_BINARY_DIR}/layer_matrix.txt "${matrix}\n")
  add_test(NAME Layering.SourceFoldersIncludeOnlyWhatTheyLink
           COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/src
                   -DMATRIX=${CMAKE_BINARY_DIR}/layer_matrix.txt
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
  set(fixture ${CMAKE_SOURCE_DIR}/tests/layering/forbidden)
  add_test(NAME Layering.CheckRefusesAnIncludeThatReachesUp
           COMMAND ${CMAKE_COMMAND} -DSRC=${fixture}/src -DMATRIX=${fixture}/matrix.txt
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
  set_tests_properties(Layering.CheckRefusesAnIncludeThatReachesUp PROPERTIES
                       PASS_REGULAR_EXPRESSION "low.h: #include \"high/high.h\": low/ may use only low")
  set_tests_properties(Layering.SourceFoldersIncludeOnlyWhatTheyLink
                       Layering.CheckRefusesAnIncludeThatReachesUp PROPERTIES LABELS layering)
endfunction()

# The test that every skip in the test sources says why, and the test that
# the check itself refuses a skip that does not.
function(rl_add_skip_reason_tests)
  add_test(NAME Skips.EverySkipSaysWhy
           COMMAND ${CMAKE_COMMAND} -DTESTS=${CMAKE_SOURCE_DIR}/tests -DEXCLUDE=skips/silent
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckSkipReasons.cmake)
  add_test(NAME Skips.CheckRefusesASkipWithoutAReason
           COMMAND ${CMAKE_COMMAND} -DTESTS=${CMAKE_SOURCE_DIR}/tests/skips/silent
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckSkipReasons.cmake)
  set_tests_properties(Skips.CheckRefusesASkipWithoutAReason PROPERTIES
                       PASS_REGULAR_EXPRESSION "silent_skip_test.cpp:2: a skip that does not say why")
endfunction()

# rl_add_test_folder(AREA [PROGRAM] LIBRARY...): tests/AREA as one test
# executable linked to the libraries it tests (and the test support) and no
# others. PROGRAM marks the end-to-end tests, the only ones that run the
# built program and so wait for it to be built.
function(rl_add_test_folder area)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PROGRAM" "" "")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${area}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(exe test_${area})
  add_executable(${exe} ${sources})
  target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${exe} PRIVATE ${arg_UNPARSED_ARGUMENTS} rl_test_support
                        GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${exe} PRIVATE
    RL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    RL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(arg_PROGRAM)
    target_compile_definitions(${exe} PRIVATE RL_PROGRAM="$<TARGET_FILE:rootlocus>")
    add_dependencies(${exe} rootlocus)
  endif()
  # Each test carries its folder's name as a label: ctest -L dialogue runs
  # the dialogue's tests.
  gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS ${area})
endfunction()

function(rl_add_benchmarks dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(src ${sources})
    get_filename_component(stem ${src} NAME_WE)
    add_executable(bench_${stem} ${src})
    target_include_directories(bench_${stem} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(bench_${stem} PRIVATE rl_app benchmark::benchmark)
  endforeach()
endfunction()
