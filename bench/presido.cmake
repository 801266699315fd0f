velmora_add_bench(bench_presido SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/presido_bench.cpp
    LIBS PresidoCore)
velmora_add_bench(bench_presido_print SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/presido_print_bench.cpp
    LIBS PresidoPrint Qt6::Gui)
