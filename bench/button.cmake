velmora_add_bench(bench_button SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/button_bench.cpp
    LIBS Zuvaro Qt6::Widgets)
