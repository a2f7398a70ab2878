// The request a second start sends the first: what it carries, and what the first
// refuses.

#include "platform/activation_request.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace kesto5 {
namespace {

constexpr uid_t kUser = 1000;

TEST(ActivationRequest, TheLineCarriesTheTokensItWasGiven) {
    const struct {
        ActivationRequest request;
        const char* line;
    } cases[] = {
        {{}, "raise\n"},
        {{"8d1f-sway-token", ""}, "raise XDG_ACTIVATION_TOKEN=8d1f-sway-token\n"},
        {{"", "openbox-1234-host_TIME5678"}, "raise DESKTOP_STARTUP_ID=openbox-1234-host_TIME5678\n"},
        {{"kwin-7", "kde-7_TIME9"}, "raise XDG_ACTIVATION_TOKEN=kwin-7 DESKTOP_STARTUP_ID=kde-7_TIME9\n"},
        // A value that is no token by the rule cannot stand in the line: it is left out.
        {{"two words", "x=\"quoted\""}, "raise DESKTOP_STARTUP_ID=x=\"quoted\"\n"},
        {{std::string(kLongestToken + 1, 'a'), "caf\xc3\xa9"}, "raise\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string line = raiseRequestLine(c.request);
        EXPECT_EQ(line, c.line);
        const Outcome<ActivationRequest> parsed = parseRaiseRequest(line, kUser, kUser);
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        // What the first reads is what the line says.
        EXPECT_EQ(raiseRequestLine(*parsed), line);
    }
    // The longest token and both fields still fit the longest request.
    const ActivationRequest longest{std::string(kLongestToken, 'x'), std::string(kLongestToken, 'y')};
    const std::string line = raiseRequestLine(longest);
    EXPECT_LE(line.size(), kLongestRaiseRequest);
    const Outcome<ActivationRequest> parsed = parseRaiseRequest(line, kUser, kUser);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(*parsed, longest);
}

TEST(ActivationRequest, AnythingButOneOfOurLinesFromThisUserIsRefused) {
    using namespace std::string_literals;
    const struct {
        std::string line;
        uid_t sender;
        const char* why;  // the start of the failure
    } cases[] = {
        {"raise\n", 0, "sent by user 0"},  // not even root may
        {"raise\n", kUser + 1, "sent by user 1001"},
        {"", kUser, "not a whole line"},
        {"\n", kUser, "not a request"},
        {"raise", kUser, "not a whole line"},
        {"raised\n", kUser, "not a request"},
        {"RAISE\n", kUser, "not a request"},
        {"raise \n", kUser, "a field that is not"},
        {"raise  XDG_ACTIVATION_TOKEN=a\n", kUser, "a field that is not"},
        {"raise XDG_ACTIVATION_TOKEN\n", kUser, "a field that is not"},
        {"raise XDG_ACTIVATION_TOKEN=\n", kUser, "a field that is not"},
        {"raise XDG_ACTIVATION_TOKEN=a XDG_ACTIVATION_TOKEN=b\n", kUser, "a field that is unknown"},
        {"raise DISPLAY=:0\n", kUser, "a field that is unknown"},
        {"raise XDG_ACTIVATION_TOKEN=" + std::string(kLongestToken + 1, 't') + "\n", kUser, "a field that is not"},
        // Binary: a NUL, a control character, a byte above ASCII, a line end inside.
        {"raise\0\n"s, kUser, "not a request"},
        {"raise XDG_ACTIVATION_TOKEN=a\0b\n"s, kUser, "a field that is not"},
        {"raise DESKTOP_STARTUP_ID=a\tb\n", kUser, "a field that is not"},
        {"raise DESKTOP_STARTUP_ID=\xff\xfe\n", kUser, "a field that is not"},
        {"raise\r\n", kUser, "not a request"},
        {"raise\nraise\n", kUser, "not a request"},
        {"raise " + std::string(kLongestRaiseRequest, 'x') + "\n", kUser, "longer than 1024 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.line.substr(0, 60)));
        const Outcome<ActivationRequest> parsed = parseRaiseRequest(c.line, c.sender, kUser);
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.error().rfind(c.why, 0), 0u) << parsed.error();
    }
}

// The environment of one test, put back as it was.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~SavedVariable() {
        if (saved_) setenv(name_, saved_->c_str(), 1);
        else unsetenv(name_);
    }
    void set(const char* value) {
        if (value) setenv(name_, value, 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(ActivationRequest, FromTheEnvironmentTakesOnlyTokens) {
    SavedVariable token("XDG_ACTIVATION_TOKEN"), startup("DESKTOP_STARTUP_ID");
    token.set("abc-123");
    startup.set(nullptr);
    EXPECT_EQ(activationFromEnvironment(), (ActivationRequest{"abc-123", ""}));
    token.set("");
    startup.set("host-1_TIME42");
    EXPECT_EQ(activationFromEnvironment(), (ActivationRequest{"", "host-1_TIME42"}));
    token.set("has a blank");
    startup.set("line\nend");
    EXPECT_EQ(activationFromEnvironment(), ActivationRequest{});
}

}  // namespace
}  // namespace kesto5
