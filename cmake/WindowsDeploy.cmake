# The Windows program as a folder that runs where it is copied: the executable with the Qt
# libraries and plugins it loads and the compiler's runtime libraries, what Qt's deployment
# tool would gather (that tool is not built here). `make windows` installs it into
# build-windows/deploy; the installer packs that folder.
install(TARGETS orbilo2 RUNTIME DESTINATION .)
foreach(library IN ITEMS Core Gui Widgets Network)
    install(FILES $<TARGET_FILE:Qt6::${library}> DESTINATION .)
endforeach()
# The platform, the native look, and https for a followed team list through Windows' own TLS.
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
install(FILES $<TARGET_FILE:Qt6::QSchannelBackendPlugin> DESTINATION tls)

# The C++ runtime, from where the compiler itself finds it.
set(runtime_files)
foreach(runtime IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}")
        message(FATAL_ERROR "The compiler does not know where ${runtime} is")
    endif()
    file(REAL_PATH "${found}" found)
    install(FILES ${found} DESTINATION .)
    list(APPEND runtime_files ${runtime})
endforeach()
# --strip strips only what this project built; the runtime comes with its debug information.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(runtime IN ITEMS ${runtime_files})
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                                    \"\${CMAKE_INSTALL_PREFIX}/\${runtime}\")
        endforeach()
    endif()")
