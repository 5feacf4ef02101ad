// qzdraw: the desktop host. Reads the command line and the input script, points the engine at the
// content pack and the writable directory, opens the window and the audio device (a run without
// a display ends unless it asked to be headless; one without an audio device runs silent), and
// hands over to the run loop.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "HostRun.h"
#include "Options.h"
#include "Script.h"
#include "SdlDisplay.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/audio/Audio.h"
#include "engine/platform/audio/sdl/BestAudio.h"
#include "content/import/ColouringImport.h"

int main(int argc, char** argv) {
    using namespace qzhost;
    OptionsResult parsed = parseHostOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok) {
        std::fprintf(stderr, "qzdraw: %s\n\n%s", parsed.error.c_str(), usageText().c_str());
        return 2;
    }
    HostOptions options = parsed.options;
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(versionText().c_str(), stdout);
        return 0;
    }
    if (options.verbose) engine::setStderrLogLevel(engine::LogLevel::Debug);

    // The script is checked whole before anything starts.
    std::vector<ScriptCommand> script;
    if (!options.script.empty()) {
        std::string text;
        if (!engine::FileUtils::instance().readFileAt(options.script, text)) {
            std::fprintf(stderr, "qzdraw: cannot read the script '%s'\n", options.script.c_str());
            return 2;
        }
        ScriptParseResult result = parseScript(text, options.script);
        if (!result.ok) {
            std::fprintf(stderr, "qzdraw: %s\n", result.error.c_str());
            return 2;
        }
        script = std::move(result.commands);
    }

    if (!options.log.empty() && !engine::setLogFile(options.log)) {
        std::fprintf(stderr, "qzdraw: cannot write the log file '%s'\n", options.log.c_str());
        return 1;
    }

    engine::FileUtils& files = engine::FileUtils::instance();
    // Absolute, so that a relative name the game builds from either root (a search path made of
    // the writable directory, say) means the same file whatever the working directory is.
    std::string assets = absoluteDir(options.assets.empty() ? defaultAssetsDir() : options.assets);
    if (!files.isDirectoryExist(assets))
        engine::logError("HOST: no content pack at '%s'; the game will find none of its files",
                         assets.c_str());
    files.setAssetsRoot(assets);
    files.setWritablePath(absoluteDir(options.data.empty()
                                          ? defaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
                                          : options.data));
    engine::log("HOST: assets '%s', writable directory '%s'", files.assetsRoot().c_str(),
                files.writablePath().c_str());
    if (!options.importColouring.empty()) {
        const content::ImportResult imported = content::importColouring(options.importColouring, options.importName);
        std::fprintf(imported.ok ? stdout : stderr, "%s%s\n", imported.ok ? "" : "qzdraw: ", imported.message.c_str());
        engine::setLogFile("");
        return imported.ok ? 0 : 1;
    }

    // Our handler first: SDL keeps a SIGINT handler that is already installed.
    installInterruptHandlers();
    std::unique_ptr<SdlDisplay> display;
    if (!options.headless) {
        const engine::Size design = engine::Director::instance().designResolution();
        std::string error;
        const bool tryGl = options.renderer != RendererChoice::Cpu || options.checkRenderer;
        const bool acceptSoftwareGl = options.renderer == RendererChoice::Gl || options.checkRenderer;
        display = SdlDisplay::open("qzdraw", static_cast<int>(design.width), static_cast<int>(design.height),
                                   options.fullscreen, tryGl, acceptSoftwareGl, error);
        if (!display) {
            // A game nobody can see is no game: say so, once, instead of playing it unseen.
            std::fprintf(stderr, "qzdraw: %s; use --headless to run without a window\n", error.c_str());
            shutdownSdl();
            engine::setLogFile("");
            return 1;
        }
    }
    if (!options.headless && !options.mute) engine::Audio::setCurrent(engine::createBestAudioBackend());
    engine::log("HOST: %s, audio '%s'",
                !options.headless        ? "windowed"
                : usesFastClock(options) ? "headless, fast clock"
                                         : "headless, real time",
                engine::Audio::current().name());

    int status = runHost(options, options.script.empty() ? nullptr : &script, display.get());

    // Whatever the run left (scenes, autoreleased objects of a start that failed) goes now, while
    // the audio backend and the window still exist; then the mixer goes before SDL does.
    engine::Director::instance().reset();
    engine::Audio::setCurrent(nullptr);
    display.reset();
    shutdownSdl();
    engine::setLogFile("");
    return status;
}
