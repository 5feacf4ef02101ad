// What every parser entry needs around it: a quiet log (a fuzzer feeds millions of bad inputs, and
// each would print a line), a scratch directory of its own for the parsers that only read files,
// and a small target to draw what was read into. Header-only, so the fuzz targets and the
// gcc-built regression tests share it unchanged.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace qzfuzz {

class FuzzEnvironment {
public:
    static FuzzEnvironment& instance() {
        static FuzzEnvironment environment;
        return environment;
    }

    // Ends in "/". Removed when the process ends.
    const std::string& scratch() const { return scratch_; }

    // Writes the input to one scratch file (the same name every time) and returns its path.
    std::string scratchFile(const std::string& name, const std::string& bytes) const {
        const std::string path = scratch_ + name;
        engine::FileUtils::instance().writeStringToFile(bytes, path);
        return path;
    }

private:
    FuzzEnvironment() {
        engine::setLogToStderr(false);
        // scripts/fuzz hands each run a folder it removes afterwards (a run that ends in a crash
        // never gets to clean up); otherwise one is made here, in memory where there is a tmpfs,
        // since every save is synced to disk.
        const char* given = ::getenv("QZ_FUZZ_SCRATCH");
        char shm[] = "/dev/shm/qzfuzz-XXXXXX";
        char tmp[] = "/tmp/qzfuzz-XXXXXX";
        const char* made = given;
        if (made == nullptr) made = ::mkdtemp(shm);
        if (made == nullptr) made = ::mkdtemp(tmp);
        ownsScratch_ = given == nullptr && made != nullptr;
        scratch_ = made ? std::string(made) + "/" : std::string("/tmp/");
        // Pictures named by a layout or a sheet resolve against the generated pack when the run
        // points at one (scripts/fuzz does), so the paths that load real pictures are covered too.
        const char* assets = ::getenv("QZ_FUZZ_ASSETS");
        engine::FileUtils::instance().setAssetsRoot(assets ? assets : scratch_);
        engine::FileUtils::instance().setSearchPaths({});
    }
    ~FuzzEnvironment() {
        std::error_code ignored;
        if (ownsScratch_) std::filesystem::remove_all(scratch_, ignored);
    }

    std::string scratch_;
    bool ownsScratch_ = false;
};

// Runs the recorded draws through the CPU rasterizer into a fresh target of this size.
inline void rasterize(const engine::Renderer& renderer, int width, int height) {
    engine::RenderTarget target(width, height, true);
    engine::CpuBackend::shared().execute(renderer.commands(), target);
}

}  // namespace qzfuzz
