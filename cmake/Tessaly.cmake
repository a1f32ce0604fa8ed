# tessaly_library(<name> [EMBEDDED_DATABASE] [SHARED] [PUBLIC_LIBS ...] [PRIVATE_LIBS ...]
#                  [TEST_LIBS ...] [DEFINES ...] [SEPARATE <file>...] [TEST_PROGRAM <program>])
#
# Declares the one library of the current folder from every .cpp in it (and in its internal/
# subfolder) that is not a test, and one test program from the folder's *_test.cpp files (its
# testsupport/ helpers a library of their own, which other folders' test programs link too).
# Tests run from the folder itself, so testdata/ is found by relative path; the source tree (with
# its Schemas/ and data/ folders) is given as TESSALY_SOURCE_DIR.
#
# Unity build. The library, the helpers and the tests are each compiled in batches of up to
# TESSALY_UNITY_BATCH units, every batch one compiler run over the folder's .cpp files included
# one after the other: the headers, the templates they instantiate and the sanitizers' code for
# them are then compiled once a batch instead of once a unit, which was most of the build's time.
# A folder needs nothing of its own for it (a new nfse/providers/<provider>/ neither).
# tools/unity_lotes.py makes the batches at configure time: two units share one only when
# neither keeps to itself (anonymous namespace, static) a name the other writes, and a unit with
# a file-scope using-directive or a macro it does not #undef is compiled alone (write
# `namespace x {` blocks or using-declarations of single names instead, and it joins); units
# that reach the headers of different document families (nfe/, cte/, nfse/, which declare
# names alike) do not meet either. So the
# units of a folder may keep private helpers of the same name, and no call can silently reach
# another unit's private function. What slips past that reading of the text stops the build
# with a compile error naming both files ("redefinition of ...", "... is ambiguous"): clang
# reports every such clash, and nothing here hides one. A developer who meets one:
#   - re-runs cmake when the clash came with an edit (the batches are made when cmake runs, a
#     new private name of an existing unit can meet a unit it did not meet before);
#   - else renames one of the two (a name that says what it is for), or, where the two are the
#     same logic, keeps one copy in a header of the folder's internal/ (or testsupport/);
#   - or, where a unit cannot share a batch at all, names it after SEPARATE in the folder's
#     tessaly_library call, and it is compiled alone.
# -DTESSALY_UNITY=OFF compiles every unit alone (what an editor's quick rebuild of one file may
# prefer; the test command always builds the batches).
option(TESSALY_UNITY "Compile each folder's units in batches (unity build)" ON)
set(TESSALY_UNITY_BATCH 8 CACHE STRING "Units of one unity batch at most")
if(TESSALY_UNITY)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
endif()

