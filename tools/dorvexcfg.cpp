// dorvexcfg: writes and reads the enciphered configuration file of dorvexrun.
//
// The values are enciphered with the key of the deployment setting
// (DORVEXRUN_KEY_FILE or DORVEXRUN_KEY), the same key the run deciphers with.
// Every pair written has the section "DORVEXRUN" and a non-zero number of its
// own, so that only the key decides which pair the run takes.
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <openssl/crypto.h>

#include "frame/cipher.h"
#include "frame/config.h"
#include "frame/rc.h"
#include "frame/readfile.h"
#include "frame/secret.h"
#include "frame/usage.h"

namespace {

const char kHelp[] =
    "Usage:\n"
    "  dorvexcfg set FILE KEY VALUE   encipher VALUE and store it under KEY in FILE\n"
    "  dorvexcfg set FILE KEY -       the same, VALUE read as one line from standard\n"
    "                                 input (no echo on a terminal for PASS), so that\n"
    "                                 a password need not appear on a command line\n"
    "  dorvexcfg get FILE KEY         print the setting as the run takes it;\n"
    "                                 for PASS only whether it is set\n"
    "  dorvexcfg show FILE            print all four settings as the run takes them\n"
    "  dorvexcfg --help               this text (also -h)\n"
    "  dorvexcfg --version            the version\n"
    "get and show print bytes outside printable ASCII as \\xNN.\n"
    "\n"
    "Keys (upper case, exactly as written):\n"
    "  DATABASE  ODBC data source name, at most 96 characters\n"
    "  SCHEMA    database schema, 1 to 20 characters\n"
    "  LOGIN     database user, at most 96 characters\n"
    "  PASS      database password, at most 96 characters\n"
    "An empty DATABASE, LOGIN or PASS is stored, but the run then has no such setting.\n"
    "\n"
    "SCHEMA: the run drops the last character of the deciphered schema value, so\n"
    "dorvexcfg appends one blank to the schema name before enciphering it; give the\n"
    "schema name itself.  Do not write SCHEMA values by other means without that\n"
    "extra character.\n"
    "\n"
    "Key setting: the values are enciphered (Blowfish) with a key that is never\n"
    "stored in FILE.  It is the first line of the file named by the environment\n"
    "variable DORVEXRUN_KEY_FILE (line end stripped, blanks are part of the key),\n"
    "or else the value of DORVEXRUN_KEY.  Deployments use a key of 7 characters\n"
    "(1 to 56 are accepted).  dorvexrun must run with the same setting; without it\n"
    "every value reads as empty and the connect fails.  The key is never printed.\n"
    "\n"
    "FILE layout: pairs of lines from the top, e.g.\n"
    "  ;DORVEXRUN;\n"
    "  1;DATABASE;<hexadecimal text>\n"
    "set rewrites the pair of KEY in place (or appends a new pair) and keeps the\n"
    "others; it writes FILE anew through a temporary file with mode 0600, and only\n"
    "when the run would then read back exactly the value just set.  A pair with an\n"
    "empty section or with number 0 is taken by the run for every key: give every\n"
    "pair a section and a non-zero number.\n"
    "\n"
    "Examples:\n"
    "  export DORVEXRUN_KEY_FILE=/etc/dorvexrun/key\n"
    "  dorvexcfg set /etc/dorvexrun/dorvexrun.cfg DATABASE planning_dsn\n"
    "  dorvexcfg set /etc/dorvexrun/dorvexrun.cfg SCHEMA plan01\n"
    "  dorvexcfg set /etc/dorvexrun/dorvexrun.cfg LOGIN planner\n"
    "  dorvexcfg set /etc/dorvexrun/dorvexrun.cfg PASS -\n"
    "  dorvexcfg show /etc/dorvexrun/dorvexrun.cfg\n"
    "\n"
    "Exit code: 0 done, 1 error (message on standard error), 2 wrong usage.\n";

constexpr std::size_t kMaxLineA = 198;  // characters before the line end
constexpr std::size_t kMaxLineB = 398;

// Prints "dorvexcfg: " and the message as one line on standard error.
__attribute__((format(printf, 1, 2))) void Fail(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::fprintf(stderr, "dorvexcfg: ");
  std::vfprintf(stderr, fmt, args);
  std::fprintf(stderr, "\n");
  va_end(args);
}

bool IsKnownKey(std::string_view k) {
  return k == "DATABASE" || k == "SCHEMA" || k == "LOGIN" || k == "PASS";
}

// Loads the key of the deployment setting; prints why when there is none.
bool LoadKey(CipherKey* key) {
  errno = 0;
  int rc = Cipher_KeyFromEnvironment(key);
  if (rc == 1) {
    Fail("no key set: name a key file in DORVEXRUN_KEY_FILE or set DORVEXRUN_KEY");
  } else if (rc == 2) {
    Fail("cannot read the key file %s named by DORVEXRUN_KEY_FILE: %s",
         std::getenv("DORVEXRUN_KEY_FILE"), errno ? std::strerror(errno) : "read error");
  } else if (rc == 3) {
    Fail("the key must have 1 to 56 characters (deployments use 7)");
  } else if (rc == 4) {
    Fail("the key file %s named by DORVEXRUN_KEY_FILE may be read by group or others and is "
         "not used; make it readable by its owner only (chmod 600)",
         std::getenv("DORVEXRUN_KEY_FILE"));
  } else if (rc == 5) {
    Fail("the key file %s named by DORVEXRUN_KEY_FILE belongs to another account and is not "
         "used; it must belong to the account that runs the program",
         std::getenv("DORVEXRUN_KEY_FILE"));
  } else if (rc != 0) {
    Fail("the key setting cannot be used (code %d)", rc);
  }
  if (rc != 0) return false;
  if (key->size() != 7) {
    std::fprintf(stderr, "dorvexcfg: note: the key has %zu characters; deployments use 7\n",
                 key->size());
  }
  return true;
}

// True when |s| holds bytes outside printable ASCII, a hint at a wrong key.
bool HasUnprintable(std::string_view s) {
  for (char c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7e) return true;
  }
  return false;
}

