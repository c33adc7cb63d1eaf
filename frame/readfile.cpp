#include "frame/readfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frame/rc.h"
#include "frame/secret.h"

namespace {

int32_t Refuse(const char* path, const std::string& reason, std::string* why) {
  if (why) *why = std::string(path) + ": " + reason;
  return kRcFileRefused;
}

}  // namespace

int32_t Datei_Lesen(const char* path, long max_bytes, std::string* out, DateiArt* art,
                    std::string* why) {
  out->clear();
  if (path == nullptr) return Refuse("(none)", "no file named", why);
  // Non-blocking, so that opening a FIFO without writer returns at once.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT) {
      if (why) *why = std::string(path) + ": no such file";
      return kRcFileMissing;
    }
    return Refuse(path, std::strerror(err), why);
  }
  struct stat st {};
  int32_t rc = kRcOk;
  if (::fstat(fd, &st) != 0) {
    rc = Refuse(path, std::strerror(errno), why);
  } else if (!S_ISREG(st.st_mode)) {
    rc = Refuse(path, S_ISDIR(st.st_mode) ? "is a folder, not a file"
                                          : "is no regular file (a pipe, a device or a socket)",
                why);
  } else if (st.st_size > max_bytes) {
    rc = Refuse(path, "is larger than " + std::to_string(max_bytes) + " bytes", why);
  } else {
    // One byte more than the size, to see a file that grew meanwhile; the
    // buffer is never reallocated.
    out->resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t n = 0;
    while (n < out->size()) {
      const ssize_t got = ::read(fd, out->data() + n, out->size() - n);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        rc = Refuse(path, std::strerror(errno), why);
        break;
      }
      if (got == 0) break;
      n += static_cast<std::size_t>(got);
    }
    if (rc == kRcOk && n > static_cast<std::size_t>(st.st_size)) {
      rc = Refuse(path, "grew while it was read", why);
    }
    if (rc == kRcOk) {
      out->resize(n);
    } else {
      Geheim_Loeschen(out);
    }
  }
  ::close(fd);
  if (rc == kRcOk && art) *art = DateiArt{static_cast<mode_t>(st.st_mode & 07777), st.st_uid};
  return rc;
}

bool Datei_Eigene(const DateiArt& art) { return art.owner == ::geteuid(); }

std::string_view Erste_Zeile(std::string_view text) {
  std::string_view line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}