# tessaly_unity_order(<var> <sources>...): the sources in their batches' order, each given its
# batch (UNITY_GROUP); those marked SKIP_UNITY_BUILD_INCLUSION (SEPARATE) stay alone.
function(tessaly_unity_order var)
  set(srcs ${ARGN})
  if(NOT TESSALY_UNITY OR NOT srcs)
    set(${var} ${srcs} PARENT_SCOPE)
    return()
  endif()
  set(batched)
  set(alone)
  foreach(f IN LISTS srcs)
    get_source_file_property(skip ${f} SKIP_UNITY_BUILD_INCLUSION)
    if(skip)
      list(APPEND alone ${f})
    else()
      list(APPEND batched ${f})
    endif()
  endforeach()
  set(ordered)
  if(batched)
    execute_process(
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/unity_lotes.py
        ${TESSALY_UNITY_BATCH} ${CMAKE_SOURCE_DIR} ${batched}
      OUTPUT_VARIABLE lines RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "tools/unity_lotes.py failed for ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    string(REPLACE "\n" ";" lines "${lines}")
    foreach(line IN LISTS lines)
      if(line MATCHES "^([0-9]+)\\|(.*)$")
        set_source_files_properties(${CMAKE_MATCH_2} PROPERTIES UNITY_GROUP ${CMAKE_MATCH_1})
        list(APPEND ordered ${CMAKE_MATCH_2})
      elseif(line MATCHES "^-\\|(.*)$")
        list(APPEND alone ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endif()
  set(${var} ${ordered} ${alone} PARENT_SCOPE)
endfunction()

# tessaly_unity(<target>): the target's batches as tessaly_unity_order gave them.
function(tessaly_unity target)
  if(TESSALY_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  endif()
endfunction()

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
# The municipal providers (a hundred-odd small units, a library and tests each) all parse the
# NFS-e core's headers, then the same test helpers: one header of theirs for all of them.
set(TESSALY_PCH_NFSE [["platform/ZUZaUtil.h"]] [["dfe/core/ZEVaVArException.h"]]
  [["dfe/core/ZEVaVArUtil.h"]] [["nfse/core/TRAZeROVaZ.h"]]
  [["nfse/core/TRAZeROVaZProviderManager.h"]] [["nfse/core/TNotasFiscais.h"]])
set(TESSALY_PCH_NFSE_TEST <filesystem> <functional> <nlohmann/json.hpp>
  [["nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"]]
  [["nfse/core/testsupport/NFSeServidorTeste.h"]])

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
  string(REGEX MATCH "^nfse_providers_" provider "${target}")
  if(provider AND NOT qt)
    # one header for the providers' libraries and one for their tests (their options differ)
    list(APPEND headers ${TESSALY_PCH_NFSE})
    if(test)
      tessaly_pch_compartilhado(${target} tessaly_pch_nfse_test ON LIBS nfse_core
        HEADERS ${headers} <gtest/gtest.h> ${TESSALY_PCH_NFSE_TEST})
    else()
      tessaly_pch_compartilhado(${target} tessaly_pch_nfse OFF LIBS nfse_core HEADERS ${headers})
    endif()
    return()
  endif()
  if(NOT test)
    target_precompile_headers(${target} PRIVATE ${headers})
    return()
  endif()
  if(qt_libs AND NOT TARGET tessaly_pch_${kind}_test)
    find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
  endif()
  tessaly_pch_compartilhado(${target} tessaly_pch_${kind}_test ON LIBS ${qt_libs}
    HEADERS ${headers} <gtest/gtest.h>)
endfunction()

# tessaly_pch_compartilhado(<target> <holder> <test> LIBS <libs...> HEADERS <headers...>): the
# target takes the precompiled header of <holder>, made on first use with the libs' include
# paths and definitions (and GoogleTest's and the test definitions when <test>).
function(tessaly_pch_compartilhado target holder test)
  cmake_parse_arguments(A "" "" "LIBS;HEADERS" ${ARGN})
  if(NOT TARGET ${holder})
    set(unit ${CMAKE_BINARY_DIR}/generated/${holder}.cpp)
    if(NOT EXISTS ${unit})
      file(WRITE ${unit} "// the unit that compiles the shared precompiled header\n")
    endif()
    add_library(${holder} OBJECT ${unit})
    target_link_libraries(${holder} PRIVATE ${A_LIBS})
    if(test)
      target_link_libraries(${holder} PRIVATE GTest::gtest)
      target_compile_definitions(${holder} PRIVATE
        TESSALY_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TESSALY_BINARY_DIR="${CMAKE_BINARY_DIR}")
    elseif(TESSALY_FUZZ_TARGETS)
      target_compile_options(${holder} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    target_precompile_headers(${holder} PRIVATE ${A_HEADERS})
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
  cmake_parse_arguments(A "EMBEDDED_DATABASE;SHARED" "TEST_PROGRAM"
    "PUBLIC_LIBS;PRIVATE_LIBS;TEST_LIBS;DEFINES;SEPARATE" ${ARGN})
  if(NOT A_TEST_PROGRAM AND TESSALY_TEST_PROGRAM)
    # the program a parent folder gives every folder under it (nfse/providers/)
    set(A_TEST_PROGRAM ${TESSALY_TEST_PROGRAM})
  endif()
  set(all_libs ${A_PUBLIC_LIBS} ${A_PRIVATE_LIBS} ${A_TEST_LIBS})
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/internal/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_test\\.cpp$")
  file(GLOB test_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/testsupport/*.cpp)
  if(A_SEPARATE)
    set_source_files_properties(${A_SEPARATE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()

  if(NOT srcs)
    # a folder with headers only (or none yet)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${A_PUBLIC_LIBS})
  else()
    tessaly_unity_order(srcs ${srcs})
    if(A_SHARED)
      # loaded on first use (dlopen), not at start
      add_library(${name} SHARED ${srcs})
    else()
      add_library(${name} STATIC ${srcs})
      set_property(GLOBAL APPEND PROPERTY TESSALY_STATIC_LIBS ${name})
    endif()
    tessaly_unity(${name})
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
      tessaly_unity_order(support_srcs ${support_srcs})
      add_library(${name}_testsupport STATIC ${support_srcs})
      tessaly_unity(${name}_testsupport)
      target_link_libraries(${name}_testsupport PUBLIC ${name} ${A_PRIVATE_LIBS} ${A_TEST_LIBS}
        GTest::gtest GTest::gmock)
      target_compile_definitions(${name}_testsupport PRIVATE
        TESSALY_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        TESSALY_BINARY_DIR="${CMAKE_BINARY_DIR}")
      tessaly_pch(${name}_testsupport ON ${all_libs})
    endif()
    tessaly_unity_order(test_srcs ${test_srcs})
    if(A_TEST_PROGRAM)
      # The folder's tests are objects of a program shared with other folders (see
      # tessaly_test_program): ${name}_test names them, so a folder's own lines for its tests
      # read the same either way.
      add_library(${name}_test OBJECT ${test_srcs})
      set(link PUBLIC)
      set_property(GLOBAL APPEND PROPERTY TESSALY_TEST_PARTS_${A_TEST_PROGRAM} ${name}_test)
      if(A_EMBEDDED_DATABASE)
        set_property(GLOBAL PROPERTY TESSALY_TEST_NO_LEAK_${A_TEST_PROGRAM} ON)
      endif()
    else()
      add_executable(${name}_test ${test_srcs})
      set(link PRIVATE)
    endif()
    tessaly_unity(${name}_test)
    tessaly_pch(${name}_test ON ${all_libs})
    target_link_libraries(${name}_test ${link} ${name} ${A_PRIVATE_LIBS} ${A_TEST_LIBS}
      GTest::gtest GTest::gmock)
    if(NOT A_TEST_PROGRAM)
      target_link_libraries(${name}_test PRIVATE GTest::gtest_main)
    endif()
    if(support_srcs)
      target_link_libraries(${name}_test ${link} ${name}_testsupport)
    endif()
    target_compile_definitions(${name}_test PRIVATE
      TESSALY_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      TESSALY_BINARY_DIR="${CMAKE_BINARY_DIR}")
    if(NOT A_TEST_PROGRAM)
      if(A_EMBEDDED_DATABASE)
        tessaly_sem_verificacao_de_vazamento(${name}_test)
      endif()
      # a folder whose suites cost very different times keeps the seconds each took beside them
      tessaly_add_tests_por_custo(${name}_test ${CMAKE_CURRENT_SOURCE_DIR}
        ${CMAKE_CURRENT_SOURCE_DIR}/custos-testes.txt)
    endif()
  endif()
endfunction()

# CTest starts the tests that ran longest first, by its record of the runs
# (Testing/Temporary/CTestCostData.txt): the long ones do not come last to leave one core busy
# and the others idle. A build without a record starts from the measured run of
# cmake/CustosDosTestes.txt (tools/custos_dos_testes.py writes it from a test run's record); its
# own record then follows every run. No test sets COST, which would overrule the record.
function(tessaly_semear_custos)
  set(registro ${CMAKE_BINARY_DIR}/Testing/Temporary/CTestCostData.txt)
  if(NOT TESSALY_TESTS OR EXISTS ${registro})
    return()
  endif()
  # "<test> <runs> <seconds>"; a program's shards also as one line, "<program>.parte* ...", for a
  # build of as many shards as the measured run had, their own lines, else the program's
  # seconds (one decimal) shared among this build's shards. A program whose parts are made by
  # cost has no such line: its parts keep their names and their own lines.
  file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/CustosDosTestes.txt linhas)
  set(nomes "")
  foreach(linha IN LISTS linhas)
    string(REGEX REPLACE " .*" "" nome "${linha}")
    list(APPEND nomes "${nome}")
  endforeach()
  math(EXPR ultimo "${TESSALY_TEST_SHARDS} - 1")
  set(custos "")
  foreach(linha IN LISTS linhas)
    if(NOT linha MATCHES "^(.+)\\.parte([0-9]+|\\*) ([0-9]+) ([0-9]+)\\.([0-9])$")
      string(APPEND custos "${linha}\n")
      continue()
    endif()
    set(programa ${CMAKE_MATCH_1})
    set(parte ${CMAKE_MATCH_2})
    set(execucoes ${CMAKE_MATCH_3})
    set(decimos "${CMAKE_MATCH_4}${CMAKE_MATCH_5}")
    set(medidas OFF)
    if(NOT "${programa}.parte*" IN_LIST nomes)
      # parts made by cost (tessaly_add_tests_por_custo) are named alike whatever the shards
      set(medidas ON)
    elseif(TESSALY_TEST_SHARDS GREATER 0 AND "${programa}.parte${ultimo}" IN_LIST nomes AND
        NOT "${programa}.parte${TESSALY_TEST_SHARDS}" IN_LIST nomes)
      set(medidas ON)
    endif()
    if(NOT parte STREQUAL "*")
      if(medidas)
        string(APPEND custos "${linha}\n")
      endif()
    elseif(NOT medidas AND TESSALY_TEST_SHARDS GREATER 0)
      string(REGEX REPLACE "^0+([0-9])" "\\1" decimos "${decimos}")
      math(EXPR decimos "${decimos} / ${TESSALY_TEST_SHARDS}")
      math(EXPR inteiro "${decimos} / 10")
      math(EXPR fracao "${decimos} % 10")
      foreach(i RANGE ${ultimo})
        string(APPEND custos "${programa}.parte${i} ${execucoes} ${inteiro}.${fracao}\n")
      endforeach()
    endif()
  endforeach()
  file(WRITE ${registro} "${custos}")
endfunction()
tessaly_semear_custos()

# The hours a test that reads the clock is run at once more (TESSALY_RELOGIO, platform/
# DateTime.h): the last tenth of a second of Brazil's day, a few minutes into UTC's, and the
# end of a second. Each is the next such moment, the clock going on from there.
set(TESSALY_RELOGIOS BrasilMeiaNoite=23:59:59.900-03:00 UTC0005=00:05:00Z
  FimDeSegundo=12:00:00.995Z)

# tessaly_testes_do_relogio(<program> <folder> [--recursivo] [--custos <costs file>]): the
# program's tests that read the clock (tools/testes_do_relogio.py picks them from the folder's
# sources when they run), a CTest test an hour of TESSALY_RELOGIOS; with the program's costs
# file, those tests in parts of about 30 s an hour (as TESSALY_TEST_SHARD_SECONDS).
function(tessaly_testes_do_relogio target folder)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/testes_do_relogio.py ${ARGN} ${folder}
    OUTPUT_VARIABLE filtro OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT filtro)
    return()  # none yet: a folder whose tests come to read it is configured anew
  endif()
  set(partes 1)
  if(filtro MATCHES "\n([0-9]+)$")
    set(partes ${CMAKE_MATCH_1})
  endif()
  math(EXPR ultima "${partes} - 1")
  foreach(entry IN LISTS TESSALY_RELOGIOS)
    string(REGEX REPLACE "=.*" "" nome "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" hora "${entry}")
    foreach(i RANGE ${ultima})
      set(teste ${target}.Relogio.${nome})
      set(parte)
      if(partes GREATER 1)
        string(APPEND teste ".parte${i}")
        set(parte --parte ${i}/${partes})
      endif()
      add_test(NAME ${teste}
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/testes_do_relogio.py ${ARGN}
          ${parte} ${folder} $<TARGET_FILE:${target}>)
      set_tests_properties(${teste} PROPERTIES
        WORKING_DIRECTORY ${folder}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_RELOGIO=${hora}")
    endforeach()
  endforeach()
endfunction()

# tessaly_add_tests(<program> <folder> [--recursivo]): the CTest tests of a test program, run
# from <folder> (whose subfolders' tests are the program's too with --recursivo).
function(tessaly_add_tests target folder)
  if(TESSALY_TEST_SHARDS GREATER 0)
    # A process per test spends most of its time loading the sanitised program and starting
    # Qt and the engine; shards keep CTest's parallelism at a fraction of the cost.
    math(EXPR last "${TESSALY_TEST_SHARDS} - 1")
    foreach(i RANGE ${last})
      add_test(NAME ${target}.parte${i} COMMAND ${target})
      set_tests_properties(${target}.parte${i} PROPERTIES
        WORKING_DIRECTORY ${folder}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${TESSALY_TEST_SHARDS};GTEST_SHARD_INDEX=${i}")
    endforeach()
  else()
    gtest_discover_tests(${target}
      WORKING_DIRECTORY ${folder}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  tessaly_testes_do_relogio(${target} ${folder} ${ARGN})
endfunction()

# tessaly_add_tests_por_custo(<program> <folder> <costs file> [--recursivo]): with shards, the
# program's test suites spread over them by the time each took. The costs file holds "<suite>
# <milliseconds>" a line, or "<suite>.<test> <milliseconds>" for the tests of a long suite
# (tools/custos-testes.py writes it from a run of the test build); each goes to the part with
# the fewest seconds so far, the costliest first (GoogleTest's own sharding deals tests out one
# by one whatever they cost, so that the long ones may fall together in one part). As many
# parts as keep each near TESSALY_TEST_SHARD_SECONDS (at least TESSALY_TEST_SHARDS); the tests
# the file does not name yet run in one more, <program>.resto, so that none is left out.
set(TESSALY_TEST_SHARD_SECONDS 30)
function(tessaly_add_tests_por_custo target folder custos)
  if(NOT TESSALY_TEST_SHARDS GREATER 0 OR NOT EXISTS ${custos})
    tessaly_add_tests(${target} ${folder} ${ARGN})
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${custos})
  file(STRINGS ${custos} linhas REGEX "^[^#]")
  # sorted by cost, costliest first: the seconds are padded so that text order is number order
  set(entradas)
  set(total 0)
  foreach(l IN LISTS linhas)
    if(l MATCHES "^([^ ]+) +([0-9]+)$")
      string(LENGTH "${CMAKE_MATCH_2}" n)
      math(EXPR falta "9 - ${n}")
      string(REPEAT "0" ${falta} zeros)
      list(APPEND entradas "${zeros}${CMAKE_MATCH_2} ${CMAKE_MATCH_1}")
      math(EXPR total "${total} + ${CMAKE_MATCH_2}")
    endif()
  endforeach()
  list(SORT entradas ORDER DESCENDING)
  # milliseconds in the file; parts of about TESSALY_TEST_SHARD_SECONDS each
  math(EXPR partes "(${total} + ${TESSALY_TEST_SHARD_SECONDS} * 1000 - 1) / (${TESSALY_TEST_SHARD_SECONDS} * 1000)")
  if(partes LESS TESSALY_TEST_SHARDS)
    set(partes ${TESSALY_TEST_SHARDS})
  endif()
  math(EXPR ultima "${partes} - 1")
  foreach(i RANGE ${ultima})
    set(soma_${i} 0)
    set(filtro_${i} "")
  endforeach()
  set(todas "")
  foreach(e IN LISTS entradas)
    string(REGEX MATCH "^([0-9]+) (.+)$" _ "${e}")
    set(ms ${CMAKE_MATCH_1})
    set(suite ${CMAKE_MATCH_2})
    math(EXPR ms "${ms} + 0")
    set(menor 0)
    foreach(i RANGE ${ultima})
      if(soma_${i} LESS soma_${menor})
        set(menor ${i})
      endif()
    endforeach()
    math(EXPR soma_${menor} "${soma_${menor}} + ${ms}")
    # "<suite>" stands for its tests, "<suite>.<test>" for that test alone
    if(NOT suite MATCHES "\\.")
      string(APPEND suite ".*")
    endif()
    string(APPEND filtro_${menor} ":${suite}")
    string(APPEND todas ":${suite}")
  endforeach()
  foreach(i RANGE ${ultima})
    if(NOT filtro_${i})
      continue()
    endif()
    string(SUBSTRING "${filtro_${i}}" 1 -1 filtro)
    add_test(NAME ${target}.parte${i} COMMAND ${target} --gtest_filter=${filtro})
    set_tests_properties(${target}.parte${i} PROPERTIES
      WORKING_DIRECTORY ${folder} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
  string(SUBSTRING "${todas}" 1 -1 todas)
  add_test(NAME ${target}.resto COMMAND ${target} --gtest_filter=*-${todas})
  set_tests_properties(${target}.resto PROPERTIES
    WORKING_DIRECTORY ${folder} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  tessaly_testes_do_relogio(${target} ${folder} ${ARGN} --custos ${custos})
endfunction()

# tessaly_test_program(<program>): one test program of the tests of several folders, those whose
# tessaly_library names it as TEST_PROGRAM (or whose parent folder sets TESSALY_TEST_PROGRAM, as
# nfse/providers/ does for every provider). Each folder's tests are compiled as its own objects
# (its own batches, so only its own units must keep their private names apart), and a test suite
# runs from the folder of its source file (cmake/TestesNaPasta.cpp) as it would in a program of
# its own. One program instead of one a folder saves a link and, at every run, the start of a
# sanitised program per shard: small folders of few tests each (a municipal provider's writer,
# reader and requests) cost less so. A program may take only plain C++ tests (no Qt application)
# and its folders' suites need names of their own: two suites of one name in one program are a
# failure of GoogleTest's at start.
function(tessaly_test_program program)
  get_property(parts GLOBAL PROPERTY TESSALY_TEST_PARTS_${program})
  if(NOT TESSALY_TESTS OR NOT parts)
    return()
  endif()
  add_executable(${program} ${CMAKE_SOURCE_DIR}/cmake/TestesNaPasta.cpp)
  target_link_libraries(${program} PRIVATE ${parts} GTest::gtest GTest::gmock)
  get_property(no_leak GLOBAL PROPERTY TESSALY_TEST_NO_LEAK_${program})
  if(no_leak)
    tessaly_sem_verificacao_de_vazamento(${program})
  endif()
  # the programs whose suites cost very different times have the seconds each took beside them
  tessaly_add_tests_por_custo(${program} ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/custos-testes.txt --recursivo)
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

# The ICP-Brasil certificate authorities go beside a program that talks to servers: most tax
# authorities' servers are verified against them (the system store does not hold them).
function(tessaly_cadeia_icp target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/icp-brasil
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/data/icp-brasil/icp-brasil.pem
      $<TARGET_FILE_DIR:${target}>/icp-brasil/icp-brasil.pem)
endfunction()
