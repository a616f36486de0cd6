# The Debian package, by CPack's DEB generator (cpack -G DEB in the build folder): both programs
# stripped, the desktop entry, icons and metainfo (installed by src/app), a man page for each
# program made from its --help by help2man, bash completion for userauth, the dependencies from
# dpkg-shlibdeps, and the machine's settings file /etc/xdg/AuthenticateClient/settings.ini as a
# conffile. That file belongs to the package only: `cmake --install` into a prefix leaves it out.
if(WIN32 OR AUTH_SANITIZE)
  return()
endif()
set(AUTH_PACKAGING ON)
set(PACKAGE_NAME authenticate-client)
set(PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(PACKAGE_BUILD_DIR ${PROJECT_BINARY_DIR}/packaging)
set(DOC_DIR share/doc/${PACKAGE_NAME})
find_program(HELP2MAN help2man)
find_program(GZIP gzip REQUIRED)

# Man pages, from what each program's --help and --version say with no settings files of the
# build machine's: the per-user file is shown as ~/.config/...
if(HELP2MAN)
  set(MAN_PAGES)
  foreach(program Project1 userauth)
    if(program STREQUAL Project1)
      set(summary "call the UserAuth operation of the Authenticate web service in a window")
    else()
      set(summary "call the UserAuth operation of the Authenticate web service for AuthIDs")
    endif()
    set(page ${PACKAGE_BUILD_DIR}/${program}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PACKAGE_BUILD_DIR}
      COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_CONFIG_DIRS --unset=XDG_CONFIG_HOME HOME=~
              ${HELP2MAN} --no-info --section=1 --name=${summary}
              --include=${PACKAGING_DIR}/man-files.h2m
              --output=${PACKAGE_BUILD_DIR}/${program}.1 $<TARGET_FILE:${program}>
      COMMAND ${GZIP} -9nf ${PACKAGE_BUILD_DIR}/${program}.1
      DEPENDS ${program} ${PACKAGING_DIR}/man-files.h2m VERBATIM)
    list(APPEND MAN_PAGES ${page})
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${MAN_PAGES})
  install(FILES ${MAN_PAGES} DESTINATION share/man/man1)
endif()

set(CHANGELOG ${PACKAGE_BUILD_DIR}/changelog.gz)
add_custom_command(OUTPUT ${CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PACKAGE_BUILD_DIR}
  COMMAND ${GZIP} -9nc ${PACKAGING_DIR}/changelog > ${CHANGELOG}
  DEPENDS ${PACKAGING_DIR}/changelog)
add_custom_target(package_changelog ALL DEPENDS ${CHANGELOG})
install(FILES ${CHANGELOG} ${PACKAGING_DIR}/copyright DESTINATION ${DOC_DIR})
install(FILES ${PACKAGING_DIR}/userauth.bash-completion
        DESTINATION share/bash-completion/completions RENAME userauth)
install(FILES ${PACKAGING_DIR}/settings.ini DESTINATION /etc/xdg/AuthenticateClient
        COMPONENT machine_settings EXCLUDE_FROM_ALL)
file(WRITE ${PACKAGE_BUILD_DIR}/conffiles "/etc/xdg/AuthenticateClient/settings.ini\n")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified machine_settings)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Authenticate client developers <authclient@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs a platform plugin and a font for its Chinese labels; https, the system's CAs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-qpa-plugins, fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n, ca-certificates")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "client of the Authenticate web service")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Project1 is a small window that sends an authentication text to the UserAuth
operation of the Authenticate SOAP service and shows the card type, user name
and identity number of the answer. userauth makes the same call from the
command line for one AuthID or a batch, as text, TSV or JSON Lines.

The service is found through its WSDL document, named in
/etc/xdg/AuthenticateClient/settings.ini, a user's own settings file, or the
command line.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PACKAGE_BUILD_DIR}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
