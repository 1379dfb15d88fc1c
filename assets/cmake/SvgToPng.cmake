# cmake -DRSVG=<rsvg-convert> -DSVG=<in.svg> -DPNG=<out.png> -P SvgToPng.cmake
# The PNG takes the SVG's own width and height in pixels. A broken SVG leaves an empty PNG and a warning:
# the build goes on and the game shows its placeholder for that picture (and logs it).
execute_process(COMMAND ${RSVG} ${SVG} -o ${PNG}.part RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(rc EQUAL 0)
  file(RENAME ${PNG}.part ${PNG})
else()
  file(REMOVE ${PNG}.part)
  string(STRIP "${err}" err)
  message(WARNING "art: ${SVG} could not be converted (${err}); the game shows the placeholder for it")
  file(WRITE ${PNG} "")
endif()
