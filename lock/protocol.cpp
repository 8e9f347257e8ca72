/*
 * Packs and unpacks the message header with shifts, so the bytes come out the same whatever the
 * host's byte order. Requests and replies are both built through EncodeHeader, and DecodeHeader
 * reverses it.
 */
#include "lock/protocol.h"

namespace rurirud::lockproto {

void EncodeHeader(const Header& header, unsigned char out[kHeaderSize]) {
  const std::uint32_t code = static_cast<std::uint32_t>(header.code) & 0xFFu;
  // The limit doubles as the 20-bit mask: a longer length would be cut silently, so
  // SendNameRequest checks the name's size first.
  const std::uint32_t length = header.length & kMaxPayloadLength;
  const std::uint32_t version = static_cast<std::uint32_t>(header.version) & 0xFu;
  out[0] = static_cast<unsigned char>((version << 4) | (code >> 4));
  out[1] = static_cast<unsigned char>(((code & 0xFu) << 4) | (length >> 16));
  out[2] = static_cast<unsigned char>((length >> 8) & 0xFFu);
  out[3] = static_cast<unsigned char>(length & 0xFFu);
}

Header DecodeHeader(const unsigned char in[kHeaderSize]) {
  Header header;
  header.version = in[0] >> 4;
  // The mask drops the version bits shifted up with the code: 0x18, 0x00 gives 0x180, then 0x80.
  header.code = ((in[0] << 4) | (in[1] >> 4)) & 0xFF;
  header.length = (static_cast<std::uint32_t>(in[1] & 0xFu) << 16) | (static_cast<std::uint32_t>(in[2]) << 8) |
                  static_cast<std::uint32_t>(in[3]);
  return header;
}

std::string EncodeNameRequest(int code, const std::string& name) {
  Header header;
  header.code = code;
  // Locking "ab" gives length 3 and header bytes 10 30 00 03.
  header.length = name.empty() ? 0 : static_cast<std::uint32_t>(name.size() + 1);
  unsigned char bytes[kHeaderSize];
  EncodeHeader(header, bytes);
  std::string message(reinterpret_cast<const char*>(bytes), kHeaderSize);
  if (!name.empty()) {
    message += name;
    message.push_back('\0');
  }
  return message;
}

std::string EncodeReply(int code) {
  Header header;
  header.code = code;
  unsigned char bytes[kHeaderSize];
  EncodeHeader(header, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), kHeaderSize);
}

}  // namespace rurirud::lockproto
