# What every headless bench project shares: the project's language settings and options, Release
# flags from ProjectOptions, and the platform layer. Included right after project().
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
get_filename_component(MT_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
list(APPEND CMAKE_MODULE_PATH ${MT_ROOT}/cmake)
option(MT_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(MT_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
set(MT_BUILD_TESTS OFF)
include(ProjectOptions)
include(EmbedResources OPTIONAL)

add_subdirectory(${MT_ROOT}/platform platform EXCLUDE_FROM_ALL)
