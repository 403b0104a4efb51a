# libFuzzer targets for the option-file model and the INI reader and writer (fuzz/), built with
# clang. Every library gets the coverage the fuzzer steers by and the sanitizers that turn a
# fault into a crash, so include this before the first target.
option(TARNEL_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(TARNEL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "TARNEL_FUZZ needs clang; configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    add_subdirectory("${PROJECT_SOURCE_DIR}/fuzz" "${PROJECT_BINARY_DIR}/fuzz")
endif()
