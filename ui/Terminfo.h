// A terminal type's terminfo description, read once: the strings and figures the terminal backend
// composes its output from. Kept apart so that the description's capability macros reach no other
// file.
#pragma once

#include <string>

namespace dugout {

class Terminfo {
 public:
  // The description of terminal type name, for the terminal on fd. Throws std::runtime_error when
  // the type is unknown. Only one description is open at a time.
  Terminfo(const std::string& name, int fd);
  ~Terminfo();
  Terminfo(const Terminfo&) = delete;
  Terminfo& operator=(const Terminfo&) = delete;

  // A string capability (short name: "cup", "sgr0"), empty when the terminal lacks it. Padding
  // ($<5>) is left out: the bytes are written directly, and no terminal we drive needs the delay.
  std::string String(const char* name) const;
  bool Has(const char* name) const;
  // A parameterised string capability filled in with up to two numbers, padding left out.
  std::string Format(const char* name, int first, int second = 0) const;
  bool Flag(const char* name) const;
  int Number(const char* name) const;  // -1 when absent

 private:
  void* terminal_ = nullptr;  // the library's TERMINAL, whose type stays out of this header
};

}  // namespace dugout
