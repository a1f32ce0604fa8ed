# tessaly_library(<name> [EMBEDDED_DATABASE] [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [TEST_LIBS ...])
#
# Declares the one library of the current folder from every .cpp in it (and in its internal/
# subfolder) that is not a test, and one test program from the folder's *_test.cpp files (its
# testsupport/ helpers a library of their own, which other folders' test programs link too).
# Tests run from the folder itself, so testdata/ is found by relative path; the source tree (with
# its Schemas/ and data/ folders) is given as TESSALY_SOURCE_DIR.
#
# With TESSALY_PCH the standard, Qt and GoogleTest headers every unit of a folder includes are
# precompiled once per target: parsing them was most of each file's compile time under clang
# (gcc's precompiled headers are large enough to gain nothing, so it is off there by default).
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(pch_default ON)
else()
  set(pch_default OFF)
endif()
option(TESSALY_PCH "Precompile the headers every unit includes" ${pch_default})
set(TESSALY_PCH_STD <algorithm> <atomic> <chrono> <cstdint> <functional> <map> <memory> <mutex>
  <optional> <set> <sstream> <stdexcept> <string> <string_view> <unordered_map> <vector>)
set(TESSALY_PCH_QT <QtCore/QObject> <QtCore/QString> <QtCore/QVariant>)
set(TESSALY_PCH_WIDGETS <QtWidgets/QDialog> <QtWidgets/QWidget>)

# tessaly_pch(<target> <test> <libs...>): the precompiled headers of a target that links <libs>.
# Test programs and their helpers share one precompiled header per kind (plain, Qt, widgets):
# they are compiled with the same options, and a header apiece cost as much as a unit.
function(tessaly_pch target test)
  if(NOT TESSALY_PCH OR TESSALY_FUZZ)
    return()
  endif()
  set(headers ${TESSALY_PCH_STD})
  set(kind plain)
  set(qt_libs)
  string(REGEX MATCH "Qt6::|platform_data|platform_ui|app_" qt "${ARGN}")
  string(REGEX MATCH "Qt6::Widgets|platform_ui|app_" widgets "${ARGN}")
  if(qt)
    list(APPEND headers ${TESSALY_PCH_QT})
    set(kind qt)
    set(qt_libs Qt6::Core)
  endif()
  if(widgets)
    list(APPEND headers ${TESSALY_PCH_WIDGETS})
    set(kind widgets)
    set(qt_libs Qt6::Core Qt6::Gui Qt6::Widgets)
  endif()
  if(NOT test)
    target_precompile_headers(${target} PRIVATE ${headers})
    return()
  endif()
  list(APPEND headers <gtest/gtest.h>)
  set(holder tessaly_pch_${kind}_test)
  if(NOT TARGET ${holder})
    if(qt_libs)
      find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
    endif()
    set(unit ${CMAKE_BINARY_DIR}/generated/pch_${kind}.cpp)
    if(NOT EXISTS ${unit})
      file(WRITE ${unit} "// the unit that compiles the shared precompiled header\n")
    endif()
    add_library(${holder} OBJECT ${unit})
    target_link_libraries(${holder} PRIVATE ${qt_libs} GTest::gtest)
    target_compile_definitions(${holder} PRIVATE
      TESSALY_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TESSALY_BINARY_DIR="${CMAKE_BINARY_DIR}")
    target_precompile_headers(${holder} PRIVATE ${headers})
    # some packages' flags (cairo's, pango's) bring -pthread, which a shared header must match
    target_compile_options(${holder} PRIVATE -pthread)
  endif()
  target_compile_options(${target} PRIVATE -pthread)
  target_precompile_headers(${target} REUSE_FROM ${holder})
endfunction()

# tessaly_sem_verificacao_de_vazamento(<program>): a program that runs the embedded database.
# The embedded Firebird engine's threads are still running when the process ends, and
# LeakSanitizer's exit-time thread stop crashes on them now and then. Address and UB checks stay
# on; only the exit-time leak scan is off for these programs.
function(tessaly_sem_verificacao_de_vazamento target)
  set(no_leak ${CMAKE_BINARY_DIR}/generated/sem_verificacao_de_vazamento.cpp)
  if(NOT EXISTS ${no_leak})
    file(WRITE ${no_leak}
      "extern \"C\" const char* __asan_default_options() { return \"detect_leaks=0\"; }\n")
  endif()
  target_sources(${target} PRIVATE ${no_leak})
endfunction()

