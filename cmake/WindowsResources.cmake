# The Windows resources of both programs: the icon (src/app/desktop/Project1.ico, made by
# scripts/windows/icons.sh), version information from the project's version, and the application
# manifest (cmake/windows/program.manifest.in). The names below are the project's to fill.
set(AUTH_PRODUCT "Authenticate Client" CACHE STRING
    "Product name in the programs' version information")
set(AUTH_COMPANY "Example Company" CACHE STRING
    "Company name in the version information and the installer")
set(AUTH_COPYRIGHT "Copyright (C) Example Company" CACHE STRING
    "Copyright in the version information")
set(AUTH_APP_ID org.example.AuthenticateClient)

# windows_resources(TARGET DESCRIPTION): compiles the resources of TARGET.exe into it.
function(windows_resources target description)
  set(RESOURCE_NAME ${target})
  set(RESOURCE_DESCRIPTION ${description})
  set(RESOURCE_VERSION ${PROJECT_VERSION}.0)
  string(REPLACE "." "," RESOURCE_VERSION_COMMAS ${RESOURCE_VERSION})
  set(RESOURCE_ICON ${PROJECT_SOURCE_DIR}/src/app/desktop/Project1.ico)
  set(dir ${CMAKE_BINARY_DIR}/windows-resources/${target})
  set(RESOURCE_MANIFEST ${dir}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.manifest.in ${RESOURCE_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.rc.in ${dir}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${dir}/${target}.rc)
  # The script brings the manifest; MSVC's linker would add one of its own under the same id.
  if(MSVC)
    target_link_options(${target} PRIVATE /MANIFEST:NO)
  endif()
  # windres sees no change of the files the script names.
  set_property(SOURCE ${dir}/${target}.rc TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS
               ${RESOURCE_ICON} ${RESOURCE_MANIFEST})
endfunction()

windows_resources(Project1 "${AUTH_PRODUCT}")
windows_resources(userauth "${AUTH_PRODUCT} (command line)")
