#pragma once
// The network's hooks into a recorded or replayed run (engine/record/input_tape.h): the
// socket's connects, connection reports, deliveries and sends, and the web requests and
// their answers. Each answers "replaying?" by returning true where the caller must then not
// touch the network.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orn::network_tape {

// The connection reports the socket gives the scripts.
enum class Report : uint8_t { ConnectOK = 1, ConnectError = 2, ConnectLost = 3 };

// The scripts connect to ip:port. True when replaying: no connect is made.
bool connectSent(const std::string& ip, int32_t port);
// The scripts send `msg` (with its check id, when one goes with it). True when replaying.
bool messageSent(std::span<const uint8_t> msg, std::optional<uint16_t> checkId);
// A connection report this frame: `real` is whether the socket gave it; `error` is the
// error text that goes with it (recorded, or replaced by the recorded one).
bool reported(Report report, bool real, std::string& error);
// The messages a delivery hands the scripts: recording, written; replaying, replaced by the
// recorded ones of this frame (nullopt: none this time).
void noteDelivery(size_t count, const std::function<std::span<const uint8_t>(size_t)>& bytesAt);
std::optional<std::vector<std::string>> replayedDelivery();
bool replaying();

// A web request goes out: its number (counting from 1 in the run). True when replaying:
// no transfer is made, its answer comes from the recording.
bool requestSent(uint32_t number, const std::string& method, const std::string& url, const std::string& body);
// The answer of request `number`: recording, written once it is there.
void noteResponse(uint32_t number, const std::string& error, const std::string& body);
// Replaying: the recorded answer (error, body) of request `number` when it came in this frame.
std::optional<std::pair<std::string, std::string>> replayedResponse(uint32_t number);

}  // namespace orn::network_tape
