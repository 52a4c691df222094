# Installs the desktop entry for the prefix actually installed to (also one
# given with cmake --install --prefix), so that the menu starts this copy.
#
# Input: NUVELKA_DESKTOP_TEMPLATE, NUVELKA_DESKTOP_STAGING (a build folder).
#
# Exec takes a quoted argument: inside the quotes ", `, $ and \ are escaped
# with a backslash, and every backslash of the result once more as a string
# value; % is doubled as the field-code escape.
set(exec "${CMAKE_INSTALL_PREFIX}/bin/nuvelka")
cmake_path(NORMAL_PATH exec)
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REGEX REPLACE "([\"`$])" "\\\\\\1" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "^[A-Za-z0-9/._+-]+$")
  set(NUVELKA_DESKTOP_EXEC "${exec}")
else()
  set(NUVELKA_DESKTOP_EXEC "\"${exec}\"")
endif()

set(entry "${NUVELKA_DESKTOP_STAGING}/org.nuvelka.Nuvelka.desktop")
configure_file("${NUVELKA_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
file(INSTALL "${entry}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
