// The lock-server message format, shared by the client and the server.
//
// Every message is a 4-byte header and a payload. Read as one big-endian
// 32-bit number the header is: 4 bits version, 8 bits code, 20 bits payload
// length (payload bytes only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rurirud::lockproto {

constexpr int kVersion = 1;
constexpr std::size_t kHeaderSize = 4;
constexpr std::uint32_t kMaxPayloadLength = 0xFFFFF;  // 20 bits

// Request codes, client to server.
constexpr int kRequestRelease = 2;
constexpr int kRequestLock = 3;

// Reply codes, server to client.
constexpr int kReplyGranted = 0x80;
constexpr int kReplyRefused = 0x81;
constexpr int kReplyReleased = 0x82;
constexpr int kReplyBadRequest = 0xFF;

struct Header {
  int version = kVersion;
  int code = 0;              // 0..255
  std::uint32_t length = 0;  // 0..kMaxPayloadLength
};

// Writes the 4 header bytes into `out`. Code and length are masked to their fields.
void EncodeHeader(const Header& header, unsigned char out[kHeaderSize]);

// Reads the 4 header bytes (unsigned) into their three fields.
Header DecodeHeader(const unsigned char in[kHeaderSize]);

// A complete name request: header with `code`, then the name and its zero
// byte; the length counts the zero byte. An empty name gives length 0 and no
// payload.
std::string EncodeNameRequest(int code, const std::string& name);

// A complete reply without payload.
std::string EncodeReply(int code);

}  // namespace rurirud::lockproto
