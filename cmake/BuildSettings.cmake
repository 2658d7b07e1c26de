# Settings compiled into `app`. Everything else is read from the service or from preferences.
set(ORAVELA_API_ORIGIN "http://127.0.0.1:8787" CACHE STRING "Origin of the service API (https unless loopback)")
set(ORAVELA_WEB_ORIGIN "http://127.0.0.1:8787" CACHE STRING "Origin of the web dashboard")
set(ORAVELA_RELEASE_BASE "" CACHE STRING "Base address of the release feed")
set(ORAVELA_CRASH_DSN "" CACHE STRING "Crash-report DSN; empty keeps reports on this machine")
option(ORAVELA_POSTCODE_STAND_IN "Postcode lookups go to the development service instead of the public services" OFF)
if(ORAVELA_POSTCODE_STAND_IN)
    set(ORAVELA_POSTCODE_STAND_IN_VALUE true)
else()
    set(ORAVELA_POSTCODE_STAND_IN_VALUE false)
endif()
# Empty: the map tiles come from the API origin's "/tiles" (the development service draws stand-in tiles there).
# A build for the clinics sets an OpenStreetMap tile server, e.g. "https://tile.openstreetmap.org".
set(ORAVELA_MAP_TILE_ORIGIN "" CACHE STRING "Origin of the map's raster tiles ({z}/{x}/{y}.png below it)")
# The social scheduler's host: its authorisation address is opened only when https on this host.
set(ORAVELA_POSTIZ_HOST "agendador.oravela.dev" CACHE STRING "Host of the social scheduler's authorisation page")
# The help centre's guides, which screens link to.
set(ORAVELA_HELP_CENTRE_ORIGIN "https://ajuda.oravela.com.br" CACHE STRING "Origin of the help centre's pages")
set(ORAVELA_RELEASE_ID "0000000000000000000000000000000000000000" CACHE STRING "Commit id of the build")

# A plain-http origin is only acceptable on this machine's loopback.
if(NOT ORAVELA_API_ORIGIN MATCHES "^https://"
   AND NOT ORAVELA_API_ORIGIN MATCHES "^http://(127\\.[0-9]+\\.[0-9]+\\.[0-9]+|localhost|\\[::1\\])(:[0-9]+)?/?$")
    message(FATAL_ERROR "ORAVELA_API_ORIGIN must use https unless it is a loopback address: ${ORAVELA_API_ORIGIN}")
endif()
