if(TARGET QuellinParsers)
    velmora_add_bench(bench_parsers
        SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/parsers_bench.cpp
        LIBS QuellinParsers Qt6::Core)
    target_compile_definitions(bench_parsers PRIVATE
        VELMORA_PARSER_FIXTURES="${CMAKE_SOURCE_DIR}/marketplace-access/tests/fixtures")
endif()
