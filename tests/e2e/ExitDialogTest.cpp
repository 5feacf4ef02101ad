// The home screen's exit dialog on the real executable (exit_dialog.qzs): the back key opens it and
// closes it again, one cancel closes it, and its confirm ends the game, which the host reports as a
// clean end. These runs turn the parent gate off (`--parent-gate off`); with it on, the confirm asks
// a grown-up first and the game goes on.
#include <filesystem>
#include <string>

#include "PlayThrough.h"

namespace {

using qztest::Box;
using qztest::Rgba;

// Left of the dialog's board: the home screen, dimmed while a dialog is open.
constexpr Box kBesideTheBoard{0, 0, 330, 749};

double meanBrightness(const engine::DecodedPng& shot) {
    double sum = 0;
    const int n = qztest::countIn(shot, kBesideTheBoard, [&sum](const Rgba& c) {
        sum += c.r + c.g + c.b;
        return true;
    });
    return sum / n;
}

class ExitDialog : public qztest::PlayThroughTest {};

TEST_F(ExitDialog, BackOpensAndClosesTheDialogAndItsConfirmEndsTheGame) {
    const qztest::PlayResult r = play("exit_dialog.qzs", {"--parent-gate", "off"});
    ASSERT_EQ(r.run.status, 0) << r.run.output;
    EXPECT_NE(r.run.output.find("the game ended"), std::string::npos) << r.run.output;
    EXPECT_FALSE(std::filesystem::exists(workDir() + "exit-after.png")) << "the script went on after the end";

    auto brightness = [this](const char* name) { return meanBrightness(loadPng(workDir() + name)); };
    const double home = brightness("exit-home.png"), one = brightness("exit-one.png");
    EXPECT_LT(one, home * 0.85) << "no dialog dims the home screen";
    // The second press took the dialog away again.
    EXPECT_NEAR(brightness("exit-two.png"), home, home * 0.05);
    EXPECT_NEAR(brightness("exit-cancelled.png"), home, home * 0.05);
}

TEST_F(ExitDialog, WithTheParentGateTheConfirmAsksAGrownUpFirst) {
    const qztest::PlayResult r = play("exit_dialog.qzs");
    ASSERT_EQ(r.run.status, 0) << r.run.output;
    EXPECT_EQ(r.run.output.find("the game ended"), std::string::npos) << r.run.output;
    // The gate's board over the exit dialog: the screen beside it dimmed twice over.
    const double dialog = meanBrightness(loadPng(workDir() + "exit-one.png"));
    EXPECT_LT(meanBrightness(loadPng(workDir() + "exit-after.png")), dialog * 0.85);
}

}  // namespace
