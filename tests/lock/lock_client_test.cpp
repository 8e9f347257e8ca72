// The lock client: request bytes and reply handling against scripted fake
// servers, and every dialog path of AcquireDatasetLock against the real server.
#include "lock/lock_client.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/lock/fake_server.h"
#include "tests/lockserver/server_process.h"
#include "tests/support/scripted_dialogs.h"

namespace rurirud {
namespace {

using testing::FakeLockServer;
using testing::FakeReply;
using testing::RawClient;
using testing::ScriptedDialogs;
using testing::ServerProcess;

const char kReadOnlyText[] =
    "Would you like to open this file read-only?\nThis is recommended if you don't want to edit\nthe database, "
    "since it allows others to edit\nand/or view the database.  You'll still be\nallowed to edit the database in "
    "read-only mode\nbut you'll only be able to use \"save-as\" if\nyou want to save your work.";
const char kProblemText[] =
    "The chosen database name cannot be locked.\nProbably it is in use, so this operation\ncannot be completed.  "
    "If you are SURE the\ndatabase not in use (perhaps because you\nthink Rurirud was previously prematurely\n"
    "aborted), then I can unlock it for you.";
const char kSureText[] =
    "This is dangerous, since if the database\nactually is in use, you may end up overwriting\nanother developer's "
    "changes.  Furthermore, if\nanother user IS using the database and closes\nit later, YOUR copy will be "
    "unlocked.  It is\nbest to ask all other users first.  Proceed?";
const char kStillText[] =
    "I STILL cannot lock the database.  This \nindicates some deeper problem with the\nlock-server system.  Sorry!";

void ExpectReadOnlyQuestion(ScriptedDialogs& d, Answer a) {
  d.ExpectMessage(kReadOnlyText, "Open read-only?", Icon::Question, Buttons::YesNo, a);
}
void ExpectLockProblem(ScriptedDialogs& d, Answer a) {
  d.ExpectMessage(kProblemText, "Database-lock problem", Icon::Error, Buttons::YesNo, a);
}
void ExpectAreYouSure(ScriptedDialogs& d, Answer a) {
  d.ExpectMessage(kSureText, "Are you sure?", Icon::Question, Buttons::YesNo, a);
}
void ExpectStillLocked(ScriptedDialogs& d) {
  d.ExpectMessage(kStillText, "Error!", Icon::Error, Buttons::Cancel, Answer::Cancel);
}

// Takes ints because a value such as 0x80 would be a narrowing error in a braced list of signed
// chars. Zero bytes are kept, where a plain C string would end at the first one.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// A reply header holds a 4-bit version, an 8-bit code and a 20-bit payload length, highest bits
// first. The code straddles two bytes: 0x18 0x20 is version 1, then code 0x82 from the 8 and the
// 2, and the remaining bits are the length, here 0.
const std::string kGranted = Bytes({0x18, 0x00, 0x00, 0x00});
const std::string kReleased = Bytes({0x18, 0x20, 0x00, 0x00});
const std::string kRefused = Bytes({0x18, 0x10, 0x00, 0x00});

// Slash, backslash and colon count as separators whatever the platform, so Windows paths give the
// same lock name as Unix paths. Two authors who reach one file by different paths therefore
// compete for the same lock.
TEST(LockName, IsTheFileNameAfterTheLastSeparator) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"C:\\Projects\\Alpha\\a.xml", "a.xml"},
      {"/home/ann/projects/a.xml", "a.xml"},
      {"D:a.xml", "a.xml"},
      {"a.xml", "a.xml"},
      {"dir/sub\\x:a.xml", "a.xml"},
      {"dir/", ""},
      {"", ""},
      {"My Project.xml", "My Project.xml"},
  };
  for (const auto& c : cases) EXPECT_EQ(LockNameOf(c.path), c.name) << c.path;
}

