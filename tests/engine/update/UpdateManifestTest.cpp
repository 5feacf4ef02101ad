// The manifest format and its rules: dotted version order, which asset names may be installed,
// what a manifest must contain, and the SHA-256 that every download is checked against.
#include <gtest/gtest.h>

#include "engine/update/Sha256.h"
#include "engine/update/UpdateManifest.h"

namespace {

using engine::compareVersions;

TEST(UpdateManifest, VersionsCompareAsDottedNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // The result is compared exactly, so compareVersions must return -1, 0 or 1. Missing parts
    // count as zero (1.2 equals 1.2.0) and leading zeros are ignored (0.0.01 equals 0.0.1).
    const Case cases[] = {
        {"1.10", "1.9", 1},  {"1.9", "1.10", -1},    {"1.2", "1.2.0", 0}, {"2", "1.99.99", 1},
        {"1.2.1", "1.2", 1}, {"0.0.1", "0.0.01", 0}, {"10.0", "9.0", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
    // Empty parts, letters and suffixes are refused, and so is a part of ten digits, even though
    // it consists of digits alone.
    for (const char* bad : {"", "1.", ".1", "1..2", "1.a", "v1", "1.2-beta", "1234567890"})
        EXPECT_FALSE(engine::isValidVersion(bad)) << bad;
}

TEST(UpdateManifest, OnlyPlainRelativeNamesAreSafe) {
    // Dots are harmful only when a whole path part is "." or "..", so "..a/b.." passes.
    for (const char* good :
         {"data/follow.json", "a", "boss/spine3_atlas.json", "x/y/z.png", "..a/b..", "a.b/c"})
        EXPECT_TRUE(engine::isSafeAssetName(good)) << good;
    // Names under .update are refused too, because the manager keeps its installed manifest and
    // staging directory there.
    for (const char* bad : {"", "/etc/passwd", "../x", "a/../../x", "a/..", "./a", "a//b", "a/", "a\\..\\b",
                            ".update/project.manifest", "a\nb"})
        EXPECT_FALSE(engine::isSafeAssetName(bad)) << bad;
}

TEST(UpdateManifest, ReadsAssetsAndRefusesWhatIsNotAManifest) {
    // Well formed but not the hash of any file here; the parser checks only the form.
    const std::string hash(64, 'a');
    engine::UpdateManifest manifest;
    std::string error;
    // The first asset leaves out "zip", which then reads as false, and the second shows that a
    // size of 0 is accepted.
    ASSERT_TRUE(engine::parseUpdateManifest(
        R"({"version":"1.10","packageUrl":"http://h/p/","manifestUrl":"http://h/m","versionUrl":"http://h/v",)"
        R"("assets":[{"name":"data/a.json","size":3,"sha256":")" +
            hash +
            R"("},)"
            R"({"name":"pack.zip","size":0,"sha256":")" +
            hash + R"(","zip":true}]})",
        manifest, error))
        << error;
    EXPECT_EQ(manifest.version, "1.10");
    EXPECT_EQ(manifest.packageUrl, "http://h/p/");
    ASSERT_EQ(manifest.assets.size(), 2u);
    EXPECT_EQ(manifest.assets[0].size, 3u);
    EXPECT_FALSE(manifest.assets[0].zip);
    EXPECT_TRUE(manifest.assets[1].zip);
    ASSERT_NE(manifest.find("pack.zip"), nullptr);

    // Puts the extra text inside an otherwise valid asset, so a refusal can only come from that
    // text.
    auto asset = [&hash](const std::string& extra) {
        return R"({"version":"2","assets":[{"name":"a","size":1,"sha256":")" + hash + "\"" + extra + "}]}";
    };
    const std::string broken[] = {
        "{not json",
        "[]",
        R"({"packageUrl":"http://h/"})",
        R"({"version":"1.x"})",
        R"({"version":2})",
        R"({"version":"2","assets":{}})",
        R"({"version":"2","assets":[{"name":"a","size":1,"sha256":"ABC"}]})",
        R"({"version":"2","assets":[{"name":"a","size":-1,"sha256":")" + hash + R"("}]})",
        asset(R"(,"zip":"yes")"),
        R"({"version":"2","assets":[{"name":"a","size":1,"sha256":")" + hash +
            R"("},{"name":"a","size":1,"sha256":")" + hash + R"("}]})",
    };
    for (const std::string& text : broken) {
        // Cleared each round, so the message checked below must come from this call and not from
        // the one before.
        error.clear();
        EXPECT_FALSE(engine::parseUpdateManifest(text, manifest, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(UpdateManifest, Sha256MatchesKnownDigests) {
    struct Case {
        std::string input;
        const char* hex;
    };
    // With pieces of 4099 bytes the million letters arrive as 243 full pieces and a last one of
    // 3,943. Since 4099 is 64 blocks of 64 bytes plus 3, the pieces keep starting at different
    // places within a block. The empty input never reaches add at all.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        engine::Sha256 hasher;
        // Fed in uneven pieces: the digest must not depend on how the bytes arrive.
        for (std::size_t at = 0; at < c.input.size(); at += 4099)
            hasher.add(c.input.data() + at, std::min<std::size_t>(4099, c.input.size() - at));
        EXPECT_EQ(hasher.finishHex(), c.hex) << c.input.size() << " bytes";
    }
}

}  // namespace
