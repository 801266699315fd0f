find_package(PkgConfig REQUIRED)
pkg_check_modules(AUCTIONDATA_BENCH_SQLCIPHER REQUIRED IMPORTED_TARGET sqlcipher)
velmora_add_bench(bench_auctiondata SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/auctiondata_bench.cpp
    LIBS VelmoraData VelmoraSharedDb VelmoraDb PkgConfig::AUCTIONDATA_BENCH_SQLCIPHER)
