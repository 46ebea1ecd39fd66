# The mixer's real-time factor and the request-to-device latency.
add_executable(synth_bench ${CMAKE_CURRENT_LIST_DIR}/synth_bench.cpp)
target_link_libraries(synth_bench PRIVATE pelundario_synth benchmark::benchmark)
