// What the window tells an X11 desktop from a launcher's startup id.

#include "platform/qt/desktop_integration.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kesto5 {
namespace {

TEST(DesktopIntegration, TheLaunchTimeIsTheNumberAfterTheLastTime) {
    const struct {
        const char* id;
        std::optional<std::uint32_t> time;
    } cases[] = {
        {"openbox-1234-host-xterm-0_TIME98765", 98765u},
        {"gnome-shell/kesto5/2-0-host_TIME4294967295", 4294967295u},
        {"a_TIME1_TIME2", 2u},
        {"no-time-at-all", std::nullopt},
        {"ends_TIME", std::nullopt},
        {"ends_TIME12x", std::nullopt},
        {"ends_TIME0", std::nullopt},             // no time is no help
        {"ends_TIME4294967296", std::nullopt},    // not an X time
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(startupTime(c.id), c.time);
    }
}

// The startup notification protocol's quoting: a value with a blank, a quote or a
// backslash is quoted, the last two escaped.
TEST(DesktopIntegration, TheStartupMessageQuotesWhatMustBeQuoted) {
    EXPECT_EQ(startupRemoveMessage("host-1_TIME5"), "remove: ID=host-1_TIME5");
    EXPECT_EQ(startupRemoveMessage("a\"b"), "remove: ID=\"a\\\"b\"");
    EXPECT_EQ(startupRemoveMessage("a\\b c"), "remove: ID=\"a\\\\b c\"");
}

}  // namespace
}  // namespace kesto5
