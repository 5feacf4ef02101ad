// The host bridge's routing and its table of host answers.
#include "game/core/JavaApi.h"

#include "game/core/QzGlobal.h"
#include "engine/platform/SettingsStore.h"

std::function<void(bool)> JavaApi::adCallback;

namespace {

JavaApi::HostSink& hostSink() {
    static JavaApi::HostSink sink;
    return sink;
}

}  // namespace

void JavaApi::setHostSink(HostSink sink) { hostSink() = std::move(sink); }

void JavaApi::JavaInterface(std::string a, std::string b, std::string c) {
    if (hostSink()) hostSink()(a, b, c);
}

void JavaApi::javaCallback(const std::string& a, const std::string& b, const std::string& c) {
    if (a == "splash_over") {
        engine::SettingsStore::instance().setBool("splash_over", b == "2");
        return;
    }
    if (a == "language") {
        QzGlobal::getInstance()->setLanguage(b);
        return;
    }
    if (!adCallback) return;
    // A copy runs: the callback may change scenes, whose exit empties adCallback under it.
    std::function<void(bool)> callback = adCallback;
    callback(c == "1");
}
