// Running Ghostscript and rsvg-convert on one graphic, shut in a folder of its own.
#include "publish/figure_conversion.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "docgen/output_guard.h"
#include "publish/external_tools.h"

namespace rurirud::publish {

namespace {

// Turns one graphic into a PNG by running an external tool on a copy. The source is copied under a
// fixed name into a fresh folder, the tool runs there with a time limit, and its result is checked
// for the PNG signature before being copied to its final place. The folder belongs to a local
// object, so it is removed on every way out, failures included. The source descriptor is read from
// its current position and left open for the caller.
constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Copies everything `in` gives into `out`; false on the first failure.
bool CopyDescriptor(int in, int out) {
  char buffer[64 * 1024];
  while (true) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    // A write may take only part of the buffer: of 65536 bytes it may accept 40000, and the next
    // round writes the other 25536 from there.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out, buffer + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      done += put;
    }
  }
}

// Writes what `in` gives to the new file `path` (never through a link there).
bool CopyInto(int in, const std::string& path, std::string& error) {
  const int out = OpenOutputWithoutLinks(path);
  if (out < 0) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  const bool copied = CopyDescriptor(in, out);
  // close may overwrite errno, so the copy's own error is kept first.
  const int saved = errno;
  // Some write errors surface only at close, so a failed close counts as a failed copy and the
  // file is removed.
  const bool closed = ::close(out) == 0;
  if (!copied || !closed) {
    error = "cannot write " + path + ": " + std::strerror(copied ? errno : saved);
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

// Compares the first eight bytes only; the picture is not decoded. A shorter file fails.
bool IsPng(const std::string& path) {
  // O_NOFOLLOW makes the open fail if the tool left a symbolic link under this name.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned char head[sizeof kPngSignature] = {};
  const bool whole = ::read(fd, head, sizeof head) == static_cast<ssize_t>(sizeof head);
  ::close(fd);
  return whole && std::memcmp(head, kPngSignature, sizeof head) == 0;
}

// The first line of a tool's output that says something, "" when none does.
std::string FirstLine(const std::string& output) {
  // Trailing spaces and carriage returns are dropped before the test for emptiness, so "\n
  // \r\nError\n" gives "Error".
  for (size_t start = 0; start < output.size();) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) return line;
    start = end + 1;
  }
  return "";
}

// A fresh folder, removed with everything in it when the object goes.
class PrivateFolder {
 public:
  explicit PrivateFolder(const std::string& scratch) {
    std::error_code ec;
    // A failure here is not reported on its own: mkdtemp then fails as well and path() stays
    // empty, which the caller must test.
    std::filesystem::create_directories(scratch, ec);
    // mkdtemp replaces the six X in this buffer with the name it chose, and creates the folder for
    // its owner alone.
    std::string pattern = scratch + "/figure-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~PrivateFolder() {
    // The error_code form reports failure without a filesystem_error, which must not leave a
    // destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the folder while the other object still uses it.
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::vector<std::string> CommandFor(FigureFormat format, const std::string& input, const std::string& output) {
  if (format == FigureFormat::kPostScript) {
    // Ghostscript must end by itself: -dBATCH quits after the file and -dNOPAUSE asks for no key
    // between pages. -dEPSCrop cuts the page to the bounding box, and -r150 sets the pixels per
    // inch, so a box 144 points (2 inches) wide gives 300 pixels.
    return {"gs",
            "-q",
            "-dSAFER",
            "-dBATCH",
            "-dNOPAUSE",
            "-dEPSCrop",
            "-r150",
            "-sDEVICE=png16m",
            "-dTextAlphaBits=4",
            "-dGraphicsAlphaBits=4",
            "-sOutputFile=" + output,
            input};
  }
  return {"rsvg-convert", "--format=png", "--output=" + output, input};
}

}  // namespace

bool ConvertToPng(FigureFormat format, int source_fd, const std::string& source, const std::string& png,
                  const ConversionPlace& place, std::string& error) {
  const bool postscript = format == FigureFormat::kPostScript;
  const std::string tool = postscript ? "gs" : "rsvg-convert";
  const std::string what = postscript ? "Ghostscript" : "rsvg-convert";
  // Tested before anything is copied, so a missing tool is reported with its package rather than
  // as a failed run.
  const std::string missing = MissingToolMessage(tool);
  if (!missing.empty()) {
    error = "cannot convert " + source + " to PNG: " + missing;
    return false;
  }
  // Must stay in scope until the PNG has been copied out, since its destructor deletes the result
  // too.
  PrivateFolder folder(place.scratch);
  if (folder.path().empty()) {
    error =
        "cannot convert " + source + " to PNG: cannot make a folder in " + place.scratch + ": " + std::strerror(errno);
    return false;
  }
  // Fixed names keep the source's own name, with whatever characters it has, off the command line.
  const std::string input = folder.path() + (postscript ? "/figure.eps" : "/figure.svg");
  const std::string output = folder.path() + "/figure.png";
  std::string why;
  if (!CopyInto(source_fd, input, why)) {
    error = "cannot convert " + source + " to PNG: " + why;
    return false;
  }
  // The folder is the tool's working and temporary folder: a graphic that
  // writes, reads or deletes files there touches nothing else.
  const ToolPlace shut_in{{"TMPDIR=" + folder.path(), "TEMP=" + folder.path(), "TMP=" + folder.path()}, folder.path()};
  const ToolRun run = RunTool(CommandFor(format, input, output), place.time_limit_s, shut_in);
  std::string reason;
  // Comes before the status test, because a killed tool has a nonzero status as well and would
  // hide the real cause.
  if (run.timed_out) {
    reason = "timed out after " + std::to_string(place.time_limit_s) + " s";
  } else if (run.status != 0) {
    reason = FirstLine(run.output);
    if (reason.empty()) reason = "exit status " + std::to_string(run.status);
  } else if (!IsPng(output)) {
    // Exit status 0 alone does not prove that a picture was written.
    reason = "it wrote no PNG file";
  }
  if (!reason.empty()) {
    error = what + " could not convert " + source + " to PNG: " + reason;
    return false;
  }
  const int converted = ::open(output.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (converted < 0 || !CopyInto(converted, png, why)) {
    if (converted >= 0) ::close(converted);
    // `why` is filled by CopyInto only, so a failed open has to take its reason from errno.
    error = "cannot place the PNG of " + source + ": " + (converted < 0 ? std::strerror(errno) : why);
    return false;
  }
  ::close(converted);
  return true;
}

}  // namespace rurirud::publish
