# libFuzzer targets: fuzz_<name> calls one bytes-in entry point of the host. Built with
# clang only (-DORN_BUILD_FUZZ=ON); scripts/fuzz builds and runs them. Every library is
# compiled with coverage for the fuzzer (-fsanitize=fuzzer-no-link, set before the libraries
# are defined); only the fuzz programs link libFuzzer's main.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ORN_BUILD_FUZZ needs clang (CC=clang CXX=clang++), found ${CMAKE_CXX_COMPILER_ID}")
endif()
add_compile_options(-fsanitize=fuzzer-no-link)
add_custom_target(orn_fuzzers)  # builds every fuzzing program

# fuzz_<name> from the entry point `function` declared in `header` (below src/), linked to `library`.
function(orn_fuzz_target name library header function)
  set(source ${PROJECT_BINARY_DIR}/generated/fuzz_${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT [[
#include <cstddef>
#include <cstdint>

#include "@header@"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return @function@(data, size); }
]] @ONLY)
  add_executable(fuzz_${name} ${source})
  target_link_libraries(fuzz_${name} PRIVATE ${library})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(orn_fuzzers fuzz_${name})
endfunction()
