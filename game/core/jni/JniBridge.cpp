// JNI entry points of the game library and the outward call into the host activity.
//
// The JavaVM and a global reference to the host class are cached when the JVM loads the library:
// FindClass on a native thread the bridge attached would search the system class loader, which on
// a phone does not know the app's classes. When the class was not found then, the first javaCallBack
// from Java supplies it. Answers from the host are posted to the engine thread, where the game runs.
#include "game/core/jni/JniBridge.h"

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <type_traits>
#include <vector>

#include "game/core/JavaApi.h"
#include "game/core/jni/Utf16.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"

static_assert(std::is_same<jchar, std::uint16_t>::value, "jchar is one UTF-16 code unit");

namespace {

constexpr const char* kHostClass = "org/qzdraw/game/AppActivity";
constexpr const char* kHostMethod = "JavaInterface";
constexpr const char* kHostSignature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

std::atomic<JavaVM*> g_vm{nullptr};

// Written by whichever thread first sees the class (the loader or a host thread), read by the engine.
std::mutex g_hostMutex;
jclass g_hostClass = nullptr;  // global reference
jmethodID g_hostMethod = nullptr;

// The lookups run outside the lock: they may initialise the class, which runs Java code that could
// call back into the bridge on this thread.
void rememberHostClass(JNIEnv* env, jclass cls) {
    if (!cls) return;
    {
        std::lock_guard<std::mutex> lock(g_hostMutex);
        if (g_hostClass) return;
    }
    jmethodID method = env->GetStaticMethodID(cls, kHostMethod, kHostSignature);
    if (!method) {
        env->ExceptionClear();
        engine::logWarning("HOST: the host class has no static %s%s; host calls do nothing", kHostMethod,
                           kHostSignature);
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(cls));
    std::lock_guard<std::mutex> lock(g_hostMutex);
    if (g_hostClass) {
        env->DeleteGlobalRef(global);  // another thread was first
        return;
    }
    g_hostClass = global;
    g_hostMethod = method;
}

// Detaches, when its thread ends, a native thread that the bridge attached.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

JNIEnv* envForThisThread(JavaVM* vm) {
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("qzdraw-engine"), nullptr};
    // As a daemon, so that the JVM can shut down while the engine thread still runs.
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        engine::logWarning("HOST: cannot attach this thread to the JVM");
        return nullptr;
    }
    t_attached.vm = vm;
    return env;
}

jstring toJava(JNIEnv* env, const std::string& text) {
    const std::vector<std::uint16_t> units = Utf16::fromUtf8(text);
    static const jchar kEmpty = 0;
    return env->NewString(units.empty() ? &kEmpty : units.data(), static_cast<jsize>(units.size()));
}

std::string fromJava(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    return Utf16::toUtf8(units.data(), units.size());
}

}  // namespace

void JniBridge::callHost(const std::string& a, const std::string& b, const std::string& c) {
    JavaVM* vm = g_vm.load();
    if (!vm) return;
    JNIEnv* env = envForThisThread(vm);
    if (!env) return;
    jclass cls = nullptr;
    jmethodID method = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_hostMutex);
        cls = g_hostClass;
        method = g_hostMethod;
    }
    if (!cls || !method) return;

    jstring ja = toJava(env, a);
    jstring jb = ja ? toJava(env, b) : nullptr;
    jstring jc = jb ? toJava(env, c) : nullptr;
    if (jc) env->CallStaticVoidMethod(cls, method, ja, jb, jc);
    if (env->ExceptionCheck()) {
        // Out of memory making a string, or the host threw: the game carries on without the call.
        env->ExceptionClear();
        engine::logWarning("HOST: JavaInterface(\"%s\", \"%s\", \"%s\") failed in Java", a.c_str(), b.c_str(),
                           c.c_str());
    }
    // This may be a thread that never returns to Java, so its local references are never freed for it.
    if (ja) env->DeleteLocalRef(ja);
    if (jb) env->DeleteLocalRef(jb);
    if (jc) env->DeleteLocalRef(jc);
}

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    g_vm.store(vm);
    JavaApi::setHostSink(JniBridge::callHost);
    jclass cls = env->FindClass(kHostClass);
    if (cls) {
        rememberHostClass(env, cls);
        env->DeleteLocalRef(cls);
    } else {
        env->ExceptionClear();
        engine::log("HOST: no class %s yet; host calls wait for its first javaCallBack", kHostClass);
    }
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL Java_org_qzdraw_game_AppActivity_javaCallBack(JNIEnv* env, jclass cls,
                                                                                jstring a, jstring b,
                                                                                jstring c) {
    rememberHostClass(env, cls);
    std::string ua = fromJava(env, a);
    std::string ub = fromJava(env, b);
    std::string uc = fromJava(env, c);
    engine::Director::instance().runOnEngineThread(
        [ua = std::move(ua), ub = std::move(ub), uc = std::move(uc)] { JavaApi::javaCallback(ua, ub, uc); });
}
