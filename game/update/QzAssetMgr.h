// QzAssetMgr: the content update the guided-drawing picture list runs once per process. It asks
// the engine's update manager whether the server has newer content, offers it to the child in the
// update window ("update_window.csb"), shows the download progress, retries a failing download a
// few times and tells its owner when the new content is in place under writable path + "update/".
//
// The owner creates it with new, calls init, sets onFinished, calls start, and deletes it from its
// own destructor (while the window is still attached). Engine thread only.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/update/UpdateEvent.h"

namespace engine {
class LoadingBar;
class Node;
class UpdateEventListener;
class UpdateManager;
class Widget;
}  // namespace engine

class QzAssetMgr {
public:
    QzAssetMgr();
    ~QzAssetMgr();
    QzAssetMgr(const QzAssetMgr&) = delete;
    QzAssetMgr& operator=(const QzAssetMgr&) = delete;

    // Remembers the scene that shows the window and the tips, and creates the update manager.
    void init(engine::Node* host);
    // Builds the window, hidden, on the host.
    void initUI();
    // initUI, then the check for a new version, and the 7 s watchdog over the window.
    void start();
    void onUpdateEvent(const engine::UpdateEvent& event);
    // Turns the window into the ask dialog, with its confirm and cancel buttons.
    void showAsk();
    // Closes the window for good; later events are handled without it.
    void onLoadEnd();

    engine::RefPtr<engine::UpdateManager> manager;
    // Retained as well as registered, so the destructor can unregister it even after the
    // dispatcher has been cleared.
    engine::RefPtr<engine::UpdateEventListener> listener;
    bool asked = false;
    std::function<void()> onFinished;
    engine::LoadingBar* progressBar = nullptr;
    engine::Widget* windowRoot = nullptr;
    engine::Node* window = nullptr;  // null once closed
    engine::Node* host = nullptr;

    // Failed attempts since the limit was last reached, across every instance of the process.
    static int failCount;
};
