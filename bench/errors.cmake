velmora_add_bench(bench_errors SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/errors_bench.cpp LIBS VelmoraErrors)
