# Programs on the Sumbuddy toolkit: their pictures packed at build time by the picture tool
# (the target Sumbuddy::icn_tool) and, with the Emscripten toolchain, their browser site.
# The toolkit's own build and its installed package both include this file.
#
#   sumbuddy_add_program(NAME <name> SOURCES <file>... [PICTURES <file>...]
#                        [TITLE <text>] [FOLDER <folder>] [ENTRY <function>]
#                        [HOST window|headless] [DESCRIPTION <text>]
#                        [ICONS <svg> <192 png> <512 png>] [SITE <dir>]
#                        [COMPONENT <component>] [NO_INSTALL])
#   sumbuddy_pack_pictures(<out_var> SOURCES <file>... [DESTINATION <dir>]
#                          [EXTENSION <ext>] [COLORS_256])
#   sumbuddy_web_site(<target> [TITLE ...] [DESCRIPTION ...] [ICONS ...] [PICTURES ...]
#                     [SITE <dir>] [CACHE <name>])
include_guard(GLOBAL)
include(GNUInstallDirs)

# The page's files (page/, web_glue.js, service_worker.cmake): beside this file once installed;
# the toolkit's own build sets SUMBUDDY_WEB_FILES_DIR before including it.
if(NOT SUMBUDDY_WEB_FILES_DIR)
  set(SUMBUDDY_WEB_FILES_DIR ${CMAKE_CURRENT_LIST_DIR}/web)
endif()
set_property(GLOBAL PROPERTY SUMBUDDY_WEB_FILES_DIR ${SUMBUDDY_WEB_FILES_DIR})

# While the program waits, Asyncify keeps its call stack (each frame's live locals) in a save
# area that must hold the deepest wait: in the drill, a number box or a menu opened from the
# main loop, or a tone's pause in a drill, all under 300 bytes. 16 KB leaves room for the
# toolkit's deeper modal nesting (a window's dialogs, a text field in a box) many times over;
# the browser test checks that the deepest wait it meets fills at most an eighth.
set(SUMBUDDY_ASYNCIFY_STACK 16384 CACHE STRING "Bytes of Asyncify's save area")

