velmora_add_bench(bench_mailmanager SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mailmanager_bench.cpp
    LIBS PosteloCore VelmoraSharedDb)
