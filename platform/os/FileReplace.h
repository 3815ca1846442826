#pragma once
// Writing a file so that it is replaced whole or not at all, and never through a link: the bytes
// go to a fresh temporary file beside the destination (created exclusively, so a link or a file
// already standing under the temporary name is never opened) and that file is renamed over the
// destination. A rename replaces a symbolic link standing at the destination instead of following
// it, so a link planted in a data or user folder cannot redirect the write elsewhere.
//
// The replacement keeps the permissions of the regular file it replaces (a private settings file
// stays private); a new file gets the usual mode for new files.

#include <string>
#include <string_view>

namespace platform::os {

class ReplacementFile {
 public:
  // Creates the temporary file beside `path`. Check IsOpen(); Error() says why when it is not.
  explicit ReplacementFile(std::string path);
  // Removes the temporary file unless Commit succeeded.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Appends the bytes; false (with Error) when the write fails, the file system is full or a file
  // size limit is reached.
  bool Write(std::string_view bytes);
  // Closes the temporary file and renames it over the destination. False (with Error) when any
  // earlier write failed or the rename fails; the destination is then unchanged.
  bool Commit();
  // Like Commit, but hands the still open descriptor to the caller (who closes it) instead of
  // closing it; -1 on failure.
  int CommitKeepingOpen();
  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }

 private:
  void Fail(const std::string& what);
  bool Rename();

  std::string path_;
  std::string temp_;
  int fd_ = -1;
  bool failed_ = false;
  std::string error_;
};

// Replaces `path` with `bytes` (see above). On failure the destination is unchanged and `error`
// (when given) says why.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Puts a new empty file at `path` the same way and returns a descriptor open for reading and
// writing on it (close-on-exec), or -1 with `error` set. For files that are written on after they
// are in place, such as logs.
int CreateFreshFile(const std::string& path, std::string* error = nullptr);

// Reads a whole regular file; false when `path` is missing, is not a regular file or is a
// symbolic link (a link is never followed), or cannot be read.
bool ReadRegularFile(const std::string& path, std::string& bytes);

// A write past the process's file-size limit (ulimit -f) raises SIGXFSZ, which by default ends the
// process on the spot; with the signal ignored the write fails (EFBIG) and its caller reports it.
void IgnoreFileSizeLimitSignal();

// Whether a new file can be made in `folder` (tried with a file made and removed at once); when
// not, `error` (when given) says why.
bool CanCreateFilesIn(const std::string& folder, std::string* error = nullptr);

}  // namespace platform::os
