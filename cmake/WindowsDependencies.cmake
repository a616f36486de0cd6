# What a Windows build adds to libcurl, libxml2 and libcrypto. CMake's find modules know nothing
# of static builds: a static library needs its define and the system libraries it calls.
option(AUTH_STATIC_DEPENDENCIES "libcurl, libxml2 and libcrypto are static libraries" OFF)
if(AUTH_STATIC_DEPENDENCIES)
  set_property(TARGET CURL::libcurl APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB)
  set_property(TARGET CURL::libcurl APPEND PROPERTY INTERFACE_LINK_LIBRARIES
               bcrypt advapi32 crypt32 secur32 ws2_32)
  set_property(TARGET LibXml2::LibXml2 APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS
               LIBXML_STATIC)
  set_property(TARGET LibXml2::LibXml2 APPEND PROPERTY INTERFACE_LINK_LIBRARIES ws2_32)
  set_property(TARGET OpenSSL::Crypto APPEND PROPERTY INTERFACE_LINK_LIBRARIES ws2_32 crypt32)
endif()

# Wide (UTF-16) Windows calls throughout; no min/max macros in the way of the standard library.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)

# MinGW programs carry their C and C++ runtimes, so each .exe runs on its own.
if(MINGW)
  add_link_options(-static)
endif()
