// Reading particle description files: the keys, the blend factors, the two ways of giving a
// texture, and the files that must be refused with a log line.
#include <gtest/gtest.h>

#include <filesystem>

#include "EffectsFixtures.h"
#include "engine/nodes/ParticleSystem.h"
#include "tests/support/TempDir.h"

using engine::BlendFactor;
using engine::Color4B;
using engine::ParticleDescription;
using engine::ParticleSystem;
using fx::integer;
using fx::real;
using fx::text;

namespace {

// Adds two ways in for a description: parse() reads a property list from memory, and write() puts
// files into a temporary folder for ParticleSystem::create to load. The log capture set up by the
// base class is what lets the refusal test look for messages.
class ParticleDescriptionTest : public fx::EffectsTest {
protected:
    // Uses EXPECT because ASSERT needs a function returning void. A refused list therefore fails
    // the test but still returns whatever was filled in, so follow-up failures may only echo the
    // first one.
    ParticleDescription parse(const fx::PlistEntries& entries) {
        const std::string xml = fx::plist(entries);
        ParticleDescription d;
        EXPECT_TRUE(engine::parseParticleDescription(xml, "test", d));
        return d;
    }
    // Returns the full path, ready to hand to ParticleSystem::create.
    std::string write(const std::string& name, const std::string& bytes) {
        qztest::writeRaw(dir.file(name), bytes);
        return dir.file(name);
    }
    // Building the string from iterators keeps the zero bytes that PNG data contains.
    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) {
        return write(name, std::string(bytes.begin(), bytes.end()));
    }
    qztest::TempDir dir;
};

