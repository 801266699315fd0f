velmora_add_bench(bench_quellin SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/quellin_bench.cpp
    LIBS Quellin VelmoraPlatform)
