# The start-up comparison: a bare Qt Widgets program that shows one window,
# measured beside Velmora by startup_bench.py (offscreen) and by
# bench_startup_x11 (on an X server with a window manager, to the window's map).
add_executable(bench_bare_window ${CMAKE_CURRENT_SOURCE_DIR}/startup_bench.cpp)
target_link_libraries(bench_bare_window PRIVATE Qt6::Widgets)

find_package(PkgConfig REQUIRED)
pkg_check_modules(STARTUP_BENCH_XCB REQUIRED IMPORTED_TARGET xcb)
velmora_add_bench(bench_startup_x11 SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/startup_x11_bench.cpp
    LIBS PkgConfig::STARTUP_BENCH_XCB)
add_dependencies(bench_startup_x11 bench_bare_window Velmora)
