// The real Rurirud-lockserver, started on a free loopback port by each test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "base/sanitizer.h"
#include "tests/lockserver/server_process.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// kBad answers a request that the server cannot carry out as sent: an unknown code, an unusable
// name or another protocol version.
constexpr int kGranted = 0x80, kRefused = 0x81, kReleased = 0x82, kBad = 0xFF;

// Each test gets a fresh server process, so no locks carry over and connection numbers start again
// at 1. The expected event lines rely on those numbers.
class LockServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.running());
    ASSERT_GT(server_.port(), 0) << "no start line";
  }
  // Also a check in itself: a server that crashed or hung during the test does not end with status
  // 0 here.
  void TearDown() override { EXPECT_EQ(server_.Stop(SIGTERM), 0); }
  // The order of calls fixes the numbers in the event lines: in `auto a = Client(), b = Client();`
  // a is connection 1 and b is 2.
  std::unique_ptr<RawClient> Client() {
    auto c = std::make_unique<RawClient>(server_.port());
    EXPECT_TRUE(c->connected());
    return c;
  }
  // The lock is free again: a fresh connection gets it (and gives it back).
  bool FreeWithin(const std::string& name, int timeout_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // The probe is a connection of its own and so takes the next number. It polls because the
    // server handles a disconnect at some moment after the client has closed.
    auto probe = Client();
    while (std::chrono::steady_clock::now() < deadline) {
      // Giving the lock back leaves it free for the caller's next step; without that, the open
      // probe would hold it until the function returns.
      if (probe->Ask(LockRequest(name)) == kGranted) return probe->Ask(ReleaseRequest(name)) == kReleased;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  ServerProcess server_;
};

TEST(LockServerCommandLine, HelpBadOptionsAndUnresolvableAddress) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{"-h"}, 0, "USAGE:\tRurirud-lockserver [-l=PORT] [-s=ADDRESS] [-h]", ""},
      {{"--HELP"}, 0, "-l=portnum", ""},
      {{"-?"}, 0, "-s=address", ""},
      {{"-l=0", "-x"}, 1, "", "unknown argument \"-x\""},
      {{"-l=abc"}, 1, "", "bad port \"abc\""},
      {{"-l=70000"}, 1, "", "bad port"},
      {{"-l=12x"}, 1, "", "bad port"},
      {{"-l="}, 1, "", "bad port"},
      {{"-s="}, 1, "", "-s= needs an address"},
      {{"-l=0", "-s=no-such-host.invalid"}, 1, "", "cannot resolve \"no-such-host.invalid\""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {BinPath("Rurirud-lockserver")};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    RunResult r = RunProgram(argv, ".", "", true, 20);
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    // A bad command line must also point to the help text. An address that fails to resolve was a
    // valid option, so the hint is not required there.
    if (c.status != 0 && c.args.back().rfind("-s=no-such", 0) != 0) {
      EXPECT_NE(r.err.find("Rurirud-lockserver -h"), std::string::npos);
    }
  }
}

TEST(LockServerCommandLine, PortInUseIsAClearErrorWithStatusOne) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose, and getsockname below tells which port it was. The socket stays
  // open and listening until the server has run, so its own bind has to fail.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(fd, 1), 0);
  socklen_t length = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
  const std::string port = std::to_string(ntohs(a.sin_port));
  RunResult r = RunProgram({BinPath("Rurirud-lockserver"), "-l=" + port}, ".", "", true, 20);
  close(fd);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot listen on 127.0.0.1 port " + port), std::string::npos) << r.err;
}

TEST(LockServerSignals, TermAndIntEndWithStatusZero) {
  for (int sig : {SIGTERM, SIGINT}) {
    ServerProcess server;
    ASSERT_GT(server.port(), 0);
    // A connected client with a lock makes sure that shutdown does not wait for clients to leave.
    RawClient holder(server.port());
    ASSERT_EQ(holder.Ask(LockRequest("a.xml")), kGranted);
    EXPECT_EQ(server.Stop(sig), 0) << sig;
    EXPECT_TRUE(holder.WaitClosed());
    std::vector<std::string> lines = server.Lines();
    ASSERT_FALSE(lines.empty());
    // "stop" is the last line written, so no event follows the end of service.
    EXPECT_EQ(lines.back(), "stop");
  }
}

