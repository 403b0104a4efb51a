# The C++ runtime of Windows programs (MinGW-w64). A program without Qt carries its runtime
# inside, so that it runs from any folder without DLLs beside it. A program that loads Qt's DLLs
# must share the runtime Qt was built with (one C++ runtime a process), so it links the shared
# one, which is shipped beside it with Qt's DLLs and plugins.

# Links target's C++ runtime statically on MinGW; elsewhere it does nothing.
function(tarnel_static_runtime target)
    if(MINGW)
        target_link_options(${target} PRIVATE -static)
    endif()
endfunction()

if(NOT MINGW)
    return()
endif()

# Cross-built, the cross strip: the build machine's own may not read Windows programs. Install
# rules and CPack's stripping use it too. Built on Windows, the toolchain's own.
if(DEFINED TARNEL_MINGW_TRIPLET)
    find_program(TARNEL_MINGW_STRIP ${TARNEL_MINGW_TRIPLET}-strip REQUIRED)
    set(CMAKE_STRIP "${TARNEL_MINGW_STRIP}")
else()
    set(TARNEL_MINGW_STRIP "${CMAKE_STRIP}")
endif()

# tarnel_windows_runtime(): the folder ${PROJECT_BINARY_DIR}/runtime, made at build time, with
# every DLL and plugin the Qt programs of this build load, stripped, laid out as Qt looks for
# plugins beside a program (platforms/, styles/, imageformats/). The installed program gets the
# ones it needs; the test programs are run with all of them. Call after find_package(Qt6).
function(tarnel_windows_runtime)
    set(runtime "${PROJECT_BINARY_DIR}/runtime")
    # The runtime libraries Qt was built against, as the compiler knows them.
    set(compiler_dlls)
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${dll}
                        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE
                        COMMAND_ERROR_IS_FATAL ANY)
        get_filename_component(path "${path}" REALPATH)
        if(NOT EXISTS "${path}")
            message(FATAL_ERROR "the compiler does not ship ${dll}")
        endif()
        list(APPEND compiler_dlls "${path}")
    endforeach()

    # Each entry: source file (or generator expression), folder below the runtime, and
    # whether the installed program needs it.
    set(entries)
    foreach(path ${compiler_dlls})
        list(APPEND entries "${path}" . installed)
    endforeach()
    list(APPEND entries
        "$<TARGET_FILE:Qt6::Core>" . installed
        "$<TARGET_FILE:Qt6::Gui>" . installed
        "$<TARGET_FILE:Qt6::Widgets>" . installed
        "$<TARGET_FILE:Qt6::Test>" . tests
        "$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>" platforms installed
        "$<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin>" platforms tests
        "$<TARGET_FILE:Qt6::QICOPlugin>" imageformats tests
        "$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>" styles installed)

    set(outputs)
    while(entries)
        list(POP_FRONT entries source folder use)
        # The file's name as Qt's targets name it (Qt6Core.dll, qwindows.dll, ...).
        if(source MATCHES "^\\$<TARGET_FILE:(.*)>$")
            set(target "${CMAKE_MATCH_1}")
            get_target_property(location ${target} IMPORTED_LOCATION_RELEASE)
            if(NOT location)
                get_target_property(location ${target} IMPORTED_LOCATION)
            endif()
            get_filename_component(name "${location}" NAME)
        else()
            get_filename_component(name "${source}" NAME)
        endif()
        set(output "${runtime}/${folder}/${name}")
        add_custom_command(OUTPUT "${output}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${runtime}/${folder}"
            COMMAND "${TARNEL_MINGW_STRIP}" --strip-unneeded -o "${output}" "${source}"
            DEPENDS "${source}"
            COMMENT "Stripping ${name} into the runtime folder"
            VERBATIM)
        list(APPEND outputs "${output}")
        if(use STREQUAL "installed")
            if(folder STREQUAL ".")
                install(FILES "${output}" DESTINATION bin)
            else()
                install(FILES "${output}" DESTINATION "bin/${folder}")
            endif()
        endif()
    endwhile()
    add_custom_target(tarnel_windows_runtime ALL DEPENDS ${outputs})
endfunction()
