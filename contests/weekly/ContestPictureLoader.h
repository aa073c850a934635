#pragma once
// Contest pictures are doll-sized PNGs, and the leaderboard asks for fifty of them at once: decoded one
// after another on the main thread they hold its first frame for half a second. Here the files are read
// and decoded on a few worker threads; only the finished pixels come back to the main thread, which makes
// the textures. The contest picture folder's copy is tried first, then the server (whose picture is kept
// in that folder once it decodes).

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/saves/DollPreviewWithTextData.h"
#include "engine/async/Task.h"
#include "engine/render/ImageCodec.h"

namespace game {

class ContestPictureDecoder {
 public:
  struct Decoded {
    std::vector<std::uint8_t> bytes;
    std::optional<engine::ImageCodec::Image> image;
    /// Why there is no image (the file could not be read, or does not decode).
    std::string error;
  };

  /// `threads` workers (at least one).
  explicit ContestPictureDecoder(unsigned threads = DefaultThreads());
  /// Waits for the pictures being decoded; the ones not started are answered with an error.
  ~ContestPictureDecoder();
  ContestPictureDecoder(const ContestPictureDecoder&) = delete;
  ContestPictureDecoder& operator=(const ContestPictureDecoder&) = delete;

  /// Reads the whole file and decodes it, off the main thread; resumes on the main thread.
  engine::Task<std::shared_ptr<Decoded>> DecodeFile(std::string path);
  /// Decodes bytes already in memory (a download), off the main thread.
  engine::Task<std::shared_ptr<Decoded>> DecodeBytes(std::vector<std::uint8_t> bytes);

  unsigned Threads() const { return static_cast<unsigned>(threads_.size()); }
  /// The machine's cores but one, between one and four.
  static unsigned DefaultThreads();

 private:
  struct Slot;
  engine::Task<std::shared_ptr<Decoded>> Run(std::function<void(Decoded&)> work);
  void Loop();

  struct Job {
    std::function<void(Decoded&)> work;
    std::shared_ptr<Slot> slot;
  };
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

/// One contest picture with its text entries: the folder's copy, else the download. Throws
/// std::runtime_error "Failed to load texture: <why>" when neither gives a picture. A copy in the folder
/// that no longer decodes is deleted and the picture downloaded again.
engine::Task<Data::DollPreviewWithTextData> LoadContestPicture(std::shared_ptr<ContestPictureDecoder> decoder,
                                                               std::string url);

}  // namespace game
