/*
 * Pins down the edge results of the lang helpers: integer arithmetic that wraps, UTF-8 and UTF-16
 * conversion, and threads with a timed join.
 */
#include <gtest/gtest.h>

#include "lang/Lang.h"

using namespace lang;

TEST(Lang, WrappingArithmetic) {
    EXPECT_EQ(wadd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(wsub(INT32_MIN, 1), INT32_MAX);
    EXPECT_EQ(wmul(0x10000, 0x10000), 0);
    EXPECT_EQ(wmul(-3, 0x55555556), -2);  // 0x100000002 truncated, sign kept
    EXPECT_EQ(wneg(INT32_MIN), INT32_MIN);
    EXPECT_EQ(shl(1, 31), INT32_MIN);
    EXPECT_EQ(shl(1, 32), 1);  // count masked
    EXPECT_EQ(sar(-8, 1), -4);
    EXPECT_EQ(ushr(-1, 28), 15);
    // The true quotient, 2 to the 31st, does not fit, and plain C++ division is undefined here.
    EXPECT_EQ(div32(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(rem32(INT32_MIN, -1), 0);
    EXPECT_EQ(div32(-7, 2), -3);
    EXPECT_EQ(rem32(-7, 2), -1);
    EXPECT_THROW(div32(1, 0), ArithmeticException);
    EXPECT_EQ(toByte(0x1FF), -1);
    EXPECT_EQ(sbyte(0x80), -128);
    EXPECT_EQ(wmul64(INT64_MAX, 2), -2);
}

TEST(Lang, Utf16RoundTrip) {
    const std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a, e-acute, euro, emoji
    String16 u = toUtf16(s);
    EXPECT_EQ(u, (String16{u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(toUtf8(u), s);
    // The literal is split because the hex escape would otherwise take the a as another digit. A
    // bad byte becomes U+FFFD, and the cut sequence below gives one for each of its two bytes.
    EXPECT_EQ(toUtf16("\xFF" "a"), (String16{0xFFFD, u'a'}));
    EXPECT_EQ(toUtf16("\xE2\x82"), (String16{0xFFFD, 0xFFFD}));
    EXPECT_EQ(toUtf8(String16{0xD800}), "\xEF\xBF\xBD");
}

TEST(LangThreads, JoinAndAliveness) {
    std::atomic<bool> go{false};
    Thread t = startThread([&] {
        while (!go) sleepMillis(1);
    });
    EXPECT_TRUE(t->isAlive());
    EXPECT_FALSE(t->join(std::chrono::milliseconds(20)));
    go = true;
    EXPECT_TRUE(t->join(std::chrono::milliseconds(2000)));
    EXPECT_FALSE(t->isAlive());
    // ThreadStop ends its thread without ending the program.
    Thread stopped = startThread([] { throw ThreadStop(); });
    EXPECT_TRUE(stopped->join(std::chrono::milliseconds(2000)));
}
