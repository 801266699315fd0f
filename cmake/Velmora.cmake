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

# velmora_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>]
#                  [TEST_PREFIX <prefix>])
# One GoogleTest executable whose tests CTest discovers before running them,
# with the shared test main (QApplication, offscreen platform).
function(velmora_add_test name)
    if(NOT BUILD_TESTING)
        return()
    endif()
    cmake_parse_arguments(ARG "" "TEST_PREFIX" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} VelmoraTestMain)
    set(labels)
    if(ARG_LABELS)
        set(labels LABELS "${ARG_LABELS}")
    endif()
    set(prefix)
    if(ARG_TEST_PREFIX)
        set(prefix TEST_PREFIX "${ARG_TEST_PREFIX}")
    endif()
    # One ENVIRONMENT entry only: a list's ";" would split the property pairs
    # that follow it. The test main turns the web engine's sandbox off.
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        ${prefix}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${labels})
endfunction()

# velmora_add_desk_test(<name> SOURCES <files...> LIBS <targets...>)
# A test on a desk of its own (testsupport/X11Desk.h), run once under each
# window manager a Linux user is likely to have; the tests are named
# "<window manager>.<suite>.<test>" and labelled "desk".
set(VELMORA_DESK_WINDOW_MANAGERS openbox metacity xfwm4)
function(velmora_add_desk_test name)
    if(NOT BUILD_TESTING)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} VelmoraX11Desk VelmoraTestMain)
    foreach(wm IN LISTS VELMORA_DESK_WINDOW_MANAGERS)
        gtest_discover_tests(${name}
            DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 60
            TEST_PREFIX "${wm}."
            EXTRA_ARGS "--desk-wm=${wm}"
            PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS desk)
    endforeach()
endfunction()