// Prints |s| with bytes outside printable ASCII (and the backslash) as \xNN,
// so that a value deciphered with a wrong key cannot upset the terminal.
void PrintEscaped(std::string_view s) {
  for (char c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7e || u == '\\') {
      std::printf("\\x%02X", u);
    } else {
      std::putchar(c);
    }
  }
  std::putchar('\n');
}

// Reads one line of standard input into |out| (line end stripped); without
// echo when |secret| and standard input is a terminal.
bool ReadValueFromStdin(const char* key, bool secret, std::string* out) {
  bool tty = isatty(STDIN_FILENO);
  termios saved{};
  bool echo_off = false;
  if (tty) {
    std::fprintf(stderr, "Value for %s: ", key);
    if (secret && tcgetattr(STDIN_FILENO, &saved) == 0) {
      termios quiet = saved;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      echo_off = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
  }
  out->clear();
  out->reserve(4097);  // never reallocated: no copy of a password is left behind
  int c;
  bool got_end = false;
  while ((c = std::getchar()) != EOF) {
    if (c == '\n') {
      got_end = true;
      break;
    }
    out->push_back(static_cast<char>(c));
    if (out->size() > 4096) break;
  }
  if (echo_off) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fprintf(stderr, "\n");
  }
  if (!out->empty() && out->back() == '\r') out->pop_back();
  if (std::ferror(stdin)) {
    Fail("cannot read the value from standard input");
    return false;
  }
  if (!got_end && out->empty()) {
    Fail("no value given on standard input");
    return false;
  }
  return true;
}

// One line of the file: its text and its line end ("\n", "\r\n" or none).
struct Line {
  std::string text;
  std::string end;
};

