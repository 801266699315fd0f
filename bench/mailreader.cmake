velmora_add_bench(bench_mailreader SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mailreader_bench.cpp
    LIBS PosteloUi PosteloCore VelmoraSharedDb Qt6::Gui)
target_compile_definitions(bench_mailreader PRIVATE VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