TEST(LockServerCommandLine, ListensOnIpv6LoopbackWhenAsked) {
  ServerProcess server({"-l=0", "-s=::1"});
  // Port 0 means that no start line came, which is taken as a machine without ::1.
  if (server.port() == 0) GTEST_SKIP() << "no IPv6 loopback here";
  RawClient c(server.port(), "::1");
  ASSERT_TRUE(c.connected());
  EXPECT_EQ(c.Ask(LockRequest("v6.xml")), kGranted);
  EXPECT_EQ(server.Lines().at(0), "start on ::1 port " + std::to_string(server.port()));
  EXPECT_EQ(server.Stop(SIGTERM), 0);
}

TEST(LockServerCommandLine, AHostNameListensOnEachOfItsAddressesOnOnePort) {
  ServerProcess server({"-l=0", "-s=localhost"});
  ASSERT_GT(server.port(), 0);
  RawClient holder(server.port());  // 127.0.0.1: localhost always has it here
  ASSERT_EQ(holder.Ask(LockRequest("n.xml")), kGranted);
  for (const std::string& line : server.Lines()) {
    if (line.rfind("start on ", 0) != 0) continue;
    // The port is the text after the last space. With -l=0 the kernel picks it once, and every
    // further address has to share that number.
    EXPECT_EQ(line.substr(line.rfind(' ') + 1), std::to_string(server.port())) << line;
    // "start on " is 9 characters long. In "start on ::1 port 4000", " port " begins at 12, so 12
    // - 9 = 3 characters are taken: "::1".
    std::string address = line.substr(9, line.find(" port ") - 9);
    RawClient other(server.port(), address);
    ASSERT_TRUE(other.connected()) << address;
    EXPECT_EQ(other.Ask(LockRequest("n.xml")), kRefused) << "one lock table for " << address;
  }
  EXPECT_EQ(server.Stop(SIGTERM), 0);
}

TEST_F(LockServerTest, GrantRefusalAndReleaseFromAnyConnection) {
  auto a = Client(), b = Client();
  // The steps form one sequence: each reply depends on the locks that earlier steps left behind,
  // so rows cannot be moved or removed alone.
  struct Step {
    RawClient* who;
    std::string request;
    int reply;
  } steps[] = {
      {a.get(), LockRequest("a.xml"), kGranted},
      {a.get(), LockRequest("a.xml"), kGranted},  // the holder asks again
      {b.get(), LockRequest("a.xml"), kRefused},
      {b.get(), ReleaseRequest("a.xml"), kReleased},  // forced release
      {b.get(), LockRequest("a.xml"), kGranted},
      {a.get(), LockRequest("a.xml"), kRefused},
      {a.get(), ReleaseRequest("never-locked.xml"), kReleased},
      {a.get(), LockRequest("A.XML"), kGranted},  // names are case sensitive
      {b.get(), ReleaseRequest("a.xml"), kReleased},
      {a.get(), LockRequest("a.xml"), kGranted},
  };
  int i = 0;
  for (const auto& s : steps) EXPECT_EQ(s.who->Ask(s.request), s.reply) << "step " << i++;
  // These lines name who asked and who held: a is 1 and b is 2, so the forced release appears as
  // connection 2 releasing what 1 held.
  EXPECT_TRUE(server_.WaitForLine("grant 1 \"a.xml\""));
  EXPECT_TRUE(server_.WaitForLine("grant 1 \"a.xml\" already held"));
  EXPECT_TRUE(server_.WaitForLine("refuse 2 \"a.xml\" held by 1"));
  EXPECT_TRUE(server_.WaitForLine("release 2 \"a.xml\" held by 1"));
  EXPECT_TRUE(server_.WaitForLine("release 1 \"never-locked.xml\" was not locked"));
}

