# Installs the desktop entry and the program's icon so that the desktop's menu
# lists Nuvelka. Runs at install time, so the entry names the prefix actually
# installed to (also one given with cmake --install --prefix).
#
# Input: NUVELKA_DESKTOP_TEMPLATE, NUVELKA_ICON_SOURCE, NUVELKA_DESKTOP_STAGING
# (a build folder for the configured entry).
# With the prefix inside the user's data folder ($XDG_DATA_HOME, else
# ~/.local/share), as by default, the entry and the icon go to that data
# folder, where the desktop looks for them; otherwise under <prefix>/share.
if(DEFINED ENV{XDG_DATA_HOME} AND NOT "$ENV{XDG_DATA_HOME}" STREQUAL "")
  set(user_data_home "$ENV{XDG_DATA_HOME}")
else()
  set(user_data_home "$ENV{HOME}/.local/share")
endif()
cmake_path(NORMAL_PATH user_data_home)
set(prefix "${CMAKE_INSTALL_PREFIX}")
cmake_path(NORMAL_PATH prefix)
string(REGEX REPLACE "/+$" "" prefix "${prefix}")
string(REGEX REPLACE "/+$" "" user_data_home "${user_data_home}")
cmake_path(GET prefix PARENT_PATH prefix_parent)

if(prefix_parent STREQUAL user_data_home)
  set(data_dir "${user_data_home}")
else()
  set(data_dir "${prefix}/share")
endif()

set(icon_dir "${data_dir}/icons/hicolor/scalable/apps")
file(INSTALL "${NUVELKA_ICON_SOURCE}" DESTINATION "${icon_dir}" RENAME nuvelka.svg)

# Exec takes a quoted argument: inside the quotes ", `, $ and \ are escaped
# with a backslash, and every backslash of the result once more as a string
# value; % is doubled as the field-code escape.
set(exec "${prefix}/nuvelka")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REGEX REPLACE "([\"`$])" "\\\\\\1" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(NUVELKA_DESKTOP_EXEC "\"${exec}\"")
set(NUVELKA_DESKTOP_ICON "${icon_dir}/nuvelka.svg")
string(REPLACE "\\" "\\\\" NUVELKA_DESKTOP_ICON "${NUVELKA_DESKTOP_ICON}")

set(entry "${NUVELKA_DESKTOP_STAGING}/nuvelka.desktop")
configure_file("${NUVELKA_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
file(INSTALL "${entry}" DESTINATION "${data_dir}/applications")
