// Command-line parsing for qzdraw.
#include "Options.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#ifndef QZ_BUILD_CONTENT_DIR
// A relative fallback, used when the build defines no path; defaultAssetsDir() then looks it up
// against the working directory, so the result depends on where qzdraw is started.
#define QZ_BUILD_CONTENT_DIR "content/pack"
#endif
#ifndef QZ_PACK_BESIDE_BINARY
// Taken relative to the folder that holds the executable, not to the working directory.
#define QZ_PACK_BESIDE_BINARY "../share/qzdraw/pack"
#endif
#ifndef QZ_VERSION
#define QZ_VERSION "0"
#endif
#ifndef QZ_INSTALLED_CONTENT_DIR
#define QZ_INSTALLED_CONTENT_DIR "/usr/local/share/qzdraw/pack"
#endif

namespace qzhost {

namespace {

// Accepts a whole string that strtod reads as a finite number of at least 0. Comparing `end` with
// the end of the text refuses trailing characters, so "2.5" passes and "2.5s" does not. strtod
// itself accepts "inf" and "nan", which isfinite turns away, and errno catches a value out of
// range such as "1e999". `out` may be written even when the answer is false.
bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out) && out >= 0.0;
}

// stat follows symbolic links, so a link to a directory counts as one. A path that is missing or
// cannot be examined gives false, the same as a plain file.
bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Adds a slash only when there is none at the end, so applying it twice changes nothing. An empty
// path becomes "/".
std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

}  // namespace

// This text is kept by hand beside the option chain in parseHostOptions(): a new option, a changed
// default or a changed range has to be edited in both places.
std::string usageText() {
    return "usage: qzdraw [options]\n"
           "\n"
           "Runs the game in a window (or headless) on the desktop.\n"
           "\n"
           "  --assets DIR      content pack to read (default: the pack the build wrote,\n"
           "                    else the installed one)\n"
           "  --data DIR        writable directory for saves and settings\n"
           "                    (default: $XDG_DATA_HOME/qzdraw/ or ~/.local/share/qzdraw/)\n"
           "  --headless        no window and no audio device. With --script or --seconds the\n"
           "                    frames run as fast as they can (a fast clock); without them the\n"
           "                    game runs in real time, 60 frames a second, until it ends\n"
           "  --fullscreen      start with the window filling the screen (F11 switches)\n"
           "  --seconds S       stop after S seconds of game time (S * 60 frames)\n"
           "  --script FILE     play an input script (docs/input-script.md); the run ends with it\n"
           "                    unless --seconds is given\n"
           "  --screenshot FILE write the last frame as a PNG when the run ends\n"
           "  --events FILE     write every event the game sends to its host, one per line:\n"
           "                    FRAME<tab>A<tab>B<tab>C\n"
           "  --log FILE        also append the engine's log to FILE, every level\n"
           "  --verbose         show the debug lines on standard error too\n"
           "  --ads MODE        answer the advertisements that unlock a picture about 1 s after\n"
           "                    they are asked for: grant (watched, the default), deny (not\n"
           "                    watched) or silent (never answered)\n"
           "  --splash S        seconds until the host reports its splash screen over (default 0.3)\n"
           "  --mute            no audio device\n"
           "  --lang TAG        the language of texts and voices, e.g. fr, pt-BR, ja (default:\n"
           "                    from LC_ALL, LC_MESSAGES or LANG; English when it has none)\n"
           "  --parent-gate on|off  stores whether the grown-ups' question guards what leaves\n"
           "                    the game (exit, links out); it stays so for later runs\n"
           "  --preview FILE    show one file of the pack centred on the screen instead of the\n"
           "                    game: a layout (.csb), an image (.png) or a skeleton (.json with its\n"
           "                    .atlas beside it; its animations play one after another)\n"
           "  --render-threads N  draw large changes of the screen on N threads (1 keeps one;\n"
           "                    default: up to 4)\n"
           "  --check-redraw    also draw every frame in full and fail the run if the screen,\n"
           "                    drawn only where it changed, ever differs from it\n"
           "  --renderer gl|cpu draw with OpenGL ES or on the CPU (default: gl when a context can\n"
           "                    be made, else cpu; a window whose GL is a software rasteriser\n"
           "                    such as llvmpipe draws with cpu unless gl is given)\n"
           "  --check-renderer  draw with gl and also with cpu, and fail the run if any picture\n"
           "                    drawn differs beyond their tolerance (docs/rendering.md)\n"
           "  --import-colouring FILE [--name TEXT]\n"
           "                    turn a black-on-white line drawing (PNG or SVG) into a colouring\n"
           "                    picture in the writable directory, listed with the others, then exit\n"
           "  --version         the version, then exit\n"
           "  --help            this text\n"
           "\n"
           "Without a display qzdraw says so and exits with status 1 unless --headless is given.\n"
           "Exit status: 0 done, 1 the run failed (no display, a script check, a file that could not\n"
           "be written, a preview that could not be loaded, a drawing that could not be imported),\n"
           "2 bad options or a bad script.\n"
           "Mouse: one finger; wheel: pinch about the pointer; Escape, Backspace: back; F11: fullscreen.\n"
           "Tab, Shift+Tab, arrows: move the focus ring; Space, Enter: press what it rings.\n";
}