TEST(LockClientWire, RequestBytesAreExactlyTheHeaderTheNameAndItsZero) {
  // One scripted reply per request, in order. The second must be kReleased, because an unlock
  // counts as done only with that code.
  FakeLockServer fake({{kGranted}, {kReleased}, {kGranted}});
  ASSERT_TRUE(fake.listening());
  LockClient client;
  ASSERT_GE(ConnectLockServer(client, "127.0.0.1", fake.port()), 0);
  EXPECT_EQ(SendLockRequest(client, "a.xml"), 1);
  EXPECT_EQ(SendUnlockRequest(client, "a.xml"), 1);
  EXPECT_EQ(SendLockRequest(client, ""), 1);
  std::vector<std::string> requests = fake.Requests();
  ASSERT_EQ(requests.size(), 3u);
  // 0x10 0x30 0x00 0x06 is version 1, code 3 (lock), length 6: five letters and the closing zero.
  // The explicit size 6 keeps that zero in the expected string.
  EXPECT_EQ(requests[0], Bytes({0x10, 0x30, 0x00, 0x06}) + std::string("a.xml\0", 6));
  EXPECT_EQ(requests[1], Bytes({0x10, 0x20, 0x00, 0x06}) + std::string("a.xml\0", 6));
  // Here the length is 0 and not even a zero byte follows the header.
  EXPECT_EQ(requests[2], Bytes({0x10, 0x30, 0x00, 0x00}));
}

// A result of 1 needs the one code that answers the request: 0x80 for a lock, 0x82 for an unlock.
// Another code in a well-formed reply gives 0, and a reply that is missing, cut short or of
// another version gives -1.
TEST(LockClientWire, ReplyCases) {
  struct Case {
    const char* what;
    FakeReply reply;
    int lock_result;
    int unlock_result;
  } cases[] = {
      {"granted", {kGranted}, 1, 0},
      {"released", {kReleased}, 0, 1},
      {"refused", {kRefused}, 0, 0},
      {"code 0xFF", {Bytes({0x1F, 0xF0, 0x00, 0x00})}, 0, 0},
      {"payload ignored", {kGranted.substr(0, 3) + "\x80" + std::string(128, 'p')}, 1, 0},
      {"one byte at a time", {kReleased, false, true}, 0, 1},
      {"version 2", {Bytes({0x28, 0x00, 0x00, 0x00})}, -1, -1},
      {"version 0", {Bytes({0x08, 0x00, 0x00, 0x00})}, -1, -1},
      {"closed without reply", {"", true}, -1, -1},
      {"half a header", {kGranted.substr(0, 2), true}, -1, -1},
      {"short payload", {Bytes({0x18, 0x00, 0x00, 0x80}) + std::string(10, 'p'), true}, -1, -1},
      {"no reply in time", {""}, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // 3 is the lock request and 2 the unlock request. Each run gets its own fake server, because
    // one serves a single connection.
    for (int code : {3, 2}) {
      // After the reply under test, one more reply shows whether the client
      // is still in step with the server.
      FakeLockServer fake({c.reply, {kRefused}});
      LockClient client;
      // A short limit for the case that can end only by timeout, so that the test does not sit
      // through the client's normal wait.
      if (std::string(c.what) == "no reply in time") client.timeout_ms = 300;
      ASSERT_GE(ConnectLockServer(client, "127.0.0.1", fake.port()), 0);
      int result = code == 3 ? SendLockRequest(client, "a.xml") : SendUnlockRequest(client, "a.xml");
      EXPECT_EQ(result, code == 3 ? c.lock_result : c.unlock_result);
      if (result >= 0) {
        // The second scripted reply is a refusal, so 0 is right. Had the client left payload
        // behind, it would parse that as a header: 'p' is 0x70, which reads as version 7 and would
        // give -1.
        EXPECT_EQ(SendLockRequest(client, "b.xml"), 0) << "next reply out of step";
      } else {
        // The connection must go, since a late or half-read reply could otherwise be taken for the
        // answer to the next request.
        EXPECT_EQ(client.connection, -1) << "a broken reply stream is given up";
        EXPECT_EQ(SendLockRequest(client, "b.xml"), -1);
      }
    }
  }
}

TEST(LockClientWire, ReceiveLockReplyGivesCodeAndPayload) {
  FakeLockServer fake({{Bytes({0x18, 0x10, 0x00, 0x03}) + "xyz"}});
  LockClient client;
  ASSERT_GE(ConnectLockServer(client, "127.0.0.1", fake.port()), 0);
  // Built by hand, because SendLockRequest would consume the reply itself. The header announces 2
  // payload bytes, 'a' and the zero; the fake server answers only once it has read that many.
  std::string request = Bytes({0x10, 0x30, 0x00, 0x02, 'a', 0});
  // 4 header bytes and 2 payload bytes.
  ASSERT_EQ(send(client.connection, request.data(), request.size(), MSG_NOSIGNAL), 6);
  std::optional<LockReply> reply = ReceiveLockReply(client);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->code, 0x81);
  EXPECT_EQ(std::string(reply->payload.begin(), reply->payload.end()), "xyz");
  // A client without a connection gets an empty optional or -1, not a crash or a wait.
  LockClient never_connected;
  EXPECT_FALSE(ReceiveLockReply(never_connected));
  EXPECT_EQ(SendLockRequest(never_connected, "a.xml"), -1);
}

