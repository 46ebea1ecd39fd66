# The music language: song start (split + eight compilations) against the
# one-frame budget, and the sequencer's per-sample countdown.
add_executable(music_bench ${CMAKE_CURRENT_LIST_DIR}/music_bench.cpp)
target_link_libraries(music_bench PRIVATE pelundario_music benchmark::benchmark benchmark::benchmark_main)