std::string versionText() { return std::string("qzdraw ") + QZ_VERSION + "\n"; }

// `seconds` starts at -1, so any value from 0 up means that --seconds was given; "--seconds 0"
// counts too. A window keeps real time even when it plays a script.
bool usesFastClock(const HostOptions& options) {
    return options.headless && (!options.script.empty() || options.seconds >= 0.0);
}

// Walks the arguments once and stops at the first bad one, leaving `ok` false, `error` set and the
// options read so far in place, so `ok` has to be checked before the options are used. A repeated
// option overwrites the earlier value. --help and --version only set their flags: a bad argument
// after them is still an error.
OptionsResult parseHostOptions(const std::vector<std::string>& args) {
    OptionsResult result;
    HostOptions& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasInlineValue = false;
        if (name.rfind("--", 0) == 0) {
            // Only the first '=' splits, so "--name=a=b" gives the name "--name" and the value
            // "a=b". Arguments without the two dashes are left whole.
            std::size_t eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                hasInlineValue = true;
            }
        }
        // The lambdas share this turn's `name`, `value` and `hasInlineValue`, and report failure
        // by filling `result.error` and returning false. A switch refuses any inline value, so
        // "--mute=1" and even "--mute=" are errors.
        auto flag = [&](bool& target) {
            if (hasInlineValue) {
                result.error = name + " takes no value";
                return false;
            }
            target = true;
            return true;
        };
        auto takeValue = [&]() {
            if (hasInlineValue) return true;
            if (i + 1 >= args.size()) {
                result.error = name + " needs a value";
                return false;
            }
            // Moving `i` on consumes the value, so the loop does not read it again as an option.
            // The next argument is taken whatever it looks like: after "--log", "--mute" would be
            // the file name.
            value = args[++i];
            return true;
        };
        auto text = [&](std::string& target) {
            if (!takeValue()) return false;
            // An empty string in HostOptions stands for an option that was not given, so "--data="
            // is refused here instead of passing for the default.
            if (value.empty()) {
                result.error = name + " needs a value";
                return false;
            }
            target = value;
            return true;
        };
        auto seconds = [&](double& target) {
            if (!takeValue()) return false;
            if (!parseSeconds(value, target)) {
                result.error = name + ": '" + value + "' is not a number of seconds >= 0";
                return false;
            }
            return true;
        };

        bool good = true;
        if (name == "--help" || name == "-h")
            good = flag(o.help);
        else if (name == "--version")
            good = flag(o.version);
        else if (name == "--headless")
            good = flag(o.headless);
        else if (name == "--fullscreen")
            good = flag(o.fullscreen);
        else if (name == "--verbose")
            good = flag(o.verbose);
        else if (name == "--mute")
            good = flag(o.mute);
        else if (name == "--check-redraw")
            good = flag(o.checkRedraw);
        else if (name == "--check-renderer")
            good = flag(o.checkRenderer);
        else if (name == "--renderer") {
            // RendererChoice::Default has no spelling here; it is what remains when the option is
            // left out.
            good = takeValue();
            if (good && value == "gl")
                o.renderer = RendererChoice::Gl;
            else if (good && value == "cpu")
                o.renderer = RendererChoice::Cpu;
            else if (good) {
                result.error = "--renderer: '" + value + "' is not one of gl, cpu";
                good = false;
            }
        }
        else if (name == "--render-threads") {
            good = takeValue();
            char* end = nullptr;
            // strtol runs only when there is a value. Otherwise `end` stays null, and testing
            // `good` first in the condition below keeps it from being dereferenced. A number too
            // large for a long comes back as the largest long and fails the upper bound, so errno
            // need not be looked at.
            const long threads = good ? std::strtol(value.c_str(), &end, 10) : 0;
            if (good && (value.empty() || *end != '\0' || threads < 1 || threads > 64)) {
                result.error = "--render-threads: '" + value + "' is not a whole number from 1 to 64";
                good = false;
            }
            // The range test comes before this narrowing, so an accepted value is between 1 and 64
            // and fits an int.
            o.renderThreads = static_cast<int>(threads);
        }
        else if (name == "--assets")
            good = text(o.assets);
        else if (name == "--data")
            good = text(o.data);
        else if (name == "--script")
            good = text(o.script);
        else if (name == "--screenshot")
            good = text(o.screenshot);
        else if (name == "--events")
            good = text(o.events);
        else if (name == "--log")
            good = text(o.log);
        else if (name == "--preview")
            good = text(o.preview);
        else if (name == "--lang")
            good = text(o.language);
        else if (name == "--import-colouring")
            good = text(o.importColouring);
        else if (name == "--name")
            good = text(o.importName);
        else if (name == "--seconds")
            good = seconds(o.seconds);
        else if (name == "--splash")
            good = seconds(o.splashSeconds);
        else if (name == "--ads") {
            good = takeValue();
            if (good) {
                if (value == "grant")
                    o.ads = AdAnswer::Grant;
                else if (value == "deny")
                    o.ads = AdAnswer::Deny;
                else if (value == "silent")
                    o.ads = AdAnswer::Silent;
                else {
                    result.error = "--ads: '" + value + "' is not one of grant, deny, silent";
                    good = false;
                }
            }
        } else if (name == "--parent-gate") {
            good = takeValue();
            if (good && (value == "on" || value == "off")) {
                // Stores 1 or 0, both distinct from the initial -1 that means the option was not
                // given.
                o.parentGate = value == "on" ? 1 : 0;
            } else if (good) {
                result.error = "--parent-gate: '" + value + "' is not one of on, off";
                good = false;
            }
        } else {
            // Prints the argument as typed, with any "=value" part that was cut from `name`. A
            // bare word without dashes ends here too, as there are no positional arguments.
            result.error = "unknown option '" + args[i] + "'";
            good = false;
        }
        if (!good) return result;
    }
    // Checked after the loop so that --name may stand before or after --import-colouring.
    if (!o.importName.empty() && o.importColouring.empty()) {
        result.error = "--name goes with --import-colouring";
        return result;
    }
    // The one place that sets `ok`; each error path returns before it.
    result.ok = true;
    return result;
}

