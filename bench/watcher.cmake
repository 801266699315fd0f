velmora_add_bench(bench_watcher SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/watcher_bench.cpp
    LIBS LotravaCore)
velmora_add_bench(bench_watcher_db SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/watcher_db_bench.cpp
    LIBS LotravaCore VelmoraSharedDb VelmoraDb)
