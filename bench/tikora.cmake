velmora_add_bench(bench_tikora SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tikora_bench.cpp
    LIBS TikoraUi TikoraCore VelmoraCountdownList Quellin VelmoraTestSupport VelmoraSharedDb
         VelmoraDb VelmoraData VelmoraPlatform Qt6::Widgets)
target_compile_definitions(bench_tikora PRIVATE VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