# Packs each text-art (.txt) or PNG (.png) source into a picture file in DESTINATION (default:
# the current binary folder); the files made go to <out_var>. The picture file is named after
# its source without the last extension, and that name says what it is (as icn_tool reads
# it): smile.icn.txt -> smile.icn (icon file), go.btn.png -> go.btn (button picture),
# photo.pic.png -> photo.pic (bitmap file). With EXTENSION, <base>.<ext> instead
# (play.txt with EXTENSION btn -> play.btn). COLORS_256: the 256-colour layout.
# Relative sources are in the current source folder. A picture already packed into the same
# file by an earlier call is packed once.
function(sumbuddy_pack_pictures out_var)
  cmake_parse_arguments(PARSE_ARGV 1 arg "COLORS_256" "DESTINATION;EXTENSION" "SOURCES")
  if(NOT arg_DESTINATION)
    set(arg_DESTINATION ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(flags)
  if(arg_COLORS_256)
    set(flags --256)
  endif()
  set(files)
  foreach(source ${arg_SOURCES})
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(kind ${source} LAST_EXT)
    if(NOT kind STREQUAL ".txt" AND NOT kind STREQUAL ".png")
      message(FATAL_ERROR "${source}: a picture source is text art (.txt) or a PNG (.png)")
    endif()
    get_filename_component(name ${source} NAME_WLE)
    if(arg_EXTENSION)
      set(name ${name}.${arg_EXTENSION})
    elseif(NOT name MATCHES "\\.")
      message(FATAL_ERROR "${source}: name it <name>.icn${kind}, <name>.btn${kind} or "
                          "<name>.<ext>${kind}, so that it says which picture file to make")
    endif()
    set(packed ${arg_DESTINATION}/${name})
    get_property(done DIRECTORY PROPERTY SUMBUDDY_PACKED_PICTURES)
    if(NOT packed IN_LIST done)
      add_custom_command(
        OUTPUT ${packed}
        COMMAND Sumbuddy::icn_tool pack ${flags} ${source} ${packed}
        DEPENDS Sumbuddy::icn_tool ${source}
        COMMENT "Packing ${name}"
        VERBATIM)
      set_property(DIRECTORY APPEND PROPERTY SUMBUDDY_PACKED_PICTURES ${packed})
    endif()
    list(APPEND files ${packed})
  endforeach()
  set(${out_var} ${files} PARENT_SCOPE)
endfunction()

# Text for the page: in HTML (_html) and in a JSON string (_json).
function(_sumbuddy_page_text var text)
  string(REPLACE "&" "&amp;" html "${text}")
  string(REPLACE "<" "&lt;" html "${html}")
  string(REPLACE ">" "&gt;" html "${html}")
  string(REPLACE "\"" "&quot;" html "${html}")
  string(REPLACE "\\" "\\\\" json "${text}")
  string(REPLACE "\"" "\\\"" json "${json}")
  set(${var}_html "${html}" PARENT_SCOPE)
  set(${var}_json "${json}" PARENT_SCOPE)
endfunction()

# Links <target> (an Emscripten executable on the web host) as the page's program and
# assembles its site folder after every link: the page titled TITLE, the manifest, the icons
# (ICONS: an SVG, a 192 x 192 and a 512 x 512 PNG; else the toolkit's), the program with its
# PICTURES packed in (read from the current folder, as at home), and a service worker that
# keeps them for offline use, in a cache named after CACHE (default <target>), which tells it
# from the caches of other programs served from the same origin. SITE: default
# <binary folder>/site. FILES: more files of the program's own, copied into the site.
function(sumbuddy_web_site target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TITLE;DESCRIPTION;SITE;CACHE" "ICONS;PICTURES;FILES")
  if(NOT arg_TITLE)
    set(arg_TITLE ${target})
  endif()
  if(NOT arg_DESCRIPTION)
    set(arg_DESCRIPTION ${arg_TITLE})
  endif()
  if(NOT arg_SITE)
    set(arg_SITE ${CMAKE_CURRENT_BINARY_DIR}/site)
  endif()
  if(NOT arg_CACHE)
    set(arg_CACHE ${target})
  endif()
  get_property(web GLOBAL PROPERTY SUMBUDDY_WEB_FILES_DIR)
  set(page ${web}/page)
  set(site ${arg_SITE})

  # The page and its manifest name the program; everything else in page/ is copied.
  _sumbuddy_page_text(SUMBUDDY_PAGE_TITLE "${arg_TITLE}")
  _sumbuddy_page_text(SUMBUDDY_PAGE_DESCRIPTION "${arg_DESCRIPTION}")
  if(NOT arg_CACHE MATCHES "^[A-Za-z0-9_.-]+$")
    message(FATAL_ERROR "${target}: CACHE is a name of letters, digits, '_', '.' and '-'")
  endif()
  set(SUMBUDDY_PAGE_CACHE ${arg_CACHE})
  set(made ${CMAKE_CURRENT_BINARY_DIR}/${target}_page)
  file(GLOB copied LIST_DIRECTORIES false ${page}/*)
  list(REMOVE_ITEM copied ${page}/index.html ${page}/manifest.webmanifest ${page}/sw.js.in)
  list(APPEND copied ${arg_FILES})
  set(icon_names icon.svg icon-192.png icon-512.png)
  list(TRANSFORM arg_ICONS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
  if(arg_ICONS)
    list(LENGTH arg_ICONS count)
    if(NOT count EQUAL 3)
      message(FATAL_ERROR "${target}: ICONS are an SVG, a 192 x 192 PNG and a 512 x 512 PNG")
    endif()
    list(TRANSFORM icon_names PREPEND ${page}/ OUTPUT_VARIABLE default_icons)
    list(REMOVE_ITEM copied ${default_icons})
  endif()

  # The program's files are named after it (<name>.js, <name>.wasm); the page loads them by
  # the name its meta "program" gives.
  get_target_property(program ${target} OUTPUT_NAME)
  if(NOT program)
    set(program ${target})
  endif()
  if(NOT program MATCHES "^[A-Za-z0-9_.-]+$")
    message(FATAL_ERROR "${target}: the program's name ${program} is made of letters, digits, "
                        "'_', '.' and '-'")
  endif()
  set(SUMBUDDY_PAGE_PROGRAM ${program})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${program} SUFFIX ".js"
                        RUNTIME_OUTPUT_DIRECTORY ${site})
  configure_file(${page}/index.html ${made}/index.html @ONLY)
  configure_file(${page}/manifest.webmanifest ${made}/manifest.webmanifest @ONLY)
  # Debian's Emscripten finds its JavaScript tools (acorn) only through NODE_PATH.
  if(EXISTS /usr/share/nodejs)
    set_property(TARGET ${target} PROPERTY RULE_LAUNCH_LINK
                 "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
  endif()
  set(embed)
  foreach(file ${arg_PICTURES})
    get_filename_component(name ${file} NAME)
    list(APPEND embed "SHELL:--embed-file ${file}@/${name}")
  endforeach()
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sASYNCIFY
    "SHELL:-s ASYNCIFY_IMPORTS=[\"page_sleep\",\"page_records_read\"]"
    -sASYNCIFY_STACK_SIZE=${SUMBUDDY_ASYNCIFY_STACK}
    -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=0
    -sDYNAMIC_EXECUTION=0
    "SHELL:--pre-js ${web}/web_glue.js"
    ${embed})
  # The page's own texts in the toolkit's languages (po/CMakeLists.txt) go with every site.
  get_property(page_texts GLOBAL PROPERTY SUMBUDDY_PAGE_TEXTS)
  if(page_texts)
    list(APPEND copied ${page_texts})
    add_dependencies(${target} page_texts)
  endif()
  # The site is assembled after linking, so a change to a page file links again too.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               ${web}/web_glue.js ${arg_PICTURES} ${copied} ${arg_ICONS} ${made}/index.html
               ${made}/manifest.webmanifest ${page}/sw.js.in)
  set(copies)
  foreach(file ${copied} ${made}/index.html ${made}/manifest.webmanifest)
    get_filename_component(name ${file} NAME)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${site}/${name})
  endforeach()
  foreach(file name IN ZIP_LISTS arg_ICONS icon_names)
    if(file)
      list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${site}/${name})
    endif()
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
    ${copies}
    COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${page}/sw.js.in -DCACHE=${arg_CACHE}
            -P ${web}/service_worker.cmake
    COMMENT "Assembling the site in ${site}"
    VERBATIM)
endfunction()

# A C++ string literal of <text>.
function(_sumbuddy_cxx_string var text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${var} "\"${text}\"" PARENT_SCOPE)
endfunction()

# Adds the program <name> made of SOURCES, with its PICTURES beside it. A picture source
# (.txt or .png) is packed (see sumbuddy_pack_pictures); any other file is a picture file
# made elsewhere in the build (the target that makes it comes first by add_dependencies).
# The program reads them from the folder it is started in, and once installed from
# share/<FOLDER>.
#   This call is the one place the program is named: NAME is the target's and the files'
#   name; TITLE (default <name>) what people read: the window's and the page's title and
#   the prefix of its messages; FOLDER (default <name>) the folder of its pictures under
#   share/ and the name of its offline copy in the browser. The program reads them back
#   from the header this_program.h, made for it:
#     inline constexpr host::Program this_program{.name = "<TITLE>", .folder = "<FOLDER>"};
#   so that its main installs its host with sdl_host::install(this_program).
#   With ENTRY <function>, the program's main is made too: it installs the host of the
#   build with this_program, calls `int <function>(int argc, char** argv)` (in SOURCES)
#   with the command line, does what the host needs at the end (in the browser,
#   web_host::goodbye()) and returns the function's status. The same sources then make
#   the window program and the browser site.
#   Natively it is an executable on the window host (HOST window, the default) or on the
#   headless host (HOST headless: tests and tools); it installs to bin/ and its pictures to
#   share/<FOLDER> in install component COMPONENT (default Runtime) unless NO_INSTALL.
#   With the Emscripten toolchain it is the browser program on the web host, <name>.js and
#   <name>.wasm in its site folder SITE (default <binary folder>/<name>/site), with the
#   page titled TITLE, DESCRIPTION and ICONS, and FILES of its own copied in (see
#   sumbuddy_web_site).
function(sumbuddy_add_program)
  cmake_parse_arguments(PARSE_ARGV 0 arg "NO_INSTALL"
                        "NAME;HOST;FOLDER;TITLE;DESCRIPTION;SITE;COMPONENT;ENTRY"
                        "SOURCES;PICTURES;ICONS;FILES")
  if(NOT arg_NAME OR NOT arg_SOURCES)
    message(FATAL_ERROR "sumbuddy_add_program needs a NAME and SOURCES")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "sumbuddy_add_program(${arg_NAME}): unknown arguments "
                        "${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(name ${arg_NAME})
  if(NOT arg_FOLDER)
    set(arg_FOLDER ${name})
  endif()
  if(NOT arg_TITLE)
    set(arg_TITLE ${name})
  endif()
  if(NOT arg_COMPONENT)
    set(arg_COMPONENT Runtime)
  endif()
  if(NOT arg_HOST)
    set(arg_HOST window)
  endif()
  if(NOT arg_HOST MATCHES "^(window|headless)$")
    message(FATAL_ERROR "${name}: HOST is window or headless, not ${arg_HOST}")
  endif()
  if(arg_ENTRY AND NOT arg_ENTRY MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "${name}: ENTRY is the name of a C++ function, not ${arg_ENTRY}")
  endif()
  set(host ${arg_HOST})
  if(EMSCRIPTEN)
    set(host web)
  endif()

  # The program as it names itself, and with ENTRY its main.
  set(made ${CMAKE_CURRENT_BINARY_DIR}/${name}_program)
  _sumbuddy_cxx_string(title "${arg_TITLE}")
  _sumbuddy_cxx_string(folder "${arg_FOLDER}")
  file(CONFIGURE OUTPUT ${made}/this_program.h CONTENT
"// Made by sumbuddy_add_program(NAME ${name}): the program as it names itself to its host.
#pragma once

#include \"host.h\"

inline constexpr host::Program this_program{.name = @title@, .folder = @folder@};
" @ONLY)
  set(sources ${arg_SOURCES})
  if(arg_ENTRY)
    if(host STREQUAL "window")
      set(include "hosts/sdl/sdl_host.h")
      set(install "sdl_host::install(this_program);")
      set(end "")
    elseif(host STREQUAL "headless")
      set(include "hosts/headless/headless.h")
      set(install "headless::reset(this_program);")
      set(end "")
    else()
      set(include "hosts/web/web_host.h")
      set(install "web_host::install(this_program);")
      set(end "\n    web_host::goodbye();")
    endif()
    file(CONFIGURE OUTPUT ${made}/main.cpp CONTENT
"// Made by sumbuddy_add_program(NAME ${name} ENTRY ${arg_ENTRY}): the main of the ${host} host.
#include \"@include@\"
#include \"this_program.h\"

int ${arg_ENTRY}(int argc, char** argv);

int main(int argc, char** argv) {
    @install@
    const int status = ${arg_ENTRY}(argc, argv);@end@
    return status;
}
" @ONLY)
    list(APPEND sources ${made}/main.cpp)
  endif()

  set(sources_of_pictures)
  set(packed_elsewhere)
  foreach(file ${arg_PICTURES})
    if(file MATCHES "\\.(txt|png)$")
      list(APPEND sources_of_pictures ${file})
    else()
      list(APPEND packed_elsewhere ${file})
    endif()
  endforeach()
  sumbuddy_pack_pictures(pictures SOURCES ${sources_of_pictures})
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${made})
  # One target packs each picture file: a second program with the same pictures waits for
  # the first's (two targets building one file could race).
  set(own)
  set(others)
  foreach(file ${pictures})
    string(MAKE_C_IDENTIFIER "${file}" id)
    get_property(owner DIRECTORY PROPERTY SUMBUDDY_PICTURE_OWNER_${id})
    if(owner)
      list(APPEND others ${owner})
    else()
      set_property(DIRECTORY PROPERTY SUMBUDDY_PICTURE_OWNER_${id} ${name}_pictures)
      list(APPEND own ${file})
    endif()
  endforeach()
  if(own)
    add_custom_target(${name}_pictures ALL DEPENDS ${own})
    add_dependencies(${name} ${name}_pictures)
  endif()
  if(others)
    list(REMOVE_DUPLICATES others)
    add_dependencies(${name} ${others})
  endif()
  list(APPEND pictures ${packed_elsewhere})

  if(EMSCRIPTEN)
    target_link_libraries(${name} PRIVATE Sumbuddy::gui Sumbuddy::web_host)
    if(NOT arg_SITE)
      set(arg_SITE ${CMAKE_CURRENT_BINARY_DIR}/${name}/site)
    endif()
    sumbuddy_web_site(${name} TITLE "${arg_TITLE}" DESCRIPTION "${arg_DESCRIPTION}"
                      ICONS ${arg_ICONS} PICTURES ${pictures} SITE "${arg_SITE}"
                      CACHE ${arg_FOLDER} FILES ${arg_FILES})
    return()
  endif()

  target_link_libraries(${name} PRIVATE Sumbuddy::gui Sumbuddy::${arg_HOST}_host)
  if(NOT arg_NO_INSTALL)
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${arg_COMPONENT})
    if(pictures)
      install(FILES ${pictures} DESTINATION ${CMAKE_INSTALL_DATADIR}/${arg_FOLDER}
              COMPONENT ${arg_COMPONENT})
    endif()
  endif()
endfunction()

# Makes Sumbuddy::icn_tool the native picture tool, for a browser build, which cannot run the
# picture tool it would build. It is found on its own as bin/icn_tool under a prefix of
# CMAKE_PREFIX_PATH (where a native toolkit was installed) or on the PATH; SUMBUDDY_ICN_TOOL
# names it for the unusual case (a native build tree's tools/icn_tool).
function(sumbuddy_import_picture_tool)
  find_program(SUMBUDDY_ICN_TOOL icn_tool NO_CMAKE_FIND_ROOT_PATH
               DOC "The native picture tool (a native build's or installed tools/icn_tool)")
  if(NOT SUMBUDDY_ICN_TOOL)
    message(FATAL_ERROR "No native picture tool icn_tool: put the prefix a native toolkit "
                        "is installed in on CMAKE_PREFIX_PATH, or its bin/ on the PATH, or "
                        "set SUMBUDDY_ICN_TOOL to a native icn_tool")
  endif()
  add_executable(Sumbuddy::icn_tool IMPORTED GLOBAL)
  set_target_properties(Sumbuddy::icn_tool PROPERTIES IMPORTED_LOCATION ${SUMBUDDY_ICN_TOOL})
endfunction()
