velmora_add_bench(bench_smtp SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/smtp_bench.cpp
    LIBS PosteloCore Qt6::Network)
target_compile_definitions(bench_smtp PRIVATE VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
