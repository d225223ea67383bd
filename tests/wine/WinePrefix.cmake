# The Wine prefix that the Windows build's tests share: CTest fixture "wineprefix".
# A test that runs in it: FIXTURES_REQUIRED wineprefix RESOURCE_LOCK wineprefix (tests/wine/README.md).
# MT_WINEPREFIX (set in cmake/Testing.cmake) is the prefix's folder.
if(TARGET xcopy)
  set(mt_wine_xcopy $<TARGET_FILE:xcopy>)
else()
  set(mt_wine_xcopy ${CMAKE_BINARY_DIR}/bin/xcopy.exe)
endif()

add_test(NAME wine_prefix_setup
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/wine-prefix.sh setup ${MT_WINEPREFIX} ${mt_wine_xcopy})
set_tests_properties(wine_prefix_setup PROPERTIES
  FIXTURES_SETUP wineprefix RESOURCE_LOCK wineprefix LABELS wine TIMEOUT 600)

add_test(NAME wine_prefix_cleanup
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/wine-prefix.sh stop ${MT_WINEPREFIX})
set_tests_properties(wine_prefix_cleanup PROPERTIES
  FIXTURES_CLEANUP wineprefix RESOURCE_LOCK wineprefix LABELS wine TIMEOUT 60)