TEST(LockClientWire, AVanishedServerGivesNoReplyInsteadOfSigpipe) {
  signal(SIGPIPE, SIG_DFL);  // the default action would end this test program
  FakeReply reset;
  reset.reset_on_cue = true;
  FakeLockServer fake({reset});
  LockClient client;
  ASSERT_GE(ConnectLockServer(client, "127.0.0.1", fake.port()), 0);
  // The cue is a flag that stays set, so it does not matter whether the server thread has accepted
  // the connection yet.
  fake.Cue();
  pollfd reset_arrived{client.connection, POLLIN, 0};
  // poll reports an error or hang-up even though only POLLIN was asked for, so the reset itself
  // ends this wait.
  ASSERT_EQ(poll(&reset_arrived, 1, 5000), 1);
  // Collect the reset, as any earlier call on the socket could have done: the
  // next send then meets a connection that is gone (EPIPE).
  int error = 0;
  socklen_t length = sizeof error;
  // Reading SO_ERROR also clears it. Otherwise the next send would report the stored reset error
  // and never reach the EPIPE case.
  getsockopt(client.connection, SOL_SOCKET, SO_ERROR, &error, &length);
  // SIGPIPE still has its default action here, so merely returning from this call shows that the
  // client sends without raising the signal.
  EXPECT_EQ(SendLockRequest(client, "a.xml"), -1);
  EXPECT_EQ(client.connection, -1);
  EXPECT_EQ(SendLockRequest(client, "a.xml"), -1);
  signal(SIGPIPE, SIG_IGN);
}

TEST(LockClientConnect, NamesDottedAddressesAndIpv6) {
  FakeLockServer v4({{kGranted}});
  LockClient by_address;
  EXPECT_GE(ConnectLockServer(by_address, "127.0.0.1", v4.port()), 0);
  EXPECT_EQ(by_address.host, "127.0.0.1");
  EXPECT_EQ(by_address.port, v4.port());
  EXPECT_TRUE(by_address.sockets_initialised);
  // A second call on an open client returns the existing descriptor. The fake server accepts a
  // single connection, so a new one would never be served.
  EXPECT_EQ(ConnectLockServer(by_address, "127.0.0.1", v4.port()), by_address.connection) << "connects once";
  DisconnectLockServer(by_address);
  EXPECT_EQ(by_address.connection, -1);

  // "localhost" may name ::1 before 127.0.0.1: each address is tried in turn.
  FakeLockServer named({{kGranted}});
  LockClient by_name;
  ASSERT_GE(ConnectLockServer(by_name, "localhost", named.port()), 0);
  EXPECT_EQ(SendLockRequest(by_name, "a.xml"), 1);

  FakeLockServer v6({{kGranted}}, "::1");
  // Without an IPv6 loopback the bind fails and listening() is false; this part is then skipped.
  if (v6.listening()) {
    LockClient six;
    ASSERT_GE(ConnectLockServer(six, "::1", v6.port()), 0);
    EXPECT_EQ(SendLockRequest(six, "a.xml"), 1);
  }

  LockClient fails;
  EXPECT_EQ(ConnectLockServer(fails, "(none)", 2626), -1);
  EXPECT_EQ(ConnectLockServer(fails, "no-such-host.invalid", 2626), -1);
  EXPECT_EQ(ConnectLockServer(fails, "127.0.0.1", 0), -1);
  // 70000 does not fit in 16 bits and would wrap to 4464, so it has to be rejected before it
  // becomes a port number.
  EXPECT_EQ(ConnectLockServer(fails, "127.0.0.1", 70000), -1);
  int closed_port = 0;
  {
    // Takes a free port and gives it up again at the end of the block, which leaves a port number
    // that very likely has no listener.
    FakeLockServer gone({});
    closed_port = gone.port();
  }
  EXPECT_EQ(ConnectLockServer(fails, "127.0.0.1", closed_port), -1);
  EXPECT_EQ(fails.connection, -1);
}

