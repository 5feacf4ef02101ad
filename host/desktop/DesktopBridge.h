// The desktop stand-in for the phone's host activity, at the other end of the game's host bridge.
// It records every event the game sends (and writes it to the events file, when asked), answers
// the advertisement requests that unlock a picture the way the options say, and reports its splash
// screen over a moment after start, as the phone's host does.
//
// Answers go through Director::runOnEngineThread, so, as on the phone, they take effect at the
// start of the next frame. Engine thread only.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace qzhost {

enum class AdAnswer { Grant, Deny, Silent };

struct HostEvent {
    std::uint64_t frame = 0;  // the engine frame during which the game sent it (0-based)
    std::string a, b, c;
};

class DesktopBridge {
public:
    struct Settings {
        AdAnswer ads = AdAnswer::Grant;
        double splashSeconds = 0.3;
        double adAnswerSeconds = 1.0;  // how long the simulated advertisement "plays"
    };

    explicit DesktopBridge(Settings settings);
    // Unregisters itself from the bridge.
    ~DesktopBridge();
    DesktopBridge(const DesktopBridge&) = delete;
    DesktopBridge& operator=(const DesktopBridge&) = delete;

    // Also writes each event as a line FRAME<tab>A<tab>B<tab>C (tabs, newlines and backslashes in
    // the strings escaped as \t, \n, \\). False when the file cannot be created.
    bool openEventsFile(const std::string& path);

    // Registers as the game's host sink.
    void install();
    void uninstall();

    // Tells the game its language ("language", tag, ""), at once: called before the game starts, it
    // is in force for the first scene.
    void tellLanguage(const std::string& tag);

    // Once before every frame: posts the answers that are due by this frame.
    void beforeFrame();

    const std::vector<HostEvent>& events() const { return events_; }
    bool hasSent(const std::string& a, const std::string& b, const std::string& c) const;

    // An event line as the events file has it (without the newline).
    static std::string formatEvent(const HostEvent& event);

private:
    struct PendingAnswer {
        std::uint64_t dueFrame;
        std::string a, b, c;
    };
    void record(const std::string& a, const std::string& b, const std::string& c);

    Settings settings_;
    std::vector<HostEvent> events_;
    std::vector<PendingAnswer> pending_;
    std::ofstream eventsFile_;
    bool installed_ = false;
};

}  // namespace qzhost