function(tessaly_library name)
  cmake_parse_arguments(A "EMBEDDED_DATABASE;SHARED" "" "PUBLIC_LIBS;PRIVATE_LIBS;TEST_LIBS;DEFINES"
    ${ARGN})
  set(all_libs ${A_PUBLIC_LIBS} ${A_PRIVATE_LIBS} ${A_TEST_LIBS})
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/internal/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_test\\.cpp$")
  file(GLOB test_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/testsupport/*.cpp)

  if(NOT srcs)
    # a folder with headers only (or none yet)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${A_PUBLIC_LIBS})
  else()
    if(A_SHARED)
      # loaded on first use (dlopen), not at start
      add_library(${name} SHARED ${srcs})
    else()
      add_library(${name} STATIC ${srcs})
      set_property(GLOBAL APPEND PROPERTY TESSALY_STATIC_LIBS ${name})
    endif()
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
    if(A_DEFINES)
      target_compile_definitions(${name} PRIVATE ${A_DEFINES})
    endif()
    tessaly_pch(${name} OFF ${all_libs})
    if(TESSALY_FUZZ_TARGETS)
      # the document library (no Qt) is what the fuzzing targets link
      string(REGEX MATCH "Qt6::|platform_data|platform_ui|app_" qt "${all_libs}")
      if(NOT qt)
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
      endif()
    endif()
  endif()

  if(TESSALY_TESTS AND test_srcs)
    # The helpers of testsupport/ are compiled once, as the library ${name}_testsupport, which
    # the test programs of other folders link too (target_link_libraries(<x>_test PRIVATE
    # ${name}_testsupport)). A program takes only the helpers it calls. QtApplication.cpp, the
    # program's application object that nothing calls, stays in the program itself.
    set(support_srcs ${test_srcs})
    list(FILTER support_srcs INCLUDE REGEX "/testsupport/[^/]*\\.cpp$")
    list(FILTER support_srcs EXCLUDE REGEX "/QtApplication\\.cpp$")
    if(support_srcs)
      list(REMOVE_ITEM test_srcs ${support_srcs})
      add_library(${name}_testsupport STATIC ${support_srcs})
      target_link_libraries(${name}_testsupport PUBLIC ${name} ${A_PRIVATE_LIBS} ${A_TEST_LIBS}
        GTest::gtest GTest::gmock)
      target_compile_definitions(${name}_testsupport PRIVATE
        TESSALY_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        TESSALY_BINARY_DIR="${CMAKE_BINARY_DIR}")
      tessaly_pch(${name}_testsupport ON ${all_libs})
    endif()
    add_executable(${name}_test ${test_srcs})
    tessaly_pch(${name}_test ON ${all_libs})
    target_link_libraries(${name}_test PRIVATE ${name} ${A_PRIVATE_LIBS} ${A_TEST_LIBS}
      GTest::gtest GTest::gmock GTest::gtest_main)
    if(support_srcs)
      target_link_libraries(${name}_test PRIVATE ${name}_testsupport)
    endif()
    target_compile_definitions(${name}_test PRIVATE
      TESSALY_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      TESSALY_BINARY_DIR="${CMAKE_BINARY_DIR}")
    if(A_EMBEDDED_DATABASE)
      tessaly_sem_verificacao_de_vazamento(${name}_test)
    endif()
    if(TESSALY_TEST_SHARDS GREATER 0)
      # A process per test spends most of its time loading the sanitised program and starting
      # Qt and the engine; shards keep CTest's parallelism at a fraction of the cost.
      math(EXPR last "${TESSALY_TEST_SHARDS} - 1")
      foreach(i RANGE ${last})
        add_test(NAME ${name}_test.parte${i} COMMAND ${name}_test)
        set_tests_properties(${name}_test.parte${i} PROPERTIES
          WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
          ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${TESSALY_TEST_SHARDS};GTEST_SHARD_INDEX=${i}")
      endforeach()
    else()
      gtest_discover_tests(${name}_test
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
  endif()
endfunction()

# tessaly_testes_navegador(<test program>): the program's browser tests (suites named
# *Navegador*, which skip themselves elsewhere) in one process under a virtual X server.
# Chromium's own code frees some objects through a base of another size (new-delete-type-mismatch
# in libQt6WebEngineCore, not ours): only that check is off for these runs. The engine refuses
# to start its sandbox as root, as CI runs; the pages of these tests are the tests' own.
function(tessaly_testes_navegador target)
  find_program(XVFB_RUN xvfb-run REQUIRED)
  # Chromium's renderer is a process of its own that a loaded machine can stall: a failed run is
  # run once more, its output kept above the second run's.
  add_test(NAME ${target}.Navegador.SobXvfb
    COMMAND sh -c "\"$0\" \"$@\" || { echo '*** browser tests failed; running them once more'; \"$0\" \"$@\"; }"
      ${XVFB_RUN} -a -s "-screen 0 1366x768x24"
      $<TARGET_FILE:${target}> --gtest_filter=*Navegador*)
  set_tests_properties(${target}.Navegador.SobXvfb PROPERTIES
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    # strict_string_checks stays off as for every X test (the X keyboard library's strndup)
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;TESSALY_EXIGE_X11=1;QTWEBENGINE_DISABLE_SANDBOX=1;ASAN_OPTIONS=abort_on_error=1:new_delete_type_mismatch=0")
endfunction()
