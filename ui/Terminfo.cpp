#include "ui/Terminfo.h"

#include <cstring>
#include <stdexcept>

#include "ui/TerminalRefused.h"

// Last: the description's header defines a macro for every capability name (lines, columns,
// bell...).
#define NCURSES_WIDECHAR 1
#include <ncursesw/term.h>

namespace dugout {
namespace {

const char* Raw(const char* name) {
  const char* s = tigetstr(name);
  return s == nullptr || s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

std::string WithoutPadding(const char* s) {
  std::string out;
  for (const char* p = s; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      if (const char* end = std::strchr(p, '>')) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

}  // namespace

Terminfo::Terminfo(const std::string& name, int fd) {
  int error = 0;
  if (setupterm(name.c_str(), fd, &error) !=
      0) {  // 0 is OK; the constant lives in the screen header
    std::string refusal = "cannot drive a terminal of type \"" + name + "\"";
    // 1 is a hard-copy terminal; 0 and -1 mean no description of it was found, which the
    // package of the less common ones brings on Debian.
    if (error != 1) {
      refusal += ": the system has no description of it (Debian's package ncurses-term has more)";
    }
    throw TerminalRefused(refusal);
  }
  terminal_ = cur_term;
}

Terminfo::~Terminfo() {
  if (terminal_ != nullptr) del_curterm(static_cast<TERMINAL*>(terminal_));
}

std::string Terminfo::String(const char* name) const {
  const char* s = Raw(name);
  return s == nullptr ? std::string() : WithoutPadding(s);
}

bool Terminfo::Has(const char* name) const {
  return Raw(name) != nullptr;
}

std::string Terminfo::Format(const char* name, int first, int second) const {
  const char* s = Raw(name);
  if (s == nullptr) return {};
  const char* filled = tiparm(s, first, second);
  return filled == nullptr ? std::string() : WithoutPadding(filled);
}

bool Terminfo::Flag(const char* name) const {
  return tigetflag(name) > 0;
}

int Terminfo::Number(const char* name) const {
  int n = tigetnum(name);
  return n >= 0 ? n : -1;
}

}  // namespace dugout
