# cmake -DLISTA=<capturas.cmake> -P CapturasManual.cmake: the pictures of the screens for the
# operator's manual, taken by the tests that show those screens, each test program on a virtual
# X server of its own (the real window style, as the operator sees it). LISTA sets FIGURAS (the
# folder of the pictures, emptied first), XVFB_RUN, CARIMBO (touched at the end) and CAPTURAS,
# three items a run: the program, the folder it runs in and its gtest filter. A run that fails
# is warned of and the others go on: the manual then says which figure is missing.
include(${LISTA})
file(REMOVE_RECURSE ${FIGURAS})
file(MAKE_DIRECTORY ${FIGURAS})
set(ENV{QT_QPA_PLATFORM} xcb)
set(ENV{TESSALY_EXIGE_X11} 1)
set(ENV{TESSALY_CAPTURAS} ${FIGURAS})
set(ENV{TESSALY_CAPTURA} ${FIGURAS})
# as the tests on Xvfb: the X keyboard library's strndup() of a buffer without a final zero
set(ENV{ASAN_OPTIONS} "abort_on_error=1:detect_leaks=0")
list(LENGTH CAPTURAS n)
set(i 0)
while(i LESS n)
  math(EXPR j "${i} + 1")
  math(EXPR k "${i} + 2")
  list(GET CAPTURAS ${i} programa)
  list(GET CAPTURAS ${j} pasta)
  list(GET CAPTURAS ${k} filtro)
  get_filename_component(nome ${programa} NAME)
  execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${programa} --gtest_filter=${filtro}
    WORKING_DIRECTORY ${pasta}
    RESULT_VARIABLE rc
    OUTPUT_FILE ${FIGURAS}/../${nome}.log
    ERROR_FILE ${FIGURAS}/../${nome}.log
    TIMEOUT 900)
  if(NOT rc EQUAL 0)
    message(WARNING "Figuras do manual: ${nome} terminou com ${rc} (${FIGURAS}/../${nome}.log)")
  endif()
  math(EXPR i "${i} + 3")
endwhile()
file(TOUCH ${CARIMBO})