// Reads |path| into lines; a missing file gives no lines.
bool LoadLines(const char* path, std::vector<Line>* lines) {
  lines->clear();
  std::string all, why;
  const int32_t rc = Datei_Lesen(path, kMaxKonfigBytes, &all, nullptr, &why);
  if (rc == kRcFileMissing) return true;
  if (rc != kRcOk) {
    Fail("cannot read %s", why.c_str());
    return false;
  }
  if (all.find('\0') != std::string::npos) {
    Fail("%s contains a zero byte; it is no configuration file", path);
    return false;
  }
  std::size_t at = 0;
  while (at < all.size()) {
    std::size_t nl = all.find('\n', at);
    Line line;
    if (nl == std::string::npos) {
      line.text = all.substr(at);
      at = all.size();
    } else {
      line.text = all.substr(at, nl - at);
      line.end = "\n";
      if (!line.text.empty() && line.text.back() == '\r') {
        line.text.pop_back();
        line.end = "\r\n";
      }
      at = nl + 1;
    }
    lines->push_back(line);
  }
  return true;
}

// Whether |path| can be read as a configuration file; prints why not.
bool Readable(const char* path) {
  std::string all, why;
  const bool ok = Datei_Lesen(path, kMaxKonfigBytes, &all, nullptr, &why) == kRcOk;
  if (!ok) Fail("cannot read %s", why.c_str());
  return ok;
}

// Checks that the run reads |lines| in the pairs they appear to form.
bool CheckShape(const char* path, const std::vector<Line>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::size_t limit = i % 2 == 0 ? kMaxLineA : kMaxLineB;
    if (lines[i].text.size() > limit) {
      std::fprintf(stderr,
                   "dorvexcfg: %s: line %zu has %zu characters, the run reads at most %zu "
                   "there (the rest would shift the pairs); fix the file by hand\n",
                   path, i + 1, lines[i].text.size(), limit);
      return false;
    }
  }
  if (lines.size() % 2 != 0) {
    std::fprintf(stderr,
                 "dorvexcfg: %s: the file has %zu lines; lines come in pairs, so the last "
                 "one (an empty line too) has no partner; fix the file by hand\n",
                 path, lines.size());
    return false;
  }
  return true;
}

// Key and number of a line B, split as the run splits them.
void SplitLineB(const std::string& b, std::string* key, long* number) {
  std::size_t p1 = b.find(';');
  std::size_t p2 = p1 == std::string::npos ? p1 : b.find(';', p1 + 1);
  *number = std::strtol(b.substr(0, p1).c_str(), nullptr, 10);
  key->clear();
  if (p2 != std::string::npos) *key = b.substr(p1 + 1, p2 - p1 - 1);
}

// Writes |lines| to a new file beside |path| with mode 0600; leaves its
// name in |tmp|.
bool WriteTemp(const char* path, const std::vector<Line>& lines, std::string* tmp) {
  *tmp = std::string(path) + ".XXXXXX";
  int fd = mkstemp(tmp->data());
  if (fd < 0) {
    Fail("cannot create a temporary file beside %s: %s", path, std::strerror(errno));
    return false;
  }
  std::string all;
  for (const Line& l : lines) all += l.text + l.end;
  bool ok = fchmod(fd, S_IRUSR | S_IWUSR) == 0;
  std::size_t done = 0;
  while (ok && done < all.size()) {
    ssize_t w = write(fd, all.data() + done, all.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) ok = false; else done += static_cast<std::size_t>(w);
  }
  if (ok && fsync(fd) != 0) ok = false;
  int err = errno;
  if (close(fd) != 0) ok = false;
  if (!ok) {
    Fail("cannot write %s: %s", tmp->c_str(), std::strerror(err ? err : errno));
    unlink(tmp->c_str());
  }
  OPENSSL_cleanse(all.data(), all.size());
  return ok;
}

