# Reads the build's settings (config/build-settings.cmake) and offers
# shardlands_build_settings(target), which hands them to a target as compile definitions.
include(${PROJECT_SOURCE_DIR}/config/build-settings.cmake)

function(shardlands_check_key_setting name length)
  string(LENGTH "${${name}}" actual)
  if(NOT actual EQUAL length)
    message(FATAL_ERROR "${name} must be exactly ${length} ASCII characters, it has ${actual}")
  endif()
  if(NOT "${${name}}" MATCHES "^[A-Za-z0-9@#%&*+._!?=-]+$")
    message(FATAL_ERROR "${name} must be letters, digits or one of @#%&*+._!?=-")
  endif()
endfunction()
shardlands_check_key_setting(SHARDLANDS_PASSWORD_HASH 8)
shardlands_check_key_setting(SHARDLANDS_SALT_KEY 8)
shardlands_check_key_setting(SHARDLANDS_VI_KEY 16)
if(NOT SHARDLANDS_CROSSAPP_INFO_FILE_ID MATCHES "^[A-Za-z0-9-]+$")
  message(FATAL_ERROR "SHARDLANDS_CROSSAPP_INFO_FILE_ID must be letters, digits and hyphens")
endif()
string(LENGTH "${SHARDLANDS_CROSSAPP_INFO_FILE_ID}" crossapp_id_length)
if(NOT crossapp_id_length EQUAL 33)
  message(FATAL_ERROR "SHARDLANDS_CROSSAPP_INFO_FILE_ID must be 33 characters, it has ${crossapp_id_length}")
endif()

if(NOT SHARDLANDS_PLAY_URL MATCHES "^https?://[^#\" ]+$")
  message(FATAL_ERROR "SHARDLANDS_PLAY_URL must be an http or https address without a fragment, quotes or spaces")
endif()

# PUBLIC, so that whatever links the target (tests, tools) sees the same values.
function(shardlands_build_settings target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  else()
    set(scope PUBLIC)
  endif()
  target_compile_definitions(${target} ${scope}
    SHARDLANDS_PASSWORD_HASH="${SHARDLANDS_PASSWORD_HASH}"
    SHARDLANDS_SALT_KEY="${SHARDLANDS_SALT_KEY}"
    SHARDLANDS_VI_KEY="${SHARDLANDS_VI_KEY}"
    SHARDLANDS_WEBSITE_URL="${SHARDLANDS_WEBSITE_URL}"
    SHARDLANDS_PLAY_URL="${SHARDLANDS_PLAY_URL}"
    SHARDLANDS_STORE_PAGE_PREFIX="${SHARDLANDS_STORE_PAGE_PREFIX}"
    SHARDLANDS_CROSSAPP_BUILD_TYPE="${SHARDLANDS_CROSSAPP_BUILD_TYPE}"
    SHARDLANDS_CROSSAPP_URL_PREFIX="${SHARDLANDS_CROSSAPP_URL_PREFIX}"
    SHARDLANDS_CROSSAPP_INFO_FILE_ID="${SHARDLANDS_CROSSAPP_INFO_FILE_ID}"
    # The cross-promotion's own names for the same settings (it knows nothing of the game).
    CROSSAPP_BUILD_TYPE="${SHARDLANDS_CROSSAPP_BUILD_TYPE}"
    CROSSAPP_URL_PREFIX="${SHARDLANDS_CROSSAPP_URL_PREFIX}"
    CROSSAPP_INFO_FILE_ID="${SHARDLANDS_CROSSAPP_INFO_FILE_ID}"
    CROSSAPP_STORE_PAGE_PREFIX="${SHARDLANDS_STORE_PAGE_PREFIX}")
endfunction()
