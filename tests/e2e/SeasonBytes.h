// The bytes of season files as the end-to-end tests write them before a run and compare them
// after: little-endian 16-bit fields, 22-byte game records.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace dugout::e2e {

using Bytes = std::vector<unsigned char>;

// Each field as two little-endian bytes.
inline Bytes Le(std::initializer_list<int> fields) {
  Bytes bytes;
  for (int f : fields) {
    bytes.push_back(static_cast<unsigned char>(f & 0xFF));
    bytes.push_back(static_cast<unsigned char>((f >> 8) & 0xFF));
  }
  return bytes;
}

// A game record with its teams, day flag and day number; every other field zero.
inline Bytes Game(int away, int home, int dayGame, int dayNumber) {
  Bytes b(22, 0);
  b[0] = static_cast<unsigned char>(away);
  b[4] = static_cast<unsigned char>(home);
  b[12] = static_cast<unsigned char>(dayGame);
  b[14] = static_cast<unsigned char>(dayNumber);
  return b;
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Empty when the file is not there.
inline Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace dugout::e2e
