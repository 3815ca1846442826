#pragma once
// A stream channel: from a file, from memory, or from a program byte stream.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/bass/TBassByteStream.h"
#include "foundation/bass/TBassChannel.h"

class TBassStream : public TBassChannel {
 public:
  using Callback =
      std::function<int(TBassStream* stream, void* buffer, int length, std::shared_ptr<void> user)>;

  std::shared_ptr<TBassByteStream> _stream;
  Callback callback;
  std::shared_ptr<void> userData;

  static std::shared_ptr<TBassStream> _create(int handle);

  // Class-wide makers: a new stream object running the instance member of the same kind.
  static std::shared_ptr<TBassStream> StreamCreateFile(const std::string& file, int offset,
                                                       int length, int flags);
  static std::shared_ptr<TBassStream> StreamCreateMem(const void* memory, std::int64_t length,
                                                      int flags);
  static std::shared_ptr<TBassStream> StreamCreateTStream(std::shared_ptr<TBassByteStream> stream,
                                                          int system, int flags);
  static std::shared_ptr<TBassStream> StreamCreate(int freq, int chans, int flags, Callback proc,
                                                   std::shared_ptr<void> user);  // Null
  static std::shared_ptr<TBassStream> StreamCreateFileUser();                    // Null
  static std::shared_ptr<TBassStream> StreamCreateURL();                         // Null

  std::shared_ptr<TBassStream> CreateFile(const std::string& file, std::int64_t offset,
                                          std::int64_t length, int flags);
  std::shared_ptr<TBassStream> CreateMem(const void* memory, std::int64_t length, int flags);
  // Keeps the byte stream in _stream; the library reads it through the glue's procedures with this
  // object as their user value, so the object must outlive the stream's Free.
  std::shared_ptr<TBassStream> CreateTStream(std::shared_ptr<TBassByteStream> stream, int system,
                                             int flags);
  std::shared_ptr<TBassStream> Create(int freq, int chans, int flags, Callback proc,
                                      std::shared_ptr<void> user);  // Null
  std::shared_ptr<TBassStream> CreateFileUser();                    // Null
  std::shared_ptr<TBassStream> CreateURL();                         // Null

  std::int64_t GetFilePosition(int mode);
  int PutData();      // does nothing, answers 0
  int PutFileData();  // does nothing, answers 0
  int Free();

 private:
  // A stream read through the glue's procedures keeps itself alive until Free, since the library
  // holds it only as a raw user value.
  std::shared_ptr<TBassStream> keepAlive_;
};
