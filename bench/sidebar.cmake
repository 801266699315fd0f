velmora_add_bench(bench_sidebar SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sidebar_bench.cpp
    LIBS Faltari Qt6::Widgets)
