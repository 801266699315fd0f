if(TARGET SurfanoUi AND TARGET VelmoraTestSupport)
    velmora_add_bench(bench_browser SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/browser_bench.cpp
        LIBS SurfanoUi Quellin VelmoraSharedDb VelmoraDb VelmoraTestSupport VelmoraPlatform
             Qt6::Widgets)
endif()
