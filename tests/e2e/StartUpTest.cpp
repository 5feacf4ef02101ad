// The game starting from nothing: a fresh writable directory, the real executable.
#include "PlayThrough.h"

namespace {

class StartUp : public qztest::PlayThroughTest {};

TEST_F(StartUp, FirstFrameIsDrawn) {
    qztest::PlayResult r = play("startup.qzs");
    ASSERT_EQ(r.run.status, 0) << r.run.output;
    engine::DecodedPng shot = loadPng(workDir() + "startup.png");
    EXPECT_EQ(shot.width, 1334);
    EXPECT_EQ(shot.height, 750);
}

}  // namespace