TEST_F(ParticleDescriptionTest, ReadsTheEmitterKeys) {
    // Several keys land in fields of another name: finish... fills end..., rotationStart and
    // rotationEnd fill startSpin and endSpin, and sourcePositionVariance fills positionVariance.
    // Wherever a value and its variance are both given they differ, so swapping the two would be
    // noticed.
    const ParticleDescription d = parse({
        {"emitterType", real(0)},
        {"maxParticles", integer(120)},
        {"duration", real(-1)},
        {"particleLifespan", real(2)},
        {"particleLifespanVariance", real(0.5)},
        {"angle", real(90)},
        {"angleVariance", real(15)},
        {"speed", text("80")},  // some tools write numbers as strings
        {"speedVariance", real(8)},
        {"gravityx", real(3)},
        {"gravityy", real(-40)},
        {"radialAcceleration", real(5)},
        {"radialAccelVariance", real(1)},
        {"tangentialAcceleration", real(-6)},
        {"tangentialAccelVariance", real(2)},
        {"sourcePositionVariancex", real(7)},
        {"sourcePositionVariancey", real(9)},
        {"startParticleSize", real(32)},
        {"startParticleSizeVariance", real(4)},
        {"finishParticleSize", real(8)},
        {"finishParticleSizeVariance", real(1)},
        {"rotationStart", real(10)},
        {"rotationStartVariance", real(5)},
        {"rotationEnd", real(270)},
        {"rotationEndVariance", real(20)},
        {"startColorRed", real(1)},
        {"startColorGreen", real(0.5)},
        {"startColorBlue", real(0.25)},
        {"startColorAlpha", real(0.75)},
        {"startColorVarianceAlpha", real(0.125)},
        {"finishColorRed", real(0.2)},
        {"finishColorAlpha", real(0)},
        {"finishColorVarianceGreen", real(0.3)},
        {"positionType", integer(1)},
        {"blendFuncSource", integer(770)},
        {"blendFuncDestination", integer(1)},
        {"textureFileName", text("spark.png")},
    });
    // The type arrives as the real 0 and positionType as an integer, so enumerated keys are not
    // tied to one element type.
    EXPECT_EQ(d.emitterMode, ParticleDescription::EmitterMode::Gravity);
    EXPECT_EQ(d.positionType, ParticleDescription::PositionType::Relative);
    EXPECT_EQ(d.maxParticles, 120);
    EXPECT_FLOAT_EQ(d.duration, -1.0f);
    EXPECT_FLOAT_EQ(d.emissionRate, 60.0f) << "without emissionRate the pool is kept full: 120 / 2 s";
    EXPECT_FLOAT_EQ(d.lifespan, 2.0f);
    EXPECT_FLOAT_EQ(d.lifespanVariance, 0.5f);
    EXPECT_FLOAT_EQ(d.angle, 90.0f);
    EXPECT_FLOAT_EQ(d.angleVariance, 15.0f);
    EXPECT_FLOAT_EQ(d.speed, 80.0f);
    EXPECT_FLOAT_EQ(d.speedVariance, 8.0f);
    // Two scalar keys, gravityx and gravityy, make up one vector; the position variance below is
    // built the same way.
    EXPECT_EQ(d.gravity, (engine::Vec2{3.0f, -40.0f}));
    EXPECT_FLOAT_EQ(d.radialAcceleration, 5.0f);
    EXPECT_FLOAT_EQ(d.radialAccelerationVariance, 1.0f);
    EXPECT_FLOAT_EQ(d.tangentialAcceleration, -6.0f);
    EXPECT_FLOAT_EQ(d.tangentialAccelerationVariance, 2.0f);
    EXPECT_EQ(d.positionVariance, (engine::Vec2{7.0f, 9.0f}));
    EXPECT_FLOAT_EQ(d.startSize, 32.0f);
    EXPECT_FLOAT_EQ(d.startSizeVariance, 4.0f);
    EXPECT_FLOAT_EQ(d.endSize, 8.0f);
    EXPECT_FLOAT_EQ(d.endSizeVariance, 1.0f);
    EXPECT_FLOAT_EQ(d.startSpin, 10.0f);
    EXPECT_FLOAT_EQ(d.startSpinVariance, 5.0f);
    EXPECT_FLOAT_EQ(d.endSpin, 270.0f);
    EXPECT_FLOAT_EQ(d.endSpinVariance, 20.0f);
    EXPECT_FLOAT_EQ(d.startColor.r, 1.0f);
    EXPECT_FLOAT_EQ(d.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(d.startColor.b, 0.25f);
    EXPECT_FLOAT_EQ(d.startColor.a, 0.75f);
    EXPECT_FLOAT_EQ(d.startColorVariance.a, 0.125f);
    EXPECT_FLOAT_EQ(d.endColor.r, 0.2f);
    EXPECT_FLOAT_EQ(d.endColor.a, 0.0f);
    EXPECT_FLOAT_EQ(d.endColorVariance.g, 0.3f);
    // The file holds GL constants: 770 is 0x302, source alpha, and 1 is one.
    EXPECT_EQ(d.blend.src, BlendFactor::SrcAlpha);
    EXPECT_EQ(d.blend.dst, BlendFactor::One);
    EXPECT_EQ(d.textureFileName, "spark.png");
    // Only embedded image data fills texturePng. Parsing keeps the file name as text; the picture
    // is loaded when a ParticleSystem is created.
    EXPECT_TRUE(d.texturePng.empty());
}

TEST_F(ParticleDescriptionTest, DefaultsAndRadiusModeKeys) {
    // maxParticles is given as a real here and as an integer above; both are accepted. The
    // computed rate would be 10 / 1 s = 10, so reading 4 shows that the explicit key was used.
    const ParticleDescription d = parse({
        {"emitterType", real(1)},
        {"maxParticles", real(10)},
        {"particleLifespan", real(1)},
        {"emissionRate", real(4)},
        {"maxRadius", real(100)},
        {"maxRadiusVariance", real(10)},
        {"minRadius", real(5)},
        {"minRadiusVariance", real(1)},
        {"rotatePerSecond", real(180)},
        {"rotatePerSecondVariance", real(30)},
        {"textureFileName", text("a.png")},
    });
    EXPECT_EQ(d.emitterMode, ParticleDescription::EmitterMode::Radius);
    EXPECT_FLOAT_EQ(d.emissionRate, 4.0f) << "an explicit rate wins over the computed one";
    // The larger radius is where a particle starts and the smaller where it ends, so this emitter
    // draws its particles inwards from 100 to 5. Mixing up the two pairs would reverse the motion.
    EXPECT_FLOAT_EQ(d.startRadius, 100.0f);
    EXPECT_FLOAT_EQ(d.startRadiusVariance, 10.0f);
    EXPECT_FLOAT_EQ(d.endRadius, 5.0f);
    EXPECT_FLOAT_EQ(d.endRadiusVariance, 1.0f);
    EXPECT_FLOAT_EQ(d.rotatePerSecond, 180.0f);
    EXPECT_FLOAT_EQ(d.rotatePerSecondVariance, 30.0f);
    // Absent keys.
    EXPECT_EQ(d.positionType, ParticleDescription::PositionType::Free);
    // An absent duration reads the same as an explicit -1.
    EXPECT_FLOAT_EQ(d.duration, -1.0f);
    // An absent finish size becomes a marker value, not a size of its own, so code that reads
    // endSize has to test for it before calculating with it.
    EXPECT_FLOAT_EQ(d.endSize, ParticleDescription::kSameAsStartSize);
    EXPECT_EQ(d.blend, engine::BlendFunc::straight());
}

TEST_F(ParticleDescriptionTest, MapsEveryGlBlendFactor) {
    // The accepted values are 0, 1 and the run from 0x300 to 0x307. The next one, 0x308, appears
    // among the refused files below, so extending the mapping means changing that case too.
    const std::pair<int, BlendFactor> table[] = {
        {0, BlendFactor::Zero},         {1, BlendFactor::One},
        {0x300, BlendFactor::SrcColor}, {0x301, BlendFactor::OneMinusSrcColor},
        {0x302, BlendFactor::SrcAlpha}, {0x303, BlendFactor::OneMinusSrcAlpha},
        {0x304, BlendFactor::DstAlpha}, {0x305, BlendFactor::OneMinusDstAlpha},
        {0x306, BlendFactor::DstColor}, {0x307, BlendFactor::OneMinusDstColor},
    };
    for (const auto& [gl, factor] : table) {
        // The same constant goes into both keys, which checks that source and destination
        // understand the full set. maxParticles and a texture name are there because a list
        // without them is refused.
        const ParticleDescription d = parse({{"maxParticles", integer(1)},
                                             {"textureFileName", text("a.png")},
                                             {"blendFuncSource", integer(gl)},
                                             {"blendFuncDestination", integer(gl)}});
        EXPECT_EQ(d.blend.src, factor) << "GL " << gl;
        EXPECT_EQ(d.blend.dst, factor) << "GL " << gl;
    }
}

TEST_F(ParticleDescriptionTest, EmbeddedTextureInEveryEncoding) {
    // Full alpha keeps the colour unchanged by premultiplication, so the texel can be compared
    // directly with the colour put in.
    const Color4B colour{200, 40, 0, 255};
    const std::vector<unsigned char> png = fx::solidPng(3, 2, colour);
    // One PNG in three wrappings, all of them base64 in the file. The key does not say which is
    // used, so the loader has to tell them apart by their content, and the expectations are the
    // same for each.
    const struct {
        const char* name;
        std::vector<unsigned char> data;
    } encodings[] = {
        {"gzip", fx::compress(png, true)},
        {"zlib", fx::compress(png, false)},
        {"plain", png},
    };
    for (const auto& encoding : encodings) {
        // The named file does not exist; the embedded image stands in for it.
        const std::string file = write(std::string(encoding.name) + ".plist",
                                       fx::plist({{"maxParticles", integer(5)},
                                                  {"particleLifespan", real(1)},
                                                  {"textureFileName", text("missing.png")},
                                                  {"textureImageData", text(fx::base64(encoding.data))}}));
        ParticleSystem* system = ParticleSystem::create(file);
        ASSERT_NE(system, nullptr) << encoding.name;
        ASSERT_NE(system->texture(), nullptr);
        // Unequal sides reveal swapped dimensions, and (2, 1) is the corner farthest from the
        // origin in a 3 by 2 image, so the rows and columns have to be decoded completely.
        EXPECT_EQ(system->texture()->width(), 3);
        EXPECT_EQ(system->texture()->height(), 2);
        EXPECT_EQ(system->texture()->texelAt(2, 1), colour) << encoding.name;
        EXPECT_TRUE(system->description().texturePng.empty()) << "the texture holds the pixels";
    }
}

TEST_F(ParticleDescriptionTest, TextureFileIsFoundBesideTheDescription) {
    std::filesystem::create_directories(dir.file("fx"));
    // Blue marks the right file and red the decoy, so one texel tells which of the two was loaded.
    write("fx/spark.png", fx::solidPng(2, 2, {0, 0, 255, 255}));
    // A decoy with the same name where the search would look first if the folder were ignored.
    write("spark.png", fx::solidPng(2, 2, {255, 0, 0, 255}));
    // No blend keys are given, so the straight default applies and the system adapts it. With
    // premultiplied pixels, a source-alpha factor would multiply the colour by alpha a second
    // time: at half alpha, full red would contribute a quarter instead of a half.
    const std::string file = write("fx/burst.plist", fx::plist({{"maxParticles", integer(5)},
                                                                {"particleLifespan", real(1)},
                                                                {"textureFileName", text("spark.png")}}));
    ParticleSystem* system = ParticleSystem::create(file);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->texture()->texelAt(0, 0), (Color4B{0, 0, 255, 255}));
    // The cache key is the resolved path beside the description, not the bare name in the file.
    // Two descriptions in different folders can thus both name spark.png without sharing a
    // picture.
    EXPECT_EQ(system->texture(), engine::TextureCache::instance().getTextureForKey(dir.file("fx/spark.png")))
        << "shared through the texture cache";
    // Premultiplied texture: the file's source-alpha factor becomes one.
    EXPECT_EQ(system->blendFunc(), engine::BlendFunc::premultiplied());
}

