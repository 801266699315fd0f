velmora_add_bench(bench_presido SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/presido_bench.cpp
    LIBS PresidoCore)
