# inih, the INI parser the settings files are read with, as Inih::Inih: Debian's libinih-dev, and
# for Windows the same source built by scripts/windows/deps.sh. Debian builds it with
# INI_HANDLER_LINENO, which its ini.h does not say: code that includes it is told here. Other
# builds of inih (MSYS2's, vcpkg's) have upstream's default, a handler without the line number.
option(AUTH_INIH_HANDLER_LINENO "inih calls the handler with the line number, as Debian builds it"
       ON)
if(NOT TARGET Inih::Inih)
  find_path(INIH_INCLUDE_DIR ini.h REQUIRED)
  find_library(INIH_LIBRARY inih REQUIRED)
  add_library(Inih::Inih UNKNOWN IMPORTED)
  set_target_properties(Inih::Inih PROPERTIES IMPORTED_LOCATION ${INIH_LIBRARY}
                        INTERFACE_INCLUDE_DIRECTORIES ${INIH_INCLUDE_DIR})
  if(AUTH_INIH_HANDLER_LINENO)
    set_target_properties(Inih::Inih PROPERTIES INTERFACE_COMPILE_DEFINITIONS INI_HANDLER_LINENO=1)
  endif()
endif()
