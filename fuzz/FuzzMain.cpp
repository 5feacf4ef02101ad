// The libFuzzer entry shared by every target: CMake builds it once per parser, naming the entry
// header (QZ_FUZZ_ENTRY_HEADER) and its feed function (QZ_FUZZ_FEED). A broken promise aborts,
// so the fuzzer keeps that input like a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include QZ_FUZZ_ENTRY_HEADER

#define QZ_STRINGIFY2(x) #x
#define QZ_STRINGIFY(x) QZ_STRINGIFY2(x)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string broken = QZ_FUZZ_FEED(std::string(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "%s: %s\n", QZ_STRINGIFY(QZ_FUZZ_FEED), broken.c_str());
        std::abort();
    }
    return 0;
}
