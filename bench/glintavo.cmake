velmora_add_bench(bench_glintavo SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/glintavo_bench.cpp
    LIBS GlintavoCore VelmoraSettingsFile Qt6::Core)
