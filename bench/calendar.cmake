velmora_add_bench(bench_calendar SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/calendar_bench.cpp
    LIBS DorvimoUi DorvimoCore VelmoraTestSupport VelmoraSharedDb VelmoraDb VelmoraPlatform Qt6::Widgets)
