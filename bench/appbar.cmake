velmora_add_bench(bench_appbar SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/appbar_bench.cpp
    LIBS VelmoraAppBarFakes)
