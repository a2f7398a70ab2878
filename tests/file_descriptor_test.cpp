/*
 * Follows real pipe ends through moves, release and close, asking the system whether each
 * descriptor is still open. The second half chains small functions through KESTO5_TRY, which
 * yields a value or returns the failure from the enclosing function. The error text then tells
 * which step stopped the chain.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <string>
#include <vector>
#include <utility>

#include "base/file_descriptor.h"
#include "base/outcome.h"

namespace kesto5 {
namespace {

// A descriptor number can be reused once closed, so ask before anything else is opened.
bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(FileDescriptor, ClosesOnceWhereverItsOwnershipEnds) {
    std::array<int, 2> ends{};
    ASSERT_EQ(::pipe(ends.data()), 0);
    const int readEnd = ends[0], writeEnd = ends[1];
    {
        FileDescriptor reader(readEnd);
        FileDescriptor moved(std::move(reader));
        EXPECT_FALSE(reader.valid());
        EXPECT_EQ(moved.get(), readEnd);
        FileDescriptor assigned(writeEnd);
        assigned = std::move(moved);  // closes the write end it held
        EXPECT_FALSE(isOpen(writeEnd));
        EXPECT_TRUE(isOpen(readEnd));
    }
    // Only assigned still owned the read end when the block ended.
    EXPECT_FALSE(isOpen(readEnd));

    ASSERT_EQ(::pipe(ends.data()), 0);
    FileDescriptor kept(ends[0]);
    const int released = kept.release();
    EXPECT_FALSE(kept.valid());
    EXPECT_TRUE(kept.close()) << "nothing left to close";
    EXPECT_TRUE(isOpen(released));
    FileDescriptor writer(ends[1]);
    EXPECT_TRUE(writeAll(writer.get(), "abc"));
    EXPECT_TRUE(writer.close());
    EXPECT_FALSE(isOpen(ends[1]));
    // Zeroed, and one byte longer than the message, so the three bytes read end as a C string.
    char text[4] = {};
    EXPECT_EQ(::read(released, text, sizeof text), 3);
    EXPECT_STREQ(text, "abc");
    ::close(released);
}

Outcome<int> halved(int n) {
    // Comparing with zero also catches negative odd numbers, whose remainder is -1.
    if (n % 2 != 0) return Failure{std::to_string(n) + " is odd"};
    return n / 2;
}

// Takes the quarter by two halvings, handing on the failure of either.
Outcome<int> quartered(int n) { return KESTO5_TRY(halved(KESTO5_TRY(halved(n)))); }

// A Status yields nothing; a value that is only moved is moved, not copied.
Status checkedTwice(std::vector<Status> steps, std::unique_ptr<int>& taken) {
    KESTO5_TRY(std::move(steps[0]));
    taken = KESTO5_TRY(Outcome<std::unique_ptr<int>>(std::make_unique<int>(5)));
    KESTO5_TRY(std::move(steps[1]));
    return {};
}

TEST(Outcome, TryYieldsTheValueOrHandsOnTheFirstFailure) {
    EXPECT_EQ(quartered(12).value(), 3);
    EXPECT_EQ(quartered(7).error(), "7 is odd");
    // 6 halves to 3, so here the outer halving fails; 7 already fails in the inner one.
    EXPECT_EQ(quartered(6).error(), "3 is odd");
    std::unique_ptr<int> taken;
    EXPECT_TRUE(checkedTwice({Status{}, Status{}}, taken).ok());
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 5);
    // Emptied so that a null afterwards proves the first failure returned before the assignment.
    taken.reset();
    EXPECT_EQ(checkedTwice({Failure{"first"}, Status{}}, taken).error(), "first");
    EXPECT_EQ(taken, nullptr);
    EXPECT_EQ(checkedTwice({Status{}, Failure{"second"}}, taken).error(), "second");
}

}  // namespace
}  // namespace kesto5
