velmora_add_bench(bench_rating SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/rating_bench.cpp
    LIBS RezumoUi RezumoCore Quellin VelmoraData VelmoraTestSupport VelmoraSharedDb VelmoraDb
         VelmoraPlatform Qt6::Widgets Qt6::Gui)
