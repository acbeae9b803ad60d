#pragma once
// A medium that takes no more: while the object lives, no file of this
// process may grow past `bytes` (the system's file size limit), so a write
// beyond it fails as on a full disk, with EFBIG, for root as well. The
// signal the system sends then is ignored meanwhile.

#include <sys/resource.h>

#include <csignal>

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    m_got = ::getrlimit(RLIMIT_FSIZE, &m_old) == 0;
    if (!m_got) return;
    m_signal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = m_old;
    small.rlim_cur = bytes;
    m_active = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() {
    if (!m_got) return;
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_signal);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // False when the limit could not be set: the test has nothing to show.
  bool inEffect() const { return m_active; }

 private:
  struct rlimit m_old {};
  void (*m_signal)(int) = SIG_DFL;
  bool m_got = false;
  bool m_active = false;
};
