velmora_add_bench(bench_htmldecode SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/htmldecode_bench.cpp LIBS VelmoraSupport)
