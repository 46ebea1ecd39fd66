# The whole game headless: a long replay with sound rendered in lock-step,
# in frames per second of CPU.
add_executable(app_bench ${CMAKE_CURRENT_LIST_DIR}/app_bench.cpp)
target_link_libraries(app_bench PRIVATE pelundario_app benchmark::benchmark)
target_compile_definitions(app_bench PRIVATE
  PELUNDARIO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" PELUNDARIO_GAME_DIR="${PELUNDARIO_GAME_DIR}")
if(TARGET pelundario)
  add_dependencies(app_bench pelundario)  # the pictures and songs of the game folder
endif()
