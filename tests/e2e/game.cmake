# The real game played in a virtual X server: choose Endless by keyboard,
# play, check the play screen, close, check the exit code and ranking.dat.
# Closes the window with the title test's close tool.
if(TARGET pelundario)
  set(game_e2e_binary $<TARGET_FILE:pelundario>)
else()
  set(game_e2e_binary ${PELUNDARIO_GAME_DIR}/pelundario)  # absent: the test skips
endif()
add_test(NAME e2e_game_endless
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/game_e2e.sh ${game_e2e_binary} $<TARGET_FILE:title_close>)
set_tests_properties(e2e_game_endless PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 60)

# A logout's SIGTERM while the "death" box is up ends the game.
add_test(NAME e2e_death_box_sigterm
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/death_box_e2e.sh ${game_e2e_binary})
set_tests_properties(e2e_death_box_sigterm PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 60)
