// The JNI half of the host bridge, for when a JVM loaded the game library (the Android activity, or
// the Java test host): JNI_OnLoad and the native javaCallBack live in JniBridge.cpp, with the host
// class org.qzdraw.game.AppActivity (docs/host-bridge.md). This header keeps jni.h out of the game.
#pragma once

#include <string>

class JniBridge {
public:
    // Calls the host class's static JavaInterface(String, String, String) on this thread, attaching
    // it to the JVM when it is a native thread. A call that cannot be made is silent. JNI_OnLoad
    // makes this the host bridge's sink.
    static void callHost(const std::string& a, const std::string& b, const std::string& c);
};