TEST_F(LockServerTest, ClosedOrResetConnectionReleasesItsLocks) {
  auto a = Client(), b = Client();
  ASSERT_EQ(a->Ask(LockRequest("x.xml")), kGranted);
  ASSERT_EQ(a->Ask(LockRequest("y.xml")), kGranted);
  ASSERT_EQ(b->Ask(LockRequest("z.xml")), kGranted);
  a->Close();
  // Wait for the disconnect to be handled before c asks, or its request for x.xml could still meet
  // the old lock.
  EXPECT_TRUE(server_.WaitForLine("disconnect 1 closed, dropped \"x.xml\" \"y.xml\""));
  auto c = Client();
  EXPECT_EQ(c->Ask(LockRequest("x.xml")), kGranted);
  // Closing a must not touch the lock of b.
  EXPECT_EQ(c->Ask(LockRequest("z.xml")), kRefused);
  b->Reset();  // as when the author's machine drops off the network
  EXPECT_TRUE(server_.WaitForLine("disconnect 2 reset, dropped \"z.xml\""));
  EXPECT_EQ(c->Ask(LockRequest("z.xml")), kGranted);
  // A connection that held nothing must not be reported this way. The wait is short because the
  // line is expected to be missing.
  EXPECT_TRUE(server_.WaitForLine("dropped no locks", 1) == std::nullopt);
}

TEST_F(LockServerTest, PipelinedRequestsAreAnsweredInOrder) {
  auto a = Client();
  // The request with code 7 sits in the middle with 3 payload bytes. If "xyz" were not skipped, it
  // would be read as the start of the next header and the replies after kBad would be wrong.
  std::string batch = LockRequest("a.xml") + LockRequest("a.xml") + ReleaseRequest("a.xml") + LockRequest("b") +
                      RawHeader(1, 7, 3) + "xyz" + ReleaseRequest("b") + LockRequest("c");
  ASSERT_TRUE(a->Send(batch));
  for (int expected : {kGranted, kGranted, kReleased, kGranted, kBad, kReleased, kGranted}) {
    EXPECT_EQ(a->ReceiveReplyCode(), expected);
  }

  // Many requests at once, sent while the replies are read.
  constexpr int kPairs = 20000;
  std::string many;
  for (int i = 0; i < kPairs; ++i) many += LockRequest("p.xml") + ReleaseRequest("p.xml");
  // Sending needs its own thread: with nobody reading replies, the socket buffers in both
  // directions could fill up and leave client and server waiting for each other.
  std::thread sender([&] { EXPECT_TRUE(a->Send(many)); });
  // Each pair brings two replies of 4 bytes, so 20000 pairs make 160000 bytes.
  std::optional<std::string> replies = a->Receive(static_cast<std::size_t>(kPairs) * 8, 30000);
  sender.join();
  ASSERT_TRUE(replies);
  const std::string pair = RawHeader(1, kGranted, 0) + RawHeader(1, kReleased, 0);
  for (int i = 0; i < kPairs; ++i) {
    // Pair i starts at byte i * 8; a lost, extra or swapped reply shows up at the first pair it
    // affects.
    ASSERT_EQ(replies->compare(static_cast<std::size_t>(i) * 8, 8, pair), 0) << "pair " << i;
  }
}

TEST_F(LockServerTest, AClientThatStopsSendingStillGetsEveryReply) {
  auto a = Client();
  ASSERT_TRUE(a->Send(LockRequest("h.xml") + LockRequest("i.xml") + ReleaseRequest("h.xml")));
  // Closes just the sending direction. The server sees the end of input, but has to answer the
  // three requests already sent before it closes.
  ASSERT_EQ(shutdown(a->fd(), SHUT_WR), 0);
  for (int expected : {kGranted, kGranted, kReleased}) EXPECT_EQ(a->ReceiveReplyCode(), expected);
  EXPECT_TRUE(a->WaitClosed());
  // h.xml was released by the third request, so i.xml is the one lock left to drop.
  EXPECT_TRUE(server_.WaitForLine("disconnect 1 closed, dropped \"i.xml\""));
}

TEST_F(LockServerTest, UnknownCodesAreAnsweredAndTheirPayloadSkipped) {
  auto a = Client();
  struct Case {
    int code;
    // The length field has 20 bits, so 0xFFFFF (1048575) is the longest payload a header can
    // announce. Codes 0x80 and 0x82 belong to replies and are unknown as requests.
    unsigned length;
  } cases[] = {{0, 0}, {1, 5}, {4, 100}, {0x80, 0}, {0x82, 6}, {0xFF, 100000}, {0x13, 0xFFFFF}};
  for (const auto& c : cases) {
    ASSERT_TRUE(a->Send(RawHeader(1, c.code, c.length) + std::string(c.length, '\0')));
    EXPECT_EQ(a->ReceiveReplyCode(), kBad) << c.code;
    // The same connection asks again each time and, as the holder, is granted again. Leftover zero
    // bytes would read as a header of version 0 and break this.
    EXPECT_EQ(a->Ask(LockRequest("still.xml")), kGranted) << "usable after code " << c.code;
  }
  EXPECT_TRUE(server_.WaitForLine("bad 1 unknown code 4 with 100 payload bytes"));
}

