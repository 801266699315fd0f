if(TARGET VelmoraTestSupport)
    velmora_add_bench(bench_checks SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/checks_bench.cpp
        LIBS VelmoraLauncherChecks VelmoraListData VelmoraSharedDb VelmoraTestSupport
            VelmoraPlatform Quellin)
    target_compile_definitions(bench_checks PRIVATE
        VELMORA_PAGE_FIXTURES="${PROJECT_SOURCE_DIR}/marketplace-access/tests/fixtures")
endif()
