// Cuts one connection's byte stream into requests, a few bytes at a time if
// need be, without ever holding more than one name in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "lock/protocol.h"

namespace rurirud::lockserver {

// Lock names are file names: longer payloads are refused without being stored.
constexpr std::uint32_t kMaxNamePayload = 4096;

enum class RequestKind {
  Lock,        // code 3 with a valid name
  Release,     // code 2 with a valid name
  Unknown,     // another code; its payload was discarded
  Oversized,   // code 2 or 3 with a payload over kMaxNamePayload; discarded
  Malformed,   // code 2 or 3 whose payload is not one name and one zero byte
  BadVersion,  // a header of another version: the stream cannot be trusted further
};

struct Request {
  RequestKind kind = RequestKind::Unknown;
  lockproto::Header header;
  std::string name;  // Lock and Release only
};

class RequestParser {
 public:
  // Consumes bytes from `data` up to the end of the next complete request,
  // which it stores in `*request`; returns how many bytes it consumed. After
  // a BadVersion request it consumes nothing more.
  std::size_t Parse(const unsigned char* data, std::size_t size, std::optional<Request>* request);

  // True while part of a request has been read.
  bool InsideRequest() const { return header_fill_ != 0 || state_ != State::Header; }

 private:
  enum class State { Header, Name, Skip, Stopped };
  Request Finish(RequestKind kind);

  State state_ = State::Header;
  unsigned char header_bytes_[lockproto::kHeaderSize] = {};
  std::size_t header_fill_ = 0;
  lockproto::Header header_;
  std::string payload_;
  std::uint32_t skip_left_ = 0;
  RequestKind skip_kind_ = RequestKind::Unknown;
};

}  // namespace rurirud::lockserver
