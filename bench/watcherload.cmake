velmora_add_bench(bench_watcherload SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/watcherload_bench.cpp
    LIBS LotravaLoader Quellin VelmoraTestSupport VelmoraSharedDb VelmoraDb VelmoraPlatform)
target_compile_definitions(bench_watcherload PRIVATE VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