int CmdSet(const char* path, const char* key_name, const char* value_arg) {
  if (!IsKnownKey(key_name)) {
    Fail("unknown key %s: use DATABASE, SCHEMA, LOGIN or PASS", key_name);
    return 2;
  }
  std::string_view name(key_name);
  CipherKey key;
  if (!LoadKey(&key)) return 1;

  std::string value;
  if (std::strcmp(value_arg, "-") == 0) {
    if (!ReadValueFromStdin(key_name, name == "PASS", &value)) return 1;
  } else {
    value = value_arg;
  }
  int rc = 1;
  do {
    if (name == "SCHEMA") {
      if (value.empty() || value.size() > 20) {
        Fail("the schema name must have 1 to 20 characters");
        break;
      }
      value += ' ';  // the run drops the last character of the schema value
    } else if (value.size() > kCipherMaxPlain) {
      std::fprintf(stderr, "dorvexcfg: the value of %s is longer than %zu characters\n",
                   key_name, kCipherMaxPlain);
      break;
    }
    if (value.empty()) {
      std::fprintf(stderr, "dorvexcfg: note: empty %s; the run will have no %s setting\n",
                   key_name, key_name);
    }
    Text<200> hex;
    if (Cipher_Encipher(key, value, &hex) != 0) {
      Fail("the value of %s cannot be enciphered (zero byte in it?)", key_name);
      break;
    }

    std::vector<Line> lines;
    if (!LoadLines(path, &lines) || !CheckShape(path, lines)) break;
    std::string end = !lines.empty() && lines[0].end == "\r\n" ? "\r\n" : "\n";
    for (Line& l : lines) {
      if (l.end.empty()) l.end = end;  // a last line without line end reads empty
    }

    // Find the pair of this key and the numbers in use.
    std::size_t found = lines.size();
    long highest = 0;
    for (std::size_t i = 0; i < lines.size(); i += 2) {
      std::string k;
      long number;
      SplitLineB(lines[i + 1].text, &k, &number);
      if (found == lines.size() && k == name) {
        found = i;
      } else if (number > highest) {
        highest = number;
      }
    }
    long number = highest + 1;
    if (found < lines.size()) {
      std::string k;
      long old;
      SplitLineB(lines[found + 1].text, &k, &old);
      bool shared = false;
      for (std::size_t i = 0; i < lines.size(); i += 2) {
        long other;
        SplitLineB(lines[i + 1].text, &k, &other);
        if (i != found && other == old) shared = true;
      }
      if (old > 0 && !shared) number = old;
    } else {
      lines.push_back(Line{});
      lines.push_back(Line{});
    }
    lines[found].text = ";DORVEXRUN;";
    lines[found].end = end;
    lines[found + 1].text = std::to_string(number) + ";" + key_name + ";" + hex.c_str();
    lines[found + 1].end = end;

    std::string tmp;
    if (!WriteTemp(path, lines, &tmp)) break;

    // Read the new file back as the run does before it replaces the old one.
    KonfigErgebnis erg;
    int look = Konfig_Lesen("", key_name, 0, tmp.c_str(), key, &erg);
    bool same = look == 0 && erg.Schluessel == name && erg.Wert == value;
    if (!same) {
      unlink(tmp.c_str());
      if (look == 0 && !(erg.Schluessel == name)) {
        std::fprintf(stderr,
                     "dorvexcfg: %s not changed: the run would take the pair with key \"%s\", "
                     "section \"%s\", number %ld for %s (a pair with an empty section or "
                     "number 0 is taken for every key); give that pair a section and a "
                     "non-zero number\n",
                     path, erg.Schluessel.c_str(), erg.Sektion.c_str(), erg.Nummer, key_name);
      } else {
        Fail("%s not changed: the value does not read back as written", path);
      }
      OPENSSL_cleanse(&erg, sizeof erg);
      break;
    }
    OPENSSL_cleanse(&erg, sizeof erg);
    if (std::rename(tmp.c_str(), path) != 0) {
      Fail("cannot replace %s: %s", path, std::strerror(errno));
      unlink(tmp.c_str());
      break;
    }
    rc = 0;
  } while (false);
  OPENSSL_cleanse(value.data(), value.size());
  Cipher_KeyClear(&key);
  return rc;
}

