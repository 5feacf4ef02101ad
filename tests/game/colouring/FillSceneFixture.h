// Shared set-up of the colouring scene tests: the real scene for picture 1 of the generated pack
// running on the real director, the host events it sends recorded, the scene rendered on demand,
// and the regions' shapes worked out independently of the scene (each region's frame drawn alone
// by a fresh sprite), so that a test picks the point it taps from what the picture shows.
#pragma once

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/colouring/FillColorScene.h"
#include "game/core/JavaApi.h"
#include "game/core/QzGlobal.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "tests/game/widgets/PanelFixture.h"

namespace fill {

using engine::Color3B;
using engine::Vec2;
using HostCall = std::array<std::string, 3>;

// A region's alpha as its sprite frame shows it, rows top first.
struct Shape {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
};

class FillSceneTest : public panels::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        if (HasFatalFailure()) return;
        std::filesystem::create_directories(files.writablePath());  // as it is on a device
        QzGlobal::jsonStrCn.loadFile("data/strings.json", true);
        QzGlobal::getInstance()->fillId = 1;
        JavaApi::setHostSink([this](const std::string& a, const std::string& b, const std::string& c) {
            calls.push_back({a, b, c});
        });
        JsonConfig catalogue;
        catalogue.loadFile("data/frame.json", true);
        level = std::string("cf_") + catalogue.get("anims", 0)["tip"].GetString();
        open();
    }
    void TearDown() override {
        JavaApi::setHostSink(nullptr);
        PanelTest::TearDown();
    }

    // Opens the picture afresh as the running scene and lets it enter (its masks are not read yet).
    void open() {
        fillScene = FillColorScene::create();
        ASSERT_NE(fillScene, nullptr);
        director.replaceScene(fillScene);
        director.runFrames(1);
        ASSERT_EQ(director.runningScene(), fillScene);
        shapes.clear();
        for (int i = 1; i <= fillScene->regionCount; ++i)
            shapes.push_back(shapeOf(fillScene->pictureName, i));
    }
    void waitReady() {
        director.runFor(0.2);
        ASSERT_TRUE(fillScene->ready);
    }

    static Shape shapeOf(const std::string& pictureName, int i) {
        Shape s;
        s.name = pictureName + "_" + std::to_string(i);
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(s.name + ".png");
        s.width = static_cast<int>(sprite->contentSize().width);
        s.height = static_cast<int>(sprite->contentSize().height);
        engine::RenderTarget target(s.width, s.height, false);
        sprite->setPosition(s.width / 2.0f, s.height / 2.0f);
        engine::Renderer renderer;
        sprite->visit(renderer, engine::AffineTransform::identity());
        engine::CpuBackend::shared().execute(renderer.commands(), target);
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) s.alpha.push_back(target.pixelAt(x, s.height - 1 - y).a);
        }
        return s;
    }

    engine::Sprite* sprite(int i) const { return fillScene->regionSprites.at(shapes[i - 1].name); }

    // Region i's alpha at a scene point, through the sprite's place on screen now.
    std::uint8_t alphaAt(int i, Vec2 at) const {
        const Shape& s = shapes[i - 1];
        const Vec2 local = sprite(i)->convertToNodeSpace(at);
        const int x = static_cast<int>(std::floor(local.x)),
                  row = s.height - 1 - static_cast<int>(std::floor(local.y));
        if (x < 0 || row < 0 || x >= s.width || row >= s.height) return 0;
        return s.alpha[static_cast<std::size_t>(row) * s.width + x];
    }
    bool insideBox(int i, Vec2 at) const {
        const Vec2 local = sprite(i)->convertToNodeSpace(at);
        const engine::Size size = sprite(i)->contentSize();
        return local.x >= 0 && local.y >= 0 && local.x < size.width && local.y < size.height;
    }
    bool coveredAbove(int i, Vec2 at) const {
        for (int j = 1; j <= static_cast<int>(shapes.size()); ++j) {
            if (j != i && sprite(j)->localZOrder() > sprite(i)->localZOrder() && alphaAt(j, at)) return true;
        }
        return false;
    }

    std::unique_ptr<engine::RenderTarget> render() const {
        auto target = std::make_unique<engine::RenderTarget>(1334, 750, true);
        engine::Renderer renderer;
        fillScene->visit(renderer, engine::AffineTransform::identity());
        engine::CpuBackend::shared().execute(renderer.commands(), *target);
        return target;
    }
    static Color3B rgbAt(const engine::RenderTarget& shot, Vec2 at) {
        const engine::Color4B c = shot.pixelAt(static_cast<int>(at.x), static_cast<int>(at.y));
        return {c.r, c.g, c.b};
    }

    // The pixel centres of the open part of the screen, clear of the buttons and the pots.
    template <typename Visit>
    static bool forOpenPoints(Visit visit) {
        for (int y = 20; y < 730; y += 2) {
            for (int x = 220; x < 1080; x += 2) {
                if (visit(Vec2{x + 0.5f, y + 0.5f})) return true;
            }
        }
        return false;
    }

    // A pixel centre in the open part of the screen (clear of the buttons and the pots) where
    // region i shows fully opaque, no region above it covers it and, in `shot`, it shows white, so
    // no outline ink lies there. (-1, -1) when there is none.
    Vec2 ownPoint(int i, const engine::RenderTarget& shot) const {
        Vec2 found{-1, -1};
        forOpenPoints([&](Vec2 at) {
            if (alphaAt(i, at) != 255 || coveredAbove(i, at) || rgbAt(shot, at) != Color3B::white())
                return false;
            found = at;
            return true;
        });
        return found;
    }

    void touches(engine::TouchPhase phase, const std::vector<engine::TouchPoint>& points) {
        director.eventDispatcher().dispatchTouches(phase, points);
    }
    // The host calls since the last take.
    std::vector<HostCall> take() { return std::exchange(calls, {}); }

    FillColorScene* fillScene = nullptr;
    std::vector<Shape> shapes;  // region i at i - 1
    std::vector<HostCall> calls;
    std::string level;
};

}  // namespace fill
