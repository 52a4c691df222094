set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/setting.ini")
if(NOT EXISTS "${target}")
  file(COPY_FILE "${CMAKE_CURRENT_LIST_DIR}/initial-setting.ini" "${target}")
endif()
