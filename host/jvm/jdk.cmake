# The JDK: jni.h for the host bridge in the game library (game/core/jni), javac and libjvm for the
# Java test host (host/jvm). Debian keeps the JDK off CMake's default paths, so unless JAVA_HOME is
# given, it is taken from the javac on PATH.
if(NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  find_program(QZ_JAVAC_ON_PATH javac)
  if(QZ_JAVAC_ON_PATH)
    file(REAL_PATH ${QZ_JAVAC_ON_PATH} _qz_javac)
    get_filename_component(_qz_jdk_bin ${_qz_javac} DIRECTORY)
    get_filename_component(JAVA_HOME ${_qz_jdk_bin} DIRECTORY)
  endif()
endif()
if(CMAKE_CROSSCOMPILING)
  # A cross build needs jni.h only, the same for every Linux processor: the build machine's JDK has
  # it. The Java test host and the JVM test of the bridge are built natively only.
  set(JNI_INCLUDE_DIRS ${JAVA_HOME}/include ${JAVA_HOME}/include/linux)
  return()
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
find_package(Java REQUIRED COMPONENTS Development)
