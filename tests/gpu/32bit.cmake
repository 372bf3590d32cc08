# The emulated library and a host for it, built for 32-bit x86. Compiling them is what checks the 32-bit
# offsets that nuvik/velvane.h asserts.
find_program(VELVANE_QEMU_I386 qemu-i386 REQUIRED)

# Compiles the sources of the targets that follow `target` into it, all for 32 bits.
function(velvane_build_for_32_bits target)
  foreach(part IN LISTS ARGN)
    get_target_property(directory ${part} SOURCE_DIR)
    get_target_property(sources ${part} SOURCES)
    list(TRANSFORM sources PREPEND ${directory}/ REGEX "^[^/]")
    target_sources(${target} PRIVATE ${sources})
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${part},INCLUDE_DIRECTORIES>)
  endforeach()
  # The sanitizers do not run under qemu.
  target_compile_options(${target} PRIVATE -m32 -msse2 -mfpmath=sse -fno-sanitize=all)
  target_link_options(${target} PRIVATE -m32 -fno-sanitize=all)
  set_target_properties(${target} PROPERTIES EXPORT_COMPILE_COMMANDS OFF
                        LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests
                        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
endfunction()

add_library(nuvik_velvane_cuda_emulated_32 SHARED ${VELVANE_GPU_ENTRY})
velvane_build_for_32_bits(nuvik_velvane_cuda_emulated_32 velvane_gpu_emulated velvane_bridge velvane_emulator)
target_link_libraries(nuvik_velvane_cuda_emulated_32 PRIVATE velvane_emulator_headers)
velvane_export_entry_only(nuvik_velvane_cuda_emulated_32)

add_executable(gpu_round_trip_32 round_trip.cpp)
velvane_build_for_32_bits(gpu_round_trip_32 velvane_gpu_twin velvane_host)
target_link_libraries(gpu_round_trip_32 PRIVATE ${CMAKE_DL_LIBS})
add_test(NAME gpu.round_trip_32 COMMAND ${VELVANE_QEMU_I386} $<TARGET_FILE:gpu_round_trip_32>
                                        $<TARGET_FILE:nuvik_velvane_cuda_emulated_32> 32)