// The client of one author against the real server, and a rival author.
class AcquireTest : public ::testing::Test {
 protected:
  // The order of the two connects matters: the server numbers connections from 1, so client_ is 1
  // and rival_ is 2 in the event lines that the tests wait for.
  void SetUp() override {
    ASSERT_GT(server_.port(), 0);
    ASSERT_GE(ConnectLockServer(client_, "127.0.0.1", server_.port()), 0);
    ASSERT_GE(ConnectLockServer(rival_, "localhost", server_.port()), 0);
    dataset_.path = "/projects/alpha/a.xml";
  }
  // Some tests have already disconnected client_ or stopped the server, so disconnecting has to
  // work on a connection that is gone.
  void TearDown() override {
    DisconnectLockServer(client_);
    DisconnectLockServer(rival_);
  }
  ServerProcess server_;
  LockClient client_, rival_;
  ProjectDataset dataset_;
};

TEST_F(AcquireTest, WithoutALockServerNothingIsAskedOrSent) {
  LockClient none;
  // Port 0 stands for running without a lock server: acquiring then succeeds at once and no
  // connection is opened.
  none.port = 0;
  ScriptedDialogs dialogs;  // any dialog fails the test
  EXPECT_EQ(AcquireDatasetLock(none, dataset_, true, dialogs), 1);
  EXPECT_FALSE(dataset_.read_only);
  ReleaseDatasetLock(none, dataset_, dialogs);
  EXPECT_EQ(none.connection, -1);
}

TEST_F(AcquireTest, ReadOnlyTakesNoLockAndReleaseSendsNothing) {
  ScriptedDialogs dialogs;
  // The rival holds the lock, so a result of 1 below is possible only if the read-only path never
  // asks for it.
  ASSERT_EQ(SendLockRequest(rival_, "a.xml"), 1);
  ExpectReadOnlyQuestion(dialogs, Answer::Yes);
  EXPECT_EQ(AcquireDatasetLock(client_, dataset_, true, dialogs), 1);
  EXPECT_TRUE(dataset_.read_only);
  EXPECT_EQ(AcquireDatasetLock(client_, dataset_, false, dialogs), 1) << "read-only asks nothing more";
  // The server accepts a release from any connection. A stray unlock sent here would free the
  // rival's lock, and the request two lines down would then return 1 instead of 0.
  ReleaseDatasetLock(client_, dataset_, dialogs);
  EXPECT_FALSE(dataset_.read_only);
  EXPECT_EQ(SendLockRequest(client_, "a.xml"), 0) << "the rival's lock was not released";
  // The next acquire asks again; this time the author wants to edit.
  ASSERT_EQ(SendUnlockRequest(rival_, "a.xml"), 1);
  ExpectReadOnlyQuestion(dialogs, Answer::No);
  EXPECT_EQ(AcquireDatasetLock(client_, dataset_, true, dialogs), 1);
  EXPECT_FALSE(dataset_.read_only);
  // Being refused is the proof that client_ now holds the lock; the tests below use such probe
  // requests in the same way.
  EXPECT_EQ(SendLockRequest(rival_, "a.xml"), 0);
}

TEST_F(AcquireTest, FreeLockIsTakenWithoutDialogsAndReleased) {
  ScriptedDialogs dialogs;
  dataset_.path = "C:\\Projects\\Alpha\\a.xml";
  EXPECT_EQ(AcquireDatasetLock(client_, dataset_, false, dialogs), 1);
  // The client remembers the full path, while the name on the wire is just "a.xml", which is why
  // the rival's request for that name is refused.
  EXPECT_EQ(client_.last_lock_path, dataset_.path);
  EXPECT_EQ(SendLockRequest(rival_, "a.xml"), 0);
  ReleaseDatasetLock(client_, dataset_, dialogs);
  EXPECT_EQ(SendLockRequest(rival_, "a.xml"), 1);
  EXPECT_TRUE(server_.WaitForLine("release 1 \"a.xml\""));
}

TEST_F(AcquireTest, NoInTheLockProblemBoxLeavesTheDatasetUnopened) {
  ScriptedDialogs dialogs;
  ASSERT_EQ(SendLockRequest(rival_, "a.xml"), 1);
  ExpectReadOnlyQuestion(dialogs, Answer::No);
  ExpectLockProblem(dialogs, Answer::No);
  EXPECT_EQ(AcquireDatasetLock(client_, dataset_, true, dialogs), 0);
  EXPECT_EQ(SendLockRequest(client_, "a.xml"), 0) << "the rival still holds it";
}

