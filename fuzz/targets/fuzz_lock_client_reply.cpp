// The program's side of the lock protocol on arbitrary server replies. The
// input (after its first byte, which picks the scenario and the dialog
// answers) is what the "server" end of a socket pair sends before it stops
// sending. Every reply the client reads must be the one an independent
// reading of the message format finds, and once the stream has lost step
// the client must give up the connection and answer every later call with
// "no reply" at once.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "interfaces/dialogs.h"
#include "lock/lock_client.h"

using namespace rurirud;

namespace {

// Answers every question from a fixed pattern of bits.
class PatternDialogs : public Dialogs {
 public:
  explicit PatternDialogs(unsigned bits) : bits_(bits) {}
  Answer Message(const std::string&, const std::string&, MessageStyle style) override {
    const bool yes = (bits_ >> (asked_++ % 6)) & 1;
    if (style.buttons == Buttons::Ok) return Answer::Ok;
    return yes ? Answer::Yes : Answer::No;
  }
  std::optional<std::string> OpenFile(const FileDialogSpec&) override { std::abort(); }
  std::optional<std::string> SaveFile(const FileDialogSpec&) override { std::abort(); }
  std::optional<long> Number(const NumberDialogSpec&) override { std::abort(); }
  std::optional<int> SingleChoice(const ChoiceDialogSpec&) override { std::abort(); }

 private:
  unsigned bits_;
  unsigned asked_ = 0;
};

// The replies a well-behaved reader finds in `stream`, up to the first
// that breaks the format (another version, or a payload cut short).
std::vector<LockReply> ReferenceReplies(const uint8_t* stream, size_t size) {
  std::vector<LockReply> replies;
  size_t at = 0;
  while (size - at >= 4) {
    const int version = stream[at] >> 4;
    const int code = ((stream[at] & 0x0F) << 4) | (stream[at + 1] >> 4);
    const size_t length = (static_cast<size_t>(stream[at + 1] & 0x0F) << 16) | (stream[at + 2] << 8) | stream[at + 3];
    at += 4;
    if (version != 1 || size - at < length) break;
    LockReply reply;
    reply.code = code;
    reply.payload.assign(stream + at, stream + at + length);
    at += length;
    replies.push_back(reply);
  }
  return replies;
}

[[noreturn]] void Fail(const char* what, size_t index) {
  std::fprintf(stderr, "reply %zu: %s\n", index, what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // Everything must fit into the socket buffer, which is written before the client reads.
  constexpr size_t kMaxStream = 64 * 1024;
  const unsigned scenario = data[0];
  const uint8_t* stream = data + 1;
  const size_t length = size - 1 > kMaxStream ? kMaxStream : size - 1;

  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) std::abort();
  int buffer = 256 * 1024;
  ::setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
  ::setsockopt(fds[0], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
  for (size_t sent = 0; sent < length;) {
    const ssize_t n = ::send(fds[1], stream + sent, length - sent, MSG_NOSIGNAL);
    if (n <= 0) std::abort();
    sent += static_cast<size_t>(n);
  }
  ::shutdown(fds[1], SHUT_WR);

  LockClient client;
  client.host = "127.0.0.1";
  client.port = 2626;
  client.connection = fds[0];
  client.timeout_ms = 2000;

  const std::vector<LockReply> expected = ReferenceReplies(stream, length);
  switch (scenario % 3) {
    case 0: {  // plain reply reading
      for (size_t i = 0; i <= expected.size(); ++i) {
        std::optional<LockReply> reply = ReceiveLockReply(client);
        if (i == expected.size()) {
          if (reply) Fail("a reply where the stream holds none", i);
          if (client.connection >= 0) Fail("the connection was kept after a broken reply", i);
          break;
        }
        if (!reply) Fail("no reply where the stream holds one", i);
        if (reply->code != expected[i].code || reply->payload != expected[i].payload) Fail("other reply", i);
      }
      if (ReceiveLockReply(client)) Fail("a reply after the connection was given up", expected.size());
      break;
    }
    case 1: {  // lock and release requests, each answered by the next reply
      for (size_t i = 0; i <= expected.size(); ++i) {
        const bool lock = (i + scenario / 3) % 2 == 0;
        const int result = lock ? SendLockRequest(client, "project.xml") : SendUnlockRequest(client, "project.xml");
        char sink[4096];
        while (::recv(fds[1], sink, sizeof sink, MSG_DONTWAIT) > 0) {
        }
        if (i == expected.size()) {
          if (result != -1) Fail("an answer where the stream holds none", i);
          break;
        }
        const int wanted = lock ? 0x80 : 0x82;
        if (result != (expected[i].code == wanted ? 1 : 0)) Fail("other answer", i);
      }
      if (SendLockRequest(client, "project.xml") != -1) Fail("an answer after the connection was given up", 0);
      break;
    }
    default: {  // the whole acquire and release conversation with its questions
      PatternDialogs dialogs(scenario >> 2);
      ProjectDataset dataset;
      dataset.path = "/projects/fuel/project.xml";
      const int acquired = AcquireDatasetLock(client, dataset, (scenario & 0x80) != 0, dialogs);
      if (acquired != 0 && acquired != 1) Fail("acquire gave neither 0 nor 1", 0);
      ReleaseDatasetLock(client, dataset, dialogs);
      break;
    }
  }
  DisconnectLockServer(client);
  ::close(fds[1]);
  return 0;
}
