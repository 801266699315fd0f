velmora_add_bench(bench_messagecentre SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/messagecentre_bench.cpp
    LIBS VelmoraLauncherMessageCentre VelmoraErrors Qt6::Widgets)
