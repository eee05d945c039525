# Files compiled on their own in a unity build (STATION_UNITY): each defines a file-local
# helper (anonymous namespace) whose name a file of the same library or test binary also uses,
# or that a namespace declared in a neighbour's headers takes, so the two would clash in one
# batch. Giving the helper a name of its own (or using a shared one) takes a file off this
# list; a new clash shows as a "redefinition" or "ambiguous" error in CI's build
# (STATION_UNITY=1 scripts/test reproduces it).
set(STATION_UNITY_ALONE
  src/app/ads/AdManager.cpp
  src/app/controller/menu/NavigationMenuTableViewCell.cpp
  src/app/controller/playlist/PlaylistArticleTableViewCell.cpp
  src/app/controller/tutorial/TutorialViewController.cpp
  src/app/controller/weather/ConditionView.cpp
  src/app/controller/weather/HourlySelector.cpp
  src/app/controller/weather/WeatherText.cpp
  src/app/model/JsonFields.cpp
  src/app/model/NavigationItem.cpp
  src/app/model/UIMode.cpp
  src/app/text/StringUtils.cpp
  src/cli/demo/DemoFeedbackService.cpp
  src/cli/demo/DemoGeocoderService.cpp
  src/cli/demo/DemoPromoService.cpp
  src/cli/demo/DemoService.cpp
  src/cli/demo/DemoStormCellDetails.cpp
  src/cli/demo/DemoTrafficService.cpp
  src/engine/connectivity/ConnectionDelegate.cpp
  src/engine/connectivity/KZJConnectionManager.cpp
  src/engine/datasources/KZJDataService.cpp
  src/engine/datasources/KZJInrixDataProvider.cpp
  src/engine/datasources/KZJTilvex30DataProvider.cpp
  src/engine/datasources/KZJTilvex30DataSource.cpp
  src/engine/datasources/KZJTilvex30ValidTime.cpp
  src/engine/forecast/ForecastText.cpp
  src/engine/forecast/KZJSkinManager.cpp
  src/engine/forecast/charts/GraphView.cpp
  src/engine/geodata/GeoAviationInfoCells.cpp
  src/engine/geodata/GeoCalloutFormat.cpp
  src/engine/geodata/GeoInfoCells.cpp
  src/engine/geodata/GeoMarineInfoCells.cpp
  src/engine/geodata/GeoTrafficIncidentsObject.cpp
  src/engine/geodata/GeoWindBarbsDrawer.cpp
  src/engine/geodata/KZJGeoOverlayViewController.cpp
  src/engine/geodata/METARsDrawer.cpp
  src/engine/mapview/KZJAnnotation.cpp
  src/engine/radar/RadarDataController.cpp
  src/engine/sdk/KZJSDK.cpp
  src/engine/services/KZJOverlay.cpp
  src/engine/services/settings/KZJLayersSettings.cpp
  src/engine/services/settings/MasterConfig.cpp
  src/engine/services/settings/SettingsDelegate.cpp
  src/platform/net/CacheChain.cpp
  src/platform/net/ResourceStore.cpp
  src/platform/ui/NavigationBar.cpp
  src/platform/ui/TouchDispatcher.cpp
  src/toolkits/promo/VNQAnalyticsService.cpp
  src/toolkits/promo/VNQPromoLibrary.cpp
  src/toolkits/promo/VNQStudioWebService.cpp
  tests/app/controller/weather/ConditionViewTest.cpp
  tests/engine/forecast/ForecastPanelTest.cpp
  tests/engine/forecast/ForecastReadersTest.cpp
  tests/engine/geodata/GeoAreaFamilyDrawersTest.cpp
  tests/engine/geodata/GeoAviationFamiliesTest.cpp
  tests/engine/geodata/GeoMarineFamiliesTest.cpp
  tests/engine/geodata/VRDNExtentedDetailsTest.cpp
  tests/engine/geodata/WeatherFamiliesTest.cpp
  tests/toolkits/promo/VNQPromoWebViewControllerTest.cpp
)
list(TRANSFORM STATION_UNITY_ALONE PREPEND "${CMAKE_SOURCE_DIR}/")
# Source properties belong to a folder: the libraries' (this one) and the tests'.
set(unity_dirs "${CMAKE_SOURCE_DIR}")
if(STATION_TESTS)
  list(APPEND unity_dirs "${CMAKE_SOURCE_DIR}/tests")
endif()
set_source_files_properties(${STATION_UNITY_ALONE} DIRECTORY ${unity_dirs} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
