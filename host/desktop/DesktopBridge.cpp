// The desktop host's side of the host bridge: the event record and the simulated answers.
#include "DesktopBridge.h"

#include <cmath>

#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "game/core/JavaApi.h"

namespace qzhost {

namespace {

std::uint64_t framesFor(double seconds) {
    return seconds <= 0.0
               ? 0
               : static_cast<std::uint64_t>(std::llround(seconds / engine::Director::kFrameInterval));
}

std::string escaped(const std::string& s) {
    std::string out;
    for (char ch : s) {
        if (ch == '\t')
            out += "\\t";
        else if (ch == '\n')
            out += "\\n";
        else if (ch == '\\')
            out += "\\\\";
        else
            out += ch;
    }
    return out;
}

// The requests that wait for an answer: a rewarded video ("ad", "2", "1") or a full-screen
// advertisement ("ad", "1", "1") shown to unlock a picture. Banners and plain full-screen
// advertisements are never answered.
bool isUnlockRequest(const std::string& a, const std::string& b, const std::string& c) {
    return a == "ad" && c == "1" && (b == "1" || b == "2");
}

}  // namespace

DesktopBridge::DesktopBridge(Settings settings) : settings_(settings) {
    // The splash is "shown" from the start of the run.
    pending_.push_back({engine::Director::instance().totalFrames() + framesFor(settings_.splashSeconds),
                        "splash_over", "2", ""});
}

DesktopBridge::~DesktopBridge() { uninstall(); }

bool DesktopBridge::openEventsFile(const std::string& path) {
    eventsFile_.open(path, std::ios::out | std::ios::trunc);
    return eventsFile_.is_open();
}

void DesktopBridge::install() {
    JavaApi::setHostSink(
        [this](const std::string& a, const std::string& b, const std::string& c) { record(a, b, c); });
    installed_ = true;
}

void DesktopBridge::tellLanguage(const std::string& tag) { JavaApi::javaCallback("language", tag, ""); }

void DesktopBridge::uninstall() {
    if (!installed_) return;
    JavaApi::setHostSink(nullptr);
    installed_ = false;
}

std::string DesktopBridge::formatEvent(const HostEvent& event) {
    return std::to_string(event.frame) + "\t" + escaped(event.a) + "\t" + escaped(event.b) + "\t" +
           escaped(event.c);
}

bool DesktopBridge::hasSent(const std::string& a, const std::string& b, const std::string& c) const {
    for (const HostEvent& e : events_)
        if (e.a == a && e.b == b && e.c == c) return true;
    return false;
}

void DesktopBridge::record(const std::string& a, const std::string& b, const std::string& c) {
    engine::Director& director = engine::Director::instance();
    events_.push_back({director.totalFrames(), a, b, c});
    if (eventsFile_.is_open()) {
        // Flushed per line: the record survives a crash of the game.
        eventsFile_ << formatEvent(events_.back()) << '\n';
        eventsFile_.flush();
    }
    if (isUnlockRequest(a, b, c) && settings_.ads != AdAnswer::Silent) {
        const char* watched = settings_.ads == AdAnswer::Grant ? "1" : "0";
        pending_.push_back({director.totalFrames() + framesFor(settings_.adAnswerSeconds), "ad", b, watched});
    }
}

void DesktopBridge::beforeFrame() {
    const std::uint64_t frame = engine::Director::instance().totalFrames();
    // Answers are taken out first: javaCallback may make the game send (and so queue) more.
    std::vector<PendingAnswer> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->dueFrame <= frame) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (PendingAnswer& answer : due) {
        engine::logDebug("HOST: answering (%s, %s, %s) before frame %llu", answer.a.c_str(), answer.b.c_str(),
                         answer.c.c_str(), static_cast<unsigned long long>(frame));
        engine::Director::instance().runOnEngineThread(
            [a = std::move(answer.a), b = std::move(answer.b), c = std::move(answer.c)] {
                JavaApi::javaCallback(a, b, c);
            });
    }
}

}  // namespace qzhost
