# Shared build helpers.

# Adds every existing sub-folder from the list; used by group folders
# (platform/, common/, launcher/) so each subsystem stays in its own folder.
function(velmora_add_subfolders)
    foreach(sub IN LISTS ARGN)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
            add_subdirectory(${sub})
        endif()
    endforeach()
endfunction()

# velmora_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable whose tests CTest discovers before running them,
# with the shared test main (QApplication, offscreen platform).
function(velmora_add_test name)
    if(NOT BUILD_TESTING)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} VelmoraTestMain)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1"
                   TIMEOUT 300)
endfunction()

if(BUILD_TESTING)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()
