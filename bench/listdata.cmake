velmora_add_bench(bench_listdata SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/listdata_bench.cpp
    LIBS VelmoraData VelmoraSharedDb VelmoraTestSupport)
