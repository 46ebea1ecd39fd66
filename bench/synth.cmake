# The mixer's real-time factor and the request-to-device latency (through the
# SDL sound device, so not in a build without SDL).
if(TARGET pelundario_platform_sdl)
  add_executable(synth_bench ${CMAKE_CURRENT_LIST_DIR}/synth_bench.cpp)
  target_link_libraries(synth_bench PRIVATE pelundario_synth pelundario_platform_sdl benchmark::benchmark)
endif()
