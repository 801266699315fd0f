# The updater's download and unpacking against bare Qt Network and libzip; the
# local server is the test suite's fake, so it needs the test support library.
if(TARGET VelmoraTestSupport)
    velmora_add_bench(bench_updater SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/updater_bench.cpp
        LIBS RenuvikCore VelmoraTestSupport PkgConfig::LIBZIP Qt6::Network)
endif()
