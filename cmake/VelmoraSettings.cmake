# Product build settings: the only configuration the program has. They end up
# in a generated header; nothing is read from files or the environment at run time.
set(VELMORA_MAKER_URL "https://velmora.app" CACHE STRING "Maker's web address (share texts, card footer, legal pages)")
set(VELMORA_MOTTO "Let chance decide, beautifully." CACHE STRING "Product motto shown on home, about sheet and cards")
set(VELMORA_GAME_SERVER_URL "" CACHE STRING "Game-server origin (empty: no account layer)")
set(VELMORA_OIDC_ISSUER "" CACHE STRING "Identity provider issuer origin")
set(VELMORA_OIDC_CLIENT_ID "" CACHE STRING "Identity provider client id")
# Empty: derived from the issuer origin (its /nakama/ticket and /account/delete pages).
set(VELMORA_OIDC_TICKET_ENDPOINT "" CACHE STRING "Sign-in ticket endpoint on the issuer origin")
set(VELMORA_ACCOUNT_DELETION_PAGE "" CACHE STRING "Account deletion page on the issuer origin")
set(VELMORA_DISTRIBUTION_PROFILE "desktopSelfDistributed" CACHE STRING "Distribution profile")
# Test builds only: the account layer may then be pointed at local test servers
# by run settings (VELMORA_TEST_GAME_SERVER_URL, VELMORA_TEST_GAME_SERVER_CLIENT_KEY,
# VELMORA_TEST_OIDC_ISSUER, VELMORA_TEST_ACCOUNT_CA_FILE). A product build leaves it off
# and reads nothing from the environment.
option(VELMORA_ACCOUNT_TEST_SERVERS "Let run settings point the account layer at local test servers" OFF)
option(VELMORA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# Sanitizer builds start each test program with these preloaded: Mesa's DRI
# driver stays loaded to the end, so its blocks are not reported as leaks of an
# unnamed module (tests/sanitizers/lsan.supp), and the runtime comes first.
# Only the test programs: the displays, buses and interpreters around them are
# not built with the sanitizers.
set(VELMORA_SANITIZER_PRELOAD "libasan.so.8 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so")

# The game-server client key is a secret: taken from the build environment only,
# never from the source tree or the cache file.
set(VELMORA_GAME_SERVER_CLIENT_KEY "$ENV{VELMORA_GAME_SERVER_CLIENT_KEY}")

set(VELMORA_OIDC_TICKET_ENDPOINT_VALUE "${VELMORA_OIDC_TICKET_ENDPOINT}")
set(VELMORA_ACCOUNT_DELETION_PAGE_VALUE "${VELMORA_ACCOUNT_DELETION_PAGE}")
if(NOT VELMORA_OIDC_ISSUER STREQUAL "")
  if(VELMORA_OIDC_TICKET_ENDPOINT_VALUE STREQUAL "")
    set(VELMORA_OIDC_TICKET_ENDPOINT_VALUE "${VELMORA_OIDC_ISSUER}/nakama/ticket")
  endif()
  if(VELMORA_ACCOUNT_DELETION_PAGE_VALUE STREQUAL "")
    set(VELMORA_ACCOUNT_DELETION_PAGE_VALUE "${VELMORA_OIDC_ISSUER}/account/delete")
  endif()
endif()

if(VELMORA_ACCOUNT_TEST_SERVERS)
  set(VELMORA_ACCOUNT_TEST_SERVERS_VALUE true)
else()
  set(VELMORA_ACCOUNT_TEST_SERVERS_VALUE false)
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/velmora/build_settings.h @ONLY)
