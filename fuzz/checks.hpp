#pragma once
// Robustness checks shared by the fuzz targets and the unit tests that replay their
// corpora: each takes arbitrary bytes and returns "" when every property holds,
// otherwise what broke, so a fuzzer aborts on it and a test prints it.
#include <cstdint>
#include <span>
#include <string>

namespace zolm::fuzz {

using Bytes = std::span<const std::uint8_t>;

// The "debug" file holding `bytes`: parsing gives debug on, off or error 106, and
// reading the file from disk gives the same answer as parsing its bytes.
std::string check_debug_file(Bytes bytes);

// A whole game: the first 8 bytes are the seed (little-endian), the rest key codes
// (0 and the byte after it make one extended key). The game invariants are checked
// at every wait for a key, until the keys run out or the game ends.
std::string check_game(Bytes bytes);

// Terminal bytes for the key decoder, cut into reads: each read is a control byte,
// then as many bytes as its low four bits say; its top bit lets the escape wait run
// out after the read. The keys must be well formed and the same however it is cut.
std::string check_key_decoder(Bytes bytes);

// Outside input that names games: the bytes unpacked as a link's code (never far past
// the limit), packed into a link and taken as one (a link that reads as a record reads
// back the same from the link made of it), and read as a board (every entry ranked,
// apart or refused, once).
std::string check_links(Bytes bytes);

// A record file holding `bytes`: refused with a one-line message naming the file and
// the line, no control byte in it; or read, and written again it reads the same.
std::string check_record(Bytes bytes);

}  // namespace zolm::fuzz
