# Turns one scdoc page into a gzipped man page, stamped with the newest release's version and date.
#   cmake -DSCDOC=scdoc -DSOURCE=x.6.scd -DOUTPUT=x.6.gz -DVERSION=1.0 -DDATE=YYYY-MM-DD -P manpage.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var SCDOC SOURCE OUTPUT VERSION DATE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "manpage.cmake needs -D${var}=...")
  endif()
endforeach()

# scdoc dates the page from SOURCE_DATE_EPOCH: midnight UTC of the release day, as days from
# the civil date (Hinnant's algorithm) times 86400, so the page does not change with the build day.
if(NOT DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
  message(FATAL_ERROR "DATE is not YYYY-MM-DD: ${DATE}")
endif()
math(EXPR y "${CMAKE_MATCH_1}")
math(EXPR m "${CMAKE_MATCH_2}")
math(EXPR d "${CMAKE_MATCH_3}")
if(m LESS_EQUAL 2)
  math(EXPR y "${y} - 1")
  math(EXPR mp "${m} + 9")
else()
  math(EXPR mp "${m} - 3")
endif()
math(EXPR era "${y} / 400")
math(EXPR yoe "${y} - ${era} * 400")
math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
math(EXPR epoch "(${era} * 146097 + ${doe} - 719468) * 86400")

get_filename_component(name "${OUTPUT}" NAME_WLE)
get_filename_component(dir "${OUTPUT}" DIRECTORY)
configure_file("${SOURCE}" "${dir}/${name}.scd" @ONLY)
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
execute_process(COMMAND "${SCDOC}" INPUT_FILE "${dir}/${name}.scd" OUTPUT_FILE "${dir}/${name}"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()
execute_process(COMMAND gzip -9nc "${dir}/${name}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${dir}/${name}")
endif()
