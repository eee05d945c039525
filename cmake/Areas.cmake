# Dependencies point one way: app -> engine, toolkits -> platform. One library per area and
# per platform facility (gl, web, media, map join as their own), so a test binary links only
# what its area uses; docs/ARCHITECTURE.md says how to add one and which folder may include
# which (scripts/check-layers enforces it).
station_area(platform_foundation src/platform/foundation
  PKG icu-uc icu-i18n libcrypto nlohmann_json)
station_area(platform_xml src/platform/xml DEPS platform_foundation PKG expat pugixml simdjson)
station_area(platform_net src/platform/net DEPS platform_foundation PKG libcurl)
# Geocoding asks the configured geocoding service, or the bundled gazetteer without one.
station_area(platform_location src/platform/location DEPS platform_foundation platform_net)
# Outside services (analytics, audience measurement, beacon, crash reporting, ad network)
# and push delivery: each records what the app asks of it in the app's data directory.
station_area(platform_analytics src/platform/analytics DEPS platform_foundation)
station_area(platform_push src/platform/push DEPS platform_foundation platform_analytics)
# GLib's main context pumped from our run loop (the web engine's and GStreamer's sources).
station_area(platform_glib src/platform/glib DEPS platform_foundation PKG glib-2.0)
# OpenGL ES 2.0 on Mesa's surfaceless EGL platform (no display, no GPU: llvmpipe), drawn
# into frame buffer objects and read back; the display-refresh timer runs on our run loop.
station_area(platform_gl src/platform/gl DEPS platform_foundation PKG egl glesv2)
# Views know no push service: the app object talks to an installed RemoteNotificationService.
station_area(platform_ui src/platform/ui DEPS platform_foundation
  PKG cairo pangocairo pangoft2 fontconfig libpng libjpeg)
# Web pages: the web engine in an offscreen window on a private display, behind our own
# small interface, shown in the view tree from its snapshots.
station_area(platform_web src/platform/web DEPS platform_foundation platform_ui platform_glib PKG webkit2gtk-4.1 gtk+-3.0)
# The map framework: Web-Mercator geometry, the map view with its tiled base map, overlays,
# annotations and gestures.
station_area(platform_map src/platform/map DEPS platform_foundation platform_ui)
# Movies, video ads and speech: GStreamer's playbin with an app sink drawing into a view,
# VAST ad documents over HTTP, movies fetched by our own libcurl source, espeak-ng synthesizing
# into memory.
station_area(platform_media src/platform/media DEPS platform_foundation platform_ui platform_xml platform_net
  PKG gstreamer-1.0 gstreamer-base-1.0 gstreamer-app-1.0 gstreamer-video-1.0 libcurl espeak-ng)
# The banner-ads client: asks the configured ad server for creatives and shows them.
station_area(platform_ads src/platform/ads DEPS platform_foundation platform_net platform_ui platform_analytics)
# The app on a desktop: an SDL window showing the key window, pointer and keys as touches.
station_area(platform_window src/platform/window DEPS platform_foundation platform_ui PKG sdl2 x11)
# The weather-map engine; it never includes app headers.
station_area(station_engine src/engine DEPS platform_foundation platform_xml platform_net platform_location platform_ui
  platform_map platform_gl PKG icu-uc icu-i18n simdjson)
# The web-view and promotions toolkit (VNQ…): the stacked web view and its page bridge,
# the toolkit's shared record and URL encoding.
station_area(toolkit_promo src/toolkits/promo DEPS platform_foundation platform_net platform_ui platform_web)
# The settings, feedback and credits toolkit: it knows the platform only, never the app.
station_area(station_settingskit src/toolkits/settingskit
  DEPS platform_foundation platform_net platform_ui platform_web)
# The station app is one library; its screens join it under src/app/controller.
station_area(station_app src/app
  DEPS station_settingskit station_engine platform_foundation platform_net platform_location platform_ui platform_web platform_ads platform_push platform_analytics toolkit_promo platform_media)
# The demo services (the bundled station on loopback), shared by the executables and tests.
station_area(station_demo src/cli/demo DEPS platform_foundation platform_location platform_xml PKG cpp-httplib libpng zlib)
# The app runner's library: options, script commands and the launch of an app delegate.
# It never links the app; the station-app executable hands it the app's delegate factory.
# It opens the promotions toolkit's screens itself, since no menu of the app reaches them.
station_area(station_runner src/cli/runner
  DEPS platform_foundation platform_ui platform_push platform_analytics platform_net platform_window platform_media
  platform_map station_demo toolkit_promo)
