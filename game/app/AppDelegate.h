// The application delegate: the game's side of the contract with whatever hosts it. A host (the
// desktop executable, or the phone's activity through the engine) creates the game's delegate once
// with createGameApplication() and calls it at the moments named below, all on the engine thread.
// Everything else between host and game goes through the host bridge (core/JavaApi.h).
#pragma once

#include <memory>

class AppDelegate {
public:
    virtual ~AppDelegate() = default;

    // Launching has finished and the host's view exists: set the view up and hand the engine its
    // first scene. Returns false only when the game cannot start at all.
    virtual bool applicationDidFinishLaunching() = 0;
    // The host went to the background / is coming back; called in pairs.
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

// The game's delegate. The host owns it for the life of the process.
std::unique_ptr<AppDelegate> createGameApplication();