TEST_F(LockServerTest, BadNamePayloadsAreRefusedAndTheConnectionStaysUsable) {
  auto a = Client();
  // Code 3 locks and code 2 releases; both must reject a name that is missing, lacks its closing
  // zero, has a zero inside or is too long. "zero inside" has length 4: a, zero, b, zero.
  struct Case {
    std::string what, bytes;
  } cases[] = {
      {"no payload", RawHeader(1, 3, 0)},
      {"only the zero byte", RawHeader(1, 3, 1) + std::string(1, '\0')},
      {"no zero byte", RawHeader(1, 3, 3) + "abc"},
      {"zero inside", RawHeader(1, 2, 4) + std::string("a\0b\0", 4)},
      {"over 4096", RawHeader(1, 3, 4097) + std::string(4096, 'n') + std::string(1, '\0')},
      {"longest length", RawHeader(1, 2, 0xFFFFF) + std::string(0xFFFFF, 'n')},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(a->Send(c.bytes));
    EXPECT_EQ(a->ReceiveReplyCode(), kBad) << c.what;
    EXPECT_EQ(a->Ask(LockRequest("ok.xml")), kGranted) << "usable after " << c.what;
  }
  // 4095 letters and the closing zero come to exactly 4096 bytes, the largest payload accepted;
  // the case above with 4097 is the first one refused.
  EXPECT_EQ(a->Ask(LockRequest(std::string(4095, 'L'))), kGranted) << "a 4096-byte payload is a name";
  EXPECT_TRUE(server_.WaitForLine("bad 1 name of 4097 bytes, over 4096"));
}

TEST_F(LockServerTest, AnotherVersionIsAnsweredThenTheConnectionCloses) {
  auto a = Client(), b = Client();
  ASSERT_EQ(a->Ask(LockRequest("v.xml")), kGranted);
  // Unlike an unknown code, a header of another version ends the connection: one kBad reply comes
  // first, then the close.
  ASSERT_TRUE(a->Send(RawHeader(2, 3, 0)));
  EXPECT_EQ(a->ReceiveReplyCode(), kBad);
  EXPECT_TRUE(a->WaitClosed());
  EXPECT_TRUE(server_.WaitForLine("bad 1 header of version 2, closing"));
  EXPECT_TRUE(server_.WaitForLine("disconnect 1 closed, dropped \"v.xml\""));
  // The lock went with the closed connection, so b can have it.
  EXPECT_EQ(b->Ask(LockRequest("v.xml")), kGranted);
}

TEST_F(LockServerTest, TruncatedMessagesEndOnlyTheirConnection) {
  const std::string cuts[] = {
      LockRequest("t.xml").substr(0, 2),             // half a header
      LockRequest("t.xml").substr(0, 7),             // half a name
      RawHeader(1, 9, 1000) + std::string(10, 'u'),  // half an unknown payload
  };
  for (const auto& cut : cuts) {
    auto a = Client();
    // The complete request in front proves, through its reply, that the server has handled this
    // connection and holds a lock for it before the cut part ends it.
    ASSERT_TRUE(a->Send(LockRequest("held-by-cut.xml") + cut));
    EXPECT_EQ(a->ReceiveReplyCode(), kGranted);
    a->Close();
    EXPECT_TRUE(server_.WaitForLine("closed inside a request"));
    // The probe releases the name again, which is why the next round can expect kGranted for it.
    EXPECT_TRUE(FreeWithin("held-by-cut.xml", 5000));
  }
}

