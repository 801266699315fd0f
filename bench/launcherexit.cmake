# The launcher's end on the road through the update check at its start,
# beside its end without the check, on an X server with a window manager.
velmora_add_bench(bench_launcher_exit SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/launcherexit_bench.cpp
    LIBS VelmoraX11Desk VelmoraDde Qt6::Network)
add_dependencies(bench_launcher_exit Velmora Renuvik)
