// The CRC-32 (IEEE 802.3, as zlib computes it): the checksum of the preference store's entries,
// the share codes and the baked font file, each of which must tell a damaged copy from a good one.
#pragma once

#include <cstdint>
#include <string_view>

namespace offramp {

uint32_t Crc32(std::string_view bytes);

}  // namespace offramp