// The value is returned as the environment has it, for example "de_DE.UTF-8", with no encoding or
// region removed. A variable that is set but empty is passed over like an unset one.
std::string systemLanguage(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value && *value) return value;
    }
    return "";
}

// With no XDG directory and a home of "/home/user" the result is
// "/home/user/.local/share/qzdraw/". Each result ends in a slash, so a file name can be appended
// directly. Nothing is created here.
std::string defaultDataDir(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && *xdgDataHome) return withSlash(xdgDataHome) + "qzdraw/";
    if (home && *home) return withSlash(home) + ".local/share/qzdraw/";
    return "./qzdraw-data/";
}

std::string defaultAssetsDir() {
    // An installed qzdraw reads the pack installed with it, wherever its prefix is (a DESTDIR,
    // /usr from a package, /usr/local from cmake --install).
    std::error_code error;
    // On Linux this link names the running executable. The error_code overload does not throw:
    // where the link cannot be read, the search goes on with the build's pack.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // With the fallback macro, "/usr/local/bin/qzdraw" leads to
        // "/usr/local/share/qzdraw/pack". The ".." is folded in the text alone, without asking the
        // file system.
        const std::string beside = (self.parent_path() / QZ_PACK_BESIDE_BINARY).lexically_normal().string();
        if (isDirectory(beside)) return withSlash(beside);
    }
    const std::string built = QZ_BUILD_CONTENT_DIR;
    if (isDirectory(built)) return withSlash(built);
    const std::string installed = QZ_INSTALLED_CONTENT_DIR;
    if (isDirectory(installed)) return withSlash(installed);
    // This path was just found not to be a directory, so a returned path is no proof that a pack
    // exists.
    return withSlash(built);
}

// The directory need not exist. Run in "/tmp", "out/../saves" becomes "/tmp/saves/". If the
// working directory cannot be determined, the path is returned as given, with only the slash
// added.
std::string absoluteDir(const std::string& dir) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(dir, error);
    return withSlash(error ? dir : path.lexically_normal().string());
}

}  // namespace qzhost
