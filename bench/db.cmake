velmora_add_bench(bench_db SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/db_bench.cpp
    LIBS VelmoraSharedDb PkgConfig::SQLCIPHER)
