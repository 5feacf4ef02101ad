// The host bridge against a real JVM. The test starts a JVM whose class path holds the Java test host
// (host/jvm); initialising that class loads libqzdraw.so with System.loadLibrary, as the Android
// activity does, so JNI_OnLoad and the exported javaCallBack are the real ones. A JVM can be created
// once per process, which is why these tests have an executable of their own. If the JVM cannot
// start, every test fails.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "game/core/JavaApi.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/TempDir.h"

// The JVM keeps its own allocations until the process ends; they are not the game's leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }

namespace {

using Units = std::u16string;

struct Jvm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;  // the main thread's, which runs every test and the engine frames
    jclass host = nullptr;
    jmethodID takeCalls = nullptr;
    jmethodID answerFromOwnThread = nullptr;
    std::string error;
};

Jvm startJvm() {
    Jvm jvm;
    std::string classPath = std::string("-Djava.class.path=") + QZ_JVM_CLASSES;
    std::string libraryPath = std::string("-Djava.library.path=") + QZ_GAME_LIBDIR;
    std::string checkJni = "-Xcheck:jni";  // the JVM checks every JNI call the bridge makes
    JavaVMOption options[] = {
        {classPath.data(), nullptr}, {libraryPath.data(), nullptr}, {checkJni.data(), nullptr}};
    JavaVMInitArgs args{JNI_VERSION_1_6, 3, options, JNI_FALSE};
    const jint rc = JNI_CreateJavaVM(&jvm.vm, reinterpret_cast<void**>(&jvm.env), &args);
    if (rc != JNI_OK) {
        jvm.error = "JNI_CreateJavaVM failed with " + std::to_string(rc);
        return jvm;
    }
    JNIEnv* env = jvm.env;
    jclass local = env->FindClass("org/qzdraw/game/AppActivity");
    if (local) {
        jvm.host = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
        // The first method lookup initialises the class, which loads the game library.
        jvm.takeCalls = env->GetStaticMethodID(jvm.host, "takeCalls", "()[Ljava/lang/String;");
        jvm.answerFromOwnThread = env->GetStaticMethodID(
            jvm.host, "answerFromOwnThread", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    }
    if (env->ExceptionCheck() || !jvm.takeCalls || !jvm.answerFromOwnThread) {
        env->ExceptionDescribe();
        jvm.error = "the test host class or libqzdraw.so did not load (see the Java exception above)";
        jvm.host = nullptr;
    }
    return jvm;
}

Jvm& jvm() {
    static Jvm instance = startJvm();
    return instance;
}

Units javaUnits(JNIEnv* env, jstring text) {
    const jsize length = env->GetStringLength(text);
    Units units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return units;
}

// Every JavaInterface call the Java host received since the last look, as Java saw the strings.
std::vector<std::vector<Units>> takeCalls() {
    JNIEnv* env = jvm().env;
    auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(jvm().host, jvm().takeCalls));
    std::vector<std::vector<Units>> calls;
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        ADD_FAILURE() << "takeCalls threw";
        return calls;
    }
    const jsize size = env->GetArrayLength(array);
    for (jsize i = 0; i + 2 < size; i += 3) {
        std::vector<Units> call;
        for (jsize k = 0; k < 3; ++k) {
            auto text = static_cast<jstring>(env->GetObjectArrayElement(array, i + k));
            call.push_back(javaUnits(env, text));
            env->DeleteLocalRef(text);
        }
        calls.push_back(call);
    }
    env->DeleteLocalRef(array);
    return calls;
}

// The Java host answers from a thread of its own and waits for the native call; null stays null.
void answerFromJavaThread(const char* a, const char* b, const char* c) {
    JNIEnv* env = jvm().env;
    auto make = [env](const char* text) { return text ? env->NewStringUTF(text) : nullptr; };
    jstring ja = make(a), jb = make(b), jc = make(c);
    env->CallStaticVoidMethod(jvm().host, jvm().answerFromOwnThread, ja, jb, jc);
    ASSERT_FALSE(env->ExceptionCheck());
    for (jstring s : {ja, jb, jc})
        if (s) env->DeleteLocalRef(s);
}

int javaThreadsInMainGroup(JNIEnv* env) {
    jclass thread = env->FindClass("java/lang/Thread");
    jmethodID activeCount = env->GetStaticMethodID(thread, "activeCount", "()I");
    const int count = env->CallStaticIntMethod(thread, activeCount);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        ADD_FAILURE() << "Thread.activeCount threw";
    }
    env->DeleteLocalRef(thread);
    return count;
}

class JvmBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(jvm().host, nullptr) << jvm().error;
        engine::setLogToStderr(false);  // a fresh settings file is logged as missing
        engine::SettingsStore::instance().open(tmp.file("settings.json"));
        engine::Director::instance().runFrames(1);
        takeCalls();
    }
    void TearDown() override {
        JavaApi::adCallback = nullptr;
        engine::setLogToStderr(true);
    }

    qztest::TempDir tmp;
};

TEST_F(JvmBridgeTest, OutwardCallsArriveInJavaWithTheExactStrings) {
    JavaApi::JavaInterface("level", "enter_homepage", "1");
    JavaApi::JavaInterface("level", "fd_caf\xC3\xA9_\xE7\x94\xBB_\xF0\x9F\x8E\xA8", "2");
    JavaApi::JavaInterface("url", "", "");

    const std::vector<std::vector<Units>> expected = {
        {u"level", u"enter_homepage", u"1"},
        {u"level", u"fd_caf\u00E9_\u753B_\U0001F3A8", u"2"},
        {u"url", u"", u""},
    };
    EXPECT_EQ(takeCalls(), expected);
}

TEST_F(JvmBridgeTest, NativeThreadIsAttachedForTheCallAndDetachedWhenItEnds) {
    JNIEnv* env = jvm().env;
    const int before = javaThreadsInMainGroup(env);
    int during = 0;
    std::thread engineThread([&during] {
        JavaApi::JavaInterface("level", "free_draw", "1");
        JNIEnv* own = nullptr;
        if (jvm().vm->GetEnv(reinterpret_cast<void**>(&own), JNI_VERSION_1_6) == JNI_OK)
            during = javaThreadsInMainGroup(own);
    });
    engineThread.join();

    EXPECT_EQ(takeCalls(), (std::vector<std::vector<Units>>{{u"level", u"free_draw", u"1"}}));
    EXPECT_EQ(during, before + 1) << "the thread was not attached";
    EXPECT_EQ(javaThreadsInMainGroup(env), before) << "the thread was not detached";
}

TEST_F(JvmBridgeTest, ExceptionInTheHostIsClearedAndTheNextCallWorks) {
    engine::setLogCapture(true);
    engine::clearCapturedLog();
    JavaApi::JavaInterface("throw", "boom", "1");
    EXPECT_FALSE(jvm().env->ExceptionCheck());
    JavaApi::JavaInterface("level", "gallery", "1");
    const std::vector<std::string> lines = engine::capturedLogLines();
    engine::setLogCapture(false);

    EXPECT_EQ(takeCalls(),
              (std::vector<std::vector<Units>>{{u"throw", u"boom", u"1"}, {u"level", u"gallery", u"1"}}));
    EXPECT_EQ(lines,
              std::vector<std::string>{"HOST: JavaInterface(\"throw\", \"boom\", \"1\") failed in Java"});
}

TEST_F(JvmBridgeTest, SplashAnswerFromAJavaThreadWaitsForTheEngineFrame) {
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    settings.setBool("splash_over", false);

    answerFromJavaThread("splash_over", "2", "x");
    EXPECT_FALSE(settings.getBool("splash_over", false));
    engine::Director::instance().runFrames(1);
    EXPECT_TRUE(settings.getBool("splash_over", false));

    answerFromJavaThread("splash_over", nullptr, nullptr);
    engine::Director::instance().runFrames(1);
    EXPECT_TRUE(settings.has("splash_over"));
    EXPECT_FALSE(settings.getBool("splash_over", true));
}

TEST_F(JvmBridgeTest, AdAnswersRunTheCallbackOnTheEngineThread) {
    struct Answer {
        bool completed;
        std::thread::id thread;
    };
    std::vector<Answer> answers;
    JavaApi::adCallback = [&answers](bool completed) {
        answers.push_back({completed, std::this_thread::get_id()});
    };

    answerFromJavaThread("ad", "2", "1");
    EXPECT_TRUE(answers.empty()) << "ran before the engine's frame";
    engine::Director::instance().runFrames(1);
    answerFromJavaThread("ad", "2", "0");
    answerFromJavaThread("ad", "2", "");
    answerFromJavaThread("ad", "2", nullptr);
    engine::Director::instance().runFrames(1);

    ASSERT_EQ(answers.size(), 4u);
    const std::vector<bool> expected = {true, false, false, false};
    for (std::size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i].completed, expected[i]) << i;
        EXPECT_EQ(answers[i].thread, std::this_thread::get_id()) << i;
    }

    JavaApi::adCallback = nullptr;
    answerFromJavaThread("ad", "2", "1");
    engine::Director::instance().runFrames(1);
    EXPECT_EQ(answers.size(), 4u);
}

}  // namespace
