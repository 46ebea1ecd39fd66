# Installing the game and its music tool the way a desktop expects, and the
# Debian package made from the same rules (cpack -G DEB in the build tree).
# A package build is configured with -DCMAKE_INSTALL_PREFIX=/usr.
include(GNUInstallDirs)

# The last place the game looks for its img/ and bgm/, after the working
# directory, its own folder and ../share/pelundario beside it.
set(PELUNDARIO_DATA_DIR "${CMAKE_INSTALL_FULL_DATADIR}/pelundario" CACHE PATH
  "Folder the game's img/ and bgm/ are installed to")
if(TARGET pelundario_app)
  target_compile_definitions(pelundario_app PRIVATE PELUNDARIO_DATA_DIR="${PELUNDARIO_DATA_DIR}")
endif()

# Debian keeps games, and a games package's programs, in /usr/games; any
# other prefix gets them in bin/. The game finds ../share/pelundario beside
# itself from either.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(pelundario_game_bindir games)
else()
  set(pelundario_game_bindir ${CMAKE_INSTALL_BINDIR})
endif()
set(PELUNDARIO_GAME_BINDIR ${pelundario_game_bindir} CACHE STRING
  "Folder under the prefix the game and its music tool are installed to")
foreach(program pelundario pelundario-mml)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${PELUNDARIO_GAME_BINDIR})
  endif()
endforeach()

# DESTINATION is relative, so a staged or packaged tree matches the
# compiled-in folder only when it is PELUNDARIO_DATA_DIR's prefix; the game
# finds ../share/pelundario beside itself either way.
install(DIRECTORY data/img data/bgm data/demo DESTINATION ${CMAKE_INSTALL_DATADIR}/pelundario)

set(pelundario_app_id org.pelundario.pelundario)
install(FILES dist/${pelundario_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/${pelundario_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128)
  install(FILES dist/icons/pelundario-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME pelundario.png)
endforeach()
install(FILES dist/pelundario.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
# Man pages and the changelog go in compressed, as Debian's policy has them;
# -n leaves the file's name and time out, so each build makes the same bytes.
find_program(PELUNDARIO_GZIP gzip)
set(pelundario_gz_dir ${CMAKE_BINARY_DIR}/compressed)
set(pelundario_gz_files "")
foreach(source dist/man/pelundario.6 dist/man/pelundario-mml.1 dist/changelog)
  get_filename_component(name ${source} NAME)
  set(out ${pelundario_gz_dir}/${name}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pelundario_gz_dir}
    COMMAND sh -c "\"$0\" -9n -c \"$1\" > \"$2\"" ${PELUNDARIO_GZIP}
      ${PROJECT_SOURCE_DIR}/${source} ${out}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    COMMENT "Compressing ${name}" VERBATIM)
  list(APPEND pelundario_gz_files ${out})
endforeach()
add_custom_target(pelundario_compressed_docs ALL DEPENDS ${pelundario_gz_files})
install(FILES ${pelundario_gz_dir}/pelundario.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${pelundario_gz_dir}/pelundario-mml.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${pelundario_gz_dir}/changelog.gz dist/copyright README.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelundario)
set(CPACK_PACKAGE_VENDOR "Pelundario")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling-pair puzzle game with its own chiptune music")
# Lines of at most 80 characters: CPack writes each as a line of the control file.
set(CPACK_PACKAGE_DESCRIPTION "Pairs of pieces fall into an 8 x 10 field; three equal pieces in a
line are eaten, and the pieces above fall and chain. Three modes with a
ranking each; the music and sound come from the game's own synthesizer.
Includes pelundario-mml, the tool for its songs.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://pelundario.c-seed-e984029d.example/")
set(CPACK_PACKAGE_CONTACT "Pelundario maintainers <maintainers@users.noreply.c-seed-e984029d.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The library dependencies (SDL2, the C++ runtime) are read off the programs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
