# What is installed is enough to play: no compiler, voice or picture set is needed any more. Bake before installing.
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(made ${CMAKE_BINARY_DIR}/packaging)

if(NOT BLORVY_HARDENING)
    install(CODE "message(WARNING \"These programs are built without the distribution's hardening flags: for a package \
to hand out, configure with -DBLORVY_TESTS=OFF, as ./play does, or with -DBLORVY_HARDENING=ON.\")")
endif()
install(TARGETS blorvy blorvy-server RUNTIME DESTINATION bin)
install(PROGRAMS ${packaging}/blorvy-start DESTINATION bin)
install(TARGETS blorvy-web RUNTIME DESTINATION lib/blorvy)
# The stand-in for the web engine's speech libraries with its links under their names, and the display that draws
# nothing with the file that leads the graphics library to it.
install(TARGETS blorvy-web-stand-in blorvy-web-display LIBRARY DESTINATION lib/blorvy/web-stand-ins)
install(DIRECTORY ${CMAKE_BINARY_DIR}/web-stand-ins DESTINATION lib/blorvy FILES_MATCHING PATTERN "*.so.*"
                                                                                  PATTERN "*.json")
install(CODE "if(NOT EXISTS \"${CMAKE_BINARY_DIR}/content/boot.txt\")
    message(FATAL_ERROR \"There is no baked content. Build the target 'content' first.\")
endif()")
install(DIRECTORY ${CMAKE_BINARY_DIR}/content DESTINATION share/blorvy)
# The bake hard-links the files that several paths share; copied, they would be stored over and over.
install(CODE "execute_process(COMMAND bash ${packaging}/link-duplicates ${CMAKE_BINARY_DIR}/content
                                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/blorvy/content\"
                              COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${CMAKE_BINARY_DIR}/content/app_icon.png DESTINATION share/icons/hicolor/256x256/apps RENAME blorvy.png)
install(FILES ${packaging}/blorvy.desktop DESTINATION share/applications)

# Manual pages, from the programs' own --help.
set(manuals
    "blorvy|6|$<TARGET_FILE:blorvy>|phonics and early-reading game for children of four to seven||blorvy-start(6), blorvy-server(1)"
    "blorvy-start|6|${packaging}/blorvy-start|start the game, making the family's account the first time||blorvy(6), blorvy-server(1)"
    "blorvy-server|1|$<TARGET_FILE:blorvy-server>|the account server of Blorvy Puxes|serve,add-account,set-password,add-learner,set-lesson,order-assessment,list|blorvy(6)")
foreach(manual IN LISTS manuals)
    string(REPLACE "|" ";" manual "${manual}")
    list(GET manual 0 name)
    list(GET manual 1 section)
    list(GET manual 2 program)
    list(GET manual 3 summary)
    list(GET manual 4 subcommands)
    list(GET manual 5 see)
    install(CODE "execute_process(COMMAND ${CMAKE_COMMAND} -DPROGRAM=${program} -DNAME=${name} -DSECTION=${section}
                                          \"-DSUMMARY=${summary}\" -DVERSION=${PROJECT_VERSION}
                                          \"-DSUBCOMMANDS=${subcommands}\" \"-DSEE=${see}\"
                                          -DOUT=${made}/${name}.${section}.gz -P ${packaging}/manual.cmake
                                  COMMAND_ERROR_IS_FATAL ANY)")
    install(FILES ${made}/${name}.${section}.gz DESTINATION share/man/man${section})
endforeach()

configure_file(${packaging}/changelog.in ${made}/changelog @ONLY)
install(CODE "execute_process(COMMAND gzip -9nkf ${made}/changelog COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${made}/changelog.gz ${packaging}/copyright README.md NOTICE DESTINATION share/doc/blorvy)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_CONTACT "The Blorvy Puxes developers <developers@blorvy.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "phonics and early-reading game for children of four to seven")
file(READ ${packaging}/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
string(STRIP "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_BLORVY_BUILD ${CMAKE_BINARY_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${packaging}/dependencies.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${packaging}/installed-size.cmake)
# These are found while the game runs, so the linker does not know of them. The menu's launcher asks in zenity's dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-sil-andika, fonts-nanum, libegl1, libgl1, libgl1-mesa-dri, zenity")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates, xdg-utils")
include(CPack)
