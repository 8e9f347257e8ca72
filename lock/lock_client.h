// The program's side of the lock-server protocol.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "interfaces/dialogs.h"

namespace rurirud {

struct LockClient {
  std::string host;
  int port = 0;         // 0: no lock server is used
  int connection = -1;  // socket, -1 when none
  bool sockets_initialised = false;
  std::string last_lock_path;
  // Longest wait for the server, in milliseconds, when connecting and for
  // each reply; a server that does not answer in time counts as no reply.
  int timeout_ms = 10000;
};

struct LockReply {
  int code = 0;
  std::vector<unsigned char> payload;
};

// The lock name: the part of the path after the last '/', '\\' or ':'.
std::string LockNameOf(const std::string& path);

// Connects once; returns the socket or -1. `host` is a name or a numeric
// IPv4 or IPv6 address; each address it resolves to is tried in turn.
int ConnectLockServer(LockClient& client, const std::string& host, int port);
void DisconnectLockServer(LockClient& client);

// 1 when the reply code is 0x80 (lock) or 0x82 (release), 0 for any other
// code, -1 when no valid reply arrives in time. Once a reply is missing or
// broken the connection is closed, since later replies could no longer be
// matched to their requests; later requests then give -1 at once.
int SendLockRequest(LockClient& client, const std::string& name);    // 1, 0, -1
int SendUnlockRequest(LockClient& client, const std::string& name);  // 1, 0, -1
// One reply: its code and payload, or nullopt (see above).
std::optional<LockReply> ReceiveLockReply(LockClient& client);

// 1 when the caller may go on with dataset.path, 0 when it must not. With an
// empty dataset.path there is no lock name: nothing is asked or sent.
int AcquireDatasetLock(LockClient& client, ProjectDataset& dataset, bool offer_read_only, Dialogs& dialogs);
void ReleaseDatasetLock(LockClient& client, ProjectDataset& dataset, Dialogs& dialogs);

}  // namespace rurirud
