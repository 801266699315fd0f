velmora_add_bench(bench_watchwindow SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/watchwindow_bench.cpp
    LIBS LotravaWindow LotravaCore VelmoraSharedDb VelmoraDb VelmoraWidgets Qt6::Widgets)
