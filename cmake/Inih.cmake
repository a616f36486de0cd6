# inih, the INI parser the settings files are read with (Debian's libinih-dev), as Inih::Inih.
if(NOT TARGET Inih::Inih)
  find_path(INIH_INCLUDE_DIR ini.h REQUIRED)
  find_library(INIH_LIBRARY inih REQUIRED)
  add_library(Inih::Inih UNKNOWN IMPORTED)
  set_target_properties(Inih::Inih PROPERTIES IMPORTED_LOCATION ${INIH_LIBRARY}
                        INTERFACE_INCLUDE_DIRECTORIES ${INIH_INCLUDE_DIR})
endif()
