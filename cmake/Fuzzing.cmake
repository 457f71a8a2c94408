# Coverage-guided fuzz targets of our own parsers (libFuzzer). They are built only in a build
# folder of their own, configured with clang and OPSDESK_FUZZ=ON (`make fuzz`), never by `make test`.
option(OPSDESK_FUZZ "Build the libFuzzer targets (clang only)" OFF)
set(OPSDESK_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
if(OPSDESK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "OPSDESK_FUZZ needs clang (CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  # Our libraries are shared and linked with --no-undefined: they take the sanitizers' runtime
  # from its shared library, found where clang keeps it.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-runtime-dir
    OUTPUT_VARIABLE OPSDESK_SANITIZER_RUNTIME_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
  add_link_options(-fsanitize=address,undefined -shared-libsan -Wl,-rpath,${OPSDESK_SANITIZER_RUNTIME_DIR})
endif()

# opsdesk_fuzzer(<name> SOURCES ... DEPS ... SEEDS <folder>)
# A fuzz target fuzz/<name> with LLVMFuzzerTestOneInput in its sources; SEEDS names the folder of
# test files that start its corpus.
function(opsdesk_fuzzer name)
  if(NOT OPSDESK_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SEEDS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${OPSDESK_FUZZ_DIR}
    BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${OPSDESK_BIN_DIR}")
  file(WRITE ${OPSDESK_FUZZ_DIR}/${name}.seeds "${ARG_SEEDS}\n")
endfunction()
