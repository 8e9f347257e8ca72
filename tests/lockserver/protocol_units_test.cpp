// The header encoding, the request parser and the lock table on their own.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "lock/protocol.h"
#include "lockserver/event_log.h"
#include "lockserver/lock_table.h"
#include "lockserver/request_parser.h"

namespace rurirud::lockserver {
namespace {

// Taking ints lets a test write bytes above 0x7F without casts, and push_back keeps zero bytes, at
// which a plain literal turned into a string would end.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// The cases pin a layout of 4 bits version, 8 bits code and 20 bits length, high bits first, with
// the code split over the first two bytes. Code 0x01 with length 0x10203 gives 0x10 (version 1,
// high code digit 0), 0x11 (low code digit 1, top length digit 1), 0x02 and 0x03. Code 0xFF with
// length 0xFFFFF fills both fields without spilling into the version.
TEST(LockProtocol, HeaderBitsRoundTripAtTheirLimits) {
  struct Case {
    int code;
    std::uint32_t length;
    std::string bytes;
  } cases[] = {
      {3, 6, Bytes({0x10, 0x30, 0x00, 0x06})},          {2, 6, Bytes({0x10, 0x20, 0x00, 0x06})},
      {0x80, 0, Bytes({0x18, 0x00, 0x00, 0x00})},       {0x82, 0, Bytes({0x18, 0x20, 0x00, 0x00})},
      {0x80, 128, Bytes({0x18, 0x00, 0x00, 0x80})},     {0xFF, 0xFFFFF, Bytes({0x1F, 0xFF, 0xFF, 0xFF})},
      {0x01, 0x10203, Bytes({0x10, 0x11, 0x02, 0x03})},
  };
  for (const auto& c : cases) {
    lockproto::Header h;
    h.code = c.code;
    h.length = c.length;
    unsigned char out[4];
    lockproto::EncodeHeader(h, out);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), c.bytes) << c.code << " " << c.length;
    lockproto::Header back = lockproto::DecodeHeader(reinterpret_cast<const unsigned char*>(c.bytes.data()));
    EXPECT_EQ(back.version, 1);
    EXPECT_EQ(back.code, c.code);
    EXPECT_EQ(back.length, c.length);
  }
  EXPECT_EQ(lockproto::DecodeHeader(reinterpret_cast<const unsigned char*>("\x28\0\0\0")).version, 2);
  // The length counts the closing zero byte, so five characters make 6. An empty name is sent as
  // length 0 with no payload, not even the zero.
  EXPECT_EQ(lockproto::EncodeNameRequest(3, "a.xml"), Bytes({0x10, 0x30, 0, 6}) + std::string("a.xml\0", 6));
  EXPECT_EQ(lockproto::EncodeNameRequest(2, ""), Bytes({0x10, 0x20, 0, 0}));
}

// Parses the stream in pieces of `piece` bytes and describes each request.
std::vector<std::string> ParseAll(const std::string& stream, std::size_t piece) {
  // One parser serves the whole stream, because a header or name cut by a piece boundary has to be
  // continued in the next call.
  RequestParser parser;
  std::vector<std::string> seen;
  const auto* data = reinterpret_cast<const unsigned char*>(stream.data());
  for (std::size_t at = 0; at < stream.size(); at += piece) {
    std::size_t size = std::min(piece, stream.size() - at), used = 0;
    while (used < size) {
      std::optional<Request> r;
      std::size_t n = parser.Parse(data + at + used, size - used, &r);
      used += n;
      // The request is recorded before the check for 0, so one reported by a call that consumes
      // nothing still counts.
      if (r) seen.push_back(std::to_string(static_cast<int>(r->kind)) + ":" + r->name);
      if (n == 0) return seen;  // stopped
    }
  }
  return seen;
}

