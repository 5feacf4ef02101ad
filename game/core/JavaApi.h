// The host bridge: the game's events and advertisement requests go out to the host through
// JavaInterface, the host's answers come back through javaCallback. Outward calls go to the sink a
// host registers: on a phone the JNI bridge (core/jni) registers one when the JVM loads the library,
// on a desktop the desktop host does; with none, outward calls do nothing. The vocabulary is in docs/host-bridge.md.
//
// Engine thread only: the native entry point posts the host's answers there before javaCallback runs.
#pragma once

#include <functional>
#include <string>

// How a locked picture is unlocked: 2 = rewarded video, 1 = full-screen advertisement, any other
// value = at once, without an advertisement.
constexpr int AD_VERSION = 2;

class JavaApi {
public:
    // Sends (a, b, c) to the host; nothing comes back and nothing is reported.
    static void JavaInterface(std::string a, std::string b, std::string c);

    // The host's answer. ("splash_over", b, any) stores "splash_over" = (b is "2") in the settings;
    // ("language", tag, any) asks for the texts and voices in that language from the next scene on;
    // any other category runs adCallback, when set, with (c is "1"). adCallback stays set afterwards.
    static void javaCallback(const std::string& a, const std::string& b, const std::string& c);

    // The pending advertisement's answer: true when the advertisement was completed. Set by the
    // scene that asked for it and emptied when that scene exits, so a late answer does nothing.
    static std::function<void(bool)> adCallback;

    // Where outward calls go; empty removes it.
    using HostSink = std::function<void(const std::string& a, const std::string& b, const std::string& c)>;
    static void setHostSink(HostSink sink);
};
