# A room is one folder of src/. It links only the rooms it USES, so a call the wrong way does not link.
function(velvane_add_room name)
  cmake_parse_arguments(PARSE_ARGV 1 room "" "" "SOURCES;USES")
  add_library(velvane_${name} STATIC ${room_SOURCES})
  target_include_directories(velvane_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(velvane_${name} PUBLIC velvane_boundary ${room_USES})
endfunction()

# Makes a shared library export the entry and nothing else.
function(velvane_export_entry_only target)
  set(map ${PROJECT_SOURCE_DIR}/cmake/exports.map)
  target_link_options(${target} PRIVATE "LINKER:--version-script=${map}" "LINKER:--as-needed")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
  if(NOT VELVANE_SANITIZERS)
    target_link_options(${target} PRIVATE "LINKER:--no-undefined")
  endif()
  if(VELVANE_TESTS)
    add_test(NAME ${target}.exports
             COMMAND sh -c "${CMAKE_NM} -D --defined-only --format=just-symbols $<TARGET_FILE:${target}>")
    set_tests_properties(${target}.exports PROPERTIES PASS_REGULAR_EXPRESSION "^Nuvik_Velvane_Entry\n$")
  endif()
endfunction()

# One test program, whose tests CTest lists under the program's name.
function(velvane_add_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 tests "" "" "SOURCES;USES")
  add_executable(${name}_tests ${tests_SOURCES})
  target_link_libraries(${name}_tests PRIVATE ${tests_USES} velvane_test_host GTest::gtest_main)
  set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  gtest_discover_tests(${name}_tests TEST_PREFIX ${name}. NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
                       PROPERTIES TIMEOUT 600)
endfunction()