TEST_F(AcquireTest, NotSureLeavesTheRivalsLock) {
  ScriptedDialogs dialogs;
  ASSERT_EQ(SendLockRequest(rival_, "a.xml"), 1);
  ExpectLockProblem(dialogs, Answer::Yes);
  ExpectAreYouSure(dialogs, Answer::No);
  // With false the read-only question is skipped, so the first dialog is the lock problem.
  EXPECT_EQ(AcquireDatasetLock(client_, dataset_, false, dialogs), 0);
  EXPECT_EQ(SendLockRequest(client_, "a.xml"), 0);
}

TEST_F(AcquireTest, ForcedUnlockTakesTheLockOver) {
  ScriptedDialogs dialogs;
  ASSERT_EQ(SendLockRequest(rival_, "a.xml"), 1);
  ExpectLockProblem(dialogs, Answer::Yes);
  ExpectAreYouSure(dialogs, Answer::Yes);
  // Behind this one call are three requests: a lock that is refused, an unlock of the rival's
  // lock, and a second lock that is granted.
  EXPECT_EQ(AcquireDatasetLock(client_, dataset_, false, dialogs), 1);
  EXPECT_EQ(SendLockRequest(rival_, "a.xml"), 0);
  EXPECT_TRUE(server_.WaitForLine("release 1 \"a.xml\" held by 2"));
}

TEST_F(AcquireTest, LockStillRefusedAfterTheForcedUnlock) {
  // A server that refuses everything, and then a server that has gone away.
  FakeLockServer stubborn({{kRefused}, {kReleased}, {kRefused}});
  LockClient client;
  ASSERT_GE(ConnectLockServer(client, "127.0.0.1", stubborn.port()), 0);
  ScriptedDialogs dialogs;
  ExpectLockProblem(dialogs, Answer::Yes);
  ExpectAreYouSure(dialogs, Answer::Yes);
  ExpectStillLocked(dialogs);
  EXPECT_EQ(AcquireDatasetLock(client, dataset_, false, dialogs), 0);
  EXPECT_EQ(stubborn.Requests().size(), 3u);
  for (const auto& call : dialogs.calls()) EXPECT_FALSE(call.style.has_parent) << call.caption;

  // From here client_ gets no replies at all. That takes the same dialogs as a refusal, so an
  // author is not let in when the server cannot answer.
  ASSERT_EQ(server_.Stop(SIGTERM), 0);
  ExpectLockProblem(dialogs, Answer::Yes);
  ExpectAreYouSure(dialogs, Answer::Yes);
  ExpectStillLocked(dialogs);
  EXPECT_EQ(AcquireDatasetLock(client_, dataset_, false, dialogs), 0);
}

TEST_F(AcquireTest, WithoutAPathThereIsNothingToLockOrRelease) {
  ScriptedDialogs dialogs;
  ASSERT_EQ(AcquireDatasetLock(client_, dataset_, false, dialogs), 1);
  dataset_.path.clear();
  ReleaseDatasetLock(client_, dataset_, dialogs);  // the path was cleared before: no release
  // A refusal shows that client_ still holds the lock it took before the path was cleared.
  EXPECT_EQ(SendLockRequest(rival_, "a.xml"), 0);
  // No dialog is expected although the read-only question is allowed: without a path the call
  // returns 1 before asking.
  EXPECT_EQ(AcquireDatasetLock(client_, dataset_, true, dialogs), 1);
  EXPECT_EQ(client_.last_lock_path, "/projects/alpha/a.xml");
}

TEST_F(AcquireTest, AClosedClientConnectionFreesItsLock) {
  ScriptedDialogs dialogs;
  ASSERT_EQ(AcquireDatasetLock(client_, dataset_, false, dialogs), 1);
  DisconnectLockServer(client_);  // as when the program crashes
  // Waiting for this line orders the two connections. Without it the rival's request could reach
  // the server before the disconnect does.
  ASSERT_TRUE(server_.WaitForLine("disconnect 1 closed, dropped \"a.xml\""));
  EXPECT_EQ(SendLockRequest(rival_, "a.xml"), 1);
}

}  // namespace
}  // namespace rurirud
