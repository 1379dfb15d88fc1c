# Which platform files a build takes. The desktop build: ICU, libcurl and a frame loop of our own
# (src/engine/platform/desktop/ and the shared platform files). The browser build (emcmake, see cmake/Web.cmake):
# the same sources with src/engine/platform/web/ in place of the desktop-only files.
set(QUILLO_DESKTOP_ONLY_SOURCES
  src/engine/platform/HttpClient.cpp) # libcurl; the browser's twin is web/HttpClient.cpp

function(quillo_platform_sources var)
  set(sources ${${var}})
  if(EMSCRIPTEN)
    list(FILTER sources EXCLUDE REGEX "/src/engine/platform/desktop/")
    foreach(f ${QUILLO_DESKTOP_ONLY_SOURCES})
      list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${f})
    endforeach()
  else()
    list(FILTER sources EXCLUDE REGEX "/src/engine/platform/web/")
  endif()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()
