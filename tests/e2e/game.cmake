# The real game played in a virtual X server: choose Endless by keyboard,
# play, check the play screen, close, check the exit code and ranking.dat.
# Closes the window with the title test's close tool.
add_test(NAME e2e_game_endless
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/game_e2e.sh ${e2e_game} $<TARGET_FILE:title_close>)
set_tests_properties(e2e_game_endless PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 60)

# A logout's SIGTERM while the "death" box is up ends the game.
add_test(NAME e2e_death_box_sigterm
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/death_box_e2e.sh ${e2e_game})
set_tests_properties(e2e_death_box_sigterm PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 60)
# So does the hang-up of a closed terminal.
add_test(NAME e2e_death_box_sighup
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/death_box_e2e.sh ${e2e_game} HUP)
set_tests_properties(e2e_death_box_sighup PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 60)

# SIGTERM with the sound device stuck in its open, SIGHUP on the title, a
# ranking lock kept by another process: each still ends the game at once.
add_test(NAME e2e_signals
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/signals_e2e.sh ${e2e_game})
set_tests_properties(e2e_signals PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 90)
