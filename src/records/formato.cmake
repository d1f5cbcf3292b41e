# The hall-of-fame file format (bytes, codec, reader and writer) on its own,
# for the game and for the fuzzer's separate build, which includes this file.
add_library(tolvin_formato STATIC
  ${CMAKE_CURRENT_LIST_DIR}/formato.h
  ${CMAKE_CURRENT_LIST_DIR}/formato.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tabla.h
  ${CMAKE_CURRENT_LIST_DIR}/tabla.cpp
)
target_include_directories(tolvin_formato PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(tolvin_formato PUBLIC tolvin_modelo Qt6::Core)