TEST_F(LockServerTest, StalledClientDelaysNoOne) {
  auto stalled = Client(), half_name = Client();
  const std::string request = LockRequest("stall.xml");
  ASSERT_TRUE(stalled->Send(request.substr(0, 2)));
  // Announces 100 payload bytes and sends 3, so this connection waits inside a name while the
  // other waits inside a header.
  ASSERT_TRUE(half_name->Send(RawHeader(1, 3, 100) + "abc"));
  auto w1 = Client(), w2 = Client();
  for (int i = 0; i < 200; ++i) {
    // The limit of 2000 ms per reply turns a server that waits for the stalled clients into a
    // failure.
    ASSERT_EQ(w1->Ask(LockRequest("w1.xml"), 2000), kGranted);
    ASSERT_EQ(w2->Ask(LockRequest("w1.xml"), 2000), kRefused);
    ASSERT_EQ(w1->Ask(ReleaseRequest("w1.xml"), 2000), kReleased);
  }
  EXPECT_EQ(stalled->ReceiveReplyCode(50), -1);  // nothing for half a message
  // The missing bytes complete the first request: the server has kept the half header through the
  // 600 exchanges in between.
  ASSERT_TRUE(stalled->Send(request.substr(2)));
  EXPECT_EQ(stalled->ReceiveReplyCode(), kGranted);
}

TEST_F(LockServerTest, TwoHundredClientsAtOnce) {
  constexpr int kClients = 200;
  std::vector<std::unique_ptr<RawClient>> clients;
  for (int i = 0; i < kClients; ++i) clients.push_back(Client());
  for (int i = 0; i < kClients; ++i) {
    // Two requests go out together, so each client's first reply is about shared.xml and its
    // second about its own name.
    ASSERT_TRUE(clients[i]->Send(LockRequest("shared.xml") + LockRequest("own-" + std::to_string(i) + ".xml")));
  }
  int winner = -1;
  for (int i = 0; i < kClients; ++i) {
    int shared = clients[i]->ReceiveReplyCode();
    ASSERT_TRUE(shared == kGranted || shared == kRefused) << i;
    if (shared == kGranted) {
      // winner is still -1 at the first grant; a second grant would find it set.
      EXPECT_EQ(winner, -1) << "granted twice";
      winner = i;
    }
    EXPECT_EQ(clients[i]->ReceiveReplyCode(), kGranted) << "own lock of " << i;
  }
  ASSERT_NE(winner, -1);
  // Any other client will do; the modulo wraps to client 0 when the winner is the last one.
  int other = (winner + 1) % kClients;
  EXPECT_EQ(clients[other]->Ask(LockRequest("shared.xml")), kRefused);
  clients[winner]->Close();
  // The names appear in sorted order, not in the order of locking: shared.xml was requested first
  // but is listed second.
  EXPECT_TRUE(server_.WaitForLine("dropped \"own-" + std::to_string(winner) + ".xml\" \"shared.xml\""));
  EXPECT_EQ(clients[other]->Ask(LockRequest("shared.xml")), kGranted);
  clients.clear();
  EXPECT_TRUE(FreeWithin("own-7.xml", 5000));
  EXPECT_TRUE(FreeWithin("shared.xml", 5000));
}

TEST(LockServerLimits, OutOfDescriptorsRefusesNewcomersAndKeepsServing) {
  ServerProcess server({"-l=0"}, 24);
  ASSERT_GT(server.port(), 0);
  RawClient first(server.port());
  ASSERT_EQ(first.Ask(LockRequest("first.xml")), kGranted);
  // The clients stay open in this vector, so no descriptor comes back during the loop and 40 of
  // them cannot fit under a limit of 24.
  std::vector<std::unique_ptr<RawClient>> crowd;
  int served = 0;
  for (int i = 0; i < 40; ++i) {
    crowd.push_back(std::make_unique<RawClient>(server.port()));
    // A newcomer that is turned away gets no kGranted and is simply not counted. The test does not
    // fix the number served, because the server needs some descriptors for itself.
    if (crowd.back()->Ask(LockRequest("crowd-" + std::to_string(i)), 2000) == kGranted) ++served;
  }
  EXPECT_GT(served, 0);
  EXPECT_LT(served, 40) << "the limit never bit";
  EXPECT_TRUE(server.WaitForLine("refuse connection: out of file descriptors"));
  EXPECT_EQ(first.Ask(LockRequest("first.xml")), kGranted) << "existing clients are still served";
  crowd.clear();
  EXPECT_TRUE(server.WaitForLine("disconnect"));
  bool newcomer_served = false;
  // The server frees descriptors as it handles the disconnects, so a newcomer may still be refused
  // at first. Each attempt opens a new connection and gets another chance after 20 ms.
  for (int attempt = 0; attempt < 100 && !newcomer_served; ++attempt) {
    RawClient late(server.port());
    newcomer_served = late.Ask(LockRequest("late.xml"), 1000) == kGranted;
    if (!newcomer_served) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(newcomer_served);
  EXPECT_EQ(server.Stop(SIGTERM), 0);
}

TEST_F(LockServerTest, RandomBytesNeverStopTheService) {
  // A fixed seed gives the same bytes in every run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 8; ++round) {
    auto noisy = Client();
    std::string noise;
    // The top byte is used because the low bits of such a generator repeat after short periods.
    for (int i = 0; i < 64 * 1024; ++i) noise.push_back(static_cast<char>(next() >> 24));
    // 0x10 carries version 1 in its high half, so the even rounds get past the version check and
    // reach the code and length handling.
    if (round % 2 == 0) noise[0] = 0x10;  // starts like a request of version 1
    noisy->Send(noise);                   // the server may close it on the way
    // Rounds 0, 3 and 6 end with a reset while the server may still be reading; the others just go
    // out of scope.
    if (round % 3 == 0) noisy->Reset();
  }
  auto a = Client();
  EXPECT_EQ(a->Ask(LockRequest("after-noise.xml")), kGranted);
}

