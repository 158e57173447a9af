# Sanitizer and fuzzing builds. Included by the top-level CMakeLists.txt before any target.
#
#   TAVRENE_SANITIZE  everything (libraries, program, tests) with AddressSanitizer and
#                     UndefinedBehaviorSanitizer; undefined behaviour ends the process.
#   TAVRENE_FUZZ      also the libFuzzer targets of fuzz/ (clang only); implies the above.

option(TAVRENE_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TAVRENE_FUZZ "Build the libFuzzer targets in fuzz/ (clang; implies TAVRENE_SANITIZE)" OFF)

if(TAVRENE_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TAVRENE_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

set(TAVRENE_SANITIZERS OFF)
if(TAVRENE_SANITIZE OR TAVRENE_FUZZ)
  set(TAVRENE_SANITIZERS ON)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Gives every executable of the project the sanitizers' default options and the leak
# suppressions of tests/sanitizer/lsan.supp, compiled in, and keeps the libraries it loads
# loaded to its end (SanitizerDefaults.cpp.in says why): test discovery at build time, the
# programs the tests start and fuzz runs by hand then all behave alike, without environment
# variables. ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS still override them.
function(tavrene_embed_sanitizer_defaults)
  if(NOT TAVRENE_SANITIZERS)
    return()
  endif()
  set(supp ${PROJECT_SOURCE_DIR}/tests/sanitizer/lsan.supp)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${supp})
  file(STRINGS ${supp} lines)
  set(TAVRENE_LSAN_SUPPRESSIONS "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^leak:")
      string(APPEND TAVRENE_LSAN_SUPPRESSIONS "${line}\\n")
    endif()
  endforeach()
  set(source ${PROJECT_BINARY_DIR}/sanitizer/SanitizerDefaults.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/tests/sanitizer/SanitizerDefaults.cpp.in ${source} @ONLY)

  set(directories ${PROJECT_SOURCE_DIR})
  while(directories)
    list(POP_FRONT directories directory)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND directories ${subdirectories})
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_sources(${target} PRIVATE ${source})
      endif()
    endforeach()
  endwhile()
endfunction()
