# Fuzzing build (-DBRELKA_FUZZ=ON, with clang): every library is instrumented for libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer; tests/fuzz adds one program per reader.
# `make fuzz` and `make fuzz-ci` configure it in build-fuzz/ and run scripts/fuzz.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "BRELKA_FUZZ needs clang (libFuzzer): -DCMAKE_CXX_COMPILER=clang++-14")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)
# The cipher derives its S-box at compile time, past clang's default evaluation budget.
add_compile_options(-fconstexpr-steps=100000000)

# brelka_add_fuzzer(NAME SOURCES file... LIBS target... [DEFINES def...]): the libFuzzer
# program brelka-fuzz-NAME. Its seed inputs are tests/fuzz/corpus/NAME/, its dictionary
# tests/fuzz/NAME.dict when there is one.
function(brelka_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;DEFINES" ${ARGN})
  add_executable(brelka-fuzz-${name} ${F_SOURCES})
  target_link_libraries(brelka-fuzz-${name} PRIVATE ${F_LIBS} brelka_warnings)
  target_link_options(brelka-fuzz-${name} PRIVATE -fsanitize=fuzzer)
  target_compile_definitions(brelka-fuzz-${name} PRIVATE ${F_DEFINES})
  set_target_properties(brelka-fuzz-${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(brelka_fuzzers brelka-fuzz-${name})
  set_property(GLOBAL APPEND PROPERTY BRELKA_FUZZERS ${name})
endfunction()
