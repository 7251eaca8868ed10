# Build conventions shared by every target of the project.

if(JEXTO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "JEXTO_FUZZ needs clang (libFuzzer): -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Everything is instrumented for coverage; only the fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

if(JEXTO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings for the project's own code; third-party headers are included as system headers.
function(jexto_warnings target)
  # The Release build keeps -Werror too. GCC 12, optimising, takes a string literal added to a
  # temporary std::string ("x" + Make()) for an overlapping copy (-Wrestrict), and a range inserted
  # into a freshly reserved vector for an overflow: name the string first, or append byte by byte.
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${JEXTO_WERROR}>:-Werror>)
endfunction()

# jexto_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# A GoogleTest executable registered with CTest, one CTest test per test case.
function(jexto_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  jexto_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE JEXTO_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/testdata")
  # A test that hangs fails after ten minutes instead of holding the whole run.
  gtest_discover_tests(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 600 DISCOVERY_TIMEOUT 60)
endfunction()

# jexto_device_file(<target>): a program or library the package copies onto a device. It looks for
# the platform's libraries beside itself only, as it finds them there, and never in the build: a
# library missing on a device stays missing.
function(jexto_device_file target)
  set_target_properties(${target} PROPERTIES BUILD_RPATH "$ORIGIN")
endfunction()

# jexto_program(<target> [DEVICE]): a program of the system or of its tools; DEVICE for one the
# package installs on a device. Every program lands in one folder of the build, so the device tool
# finds the deliverables it installs beside itself.
function(jexto_program target)
  cmake_parse_arguments(ARG "DEVICE" "" "" ${ARGN})
  jexto_warnings(${target})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
  if(ARG_DEVICE)
    jexto_device_file(${target})
  endif()
endfunction()

# jexto_fuzz(<name> SOURCES <files...> LIBS <targets...>)
# A libFuzzer target, built with JEXTO_FUZZ; tools/fuzz runs it over testdata/fuzz/<corpus>.
function(jexto_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  jexto_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# jexto_plugin(<target> OUTPUT <file name> EXPORTS <names...>): a shared library that a host of the
# device loads (a Today item, a New-menu server, a setup library). Only the named entry points are
# exported; the platform comes from its shared libraries, the host's copy. It lands beside the
# programs, under the file name its package installs it with.
function(jexto_plugin target)
  cmake_parse_arguments(ARG "" "OUTPUT" "EXPORTS" ${ARGN})
  jexto_warnings(${target})
  list(JOIN ARG_EXPORTS "; " exported)
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}.exports")
  file(CONFIGURE OUTPUT "${script}" CONTENT "{ global: ${exported}; local: *; };\n")
  target_link_options(${target} PRIVATE "LINKER:--version-script=${script}" "LINKER:--no-undefined")
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin"
    PREFIX "" SUFFIX "" OUTPUT_NAME "${ARG_OUTPUT}"
    LINK_DEPENDS "${script}")
  jexto_device_file(${target})
endfunction()
