# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build, tests included: any report
# ends the process with an error, so a test run fails on it. Include before the first target.
option(TARNEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(TARNEL_SANITIZE)
    if(MSVC)
        message(FATAL_ERROR "TARNEL_SANITIZE needs GCC or Clang")
    endif()
    set(TARNEL_SANITIZER_FLAGS
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${TARNEL_SANITIZER_FLAGS})
    add_link_options(${TARNEL_SANITIZER_FLAGS})
endif()