int CmdGet(const char* path, const char* key_name) {
  if (!IsKnownKey(key_name)) {
    Fail("unknown key %s: use DATABASE, SCHEMA, LOGIN or PASS", key_name);
    return 2;
  }
  std::string_view name(key_name);
  CipherKey key;
  if (!LoadKey(&key)) return 1;
  if (!Readable(path)) {
    Cipher_KeyClear(&key);
    return 1;
  }
  KonfigErgebnis erg;
  int look = Konfig_Lesen("", key_name, 0, path, key, &erg);
  int rc = 1;
  if (look == -1) {
    Fail("cannot read %s", path);
  } else if (look == 100) {
    Fail("%s: no pair for %s", path, key_name);
  } else {
    rc = 0;
    if (!(erg.Schluessel == name)) {
      std::fprintf(stderr,
                   "dorvexcfg: note: the run takes the pair with key \"%s\" for %s "
                   "(its section is empty or its number matches 0)\n",
                   erg.Schluessel.c_str(), key_name);
    }
    if (HasUnprintable(erg.Wert.view())) {
      std::fprintf(stderr,
                   "dorvexcfg: note: the value holds unprintable bytes (shown as \\xNN); "
                   "was it enciphered with another key?\n");
    }
    KonfigEinstellungen s;
    Konfig_Einstellungen_Lesen(path, key, &s);
    if (name == "DATABASE") {
      PrintEscaped(s.Database.view());
    } else if (name == "LOGIN") {
      PrintEscaped(s.Login.view());
    } else if (name == "SCHEMA") {
      PrintEscaped(s.Schema.view());
      if (s.Schema.empty()) {
        std::fprintf(stderr,
                     "dorvexcfg: note: the run leaves the schema empty; its value has %zu "
                     "characters, it takes 2 to 21 and drops the last\n",
                     erg.Wert.size());
      }
    } else {
      std::printf("PASS is %s\n", s.Pass.empty() ? "not set" : "set");
    }
    OPENSSL_cleanse(&s, sizeof s);
  }
  OPENSSL_cleanse(&erg, sizeof erg);
  Cipher_KeyClear(&key);
  return rc;
}

int CmdShow(const char* path) {
  CipherKey key;
  if (!LoadKey(&key)) return 1;
  if (!Readable(path)) {
    Cipher_KeyClear(&key);
    return 1;
  }
  KonfigEinstellungen s;
  Konfig_Einstellungen_Lesen(path, key, &s);
  std::printf("DATABASE: ");
  PrintEscaped(s.Database.view());
  std::printf("SCHEMA:   ");
  PrintEscaped(s.Schema.view());
  std::printf("LOGIN:    ");
  PrintEscaped(s.Login.view());
  std::printf("PASS:     %s\n", s.Pass.empty() ? "not set" : "set");
  OPENSSL_cleanse(&s, sizeof s);
  Cipher_KeyClear(&key);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Prozess_Abschirmen();
  if (Version_Ausgeben("dorvexcfg", argc, argv)) return 0;
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
                    std::strcmp(argv[1], "help") == 0)) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc == 5 && std::strcmp(argv[1], "set") == 0) return CmdSet(argv[2], argv[3], argv[4]);
  if (argc == 4 && std::strcmp(argv[1], "get") == 0) return CmdGet(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "show") == 0) return CmdShow(argv[2]);
  std::fprintf(stderr, "dorvexcfg: wrong usage; see dorvexcfg --help\n");
  return 2;
}
