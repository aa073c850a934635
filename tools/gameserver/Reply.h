#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace gameserver {

/// Replies keep the field order of the game's records, which makes them easy to read in a log.
using Json = nlohmann::ordered_json;

/// Negative `returnCode` values of the double's error replies; the game only tests the sign.
enum class ReturnCode : std::int32_t {
  Ok = 0,
  MissingField = -1,
  MalformedField = -2,
  BadToken = -3,
  WrongPhase = -4,
  UnknownParticipant = -5,
  UnknownAction = -6,
  NoContest = -7,
  NotRegistered = -8,
  NotAForm = -9,
};

/// A request the double refuses; the endpoint dispatcher turns it into an error reply.
class RequestError : public std::runtime_error {
 public:
  RequestError(ReturnCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
  /// The reply's `returnCode`.
  ReturnCode Code() const { return code_; }

 private:
  ReturnCode code_;
};

/// A success reply with a payload: "returnCode" 0, "message", "data".
inline Json OkReply(Json data) {
  Json reply;
  reply["returnCode"] = 0;
  reply["message"] = "ok";
  reply["data"] = std::move(data);
  return reply;
}

/// A success reply that carries no payload, as the backup and tracker calls get.
inline Json OkReply() {
  Json reply;
  reply["returnCode"] = 0;
  reply["message"] = "ok";
  return reply;
}

/// An error reply: a negative "returnCode" and a message saying what was wrong.
inline Json ErrorReply(ReturnCode code, const std::string& message) {
  Json reply;
  reply["returnCode"] = static_cast<std::int32_t>(code);
  reply["message"] = message;
  return reply;
}

}  // namespace gameserver