TEST(RequestParser, SameRequestsWhateverTheReadSizes) {
  // A refused request must still have its payload skipped, or the following header would be read
  // from the wrong place: after code 7 the three bytes "xyz" are passed over. Length 0x1001 is
  // 4097, one more than the longest accepted payload of 4095 characters and a zero byte.
  std::string stream = lockproto::EncodeNameRequest(3, "a.xml") + lockproto::EncodeNameRequest(2, "b") +
                       Bytes({0x10, 0x70, 0x00, 0x03}) + "xyz" +                     // unknown code 7
                       Bytes({0x10, 0x30, 0x10, 0x01}) + std::string(4097, 'n') +    // oversized
                       Bytes({0x10, 0x30, 0x00, 0x03}) + "abc" +                     // no zero byte
                       Bytes({0x10, 0x30, 0x00, 0x00}) +                             // no name at all
                       Bytes({0x10, 0x30, 0x00, 0x04}) + std::string("a\0b\0", 4) +  // zero inside
                       lockproto::EncodeNameRequest(3, std::string(4095, 'x')) +     // longest name
                       Bytes({0x20, 0x30, 0x00, 0x00}) +                             // version 2: stop
                       lockproto::EncodeNameRequest(3, "never");
  // The digit is the numeric value of the request's kind, so reordering that enum changes these
  // strings. Kind 4 stands for three malformed names in a row. Nothing follows "5:", since the
  // wrong version stops the parser before "never".
  const std::vector<std::string> expected = {
      "0:a.xml", "1:b", "2:", "3:", "4:", "4:", "4:", "0:" + std::string(4095, 'x'), "5:"};
  // Pieces of 1 byte cut through all headers and names, while the whole stream at once makes one
  // buffer hold many requests.
  for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{4096}, stream.size()}) {
    EXPECT_EQ(ParseAll(stream, piece), expected) << "pieces of " << piece;
  }
}

TEST(LockTable, GrantRefuseReleaseAndDropAll) {
  LockTable table;
  HolderId owner = 0;
  EXPECT_EQ(table.Lock("a", 1, &owner), LockOutcome::Granted);
  EXPECT_EQ(table.Lock("a", 1, &owner), LockOutcome::AlreadyHeld);
  // A refusal reports the present holder through owner, which the next line reads.
  EXPECT_EQ(table.Lock("a", 2, &owner), LockOutcome::Refused);
  EXPECT_EQ(owner, 1u);
  EXPECT_EQ(table.Lock("b", 1, &owner), LockOutcome::Granted);
  EXPECT_EQ(table.Lock("c", 2, &owner), LockOutcome::Granted);
  EXPECT_EQ(table.Release("a"), 1u);  // from anyone
  EXPECT_EQ(table.Release("a"), kNoHolder);
  EXPECT_EQ(table.Lock("a", 2, &owner), LockOutcome::Granted);
  EXPECT_EQ(table.DropAll(1), std::vector<std::string>{"b"});
  // Holder 2 locked "c" before "a", yet "a" is expected first: the result does not follow the
  // order of locking.
  EXPECT_EQ(table.DropAll(2), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(table.size(), 0u);
  EXPECT_TRUE(table.DropAll(3).empty());
}

TEST(LockTable, ReleasedEntriesTakeNewNamesWithoutTraceOfTheOld) {
  // Released entries are filled again with later names: long and short
  // names, by several holders, and the limits still count per holder.
  LockTable table;
  HolderId owner = 0;
  const std::string long_name(200, 'L'), longer_name(300, 'M');
  // Names of 200, 1 and 300 characters take turns over three rounds, so an entry reused for a
  // shorter or longer name would show leftovers of the previous one as a wrong grant or refusal.
  for (int round = 0; round < 3; ++round) {
    for (const std::string& name : {long_name, std::string("s"), longer_name}) {
      ASSERT_EQ(table.Lock(name, 1, &owner), LockOutcome::Granted) << name.size();
      EXPECT_EQ(table.Lock(name, 2, &owner), LockOutcome::Refused);
      EXPECT_EQ(table.Release(name), 1u);
    }
  }
  EXPECT_EQ(table.Lock("s", 2, &owner), LockOutcome::Granted);
  EXPECT_EQ(table.HolderOf("s"), 2u);
  EXPECT_EQ(table.HolderOf(long_name), kNoHolder);
  EXPECT_EQ(table.HolderOf(longer_name), kNoHolder);
  EXPECT_EQ(table.size(), 1u);
  // Holder 3 can take the full limit although holder 2 still has "s", so the count is per holder
  // and not for the table.
  for (std::size_t i = 0; i < kMaxLocksPerHolder; ++i) {
    ASSERT_EQ(table.Lock("n" + std::to_string(i), 3, &owner), LockOutcome::Granted) << i;
  }
  EXPECT_EQ(table.Lock("one-more", 3, &owner), LockOutcome::OverLimit);
  EXPECT_EQ(table.Release("n7"), 3u);
  EXPECT_EQ(table.Lock("one-more", 3, &owner), LockOutcome::Granted) << "a release makes room";
  EXPECT_EQ(table.DropAll(2), std::vector<std::string>{"s"});
  // Still exactly the limit: "n7" went and "one-more" took its room.
  EXPECT_EQ(table.DropAll(3).size(), kMaxLocksPerHolder);
  EXPECT_EQ(table.size(), 0u);
}

TEST(EventLog, NamesCannotBreakALine) {
  EXPECT_EQ(QuoteName("a.xml"), "\"a.xml\"");
  EXPECT_EQ(QuoteName("My Project.xml"), "\"My Project.xml\"");
  // The length 8 covers the bytes a, newline, b, quote, c, backslash, 0x01 and 0xC3. Quote and
  // backslash get a backslash in front; the control bytes and the byte above 0x7F become \x with
  // two lowercase hex digits.
  EXPECT_EQ(QuoteName(std::string("a\nb\"c\\\x01\xc3", 8)), "\"a\\x0ab\\\"c\\\\\\x01\\xc3\"");
}

// What can be read from `fd` now, without waiting.
std::string ReadAvailable(int fd) {
  // The descriptor must be non-blocking, or the last read of an empty pipe or socket would wait.
  // An empty result may mean no data yet as well as the end.
  std::string got;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) got.append(buffer, static_cast<std::size_t>(n));
  return got;
}

