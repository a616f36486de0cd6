# Qt's translation tools, found as Qt's own CMake packages find them: the LinguistTools package's
# targets where it is installed (Debian's qt6-tools-dev), else the programs in the Qt 6
# installation's own folders, searched before PATH (a Qt 5 qtchooser puts an lrelease of its own
# there). A cross build takes them from the host's Qt (QT_HOST_PATH).
#
# Sets AUTH_LRELEASE and AUTH_LUPDATE: what a custom command or a test runs. Either can be set on
# the command line to a program of one's choice.
find_package(Qt6 QUIET COMPONENTS LinguistTools)

set(_qt_tool_hints)
foreach(prefix IN ITEMS "${QT_HOST_PATH}" "${QT6_INSTALL_PREFIX}")
  if(prefix)
    foreach(dir IN ITEMS "${QT6_HOST_INFO_BINDIR}" "${QT6_HOST_INFO_LIBEXECDIR}"
                         "${QT6_INSTALL_BINS}" "${QT6_INSTALL_LIBEXECS}")
      if(dir)
        list(APPEND _qt_tool_hints "${prefix}/${dir}")
      endif()
    endforeach()
  endif()
endforeach()

foreach(tool IN ITEMS lrelease lupdate)
  string(TOUPPER ${tool} name)
  if(AUTH_${name})
    set(_found "${AUTH_${name}}, as given")
  elseif(TARGET Qt6::${tool})
    set(AUTH_${name} $<TARGET_FILE:Qt6::${tool}>)
    set(_found "Qt6::${tool} of Qt's LinguistTools")
  else()
    find_program(AUTH_${name}_PROGRAM NAMES ${tool}-qt6 ${tool} HINTS ${_qt_tool_hints}
                 DOC "Qt 6's ${tool}")
    if(NOT AUTH_${name}_PROGRAM)
      message(FATAL_ERROR "Qt 6's ${tool} not found (Debian: qt6-l10n-tools); "
                          "set AUTH_${name} to its path")
    endif()
    set(AUTH_${name} ${AUTH_${name}_PROGRAM})
    set(_found ${AUTH_${name}})
  endif()
  message(STATUS "Qt's ${tool}: ${_found}")
endforeach()
unset(_found)
unset(_qt_tool_hints)
