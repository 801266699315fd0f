# The start-up comparison: a bare Qt Widgets program that shows one window,
# measured beside Velmora by startup_bench.py.
add_executable(bench_bare_window ${CMAKE_CURRENT_SOURCE_DIR}/startup_bench.cpp)
target_link_libraries(bench_bare_window PRIVATE Qt6::Widgets)
