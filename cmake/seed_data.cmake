# Run by `cmake --install`: fills the data directory from the installed
# sample network and compiles its database there with the installed
# zelvcomp, so the database is newer than its sources. A directory that
# already holds a Zelvanor.STN is the sysop's and is left alone.
#
# In: SEED_DIR (the data directory), SAMPLE_DIR and ZELVCOMP (installed
# paths), all below $ENV{DESTDIR}.
set(dir "$ENV{DESTDIR}${SEED_DIR}")
if(EXISTS "${dir}/Zelvanor.STN")
  message(STATUS "Keeping the data directory: ${dir}")
  return()
endif()
message(STATUS "Seeding the data directory from the sample: ${dir}")
file(GLOB sample "$ENV{DESTDIR}${SAMPLE_DIR}/*")
file(MAKE_DIRECTORY "${dir}")
file(COPY ${sample} DESTINATION "${dir}")
execute_process(COMMAND "$ENV{DESTDIR}${ZELVCOMP}" "${dir}" RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zelvcomp could not compile the sample in ${dir}")
endif()
