/*
 * Writes network events to the active tape and, on replay, reads them back in their place.
 * Outgoing calls pass through sent() with a function that words the payload; incoming ones are
 * noted while recording and fetched with due() while replaying. Without an active tape nothing is
 * written, and callers get false, nullopt or their own value back. Payload fields are told apart
 * only by position, so a change to a writer chain has to be made in its reader and describer as
 * well.
 */
#include "net/network_tape.h"

#include <fmt/format.h>

#include "engine/record/input_tape.h"

namespace orn::network_tape {

namespace {

using engine::record::InputTape;
using engine::record::Kind;
using engine::record::PayloadReader;
using engine::record::PayloadWriter;

// A few leading bytes in hex, enough to tell two messages apart in a divergence message.
std::string hexStart(std::string_view bytes) {
    // 30 bytes give 24 space-separated pairs and then " ...", while exactly 24 give no dots.
    constexpr size_t kShown = 24;
    std::string out;
    for (size_t i = 0; i < bytes.size() && i < kShown; ++i)
        out += fmt::format("{}{:02X}", i ? " " : "", static_cast<uint8_t>(bytes[i]));
    if (bytes.size() > kShown) out += " ...";
    return out;
}

std::string describeMessage(std::string_view payload) {
    PayloadReader r(payload);
    // Same field order as messageSent writes. The id is read even when the flag is 0, because its
    // four bytes still stand before the message.
    const uint8_t hasCheckId = r.u8();
    const uint32_t checkId = r.u32();
    const std::string bytes = r.str();
    return fmt::format("{} bytes [{}]{}", bytes.size(), hexStart(bytes),
                       hasCheckId ? fmt::format(" check id {}", checkId) : std::string());
}

// The start of a text as it is, its control bytes escaped.
std::string textStart(std::string_view text) {
    constexpr size_t kShown = 48;
    std::string out;
    for (size_t i = 0; i < text.size() && i < kShown; ++i) {
        // Unsigned, so that bytes of 0x80 and above don't compare as negative and get escaped as
        // control bytes.
        const auto c = static_cast<uint8_t>(text[i]);
        out += c < 0x20 || c == 0x7F ? fmt::format("\\x{:02X}", c) : std::string(1, text[i]);
    }
    if (text.size() > kShown) out += "...";
    return out;
}

std::string describeRequest(std::string_view payload) {
    PayloadReader r(payload);
    const uint32_t number = r.u32();
    const std::string method = r.str();
    const std::string url = r.str();
    const std::string body = r.str();
    return fmt::format("request {}: {} {} with a {}-byte body '{}'", number, method, url, body.size(), textStart(body));
}

}  // namespace

bool replaying() {
    InputTape* tape = InputTape::active();
    return tape && tape->replaying();
}

bool connectSent(const std::string& ip, int32_t port) {
    InputTape* tape = InputTape::active();
    return tape && tape->sent(Kind::SocketConnect, PayloadWriter().str(fmt::format("{}:{}", ip, port)).take(),
                              [](std::string_view p) { return PayloadReader(p).str(); });
}

bool messageSent(std::span<const uint8_t> msg, std::optional<uint16_t> checkId) {
    InputTape* tape = InputTape::active();
    if (!tape) return false;
    const std::string_view bytes(reinterpret_cast<const char*>(msg.data()), msg.size());
    // Id 0 and no id both store 0 in the u32; only the leading flag keeps them apart.
    return tape->sent(Kind::SocketSend, PayloadWriter().u8(checkId ? 1 : 0).u32(checkId.value_or(0)).str(bytes).take(),
                      describeMessage);
}

bool reported(Report report, bool real, std::string& error) {
    InputTape* tape = InputTape::active();
    if (!tape) return real;
    if (!tape->replaying()) {
        // Only a report that happened is written, so frames without one leave no entry for the
        // replay to find.
        if (real) tape->note(Kind::SocketEvent, PayloadWriter().u8(static_cast<uint8_t>(report)).str(error).take());
        return real;
    }
    // From here `real` is ignored: the tape alone decides. The first byte must equal the report
    // asked for, so a recorded ConnectLost (3) does not answer a query for ConnectOK (1).
    auto payload = tape->due(Kind::SocketEvent, [report](std::string_view p) {
        return !p.empty() && static_cast<uint8_t>(p[0]) == static_cast<uint8_t>(report);
    });
    if (!payload) return false;
    PayloadReader r(*payload);
    r.u8();
    error = r.str();
    return true;
}

void noteDelivery(size_t count, const std::function<std::span<const uint8_t>(size_t)>& bytesAt) {
    InputTape* tape = InputTape::active();
    if (!tape || tape->replaying()) return;
    PayloadWriter w;
    // The count goes first so that replayedDelivery can size its vector before reading. A delivery
    // of 0 messages is still noted, and replays as an empty vector, not nullopt.
    w.u32(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const auto bytes = bytesAt(i);
        w.str(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    tape->note(Kind::SocketReceive, w.take());
}

std::optional<std::vector<std::string>> replayedDelivery() {
    InputTape* tape = InputTape::active();
    if (!tape || !tape->replaying()) return std::nullopt;
    auto payload = tape->due(Kind::SocketReceive);
    if (!payload) return std::nullopt;
    PayloadReader r(*payload);
    std::vector<std::string> messages(r.count(4));
    for (std::string& message : messages) message = r.str();
    // Checked only after every string is read; a payload that fails is reported as a divergence
    // and none of its messages are handed out.
    if (r.whole()) return messages;
    tape->diverge("a malformed " + engine::record::kindName(Kind::SocketReceive) + " in the recording");
    return std::nullopt;
}

bool requestSent(uint32_t number, const std::string& method, const std::string& url, const std::string& body) {
    InputTape* tape = InputTape::active();
    return tape && tape->sent(Kind::HttpRequest, PayloadWriter().u32(number).str(method).str(url).str(body).take(),
                              describeRequest);
}

void noteResponse(uint32_t number, const std::string& error, const std::string& body) {
    InputTape* tape = InputTape::active();
    if (tape && !tape->replaying())
        tape->note(Kind::HttpResponse, PayloadWriter().u32(number).str(error).str(body).take());
}

std::optional<std::pair<std::string, std::string>> replayedResponse(uint32_t number) {
    InputTape* tape = InputTape::active();
    if (!tape || !tape->replaying()) return std::nullopt;
    auto payload =
        tape->due(Kind::HttpResponse, [number](std::string_view p) { return PayloadReader(p).u32() == number; });
    if (!payload) return std::nullopt;
    PayloadReader r(*payload);
    // Already matched above; read again only to reach the error text behind it.
    r.u32();
    std::string error = r.str();
    std::string body = r.str();
    if (r.whole()) return std::pair(std::move(error), std::move(body));
    tape->diverge("a malformed " + engine::record::kindName(Kind::HttpResponse) + " in the recording");
    return std::nullopt;
}

}  // namespace orn::network_tape
