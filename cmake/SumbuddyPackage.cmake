# The toolkit as a CMake package for programs built elsewhere, in install component
# Development (the program itself and its pictures are component Runtime):
#   include/sumbuddy/   the headers, included as the project's own code does ("gui/gui.h",
#                       "hosts/sdl/sdl_host.h", "bgi/graphics.h", "host.h")
#   lib/                the static libraries, exported as Sumbuddy::<name>
#   bin/icn_tool        the picture tool (Sumbuddy::icn_tool)
#   lib/cmake/Sumbuddy/ the package configuration, its targets and SumbuddyProgram.cmake
#   share/doc/sumbuddy-toolkit-dev/pictures.md   the picture files' text art and colours
# A browser build installs the native picture tool it was configured with as bin/icn_tool,
# so that a program's browser build finds everything under one prefix.
# Included at the end of the top-level CMakeLists.txt, once every target exists.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(SUMBUDDY_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/sumbuddy)
set(SUMBUDDY_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Sumbuddy)

# Build-tree library -> its name in the package (Sumbuddy::<name>).
set(exported
  sumbuddy_host_api host_api
  sumbuddy_heap heap
  sumbuddy_pc machine
  sumbuddy_bgi graphics
  sumbuddy_gui gui
  sumbuddy_host_kit host_kit)
if(EMSCRIPTEN)
  list(APPEND exported sumbuddy_web_keys web_keys sumbuddy_host_web web_host)
else()
  list(APPEND exported sumbuddy_snapshot snapshot sumbuddy_host_headless headless_host)
  if(TARGET sumbuddy_host_sdl)
    list(APPEND exported sumbuddy_host_sdl window_host)
  endif()
endif()

set(targets)
list(LENGTH exported count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET exported ${i} target)
  list(GET exported ${j} name)
  list(APPEND targets ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  # The package's names work here too, so a program's CMake reads the same in both.
  add_library(Sumbuddy::${name} ALIAS ${target})
  # The folders a target's users include from are source folders here and
  # include/sumbuddy once installed.
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  set(both)
  foreach(dir ${dirs})
    if(dir MATCHES "^\\$<")
      list(APPEND both "${dir}")
    else()
      list(APPEND both "$<BUILD_INTERFACE:${dir}>")
    endif()
  endforeach()
  list(APPEND both "$<INSTALL_INTERFACE:${SUMBUDDY_INSTALL_INCLUDEDIR}>")
  list(REMOVE_DUPLICATES both)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${both}")
endforeach()

install(TARGETS ${targets} EXPORT SumbuddyTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
  INCLUDES DESTINATION ${SUMBUDDY_INSTALL_INCLUDEDIR})
if(TARGET icn_tool)
  add_executable(Sumbuddy::icn_tool ALIAS icn_tool)
  install(TARGETS icn_tool EXPORT SumbuddyTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Development)
endif()
if(EMSCRIPTEN)
  install(PROGRAMS ${SUMBUDDY_ICN_TOOL} DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME icn_tool
    COMPONENT Development)
endif()
# What the picture files' text art is, and which colour each digit stands for.
install(FILES ${PROJECT_SOURCE_DIR}/data/pictures/README.md
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sumbuddy-toolkit-dev RENAME pictures.md
  COMPONENT Development)
install(EXPORT SumbuddyTargets NAMESPACE Sumbuddy:: DESTINATION ${SUMBUDDY_INSTALL_CMAKEDIR}
  COMPONENT Development)

# Every header of the toolkit and of the platform below it, in the folders the code names.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/gui DESTINATION ${SUMBUDDY_INSTALL_INCLUDEDIR}
  COMPONENT Development FILES_MATCHING PATTERN "*.h")
# The web host's headers only where it is built.
if(EMSCRIPTEN)
  set(not_here PATTERN sdl EXCLUDE PATTERN headless EXCLUDE PATTERN snapshot EXCLUDE)
else()
  set(not_here PATTERN web EXCLUDE)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/ DESTINATION ${SUMBUDDY_INSTALL_INCLUDEDIR}
  COMPONENT Development FILES_MATCHING PATTERN "*.h" ${not_here})

# What the package needs of the system, as this build found it.
set(SUMBUDDY_PACKAGE_DEPENDENCIES "find_dependency(Threads)")
if(NOT EMSCRIPTEN)
  string(APPEND SUMBUDDY_PACKAGE_DEPENDENCIES "\nfind_dependency(PNG)")
  if(TARGET sumbuddy_host_sdl)
    string(APPEND SUMBUDDY_PACKAGE_DEPENDENCIES "\nfind_dependency(SDL2)")
    get_target_property(sdl_links sumbuddy_host_sdl LINK_LIBRARIES)
    if(X11::X11 IN_LIST sdl_links)
      string(APPEND SUMBUDDY_PACKAGE_DEPENDENCIES "\nfind_dependency(X11)")
    endif()
  endif()
endif()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/SumbuddyConfig.cmake.in
  ${PROJECT_BINARY_DIR}/SumbuddyConfig.cmake INSTALL_DESTINATION ${SUMBUDDY_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/SumbuddyConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/SumbuddyConfig.cmake
  ${PROJECT_BINARY_DIR}/SumbuddyConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/SumbuddyProgram.cmake
  DESTINATION ${SUMBUDDY_INSTALL_CMAKEDIR} COMPONENT Development)
# A browser build also carries what a program's site is made of.
if(EMSCRIPTEN)
  set(web ${PROJECT_SOURCE_DIR}/platform/hosts/web)
  install(DIRECTORY ${web}/page DESTINATION ${SUMBUDDY_INSTALL_CMAKEDIR}/web
    COMPONENT Development)
  install(FILES ${web}/web_glue.js ${web}/service_worker.cmake
    DESTINATION ${SUMBUDDY_INSTALL_CMAKEDIR}/web COMPONENT Development)
endif()
