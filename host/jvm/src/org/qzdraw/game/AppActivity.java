// A stand-in for the game's Android host activity, used to test the JNI host bridge against a real
// JVM. It loads libqzdraw the way the activity does, records every JavaInterface call the game makes,
// and answers through javaCallBack from a thread of its own, as the activity's UI thread would.
package org.qzdraw.game;

import java.util.ArrayList;
import java.util.List;

public class AppActivity {
    static {
        System.loadLibrary("qzdraw");
    }

    private static final List<String> calls = new ArrayList<>();

    // The game's outward call. The category "throw" makes it fail, so tests can check that the
    // game clears the exception.
    public static void JavaInterface(String a, String b, String c) {
        synchronized (calls) {
            calls.add(a);
            calls.add(b);
            calls.add(c);
        }
        if ("throw".equals(a)) {
            throw new IllegalStateException("test host refuses " + b);
        }
    }

    // The calls recorded so far, three strings each, oldest first; forgets them.
    public static String[] takeCalls() {
        synchronized (calls) {
            String[] out = calls.toArray(new String[0]);
            calls.clear();
            return out;
        }
    }

    public static native void javaCallBack(String a, String b, String c);

    // Answers the game from a new thread and waits until the native call has returned.
    public static void answerFromOwnThread(String a, String b, String c) throws InterruptedException {
        Thread ui = new Thread(() -> javaCallBack(a, b, c), "host-ui");
        ui.start();
        ui.join();
    }
}