# velmora_add_fonts_test(<name> SOURCES <files...> LIBS <targets...> [NO_DESK])
# A program's sweep of its windows through the desktop fonts, labelled "fonts",
# with the styled buttons the programs show. Unless NO_DESK, its sweep
# (Fonts.EveryWindowShowsItsTextsWhole) runs besides on laptop desks under each
# window manager, as "<name>.<window manager>.laptops", labelled "fonts" and
# "desk": every window within the work area at the scales and fonts users set.
function(velmora_add_fonts_test name)
    cmake_parse_arguments(ARG "NO_DESK" "" "SOURCES;LIBS" ${ARGN})
    velmora_add_test(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS} VelmoraFontSweep VelmoraZuvaroButtons
        LABELS fonts TEST_PREFIX "${name}.")
    if(NOT BUILD_TESTING OR ARG_NO_DESK)
        return()
    endif()
    foreach(wm IN LISTS VELMORA_DESK_WINDOW_MANAGERS)
        add_test(NAME ${name}.${wm}.laptops
            COMMAND velmora_desk_sweep --desk-wm=${wm} $<TARGET_FILE:${name}>
                    --gtest_filter=Fonts.EveryWindowShowsItsTextsWhole)
        set_tests_properties(${name}.${wm}.laptops PROPERTIES
            LABELS "fonts;desk" SKIP_RETURN_CODE 77 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endforeach()
endfunction()

if(BUILD_TESTING)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

# velmora_add_shared_library(<name> EXPORT_DEFINE <DEFINE> SOURCES <files...>)
# A shared library that exports only what its export macro marks. Its export
# header follows one pattern (see platform/PlatformExport.h):
#     #if defined(<DEFINE>)  -> Q_DECL_EXPORT  #else  -> Q_DECL_IMPORT
# The library lands beside the programs' lib/ folder when installed. Link a
# static library holding process-wide state (clock, registry store, error
# reporter) into it only through that library's own shared form, never a copy.
function(velmora_add_shared_library name)
    cmake_parse_arguments(ARG "" "EXPORT_DEFINE" "SOURCES" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    if(ARG_EXPORT_DEFINE)
        target_compile_definitions(${name} PRIVATE ${ARG_EXPORT_DEFINE})
    endif()
    # Static libraries linked in stay inside: only the marked API leaves.
    target_link_options(${name} PRIVATE "LINKER:--exclude-libs,ALL")
    install(TARGETS ${name} LIBRARY DESTINATION lib)
endfunction()

# velmora_add_program(<Name> SOURCES <files...> LIBS <targets...> [NO_SMOKE_TEST])
# A program of the suite: the executable <Name> (main.cpp uses the start in
# common/program/Program.h), linked with that start and the styled buttons,
# installed into the program folder, registered for the launcher's tool
# inventory at install, and a smoke test <name>_program_smoke_test that starts
# it offscreen, waits until its event loop answers a later start and closes it.
function(velmora_add_program name)
    cmake_parse_arguments(ARG "NO_SMOKE_TEST" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} VelmoraProgram VelmoraZuvaroAtStart)
    install(TARGETS ${name} RUNTIME DESTINATION .)
    velmora_stamp_version(${name})
    velmora_register_tools_at_install()
    if(BUILD_TESTING AND NOT ARG_NO_SMOKE_TEST)
        string(TOLOWER ${name} lower)
        set(test ${lower}_program_smoke_test)
        velmora_add_test(${test}
            SOURCES ${PROJECT_SOURCE_DIR}/testsupport/program_smoke_test.cpp
            LIBS VelmoraInstance VelmoraTestSupport)
        add_dependencies(${test} ${name})
        target_compile_definitions(${test} PRIVATE
            VELMORA_PROGRAM_EXE="$<TARGET_FILE:${name}>" VELMORA_PROGRAM_NAME="${name}"
            VELMORA_PROGRAM_SMOKE_SUITE=${name}ProgramSmoke)
    endif()
endfunction()

# The installed programs are written into the registry's tool inventory once,
# after everything is installed (so at the end of the top-level folder).
function(velmora_register_tools_at_install)
    get_property(done GLOBAL PROPERTY VELMORA_TOOL_REGISTRY_DEFERRED)
    if(NOT done)
        set_property(GLOBAL PROPERTY VELMORA_TOOL_REGISTRY_DEFERRED TRUE)
        cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL velmora_install_tool_registry)
    endif()
endfunction()

function(velmora_install_tool_registry)
    if(NOT TARGET velmora_register_tools)
        return()
    endif()
    install(CODE "
        execute_process(
            COMMAND \"$<TARGET_FILE:velmora_register_tools>\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\"
            RESULT_VARIABLE velmora_rc)
        if(NOT velmora_rc EQUAL 0)
            message(WARNING \"The tools could not be registered (\${velmora_rc}).\")
        endif()")
endfunction()

# velmora_stamp_version(<target>)
# Compiles the suite's file version into <target>, where the updater's
# inventory reads it. Four parts: major.minor.0.patch, so that the version the
# updater shows (parts one, two and four) is the suite's version.
function(velmora_stamp_version target)
    get_target_property(stamped ${target} VELMORA_STAMPED)
    if(stamped)
        return()
    endif()
    set_target_properties(${target} PROPERTIES VELMORA_STAMPED TRUE)
    set(stamp ${PROJECT_SOURCE_DIR}/common/version/VersionStamp.cpp)
    target_sources(${target} PRIVATE ${stamp})
    set_source_files_properties(${stamp} TARGET_DIRECTORY ${target} PROPERTIES
        COMPILE_DEFINITIONS
        "VELMORA_FILE_VERSION=\"${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.${PROJECT_VERSION_PATCH}\"")
endfunction()

# Stamps every program of the suite that this build makes; called once the
# whole tree is configured.
function(velmora_stamp_programs)
    foreach(program Velmora Lotrava Tikora Rezumo Dorvimo Postelo Surfano Holvento Kivento
            Morbeku Glintavo Presido Renuvik)
        if(TARGET ${program})
            velmora_stamp_version(${program})
        endif()
    endforeach()
endfunction()
