# Shared secrets of the game and its server: the contest upload salt, and the key prefix and
# initialisation vector of the remote user id. They are build settings so that an edition can carry
# its own values; the defaults are the ones the game and the local server double share. Nothing may
# print them, so they go to the code only as compile definitions of the dollsalon_secrets target.
include_guard(GLOBAL)

set(DOLLSALON_CONTEST_SALT "k7v2m9q4x1z8r5t3w" CACHE STRING
    "Salt in front of the contest upload token (17 lower-case letters and digits)")
set(DOLLSALON_USERID_KEY_PREFIX "dsK3y9Pr3fxQ" CACHE STRING
    "Fixed 12-character prefix of the remote user id key")
set(DOLLSALON_USERID_IV "5a1c9e37b2d4f60813a7c5e9024b6d8f" CACHE STRING
    "Initialisation vector of the remote user id cipher (32 hexadecimal digits)")
mark_as_advanced(DOLLSALON_CONTEST_SALT DOLLSALON_USERID_KEY_PREFIX DOLLSALON_USERID_IV)

# Fail the configure step rather than build a game that no server accepts; the messages name the
# setting, never its value.
if(NOT DOLLSALON_CONTEST_SALT MATCHES "^[a-z0-9]+$")
  message(FATAL_ERROR "DOLLSALON_CONTEST_SALT must be lower-case letters and digits")
endif()
string(LENGTH "${DOLLSALON_CONTEST_SALT}" _dollsalonSaltLength)
if(NOT _dollsalonSaltLength EQUAL 17)
  message(FATAL_ERROR "DOLLSALON_CONTEST_SALT must be 17 characters long")
endif()
if(NOT DOLLSALON_USERID_KEY_PREFIX MATCHES "^[A-Za-z0-9]+$")
  message(FATAL_ERROR "DOLLSALON_USERID_KEY_PREFIX must be letters and digits")
endif()
string(LENGTH "${DOLLSALON_USERID_KEY_PREFIX}" _dollsalonPrefixLength)
if(NOT _dollsalonPrefixLength EQUAL 12)
  message(FATAL_ERROR "DOLLSALON_USERID_KEY_PREFIX must be 12 characters long")
endif()
if(NOT DOLLSALON_USERID_IV MATCHES "^[0-9A-Fa-f]+$")
  message(FATAL_ERROR "DOLLSALON_USERID_IV must be hexadecimal digits")
endif()
string(LENGTH "${DOLLSALON_USERID_IV}" _dollsalonIvLength)
if(NOT _dollsalonIvLength EQUAL 32)
  message(FATAL_ERROR "DOLLSALON_USERID_IV must be 32 hexadecimal digits")
endif()
unset(_dollsalonSaltLength)
unset(_dollsalonPrefixLength)
unset(_dollsalonIvLength)

if(NOT TARGET dollsalon_secrets)
  add_library(dollsalon_secrets INTERFACE)
  target_compile_definitions(dollsalon_secrets INTERFACE
    DOLLSALON_CONTEST_SALT="${DOLLSALON_CONTEST_SALT}"
    DOLLSALON_USERID_KEY_PREFIX="${DOLLSALON_USERID_KEY_PREFIX}"
    DOLLSALON_USERID_IV="${DOLLSALON_USERID_IV}")
endif()
