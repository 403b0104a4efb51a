# Each layer's headers are reached as "<layer>/<Header>.h" through an include root of the
# layer's own, so a target sees only the layers it links: linking a layer PRIVATE keeps its
# headers out of reach of the layers above.
function(tarnel_layer_headers target layer)
    set(root "${PROJECT_BINARY_DIR}/layers/${layer}")
    set(link "${root}/${layer}")
    file(MAKE_DIRECTORY "${root}")
    if(NOT EXISTS "${link}")
        file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${link}" SYMBOLIC RESULT failed)
        if(failed)
            # Where links can't be made (Windows without the right to), a copy that is
            # refreshed whenever a header changes.
            file(GLOB headers "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
            file(COPY ${headers} DESTINATION "${link}")
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${headers})
        endif()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE "${root}")
    else()
        target_include_directories(${target} PUBLIC "${root}")
    endif()
endfunction()
