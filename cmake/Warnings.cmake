# Warnings for our own targets; third-party headers come in as system includes.
set(DOLLSALON_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
    -Woverloaded-virtual -Wno-missing-field-initializers)
if(DOLLSALON_WARNINGS_AS_ERRORS)
  list(APPEND DOLLSALON_WARNING_FLAGS -Werror)
endif()

if(DOLLSALON_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
