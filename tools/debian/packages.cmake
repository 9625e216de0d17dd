# The two Debian packages, made by CPack from the install components (tools/package.sh):
#   sumbuddy              component Runtime: the program, its pictures, menu entry, icon and
#                         software centre entry
#   sumbuddy-toolkit-dev  component Development: the toolkit's headers, libraries, CMake
#                         package and picture tool
# Both carry the copyright and changelog files of a Debian package, and lintian's overrides
# (each with its reason); those are installed only with SUMBUDDY_DEBIAN_PACKAGE
# (tools/package.sh sets it), not by tools/install.sh.
option(SUMBUDDY_DEBIAN_PACKAGE "Install the copyright and changelog files of the Debian packages" OFF)

set(SUMBUDDY_DEB_MAINTAINER "Sumbuddy developers <sumbuddy@example.org>")
set(sumbuddy_deb_revision 1)

# A tree with uncommitted changes (or files git does not know, that a build may pick up)
# says so in the version: 1.0.0~dirty sorts before 1.0.0, so the clean package of the same
# version replaces it. Known when the build is configured; tools/package.sh configures
# every time, and names in SUMBUDDY_DEB_UNCOUNTED (git pathspecs) what it writes itself.
set(SUMBUDDY_DEB_UNCOUNTED "" CACHE STRING "Git pathspecs of files that do not make the version ~dirty")
set(sumbuddy_deb_upstream ${PROJECT_VERSION})
set(SUMBUDDY_DEB_CHANGELOG_NOTE "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  execute_process(
    COMMAND ${GIT_EXECUTABLE} status --porcelain --untracked-files=all -- ${SUMBUDDY_DEB_UNCOUNTED}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE sumbuddy_changes
    RESULT_VARIABLE sumbuddy_git_status
    ERROR_QUIET)
  if(NOT sumbuddy_git_status EQUAL 0 OR NOT sumbuddy_changes STREQUAL "")
    string(APPEND sumbuddy_deb_upstream "~dirty")
    set(SUMBUDDY_DEB_CHANGELOG_NOTE
      "\n  * Built from a tree with changes that are not committed.")
  endif()
endif()
set(SUMBUDDY_DEB_VERSION ${sumbuddy_deb_upstream}-${sumbuddy_deb_revision})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sumbuddy)
set(CPACK_PACKAGE_VENDOR "The Sumbuddy developers")
set(CPACK_PACKAGE_CONTACT "${SUMBUDDY_DEB_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${SUMBUDDY_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${sumbuddy_deb_upstream})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${sumbuddy_deb_revision})
set(CPACK_DEBIAN_PACKAGE_SOURCE sumbuddy)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME sumbuddy)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION education)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "arithmetic flash cards for young children
Sumbuddy is an arithmetic drill for young children, played with the mouse
alone. A child picks adding, taking away, times tables or sharing, reads the
problem in big digits on a yellow card, with counting circles for adding and
taking away, and answers by clicking the digit icons along the bottom.
.
A right answer climbs up a run of tones and counts towards the total; after a
wrong one the right answer is shown in green. Nothing is stored unless a
family asks for a child's record (sumbuddy --child NAME, read back with
sumbuddy --report), and nothing goes on the network.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME sumbuddy-toolkit-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# What the CMake package finds when a program uses it (its find_dependency calls); the
# libraries icn_tool runs with are added by dpkg-shlibdeps.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "cmake, libpng-dev, libsdl2-dev, libx11-dev")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "Sumbuddy's widget toolkit, for writing programs on it
The small widget toolkit that Sumbuddy is written with, on the PC it emulates
(VGA graphics, mouse driver, timer and speaker): icons, animated icons, panels,
pull-down menus, buttons, check boxes, radio buttons, windows, a text entry
field and a background sound queue.
.
This package holds the headers, the static libraries, the CMake package
(find_package(Sumbuddy)) and icn_tool, which packs the picture files.")

# The files of /usr/share/doc/<package>/ a Debian package carries.
if(SUMBUDDY_DEBIAN_PACKAGE)
  # The changelog's date is the release's, so that building again makes the same file.
  set(sumbuddy_release_time "${SUMBUDDY_RELEASE_DATE}T12:00:00")
  execute_process(
    COMMAND date -u -R -d "${sumbuddy_release_time}Z"
    OUTPUT_VARIABLE SUMBUDDY_DEB_CHANGELOG_DATE
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  set(sumbuddy_doc ${CMAKE_CURRENT_BINARY_DIR}/debian)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${sumbuddy_doc}/changelog.Debian @ONLY)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${sumbuddy_doc}/copyright @ONLY)
  execute_process(
    COMMAND gzip -9 -n -f -k ${sumbuddy_doc}/changelog.Debian
    COMMAND_ERROR_IS_FATAL ANY)
  include(GNUInstallDirs)
  foreach(pair "Runtime;sumbuddy" "Development;sumbuddy-toolkit-dev")
    list(GET pair 0 component)
    list(GET pair 1 package)
    install(FILES ${sumbuddy_doc}/copyright ${sumbuddy_doc}/changelog.Debian.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides RENAME ${package}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT ${component})
  endforeach()
endif()

include(CPack)
