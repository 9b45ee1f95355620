# Optimised builds on Linux get Debian 12's hardening=+all on antorder_options: fortified C library
# calls (the level set afresh), a stack protector, stack-clash probes, a position-independent
# executable, full RELRO and immediate binding.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ${CMAKE_CXX_LINK_PIE_SUPPORTED})
set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
set(flags -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection)
target_compile_options(antorder_options INTERFACE "$<${optimised}:${flags}>")
target_link_options(antorder_options INTERFACE "$<${optimised}:LINKER:-z,relro;LINKER:-z,now>")
