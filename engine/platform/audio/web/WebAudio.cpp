// Web Audio through a few JavaScript functions; the sounds' state lives on the JavaScript side
// (Module.qzAudio), keyed by the ids handed out here. Id 0 is the music.
#include "engine/platform/audio/web/WebAudio.h"

#include <emscripten.h>

#include "engine/base/Log.h"

namespace engine {
namespace {

EM_JS(void, jsAudioOpen, (), {
    const Ctx = globalThis.AudioContext || globalThis.webkitAudioContext;
    const audio = { context: null, buffers: new Map(), playing: new Map(), paused: false };
    if (Ctx) {
        // Without Web Audio support the context stays null, and the functions that would touch it
        // check for that first.
        audio.context = new Ctx();
        // Two gain nodes, one for music and one for effects, let each group's volume change
        // without touching single sounds.
        audio.music = audio.context.createGain();
        audio.effects = audio.context.createGain();
        audio.music.connect(audio.context.destination);
        audio.effects.connect(audio.context.destination);
    }
    // The page calls this on every touch and key: the first one lets the sound out.
    audio.unlock = () => {
        if (audio.context && audio.context.state === 'suspended' && !audio.paused) audio.context.resume();
    };
    audio.decoded = (path) => {
        let buffer = audio.buffers.get(path);
        if (!buffer) {
            // Copies exactly the file's bytes: the array may be a view into a larger buffer, and
            // decodeAudioData detaches the buffer it is given.
            const bytes = FS.readFile(path);
            buffer = audio.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
            // Holds the promise, not the finished sound, so a second play of the same path during
            // decoding shares the one decode.
            audio.buffers.set(path, buffer);
        }
        return buffer;
    };
    Module.qzAudio = audio;
});

// Closing the context ends all its sounds. The state object is gone afterwards, so no other
// function here may run until the next open.
EM_JS(void, jsAudioClose, (), {
    const audio = Module.qzAudio;
    if (audio && audio.context) audio.context.close();
    Module.qzAudio = null;
});

// Starts the sound at `path` as `id` (0: the music, replacing the previous track).
EM_JS(void, jsAudioPlay, (int id, const char* pathText, int loop), {
    const audio = Module.qzAudio;
    if (!audio.context) return;
    const path = UTF8ToString(pathText);
    const entry = { source: null, stopped: false };
    const old = audio.playing.get(id);
    if (old) { old.stopped = true; if (old.source) old.source.stop(); }
    audio.playing.set(id, entry);
    audio.decoded(path).then((buffer) => {
        if (entry.stopped) return;
        const source = audio.context.createBufferSource();
        source.buffer = buffer;
        source.loop = !!loop;
        source.connect(id === 0 ? audio.music : audio.effects);
        source.onended = () => { if (audio.playing.get(id) === entry) audio.playing.delete(id); };
        entry.source = source;
        source.start();
    }, () => {
        console.warn('AUDIO: cannot decode ' + path);
        if (audio.playing.get(id) === entry) audio.playing.delete(id);
    });
});

// A sound still decoding has no source yet; its stopped flag keeps it from starting when the
// decode finishes. The entry is deleted at once, so the sound no longer counts as playing before
// its ended event arrives.
EM_JS(void, jsAudioStop, (int id), {
    const audio = Module.qzAudio;
    const entry = audio.playing.get(id);
    if (!entry) return;
    entry.stopped = true;
    if (entry.source) entry.source.stop();
    audio.playing.delete(id);
});

EM_JS(void, jsAudioStopEffects, (), {
    const audio = Module.qzAudio;
    Array.from(audio.playing.keys()).forEach(function(id) {
        // The music shares this map under id 0 and must play on.
        if (id === 0) return;
        const entry = audio.playing.get(id);
        entry.stopped = true;
        if (entry.source) entry.source.stop();
        audio.playing.delete(id);
    });
});

// The entry is added before decoding starts and removed at the end, on a stop or on a decoding
// error. A sound therefore counts as playing while it decodes and while the context is paused.
EM_JS(int, jsAudioIsPlaying, (int id), { return Module.qzAudio.playing.has(id) ? 1 : 0; });

// Suspending the context freezes its clock, so music and effects both continue from where they
// were. The flag keeps the page's unlock call from resuming a game that is paused.
EM_JS(void, jsAudioPause, (int paused), {
    const audio = Module.qzAudio;
    audio.paused = !!paused;
    if (!audio.context) return;
    if (paused) audio.context.suspend(); else audio.context.resume();
});

// Here `music` is a selector, not an id: 1 picks the music gain and 0 the effects gain. Setting a
// gain reaches sounds already playing as well as later ones.
EM_JS(void, jsAudioVolume, (int music, float volume), {
    const audio = Module.qzAudio;
    if (audio.context) (music ? audio.music : audio.effects).gain.value = volume;
});

constexpr int kMusic = 0;

}  // namespace

WebAudio::WebAudio() { jsAudioOpen(); }

WebAudio::~WebAudio() { jsAudioClose(); }

void WebAudio::playMusic(const std::string& file, bool loop) {
    const std::string path = resolveSound(file);
    if (path.empty()) {
        // A missing file must still end the previous track; for a found one, jsAudioPlay stops the
        // old entry itself.
        stopMusic();
        return;
    }
    jsAudioPlay(kMusic, path.c_str(), loop);
}

void WebAudio::stopMusic() { jsAudioStop(kMusic); }

bool WebAudio::isMusicPlaying() const { return jsAudioIsPlaying(kMusic) != 0; }

Audio::EffectId WebAudio::playEffect(const std::string& file, bool loop) {
    const std::string path = resolveSound(file);
    if (path.empty()) return 0;
    // The id is handed out before decoding, which finishes later. A file that cannot be decoded
    // thus still returns an id, which stops counting as playing once the decode fails.
    const EffectId id = nextEffect_++;
    // The JavaScript side copies the path into its own string before returning, so the pointer
    // need not outlive this call.
    jsAudioPlay(id, path.c_str(), loop);
    return id;
}

void WebAudio::stopEffect(EffectId id) {
    // playEffect returns 0 when nothing was started; passing that on would stop the music.
    if (id > 0) jsAudioStop(id);
}

void WebAudio::stopAllEffects() { jsAudioStopEffects(); }

bool WebAudio::isEffectPlaying(EffectId id) const { return id > 0 && jsAudioIsPlaying(id) != 0; }

void WebAudio::pauseAll() { jsAudioPause(1); }

void WebAudio::resumeAll() { jsAudioPause(0); }

void WebAudio::setMusicVolume(float volume) { jsAudioVolume(1, clampVolume(volume)); }

void WebAudio::setEffectsVolume(float volume) { jsAudioVolume(0, clampVolume(volume)); }

}  // namespace engine
