// The "finished!" burst of a guided drawing: warm-coloured stars that pour out of the middle of the
// screen in every direction, spin, fall and fade while the picture shrinks into place. It emits
// until the drawing scene stops it. The star texture is white so the particle colours tint it.
#include <string>

#include "content/common/JsonText.h"
#include "content/common/Pack.h"
#include "content/home/HomeParts.h"
#include "content/home/Paint.h"

namespace content::home {

namespace {

constexpr const char* kTextureName = "particle_texture.png";  // next to the description

std::string key(const std::string& name, double value) {
    std::string text = JsonValue(value).text();  // shortest exact form; JSON and plist agree on it
    return "\t<key>" + name + "</key>\n\t<real>" + text + "</real>\n";
}

std::string integerKey(const std::string& name, int value) {
    return "\t<key>" + name + "</key>\n\t<integer>" + std::to_string(value) + "</integer>\n";
}

std::string description() {
    std::string body;
    body += integerKey("emitterType", 0);
    body += integerKey("maxParticles", 140);
    body += key("duration", -1);
    body += key("emissionRate", 70);
    body += key("particleLifespan", 1.6);
    body += key("particleLifespanVariance", 0.5);
    body += key("angle", 90);
    body += key("angleVariance", 180);
    body += key("sourcePositionVariancex", 40);
    body += key("sourcePositionVariancey", 40);
    body += key("speed", 280);
    body += key("speedVariance", 120);
    body += key("gravityx", 0);
    body += key("gravityy", -260);
    body += key("startParticleSize", 48);
    body += key("startParticleSizeVariance", 16);
    body += key("finishParticleSize", 14);
    body += key("finishParticleSizeVariance", 6);
    body += key("rotationStart", 0);
    body += key("rotationStartVariance", 180);
    body += key("rotationEnd", 360);
    body += key("rotationEndVariance", 180);
    // Full red, some green, any blue: yellows, oranges, pinks and whites.
    const char* phases[2] = {"start", "finish"};
    for (const char* phase : phases) {
        const std::string p = phase;
        body += key(p + "ColorRed", 1.0);
        body += key(p + "ColorGreen", 0.8);
        body += key(p + "ColorBlue", 0.5);
        body += key(p + "ColorAlpha", p == "start" ? 1.0 : 0.0);
        body += key(p + "ColorVarianceRed", 0);
        body += key(p + "ColorVarianceGreen", 0.2);
        body += key(p + "ColorVarianceBlue", 0.5);
        body += key(p + "ColorVarianceAlpha", 0);
    }
    body += integerKey("blendFuncSource", 0x302);
    body += integerKey("blendFuncDestination", 0x303);
    body += integerKey("positionType", 0);
    body += "\t<key>textureFileName</key>\n\t<string>" + std::string(kTextureName) + "</string>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

}  // namespace

void writeParticles(Pack& pack) {
    const std::string plist = ui::kParticles;
    const std::string folder = plist.substr(0, plist.rfind('/') + 1);
    const std::string textureName = folder + kTextureName;
    writePicture(pack, {textureName.c_str(), 64, 64}, [](cairo_t* cr) {
        // A soft glow behind a rounded star, all white.
        cairo_pattern_t* glow = cairo_pattern_create_radial(32, 32, 4, 32, 32, 31);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.6);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
        star(cr, 32, 33, 26, 12, 5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 4);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    });
    pack.writeFile(plist, description());
}

}  // namespace content::home
