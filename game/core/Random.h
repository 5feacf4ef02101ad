// Random: the game's one source of random integers, on the POSIX rand48 generator seeded once per
// process from the wall clock.
#pragma once

class Random {
public:
    // An integer from min(a, b) to max(a, b) inclusive; both ends are about half as likely as an inner
    // value. Seeds the generator on the first call.
    static int get(int a, int b);
    // get(0, a).
    static int get(int a);
    // As get(a, b) without the seeding check.
    static int random(int a, int b);

private:
    static bool seeded;
};
