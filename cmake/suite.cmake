# The two helpers every CMakeLists.txt of the suite uses.
#
# suite_warnings(TARGET): the project's warning set. With SUITE_WERROR a
# warning fails the build, except GCC's flow-analysis warnings, which see
# into the standard library's inlined code at -O2 and fire there on code
# that is sound; they stay visible but never fatal.
#
# suite_program(NAME SOURCES... LIBS...): one program of the suite, built
# into build/bin, linked statically when SUITE_LINK_STATIC is on, and
# installed into the binary directory. Every program is recorded in the
# global property SUITE_PROGRAMS, which the installation test checks.
function(suite_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wno-sign-conversion)
  if(SUITE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE
        -Wno-error=maybe-uninitialized -Wno-error=restrict -Wno-error=array-bounds
        -Wno-error=stringop-overflow -Wno-error=stringop-overread -Wno-error=null-dereference
        -Wno-error=free-nonheap-object -Wno-error=use-after-free -Wno-error=dangling-pointer)
    endif()
  endif()
endfunction()

function(suite_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  suite_warnings(${name})
  if(SUITE_LINK_STATIC AND NOT SUITE_FUZZ)
    target_link_options(${name} PRIVATE -static)
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY SUITE_PROGRAMS ${name})
endfunction()
