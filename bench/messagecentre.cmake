velmora_add_bench(bench_messagecentre SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/messagecentre_bench.cpp
    LIBS VelmoraMessageCentre VelmoraErrors Qt6::Widgets)
