# Blitz++, as the target Blitz::blitz. The arrays and reductions in use are all in its headers.
find_path(Blitz_INCLUDE_DIR blitz/array.h)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Blitz REQUIRED_VARS Blitz_INCLUDE_DIR
                                  REASON_FAILURE_MESSAGE "Install Blitz++ (Debian: libblitz0-dev).")

if(Blitz_FOUND AND NOT TARGET Blitz::blitz)
  add_library(Blitz::blitz INTERFACE IMPORTED)
  target_include_directories(Blitz::blitz INTERFACE ${Blitz_INCLUDE_DIR})

  # A packaged Blitz++ is configured for GCC alone. That configuration suits Clang and its tools too.
  if(NOT EXISTS ${Blitz_INCLUDE_DIR}/blitz/llvm/bzconfig.h)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/blitz_config/blitz/llvm/bzconfig.h
         CONTENT "#include <blitz/gnu/bzconfig.h>\n")
    target_include_directories(Blitz::blitz INTERFACE ${PROJECT_BINARY_DIR}/blitz_config)
  endif()
endif()
