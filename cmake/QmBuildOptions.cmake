# SPDX-License-Identifier: Apache-2.0
# The compile and link options of the project's own targets, given to each
# target rather than to the whole directory tree, so that nothing the
# project does not build (an imported library, a consumer of an installed
# one) inherits them.
#
# The geometry depends on exact single-precision arithmetic: no fast math
# and no fused multiply-adds, which would change the last digit of the
# figures. Warnings are errors only when QM_WERROR asks for it (./test and
# CI do); a packager's build must not fail on a compiler's new warning.
option(QM_HARDEN "Build with the hardening flags of a Debian package (debian/rules gets them from dpkg-buildflags)" OFF)

function(qm_build_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -fno-fast-math
                                           -ffp-contract=off)
  # g++ 12 warns of an overlap inside std::string wherever a literal is
  # prepended to a string ("x" + s) at -O2 and above, a false positive of
  # that release only (GCC bug 105329): the check is off for it alone.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(QM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(QM_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined
                                             -fno-sanitize-recover=undefined
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  # The protections dpkg-buildflags gives a Debian package's binaries
  # (hardening=+all), for a build from source: fortified calls, the stack
  # protector, format checks, a read-only relocation table bound at start,
  # position-independent programs. Fortifying needs optimisation, so a Debug
  # build goes without it; the sanitizers bring their own checks.
  if(QM_HARDEN AND NOT QM_SANITIZE)
    target_compile_options(${target} PRIVATE
      "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
      -fstack-protector-strong -Wformat -Werror=format-security)
    target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
      target_link_options(${target} PRIVATE -pie)
    endif()
  endif()
  # Every library carries libFuzzer's coverage instrumentation, so that the
  # fuzzers can steer into it.
  if(QM_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# Every target defined in `dir` and the folders below it.
function(qm_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    qm_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# qm_build_options for every compiled target of the project, called once
# all folders are added, so a new library or program gets them too.
function(qm_build_options_everywhere)
  qm_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      qm_build_options(${target})
    endif()
  endforeach()
endfunction()
