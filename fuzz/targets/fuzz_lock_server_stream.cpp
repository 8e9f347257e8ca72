// The lock server's side of the protocol on arbitrary byte streams: the
// stream is cut into requests once in one piece and once in pieces of
// random sizes (down to single bytes); both must give the same requests, and
// the same as an independent reading of the message format. The requests
// then drive the lock table of three connections, checked against a plain
// model: no name ever has two holders.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lock/protocol.h"
#include "lockserver/lock_table.h"
#include "lockserver/request_parser.h"

using namespace rurirud;
using namespace rurirud::lockserver;

namespace {

[[noreturn]] void Fail(const char* what, size_t index) {
  std::fprintf(stderr, "request %zu: %s\n", index, what);
  std::abort();
}

// Cuts `stream` into requests, handing the parser pieces of the given sizes.
std::vector<Request> ParseInPieces(const uint8_t* stream, size_t size, const std::vector<size_t>& pieces,
                                   bool* inside_at_end) {
  RequestParser parser;
  std::vector<Request> requests;
  size_t at = 0;
  size_t piece = 0;
  while (at < size) {
    size_t length = piece < pieces.size() ? pieces[piece++] : size - at;
    if (length > size - at) length = size - at;
    size_t used = 0;
    while (used < length) {
      std::optional<Request> request;
      const size_t n = parser.Parse(stream + at + used, length - used, &request);
      if (n > length - used) Fail("the parser consumed more bytes than it was given", requests.size());
      used += n;
      if (request) requests.push_back(*request);
      if (n == 0 && !request) break;  // stopped after a header of another version
    }
    if (used < length) {  // only a stopped parser leaves bytes unread
      if (requests.empty() || requests.back().kind != RequestKind::BadVersion)
        Fail("bytes left unread", requests.size());
      break;
    }
    at += length;
  }
  *inside_at_end = parser.InsideRequest();
  return requests;
}

// The message format read directly from its description.
std::vector<Request> ReferenceRequests(const uint8_t* stream, size_t size) {
  std::vector<Request> requests;
  size_t at = 0;
  while (size - at >= lockproto::kHeaderSize) {
    Request r;
    r.header.version = stream[at] >> 4;
    r.header.code = ((stream[at] & 0x0F) << 4) | (stream[at + 1] >> 4);
    r.header.length = (static_cast<uint32_t>(stream[at + 1] & 0x0F) << 16) | (stream[at + 2] << 8) | stream[at + 3];
    at += lockproto::kHeaderSize;
    if (r.header.version != 1) {
      r.kind = RequestKind::BadVersion;
      requests.push_back(r);
      return requests;
    }
    if (size - at < r.header.length) return requests;  // incomplete: nothing yet
    const bool named = r.header.code == 2 || r.header.code == 3;
    if (!named) {
      r.kind = RequestKind::Unknown;
    } else if (r.header.length > kMaxNamePayload) {
      r.kind = RequestKind::Oversized;
    } else {
      std::string payload(reinterpret_cast<const char*>(stream + at), r.header.length);
      if (payload.size() >= 2 && payload.find('\0') == payload.size() - 1) {
        r.kind = r.header.code == 3 ? RequestKind::Lock : RequestKind::Release;
        r.name = payload.substr(0, payload.size() - 1);
      } else {
        r.kind = RequestKind::Malformed;
      }
    }
    at += r.header.length;
    requests.push_back(r);
  }
  return requests;
}

void CompareRequests(const std::vector<Request>& a, const std::vector<Request>& b, const char* which) {
  if (a.size() != b.size()) {
    std::fprintf(stderr, "%s: %zu requests against %zu\n", which, a.size(), b.size());
    std::abort();
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind) Fail(which, i);
    if (a[i].header.version != b[i].header.version || a[i].header.code != b[i].header.code ||
        a[i].header.length != b[i].header.length) {
      Fail(which, i);
    }
    if (a[i].name != b[i].name) Fail(which, i);
  }
}

// Drives the lock table as three connections would and checks every answer.
void CheckLockTable(const std::vector<Request>& requests) {
  LockTable table;
  std::map<std::string, HolderId> model;
  for (size_t i = 0; i < requests.size(); ++i) {
    const Request& r = requests[i];
    const HolderId holder = 1 + r.header.length % 3;
    if (r.kind == RequestKind::Lock) {
      HolderId owner = kNoHolder;
      const LockOutcome outcome = table.Lock(r.name, holder, &owner);
      auto it = model.find(r.name);
      const LockOutcome expected = it == model.end()      ? LockOutcome::Granted
                                   : it->second == holder ? LockOutcome::AlreadyHeld
                                                          : LockOutcome::Refused;
      if (outcome != expected) Fail("lock outcome", i);
      if (it == model.end()) model[r.name] = holder;
      if (owner != model[r.name]) Fail("owner after lock", i);
    } else if (r.kind == RequestKind::Release) {
      auto it = model.find(r.name);
      const HolderId previous = table.Release(r.name);
      if (previous != (it == model.end() ? kNoHolder : it->second)) Fail("release outcome", i);
      if (it != model.end()) model.erase(it);
    } else {
      // Any other request stands for that connection going away.
      std::vector<std::string> dropped = table.DropAll(holder);
      std::vector<std::string> expected;
      for (auto it = model.begin(); it != model.end();) {
        if (it->second == holder) {
          expected.push_back(it->first);
          it = model.erase(it);
        } else {
          ++it;
        }
      }
      if (dropped != expected) Fail("locks dropped with a connection", i);
    }
    if (table.size() != model.size()) Fail("number of held names", i);
    for (const auto& [name, owner] : model) {
      if (table.HolderOf(name) != owner) Fail("holder of a name", i);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes seed the piece sizes; the rest is the stream.
  uint32_t seed = data[0] | (data[1] << 8);
  const uint8_t* stream = data + 2;
  const size_t length = size - 2;
  std::vector<size_t> pieces;
  for (size_t total = 0; total < length;) {
    seed = seed * 1103515245u + 12345u;
    const uint32_t r = seed >> 16;
    const size_t piece = (r & 3) != 0 ? 1 + (r >> 2) % 5 : 1 + (r >> 2) % 4096;
    pieces.push_back(piece);
    total += piece;
  }

  bool inside_whole = false;
  bool inside_pieces = false;
  const std::vector<Request> whole = ParseInPieces(stream, length, {}, &inside_whole);
  const std::vector<Request> cut = ParseInPieces(stream, length, pieces, &inside_pieces);
  CompareRequests(whole, cut, "whole stream against pieces");
  CompareRequests(whole, ReferenceRequests(stream, length), "parser against the message format");
  if (inside_whole != inside_pieces) Fail("inside a request at the end", whole.size());
  CheckLockTable(whole);
  return 0;
}
