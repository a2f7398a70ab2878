/*
 * Carries desktop activation tokens from one process to another as a single line of text. One side
 * reads them from its environment and writes the line; the other checks the sender and the form
 * before it fills a request. Both sides use the same token test, so a value that would spoil the
 * line is left out when writing and refused when reading.
 */
#include "platform/activation_request.h"

#include <algorithm>
#include <cstdlib>

namespace kesto5 {

namespace {

constexpr std::string_view kVerb = "raise";
constexpr std::string_view kActivationTokenName = "XDG_ACTIVATION_TOKEN";
constexpr std::string_view kStartupIdName = "DESKTOP_STARTUP_ID";

// Blanks and control characters are excluded because a blank separates fields and a newline ends
// the line. Bytes from 0x80 up fail whether char is signed or not.
bool isToken(std::string_view value) {
    return !value.empty() && value.size() <= kLongestToken &&
           std::all_of(value.begin(), value.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

std::string tokenFromEnvironment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value != nullptr && isToken(value) ? std::string(value) : std::string();
}

}  // namespace

ActivationRequest activationFromEnvironment() {
    return ActivationRequest{tokenFromEnvironment(kActivationTokenName), tokenFromEnvironment(kStartupIdName)};
}

std::string raiseRequestLine(const ActivationRequest& request) {
    std::string line(kVerb);
    auto add = [&line](std::string_view name, const std::string& value) {
        // An unusable value drops its whole field, so with no tokens the line is just "raise" and
        // a newline, which the parser accepts.
        if (!isToken(value)) return;
        line += ' ';
        line += name;
        line += '=';
        line += value;
    };
    add(kActivationTokenName, request.activationToken);
    add(kStartupIdName, request.startupId);
    line += '\n';
    return line;
}

Outcome<ActivationRequest> parseRaiseRequest(std::string_view line, uid_t sender, uid_t self) {
    if (sender != self) return Failure{"sent by user " + std::to_string(sender) + ", not by this user"};
    if (line.size() > kLongestRaiseRequest) return Failure{"longer than " + std::to_string(kLongestRaiseRequest) + " bytes"};
    if (line.empty() || line.back() != '\n') return Failure{"not a whole line"};
    line.remove_suffix(1);
    // The character after the verb must be a blank, or "raised" would pass.
    if (!line.starts_with(kVerb) || (line.size() > kVerb.size() && line[kVerb.size()] != ' '))
        return Failure{"not a request to raise"};
    line.remove_prefix(kVerb.size());

    ActivationRequest request;
    bool seenToken = false, seenStartupId = false;
    while (!line.empty()) {
        // What is left here always starts with a blank. Two blanks in a row, or one at the end,
        // give an empty field, which is refused below.
        line.remove_prefix(1);  // the blank before each field
        const std::size_t end = std::min(line.find(' '), line.size());
        const std::string_view field = line.substr(0, end);
        line.remove_prefix(end);
        const std::size_t equals = field.find('=');
        const std::string_view name = field.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : field.substr(equals + 1);
        if (!isToken(value)) return Failure{"a field that is not NAME=TOKEN"};
        if (name == kActivationTokenName && !seenToken) {
            request.activationToken = value;
            seenToken = true;
        } else if (name == kStartupIdName && !seenStartupId) {
            request.startupId = value;
            seenStartupId = true;
        } else {
            return Failure{"a field that is unknown or given twice"};
        }
    }
    return request;
}

}  // namespace kesto5