TEST(EventLog, EachKindOfOutputGetsEveryLineInOrderWithoutHoldingUpTheServer) {
  enum class Kind { kPipe, kSocket, kFile };
  for (Kind kind : {Kind::kPipe, Kind::kSocket, Kind::kFile}) {
    SCOPED_TRACE(static_cast<int>(kind));
    int ends[2] = {-1, -1};  // read end, write end
    char path[] = "/tmp/event-log-XXXXXX";
    if (kind == Kind::kPipe) {
      ASSERT_EQ(pipe(ends), 0);
      fcntl(ends[1], F_SETPIPE_SZ, 4096);  // the smallest pipe: it fills at once
    } else if (kind == Kind::kSocket) {
      ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
      int small = 4096;
      setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
      setsockopt(ends[0], SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    } else {
      // mkstemp fills in the X's of path, so the array has to be writable and fresh for each kind.
      // The second open gives the reader its own file offset, and the unlinked file lives on until
      // both descriptors are closed.
      ends[1] = mkstemp(path);
      ASSERT_GE(ends[1], 0);
      ends[0] = open(path, O_RDONLY);
      unlink(path);
    }
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    {
      EventLog log(ends[1]);
      std::string expected;
      // The 5000 lines come to 93890 bytes, far more than a 4096-byte pipe holds, so a log that
      // waited for its reader would hang here, as nobody reads yet.
      for (int i = 0; i < 5000; ++i) {
        const std::string line = "grant " + std::to_string(i) + " \"x.xml\"";
        log.Line(line);
        expected += line + "\n";
      }
      log.Flush();  // returns although a pipe or socket cannot take it all
      if (kind != Kind::kFile) {
        EXPECT_TRUE(log.HasPending());
      }
      std::string got;
      // Reading makes room and Flush then passes on more of what is pending. The bound on rounds
      // turns a lost line into a failed comparison instead of an endless loop.
      for (int round = 0; round < 100000 && got.size() < expected.size(); ++round) {
        got += ReadAvailable(ends[0]);
        log.Flush();
      }
      EXPECT_EQ(got, expected);
      EXPECT_FALSE(log.HasPending());
    }
    // O_NONBLOCK belongs to the open file description, which other processes may share, so setting
    // it for the log would change their writes too. The check comes after the log is destroyed.
    EXPECT_EQ(fcntl(ends[1], F_GETFL) & O_NONBLOCK, 0) << "the shared output keeps its flags";
    close(ends[0]);
    close(ends[1]);
  }
}

}  // namespace
}  // namespace rurirud::lockserver
