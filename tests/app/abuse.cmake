# The abuse tests of the built program: bad environments and odd command lines on real X servers.
if(TARGET corvanta)
  if(CORVANTA_SANITIZE)
    set(abuse_build sanitized)
  endif()
  add_test(NAME app.abuse.environments
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/abuse_env_test.sh $<TARGET_FILE:corvanta> ${abuse_build})
  set_tests_properties(app.abuse.environments PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 900 ENVIRONMENT "LSAN_OPTIONS=${QT_LSAN}")
endif()

# The program under strace, outside a desktop session and inside one. Plain builds only: the
# system calls it checks are those of the program as it ships, and under a tracer the
# sanitizers' start-up is slow enough on a busy machine to make the run unreliable.
if(TARGET corvanta AND NOT CORVANTA_SANITIZE)
  add_test(NAME app.abuse.trace
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/abuse_trace_test.sh $<TARGET_FILE:corvanta>)
  set_tests_properties(app.abuse.trace PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 600 ENVIRONMENT "LSAN_OPTIONS=${QT_LSAN}")
endif()

# A minute of random play on the real window, from a fixed seed (CORVANTA_TEST_SEED in the
# environment of ctest picks another); scripts/soak.sh plays for longer from the clock's.
if(TARGET corvanta)
  add_test(NAME app.abuse.play
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/abuse_play_test.sh $<TARGET_FILE:corvanta> 60
            "${abuse_build}" 20261220)
  set_tests_properties(app.abuse.play PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 600 ENVIRONMENT "LSAN_OPTIONS=${QT_LSAN}")
endif()
