# Writes the desktop entry at install time, when the prefix is known (cmake --install
# --prefix may name another than the one configured), and installs it.
# Set by the install code before this script: SUMBUDDY_DESKTOP_IN, SUMBUDDY_DESKTOP_OUT,
# SUMBUDDY_BINDIR, SUMBUDDY_APPLICATIONS_DIR, SUMBUDDY_ICON_DIR (relative to the prefix or
# absolute).

function(under_prefix dir out)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

under_prefix("${SUMBUDDY_BINDIR}" bindir)
under_prefix("${SUMBUDDY_APPLICATIONS_DIR}" applications)
under_prefix("${SUMBUDDY_ICON_DIR}" icons)
set(program "${bindir}/sumbuddy")
set(icon "${icons}/sumbuddy.svg")
if(program MATCHES "\n" OR icon MATCHES "\n")
  message(FATAL_ERROR "A desktop entry cannot name a folder with a line break in it")
endif()

# Exec: a path with characters the entry's command line reserves is quoted, with ", `, $
# and \ escaped inside the quotes; % is doubled. Then, as in every string value of the
# entry, each backslash is written twice.
set(exec "${program}")
if(exec MATCHES "[^A-Za-z0-9/._+,=@-]")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" SUMBUDDY_EXEC "${exec}")
string(REPLACE "\\" "\\\\" SUMBUDDY_ICON "${icon}")

configure_file("${SUMBUDDY_DESKTOP_IN}" "${SUMBUDDY_DESKTOP_OUT}" @ONLY)
file(INSTALL DESTINATION "${applications}" TYPE FILE FILES "${SUMBUDDY_DESKTOP_OUT}")