TEST_F(LockServerTest, EventLinesKeepOneLinePerEvent) {
  auto a = Client();
  // Written as it stands, this name would add a line that looks like a release by connection 9.
  // The event line has to show the newline as \x0a and put a backslash before each quote.
  ASSERT_EQ(a->Ask(LockRequest("evil\nrelease 9 \"x\"")), kGranted);
  EXPECT_TRUE(server_.WaitForLine("grant 1 \"evil\\x0arelease 9 \\\"x\\\"\""));
  EXPECT_TRUE(server_.WaitForLine("connect 1 from 127.0.0.1 port "));
}

TEST(LockServerEventLines, EveryEventLineIsWrittenWhileTheOutputIsReadUnderLoad) {
  // A load that keeps the server busy without a pause: several clients with
  // many requests each in flight, far more lines than the server buffers.
  // The output pipe is large, so that the reader may lag a little.
  ServerProcess server({"-l=0"}, 0, 1 << 20);
  ASSERT_GT(server.port(), 0);
  constexpr int kClients = 4, kPairs = 20000;
  std::vector<std::unique_ptr<RawClient>> clients;
  std::vector<std::thread> senders;
  // Connecting in a loop of its own gives these clients the numbers 1 to 4, so the later client
  // `last` is number 5.
  for (int i = 0; i < kClients; ++i) clients.push_back(std::make_unique<RawClient>(server.port()));
  for (int i = 0; i < kClients; ++i) {
    std::string many;
    for (int p = 0; p < kPairs; ++p)
      many += LockRequest("load-" + std::to_string(i)) + ReleaseRequest("load-" + std::to_string(i));
    // `many` is copied into the thread because the loop's string ends with each pass. `clients`
    // can be captured by reference, as the vector no longer changes and outlives the threads.
    senders.emplace_back([&clients, i, many] { EXPECT_TRUE(clients[i]->Send(many)); });
  }
  std::vector<std::thread> receivers;
  for (int i = 0; i < kClients; ++i) {
    receivers.emplace_back(
        [&clients, i] { EXPECT_TRUE(clients[i]->Receive(static_cast<std::size_t>(kPairs) * 8, 60000)); });
  }
  for (auto& t : senders) t.join();
  for (auto& t : receivers) t.join();
  RawClient last(server.port());
  ASSERT_EQ(last.Ask(LockRequest("last.xml")), kGranted);
  // Its grant comes after every other request has been answered, so once this line has been read,
  // the earlier event lines are there to be counted.
  ASSERT_TRUE(server.WaitForLine("grant " + std::to_string(kClients + 1) + " \"last.xml\"", 20000));
  long grants = 0, releases = 0;
  for (const std::string& line : server.Lines()) {
    // A line that starts with "dropped " reports event lines the server had to discard; a
    // "disconnect" line has the word further on and does not match.
    EXPECT_NE(line.rfind("dropped ", 0), 0u) << line;
    grants += line.rfind("grant ", 0) == 0;
    releases += line.rfind("release ", 0) == 0;
  }
  // 4 clients with 20000 pairs each make 80000 grants, and last.xml adds one. It is never
  // released, so the releases stay at 80000.
  EXPECT_EQ(grants, kClients * kPairs + 1);
  EXPECT_EQ(releases, kClients * kPairs);
  EXPECT_EQ(server.Stop(SIGTERM), 0);
}

