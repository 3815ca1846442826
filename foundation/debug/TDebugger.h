#pragma once
// The process-wide text log: a normal channel, started afresh each run, for traces and warnings,
// and a serious-error channel, kept across runs, for failures that need attention. Lines are the
// text's bytes followed by CR LF, with no time stamp or prefix.
//
// The normal channel is buffered (it takes a line per frame), but no line waits in the buffer
// longer than a second: someone reading the file during play sees what the game is doing now. The
// serious channel is flushed after every line, so the last lines before a crash are not lost.

#include <string>

class TDebugger {
 public:
  // The first call opens both files; later calls change nothing.
  static int Initialize(const std::string& logFile, const std::string& errorFile);
  // Opens both files: the log truncated, the error file appended to (created when missing).
  static int Init(const std::string& logFile, const std::string& errorFile);
  // One line to the serious channel when `serious` is non-zero, else to the normal channel.
  // Dropped before Initialize, and dropped when that channel's file could not be opened.
  static int DebugLog(const std::string& text, int serious = 0);
  // Closes both files and returns the module to its state before Initialize.
  static int Shutdown();
  // Pushes the normal channel's buffered lines to the file.
  static void Flush();
  // The same for an end that cannot wait for the lock or run the usual code: async-signal-safe,
  // for a signal handler that ends the process right after.
  static void FlushFromSignal();
  // Flush, when the oldest buffered line has waited a second or more; for loops that may log
  // nothing for a while.
  static void FlushIfDue();
  static bool IsInitialized();

  // Called with the serious file's path and the line for the first serious line of the process,
  // so that the process entry can tell whoever watches the terminal at once that the file has
  // something to read (nothing reads it otherwise). Null, the default, says nothing. It runs under
  // the log's lock: it must not log.
  using SeriousLineNotice = void (*)(const std::string& file, const std::string& text);
  static void SetFirstSeriousLineNotice(SeriousLineNotice notice);
  // The serious lines written since the process started, and the file the latest went to.
  static int SeriousLinesWritten();
  static std::string SeriousFile();
};

// A normal-channel line.
int LogMessage(const std::string& text);
