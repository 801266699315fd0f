# Cutting the description out of a large item page against one scan of it.
velmora_add_bench(bench_holvento SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/holvento_bench.cpp
    LIBS HolventoCore)
