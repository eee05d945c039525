# The runner tests (station_app_*): each one's work folder, where it writes all it makes, is a
# folder of the build named on its command line. With the environment variable
# STATION_TEST_WORK_ROOT set (an absolute path) to a folder when the tests run, every one makes
# and uses the folder of that name under it instead, so that several runs of the tests at once
# (scripts/clock-runs' instants) keep apart; unset, they use the build's. Each kind of test
# script takes it from one helper: the CMake checks run through cli/station_app/work_root.cmake
# (CHECK names the check, WORK the build's folder), the Python scripts call work_folder of
# work_root.py, the shell scripts source work_root.sh.

# station_app_script_test(NAME SCRIPT CHECK TIMEOUT): runs the app on SCRIPT and checks what it
# left with cli/station_app/CHECK.cmake, in a work folder named after the test.
function(station_app_script_test name script check timeout)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND}
      -DAPP=$<TARGET_FILE:station-app>
      -DSCRIPT=${script}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name}
      -DCHECK=${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/${check}.cmake
      -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/work_root.cmake)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout})
endfunction()

# End to end: station-app on the demo station runs a script; its dumps show the front page and the side menu.
add_test(NAME station_app_demo_tour
  COMMAND ${CMAKE_COMMAND}
    -DAPP=$<TARGET_FILE:station-app>
    -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/tour.txt
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/station_app_tour
    -DCHECK=${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/check.cmake
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/work_root.cmake)
set_tests_properties(station_app_demo_tour PROPERTIES TIMEOUT 120)

# A first launch from an empty data directory reaches the front page through the tutorial.
add_test(NAME station_app_first_launch
  COMMAND ${CMAKE_COMMAND}
    -DAPP=$<TARGET_FILE:station-app>
    -DSCRIPTS=${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/station_app_first_launch
    -DCHECK=${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/first_launch.cmake
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/work_root.cmake)
set_tests_properties(station_app_first_launch PROPERTIES TIMEOUT 180)

# A window run without a display fails and says so, rather than going on with a window that
# no one can see.
add_test(NAME station_app_window_without_display
  COMMAND ${CMAKE_COMMAND}
    -DAPP=$<TARGET_FILE:station-app>
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/station_app_window_without_display
    -DCHECK=${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/window_without_display.cmake
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/work_root.cmake)
set_tests_properties(station_app_window_without_display PROPERTIES TIMEOUT 120
  ENVIRONMENT "${STATION_NO_LEAK_CHECK}")

# The app in a desktop window under a private Xvfb, clicked and closed with xdotool.
add_test(NAME station_app_window
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/window.sh $<TARGET_FILE:station-app>
    ${CMAKE_CURRENT_BINARY_DIR}/station_app_window)
# The script's own waits are the bounds (their sum is about 8 minutes on a machine loaded past
# its cores); CTest's time-out only catches a hang, and the script says how far it got.
set_tests_properties(station_app_window PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77
  ENVIRONMENT "${STATION_NO_LEAK_CHECK}")

# The side menu's secondary screens: news team, member page, recommended apps, settings,
# about and the feedback toolkit, whose form reaches the demo feedback service; the
# weather-alerts switch brings the storm warning to the front page.
station_app_script_test(station_app_secondary_tour ${CMAKE_SOURCE_DIR}/demo/scripts/secondary.txt secondary 180)

# The demo's features run with the radar sites on: a tap on the operational site KILX draws
# its sweep, and the arm turns between two shots a second apart. Pixels are compared in a
# ring around the site, which sits at (SITE_X, SITE_Y) of the 750 x 1334 shots of the paused
# radar page; the ring leaves out the site's icon, which the sweep hides. The arm moves by a
# step per drawn frame, so a loaded machine turns it less in a second: any visible move (a
# few dozen pixels of its edge) counts; two equal shots give 0.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME station_app_features_radar_sites
  COMMAND ${CMAKE_COMMAND}
    -DAPP=$<TARGET_FILE:station-app>
    -DPYTHON=$<TARGET_FILE:Python3::Interpreter>
    -DSCRIPT=${CMAKE_SOURCE_DIR}/demo/scripts/features.txt
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/station_app_features
    -DSITE_X=470 -DSITE_Y=533 -DSITE_INNER=40 -DSITE_OUTER=120 -DMIN_DRAWN=0.02 -DMIN_TURNED=0.002
    -DCHECK=${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/features.cmake
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/work_root.cmake)
set_tests_properties(station_app_features_radar_sites PROPERTIES TIMEOUT 240)

# In a window run the browser requests reach xdg-open (a fake one on the PATH); headless
# runs only log them.
add_test(NAME station_app_desktop_actions
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/desktop_actions.sh $<TARGET_FILE:station-app>
    ${CMAKE_CURRENT_BINARY_DIR}/station_app_desktop_actions)
set_tests_properties(station_app_desktop_actions PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77
  ENVIRONMENT "${STATION_NO_LEAK_CHECK}")

# The runner opens the promotions toolkit's page and push-preferences screens, which no menu
# reaches, against the demo's toolkit services.
station_app_script_test(station_app_promo ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/promo.txt promo 180)
# scripts/screen-times drives the runner over every screen with `drawn`: each of its rows comes.
add_test(NAME station_app_screen_times
  COMMAND ${CMAKE_COMMAND}
    -DAPP=$<TARGET_FILE:station-app>
    -DPYTHON=$<TARGET_FILE:Python3::Interpreter>
    -DSCREEN_TIMES=${CMAKE_SOURCE_DIR}/scripts/screen-times
    -DSCRIPTS_DIR=${CMAKE_SOURCE_DIR}/demo/scripts
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/screen_times.cmake)
set_tests_properties(station_app_screen_times PROPERTIES TIMEOUT 600)

# The weather screen's dates follow the device's locale (LANG).
station_app_script_test(station_app_locale ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/locale.txt locale 180)

# A launch into Weather on a station whose weather services cannot be reached: the script
# answers the engine's Quit/Retry alert from inside the alert's own loop and the run ends
# with status 0.
add_test(NAME station_app_unreachable_weather
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/unreachable_weather.sh $<TARGET_FILE:station-app>
    $<TARGET_FILE:demo-service> ${CMAKE_CURRENT_BINARY_DIR}/station_app_unreachable_weather)
set_tests_properties(station_app_unreachable_weather PROPERTIES TIMEOUT 360)

# The weather screen's present and first day tile read the place's own clock and today (the
# town's, America/Chicago, and Honolulu's), with the device in the town's zone, New York,
# Kolkata or Auckland: in winter and summer, just after the town's midnight and on the nights
# its clocks change, checked against Python's zoneinfo (the demo's days all began at 05:00 UTC).
add_test(NAME station_app_weather_clock
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/weather_clock.py
    $<TARGET_FILE:station-app> ${CMAKE_CURRENT_BINARY_DIR}/station_app_weather_clock)
set_tests_properties(station_app_weather_clock PROPERTIES TIMEOUT 900)

# Back, a second choice or a menu choice at any moment of a presentation or a dismissal (the
# linked page, the video screens) leaves a screen on the window.
station_app_script_test(station_app_back_at_any_moment ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/back_at_any_moment.txt back_at_any_moment 240)

# A team member's social link whose page fails: after the alert the page, titled by its
# network, says what failed and that reload tries again (it was left untitled and empty).
station_app_script_test(station_app_social_link_error ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/social_link_error.txt social_link_error 180)

# A storm cell's details callout keeps every label within what shows it: the header's time
# and motion within the header, each value within its page (they reached into the next page);
# on the first page no gauge's text meets its help button, end labels, bar or marker, and each
# value reads on the page in the screenshot (dark blue on dark grey), by day and at night.
add_test(NAME station_app_storm_cell_details
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/storm_cell_details.py
    $<TARGET_FILE:station-app> ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/storm_cell_details.txt
    ${CMAKE_CURRENT_BINARY_DIR}/station_app_storm_cell_details)
set_tests_properties(station_app_storm_cell_details PROPERTIES TIMEOUT 600)

# A mail link in a team member's biography, tapped, composes the message it asks for (the tap
# did nothing).
station_app_script_test(station_app_bio_mail_link ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/bio_mail_link.txt bio_mail_link 180)

# The weather screen's day tiles, strip arrows and hour track take a finger's taps: the panel
# shows the tapped day and hour (the block laid over the whole panel once took them all).
station_app_script_test(station_app_weather_taps ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/weather_taps.txt weather_taps 180)

# The news side as a user sees it (tests/cli/station_app/news.txt): a full scroll of the front
# page lists no story twice, the open side menu keeps taps from the page behind it, and each
# swipe in the article pager shows the next article on the screen.
add_test(NAME station_app_news
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/news_check.py
    $<TARGET_FILE:station-app> ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/news.txt
    ${CMAKE_CURRENT_BINARY_DIR}/station_app_news)
set_tests_properties(station_app_news PROPERTIES TIMEOUT 300)

# The playlist edited as a viewer does it: a swipe and the edit mode's trash delete rows from
# the stored playlist, and the side menu's button, back after edit mode, leaves the playlist.
station_app_script_test(station_app_playlist_edit ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/playlist_edit.txt playlist_edit 180)

# The playlist's press-and-hold reorder driven by the runner's long-press: the row held and
# dragged up a row is stored in its new place.
station_app_script_test(station_app_playlist_reorder ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/playlist_reorder.txt playlist_reorder 180)

# The video tour of the demo: a clip between its ads, the live stream and the playlist.
station_app_script_test(station_app_video_tour ${CMAKE_SOURCE_DIR}/demo/scripts/video.txt video 180)

# A device with a compass at the current position: the traffic screen's marker shows the
# compass ring with its cone turned to the device's heading.
station_app_script_test(station_app_compass ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/compass.txt compass 180)

# A quit while the weather map's feature documents download from a server that holds them:
# the run ends with status 0 and without a sanitizer report.
add_test(NAME station_app_quit_during_slow_features
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/quit_during_slow_features.sh $<TARGET_FILE:station-app>
    ${CMAKE_CURRENT_BINARY_DIR}/station_app_quit_during_slow_features)
set_tests_properties(station_app_quit_during_slow_features PROPERTIES TIMEOUT 360)

# SIGTERM and SIGINT end the app as `quit` does: its own exit with 128 + the signal's number,
# the user defaults written, no fault at the end.
add_test(NAME station_app_termination_signals
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/termination_signals.py
    $<TARGET_FILE:station-app> ${CMAKE_CURRENT_BINARY_DIR}/station_app_termination_signals)
set_tests_properties(station_app_termination_signals PROPERTIES TIMEOUT 900)

# A zone file that is a FIFO (TZ's, TZ's zone under TZDIR, --zone's under TZDIR) is never
# opened: the app starts on UTC, says so, and SIGTERM ends it with 143; so it does while a
# script FIFO has no writer, or sends no more lines.
add_test(NAME station_app_zone_file_fifo
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/zone_file_fifo.py
    $<TARGET_FILE:station-app> ${CMAKE_CURRENT_BINARY_DIR}/station_app_zone_file_fifo)
set_tests_properties(station_app_zone_file_fifo PROPERTIES TIMEOUT 1200)
# The same with /etc/localtime a FIFO, in a mount namespace of the test's own; skipped where
# the test cannot mount over it.
add_test(NAME station_app_system_zone_fifo
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/zone_file_fifo.py
    $<TARGET_FILE:station-app> ${CMAKE_CURRENT_BINARY_DIR}/station_app_system_zone_fifo system)
set_tests_properties(station_app_system_zone_fifo PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)

# Quits (`quit`, SIGTERM, SIGINT in turn) at random moments while the news, the weather map's
# tiles and GML features and a video clip with its ads download: every run ends cleanly.
add_test(NAME station_app_quit_at_random_moments
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/quit_at_random.sh $<TARGET_FILE:station-app>
    ${CMAKE_CURRENT_BINARY_DIR}/station_app_quit_at_random_moments 6)
set_tests_properties(station_app_quit_at_random_moments PROPERTIES TIMEOUT 1800)

# A relaunch with a favourite section: the playlist shows its stored stories though the front
# page loaded only the favourite's feed.
station_app_script_test(station_app_playlist_relaunch ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/playlist_relaunch.txt playlist_relaunch 180)
# The same relaunch before the playlist's tutorial was seen: its first slide does not call the
# stored stories an empty list.
station_app_script_test(station_app_playlist_tutorial_relaunch ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/playlist_tutorial_relaunch.txt playlist_tutorial_relaunch 180)

# Two copies on one data folder: the second says the app is already running with that folder
# and writes nothing there; once the first has quit, the folder holds both copies' values.
add_test(NAME station_app_one_owner
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/one_owner.py
    $<TARGET_FILE:station-app> ${CMAKE_CURRENT_BINARY_DIR}/station_app_one_owner)
set_tests_properties(station_app_one_owner PROPERTIES TIMEOUT 900)

# Every control of the main screens tapped once, from the rows of screen_controls.txt: what
# must change does, and a control no row names fails the screen. One app run a screen.
add_test(NAME station_app_screen_controls
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/screen_controls.py
    $<TARGET_FILE:station-app> ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/screen_controls.txt
    ${CMAKE_CURRENT_BINARY_DIR}/station_app_screen_controls)
set_tests_properties(station_app_screen_controls PROPERTIES TIMEOUT 900)

# Found by the whole-app walker: a screen made under a landscape page keeps its landscape
# layout when the device turns back to portrait (the traffic screen's tab row and banner).
# A screen under a presented page keeps the shape it allows, so the traffic screen is made for portrait.
station_app_script_test(station_app_portrait_after_landscape
  ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/portrait_after_landscape.txt portrait_after_landscape 180)

# Found by the whole-app walker: an article's pages made under its video turned on its side
# kept the landscape width, and the page beside the shown one reached over it.
station_app_script_test(station_app_article_under_turned_video
  ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/article_under_turned_video.txt upright 180)

# Found by the whole-app walker: the playlist's tutorial shown over a page turned on its side
# was laid out in landscape and kept that layout once upright, its arrows outside the window.
station_app_script_test(station_app_tutorial_over_turned_page
  ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/tutorial_over_turned_page.txt upright 180)

# Found by the whole-app walker: a clip that ended full screen left its frozen picture over the
# window after its post-roll closed the screen, covering every screen after it.
station_app_script_test(station_app_video_ends_full_screen
  ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/video_ends_full_screen.txt no_movie_left 180)

# Found by the whole-app walker: a clip taken out of full screen after its player changed size
# (turned, or laid out for the clip after the ad) came back at its old frame, and turned once
# more took a negative height.
station_app_script_test(station_app_full_screen_turned
  ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/full_screen_turned.txt picture_fills_player 180)

# Found by the whole-app walker: the live player presented from the side menu and left at once
# left a bare window, as "Contests" then at once back did.
station_app_script_test(station_app_leave_live_at_once
  ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/leave_live_at_once.txt script_passes 180)

# Started with a HOME that names no usable folder (unset, empty, relative, missing, a file, a
# dangling link, a folder the user cannot enter or one under it), as the user, as `nobody` and
# as an unknown user id: the app opens an article, whose body the web engine draws, and ends as
# a run should (the web engine crashed as it started, or showed no page). A user the password
# database does not know is told to give a data folder.
add_test(NAME station_app_home_unusable
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/home_unusable.sh $<TARGET_FILE:station-app>
    ${CMAKE_CURRENT_BINARY_DIR}/station_app_home_unusable)
set_tests_properties(station_app_home_unusable PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)

# A news service that redirects its pages of articles to a "file://" address: the front page
# says the service's reply cannot be read, not to check the connection.
add_test(NAME station_app_news_redirect_to_file
  COMMAND ${CMAKE_COMMAND}
    -DAPP=$<TARGET_FILE:station-app>
    -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/news_unreadable.txt
    -DREPLY=redirect-file
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/station_app_news_redirect_to_file
    -DCHECK=${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/hostile_news.cmake
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/work_root.cmake)
set_tests_properties(station_app_news_redirect_to_file PROPERTIES TIMEOUT 300)

# The app's files in a data folder anyone may read, under umask 000 and 022: each is its owner's
# only; a folder in the push token's place is moved aside and the token made and kept; the tile
# cache's sweep deletes nothing through a tile folder linked to a folder outside.
add_test(NAME station_app_private_files
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/private_files.py
    $<TARGET_FILE:station-app> ${CMAKE_CURRENT_BINARY_DIR}/station_app_private_files)
set_tests_properties(station_app_private_files PROPERTIES TIMEOUT 1200 SKIP_RETURN_CODE 77)

# A data folder the user cannot write: the app opens on what it holds and tells the user that
# changes are not saved, and a second copy on it is refused, with or without its lock file; on
# a fresh one with no usable home, an article's body shows.
add_test(NAME station_app_read_only_data
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/read_only_data.py
    $<TARGET_FILE:station-app> ${CMAKE_CURRENT_BINARY_DIR}/station_app_read_only_data)
set_tests_properties(station_app_read_only_data PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)

# A data folder on a full disk, without its lock file: the app runs on it as on one it cannot
# write, and a second copy is refused, before and after room is made. Skipped where the test
# cannot mount a small file system of its own.
add_test(NAME station_app_full_data_folder
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/full_data_folder.py
    $<TARGET_FILE:station-app> ${CMAKE_CURRENT_BINARY_DIR}/station_app_full_data_folder)
set_tests_properties(station_app_full_data_folder PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)

# Found by random walks: a video screen closed by its clip's end while another video screen lay
# over it took only that one away and stayed, its Done doing nothing.
station_app_script_test(station_app_video_closed_under_another
  ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/video_closed_under_another.txt script_passes 180)

# The start-up connection alert's "Retry" once the news service is up: the front page shows
# its stories (it stayed a bar over a blank page, its first fetch having come before the
# station's navigation).
add_test(NAME station_app_retry_front_page
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/retry_front_page.py
    $<TARGET_FILE:station-app> $<TARGET_FILE:demo-service> ${CMAKE_CURRENT_BINARY_DIR}/station_app_retry_front_page)
set_tests_properties(station_app_retry_front_page PROPERTIES TIMEOUT 900)

# A category feed opened on a tall screen, where its first page ends just below the table: its
# lead begins where the bar ends, and the feed stays at its top when the next page, asked for at
# once, comes (it scrolled by itself, and its table began under the bar).
add_test(NAME station_app_feed_stays_at_top
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/feed_stays_at_top.py
    $<TARGET_FILE:station-app> ${CMAKE_CURRENT_BINARY_DIR}/station_app_feed_stays_at_top)
set_tests_properties(station_app_feed_stays_at_top PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)

# A push's "View" while the live stream, a full-screen clip or the playlist's tutorial is up
# shows the article or the weather screen it names (they opened under what was presented).
station_app_script_test(station_app_push_view ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/push_view.txt push_view 240)

# Failing services where a user sees them, counted at the demo services: the radar page's loop
# for 40 s costs no more than twice the tile requests of a well service when the tiles fail
# (500, a redirect loop, a captive portal's page), the traffic screen with its incidents on a
# few incident requests when the traffic service answers with a portal's page, and a damaged
# tile cache is fetched anew until the radar page is drawn whole.
add_test(NAME station_app_failing_services
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/failing_services.py
    $<TARGET_FILE:station-app> ${CMAKE_CURRENT_BINARY_DIR}/station_app_failing_services)
set_tests_properties(station_app_failing_services PROPERTIES TIMEOUT 1500)
