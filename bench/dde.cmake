velmora_add_bench(bench_dde SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/dde_bench.cpp LIBS VelmoraDde)