TEST_F(ParticleDescriptionTest, BrokenFilesGiveNullAndALogLine) {
    // Serves two purposes: cut or extended copies of it make some of the broken files, and the
    // intact text is loaded at the end as a control, which shows that the refusals come from the
    // damage and not from the surroundings.
    const std::string good = fx::plist({{"maxParticles", integer(5)},
                                        {"particleLifespan", real(1)},
                                        {"textureFileName", text("spark.png")}});
    // The picture really exists beside the descriptions, so cases that name it cannot fail for
    // want of a texture.
    write("spark.png", fx::solidPng(2, 2, {255, 255, 255, 255}));
    // Puts the keys under test in front of a lifespan and texture name that are valid. Do not pass
    // either of those two keys in extra, as the list would then hold it twice; cases that vary
    // them call fx::plist directly.
    auto entries = [](fx::PlistEntries extra) {
        fx::PlistEntries all = {{"particleLifespan", real(1)}, {"textureFileName", text("spark.png")}};
        all.insert(all.begin(), extra.begin(), extra.end());
        return fx::plist(all);
    };
    const std::vector<unsigned char> png = fx::solidPng(2, 2, {255, 255, 255, 255});
    std::vector<unsigned char> truncatedGzip = fx::compress(png, true);
    // Half a stream is still encoded as correct base64, so this passes the decoding step and fails
    // only when it is inflated.
    truncatedGzip.resize(truncatedGzip.size() / 2);
    std::vector<unsigned char> corruptPng = png;
    // Losing 20 bytes removes the closing 12-byte IEND chunk and 8 bytes of the chunk before it.
    // The result is compressed whole afterwards, so base64 and gzip both succeed and the PNG
    // decoder is the step that refuses it.
    corruptPng.resize(png.size() - 20);

    // Cases run roughly in the order of loading: reading the file, XML structure, single values,
    // then the texture. The bad base64 and truncated gzip cases also name the existing spark.png
    // and must still give null, so broken embedded data is refused rather than replaced by the
    // file. An empty file and an absent one share the same content, which is why missing is a
    // separate flag.
    const struct {
        const char* name;
        std::string content;  // "" with `missing`: no file at all
        const char* logged;
        bool missing = false;
    } cases[] = {
        {"missing file", "", "cannot read", true},
        {"empty file", "", "not a property list"},
        {"truncated XML", good.substr(0, good.size() / 2), "not a property list"},
        {"not a plist", "<?xml version=\"1.0\"?><dict><key>a</key><real>1</real></dict>", "no <plist>"},
        {"no dict", "<?xml version=\"1.0\"?><plist><array><real>1</real></array></plist>",
         "does not hold a <dict>"},
        {"key without value", good.substr(0, good.find("</dict>")) + "<key>angle</key></dict></plist>",
         "has no value"},
        {"no maxParticles",
         fx::plist({{"particleLifespan", real(1)}, {"textureFileName", text("spark.png")}}), "maxParticles"},
        {"huge pool", entries({{"maxParticles", integer(1000000000)}}), "maxParticles"},
        {"not a number", entries({{"maxParticles", integer(5)}, {"angle", "<real>north</real>"}}),
         "angle is not a number"},
        {"a dict for a number", entries({{"maxParticles", integer(5)}, {"speed", "<dict/>"}}),
         "speed is not a number"},
        {"negative lifespan",
         fx::plist({{"maxParticles", integer(5)},
                    {"particleLifespan", real(-1)},
                    {"textureFileName", text("spark.png")}}),
         "particleLifespan"},
        {"unknown emitter", entries({{"maxParticles", integer(5)}, {"emitterType", integer(2)}}),
         "emitterType"},
        {"unknown position type", entries({{"maxParticles", integer(5)}, {"positionType", integer(3)}}),
         "positionType"},
        {"unknown blend", entries({{"maxParticles", integer(5)}, {"blendFuncSource", integer(0x308)}}),
         "blendFuncSource"},
        {"no texture at all", fx::plist({{"maxParticles", integer(5)}, {"particleLifespan", real(1)}}),
         "neither textureFileName nor textureImageData"},
        {"texture file missing",
         fx::plist({{"maxParticles", integer(5)},
                    {"particleLifespan", real(1)},
                    {"textureFileName", text("nowhere.png")}}),
         "cannot load its texture"},
        {"bad base64", entries({{"maxParticles", integer(5)}, {"textureImageData", text("H4sI*$$")}}),
         "not base64"},
        {"truncated gzip",
         entries({{"maxParticles", integer(5)}, {"textureImageData", text(fx::base64(truncatedGzip))}}),
         "does not inflate"},
        {"corrupt embedded PNG",
         fx::plist({{"maxParticles", integer(5)},
                    {"particleLifespan", real(1)},
                    {"textureImageData", text(fx::base64(fx::compress(corruptPng, true)))}}),
         "cannot load its texture"},
    };
    for (const auto& c : cases) {
        // Each case must produce its own message; a line left over from an earlier one, such as a
        // second "maxParticles" complaint, would otherwise satisfy the check.
        engine::clearCapturedLog();
        // The case name doubles as the file name, so names have to be unique and valid in a path.
        // A repeated name would make a "missing" case find a file.
        const std::string file = dir.file(std::string(c.name) + ".plist");
        if (!c.missing) write(std::string(c.name) + ".plist", c.content);
        EXPECT_EQ(ParticleSystem::create(file), nullptr) << c.name;
        // Tag and words have to occur in the same line, so an unrelated message containing the
        // words does not count.
        EXPECT_TRUE(fx::loggedLineWith("PARTICLE: ", c.logged))
            << c.name << ": expected a line with \"" << c.logged << "\"";
    }
    // The well-formed one next to them loads.
    EXPECT_NE(ParticleSystem::create(write("good.plist", good)), nullptr);
}

}  // namespace