// Resident memory of a process in kB, from /proc.
long ResidentKb(pid_t pid) {
  const std::string status = ReadFile("/proc/" + std::to_string(pid) + "/status");
  const auto at = status.find("VmRSS:");
  // Skips the 6 characters of "VmRSS:"; atol passes over the blanks and stops before the unit. The
  // result is -1 if the line is missing.
  return at == std::string::npos ? -1 : std::atol(status.c_str() + at + 6);
}

TEST_F(LockServerTest, OutputNobodyReadsHoldsUpNoOneAndDroppedLinesAreCounted) {
  server_.PauseReading();
  auto a = Client(), b = Client();
  // Far more lines than the pipe and the server's buffer hold.
  for (int i = 0; i < 20000; ++i) {
    // Three events per round make 60000 lines that nobody reads. A server that blocked on writing
    // them would miss the 2000 ms limit.
    ASSERT_EQ(a->Ask(LockRequest("busy.xml"), 2000), kGranted) << i;
    ASSERT_EQ(b->Ask(LockRequest("busy.xml"), 2000), kRefused) << i;
    ASSERT_EQ(a->Ask(ReleaseRequest("busy.xml"), 2000), kReleased) << i;
  }
  server_.ResumeReading();
  // The report can appear only after reading resumes, since until then there was no room to write
  // it.
  const std::optional<std::string> report = server_.WaitForLine("dropped ", 10000);
  ASSERT_TRUE(report);
  EXPECT_NE(std::string::npos, report->find(" event lines while the output was not read")) << *report;
  // The count starts at character 8, right after "dropped ".
  EXPECT_GT(std::atol(report->c_str() + 8), 0) << *report;
  // Lines after the report are written again.
  ASSERT_EQ(a->Ask(LockRequest("after.xml")), kGranted);
  EXPECT_TRUE(server_.WaitForLine("grant 1 \"after.xml\""));
}

TEST_F(LockServerTest, AHundredThousandNamesFromOneClientAreCappedAndTheServerStaysSmall) {
  auto greedy = Client();
  // Taken before the load, so that the check below measures growth and not the size of the
  // process.
  const long resident_at_start = ResidentKb(server_.pid());
  std::string requests;
  constexpr int kNames = 100000;
  for (int i = 0; i < kNames; ++i) requests += LockRequest("name-" + std::to_string(i) + std::string(40, 'x'));
  // Sent from a second thread while the replies are read here, as requests and replies together
  // are too much for the socket buffers.
  std::thread sender([&] { greedy->Send(requests); });
  int granted = 0, refused = 0;
  for (int i = 0; i < kNames; ++i) {
    const int code = greedy->ReceiveReplyCode(10000);
    // Names over the cap are refused in the ordinary way: no kBad, no lost reply, no closed
    // connection.
    ASSERT_TRUE(code == kGranted || code == kRefused) << i << ": " << code;
    (code == kGranted ? granted : refused) += 1;
  }
  sender.join();
  // The cap on the number of locks is the one met here: the first 256 names have at most 48
  // characters, about 12 kB together and far below the 65536-byte cap.
  EXPECT_LE(granted, 256);
  EXPECT_GT(granted, 0);
  EXPECT_EQ(kNames, granted + refused);
  EXPECT_TRUE(server_.WaitForLine("locks or 65536 name bytes per connection"));
#ifndef RURIRUD_ADDRESS_SANITIZER
  // (AddressSanitizer keeps freed memory in quarantine: no measure there.)
  EXPECT_LT(ResidentKb(server_.pid()) - resident_at_start, 8 * 1024) << "kB more resident";
#endif
  // The caps count per connection, so a full one leaves room for everybody else.
  auto modest = Client();
  EXPECT_EQ(modest->Ask(LockRequest("project.xml")), kGranted) << "others are still served";
  greedy->Close();
  // name-0 was the first request and so among those granted; it has to come free once its
  // connection closes.
  EXPECT_TRUE(FreeWithin("name-0" + std::string(40, 'x'), 5000));
}

}  // namespace
}  // namespace rurirud::testing
