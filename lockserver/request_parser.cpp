/*
 * Runs a small state machine over received bytes: a fixed-size header is gathered first, then its
 * payload is either stored as a name or counted off and dropped. Parse keeps its progress in
 * members, so a header or name may be split across calls at any byte, and Finish resets that
 * progress. One call hands back at most one request, so callers loop until their bytes are used
 * up.
 */
#include "lockserver/request_parser.h"

#include <algorithm>
#include <cstring>

namespace rurirud::lockserver {
namespace {

bool IsNameRequest(int code) { return code == lockproto::kRequestLock || code == lockproto::kRequestRelease; }

// A name payload is the name, not empty, and exactly one zero byte at its end.
bool IsValidName(const std::string& payload) {
  // The first zero byte must also be the last byte: "a\0" passes, while "\0", "a" and "a\0b\0"
  // fail.
  return payload.size() >= 2 && payload.back() == '\0' && payload.find('\0') == payload.size() - 1;
}

}  // namespace

Request RequestParser::Finish(RequestKind kind) {
  Request request;
  request.kind = kind;
  request.header = header_;
  if (kind == RequestKind::Lock || kind == RequestKind::Release) {
    // Parse asks for these two kinds only after IsValidName, so the size is at least 2 and the
    // subtraction cannot wrap.
    request.name.assign(payload_, 0, payload_.size() - 1);
  }
  payload_.clear();
  header_fill_ = 0;
  state_ = State::Header;
  return request;
}

std::size_t RequestParser::Parse(const unsigned char* data, std::size_t size, std::optional<Request>* request) {
  request->reset();
  std::size_t used = 0;
  while (used < size && !request->has_value()) {
    switch (state_) {
      case State::Stopped:
        return used;
      case State::Header: {
        std::size_t take = std::min(lockproto::kHeaderSize - header_fill_, size - used);
        std::memcpy(header_bytes_ + header_fill_, data + used, take);
        header_fill_ += take;
        used += take;
        if (header_fill_ < lockproto::kHeaderSize) break;
        header_ = lockproto::DecodeHeader(header_bytes_);
        if (header_.version != lockproto::kVersion) {
          *request = Finish(RequestKind::BadVersion);
          // Must follow Finish, which sets the state back to Header.
          state_ = State::Stopped;
          return used;
        }
        const bool named = IsNameRequest(header_.code);
        // The length is checked before the reserve below, so a huge announced length allocates
        // nothing.
        if (named && header_.length <= kMaxNamePayload) {
          state_ = State::Name;
          payload_.reserve(header_.length);
        } else {
          state_ = State::Skip;
          skip_left_ = header_.length;
          skip_kind_ = named ? RequestKind::Oversized : RequestKind::Unknown;
        }
        break;
      }
      case State::Name: {
        std::size_t take = std::min<std::size_t>(header_.length - payload_.size(), size - used);
        payload_.append(reinterpret_cast<const char*>(data + used), take);
        used += take;
        break;
      }
      case State::Skip: {
        std::size_t take = std::min<std::size_t>(skip_left_, size - used);
        skip_left_ -= static_cast<std::uint32_t>(take);
        used += take;
        break;
      }
    }
    // A request whose payload is complete (possibly empty) ends here.
    if (state_ == State::Name && payload_.size() == header_.length) {
      // Reached in the same pass as the header when the length is 0, so an empty name payload is
      // Malformed at once, without waiting for another byte.
      if (!IsValidName(payload_)) {
        *request = Finish(RequestKind::Malformed);
      } else {
        *request = Finish(header_.code == lockproto::kRequestLock ? RequestKind::Lock : RequestKind::Release);
      }
    } else if (state_ == State::Skip && skip_left_ == 0) {
      *request = Finish(skip_kind_);
    }
  }
  return used;
}

}  // namespace rurirud::lockserver
