// qzdraw's command line: the options, their defaults and the help text.
#pragma once

#include <string>
#include <vector>

#include "DesktopBridge.h"

namespace qzhost {

// Which backend draws: gl when a context can be made (else cpu, with a log line), or as asked.
enum class RendererChoice { Default, Gl, Cpu };

struct HostOptions {
    std::string assets;  // empty: defaultAssetsDir()
    std::string data;    // empty: defaultDataDir()
    bool headless = false;
    bool fullscreen = false;
    bool verbose = false;   // debug lines on standard error too
    double seconds = -1.0;  // < 0: no limit
    std::string script;
    std::string screenshot;  // the last frame, at the end of the run
    std::string events;
    std::string log;
    AdAnswer ads = AdAnswer::Grant;
    double splashSeconds = 0.3;
    bool mute = false;
    // --parent-gate on|off: stores the game's "parent_gate" setting before it starts; -1 leaves it.
    int parentGate = -1;
    std::string preview;
    bool checkRedraw = false;  // compare every partly redrawn frame with a full redraw
    int renderThreads = 0;     // 0: the screen's default
    RendererChoice renderer = RendererChoice::Default;
    bool checkRenderer = false;  // draw with GL, check every list against the CPU backend
    std::string language;  // empty: systemLanguage()
    std::string importColouring;  // a line drawing to turn into a colouring picture, then exit
    std::string importName;
    bool help = false;
    bool version = false;
};

// Whether frames run as fast as they can (game time decoupled from the wall clock) rather than
// at 60 a second: only headless runs with a script or a time limit, whose end does not depend on
// someone watching.
bool usesFastClock(const HostOptions& options);

struct OptionsResult {
    bool ok = false;
    HostOptions options;
    std::string error;
};

// The arguments after the program name; "--name value" and "--name=value" both work.
OptionsResult parseHostOptions(const std::vector<std::string>& args);

std::string usageText();
// "qzdraw VERSION".
std::string versionText();

// $XDG_DATA_HOME/qzdraw/, else $HOME/.local/share/qzdraw/, else ./qzdraw-data/ (nulls allowed).
std::string defaultDataDir(const char* xdgDataHome, const char* home);
// The language of the desktop session: the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty, as POSIX orders them (nulls allowed); "" when none is.
std::string systemLanguage(const char* lcAll, const char* lcMessages, const char* lang);
// The pack installed beside the executable (../share/qzdraw/pack), else the pack the build
// writes, else the one installed at the configured prefix; the build's path when none exists.
std::string defaultAssetsDir();
// `dir` made absolute against the working directory, ending in "/".
std::string absoluteDir(const std::string& dir);

}  // namespace qzhost
