velmora_add_bench(bench_bar SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bar_bench.cpp
    LIBS VelmoraLauncherApp VelmoraLauncherBar VelmoraLauncherStartup VelmoraLauncherSettings VelmoraSharedDb VelmoraDde
         Faltari VelmoraTestSupport Qt6::Widgets)
