# Installs the pre-removal helper beside the programs. A packager's removal
# step (a Debian prerm on "remove", an RPM %preun on erase, an uninstaller)
# runs <prefix>/lib/peda/peda-preremove before the files are deleted; it
# starts Sweeper, which offers to copy both databases to a folder the user
# picks. See the script for its exit status.
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/../scripts/peda-preremove DESTINATION lib/peda)
