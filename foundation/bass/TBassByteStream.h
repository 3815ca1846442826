#pragma once
// The program byte stream a user stream reads from (TBassStream::StreamCreateTStream). The audio
// library calls it from its own thread, so an implementation must bear that.

class TBassByteStream {
 public:
  virtual ~TBassByteStream() = default;
  virtual void Close() = 0;
  virtual int Size() = 0;
  // Answers the number of bytes read.
  virtual int Read(void* buffer, int length) = 0;
  virtual int Seek(int position) = 0;
};
