/*
 * Turns a picture address into a texture with its text data, leaving file reading and decoding to
 * worker threads. A request becomes a job in a locked queue; a worker fills the job's slot and
 * sets its flag, and the waiting coroutine then takes the result. LoadContestPicture runs this
 * first on the local copy, and on the downloaded bytes when that copy is absent or unusable.
 * Textures are made only after the wait, outside the workers.
 */
#include "contests/weekly/ContestPictureLoader.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "app/saves/DollPreviewService.h"
#include "content/configs/AbstractTextLoader.h"
#include "content/loaders/DollImagePreviewLoader.h"
#include "engine/async/FileTasks.h"
#include "engine/async/FrameWait.h"
#include "engine/platform/Cores.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/platform/LocalPathStorage.h"

namespace game {

/// One picture's way back: filled by a worker, published by the release store of `done`.
struct ContestPictureDecoder::Slot {
  // The mutex does not cover `result`: the worker finishes writing it before the release store,
  // and the reader touches it only after an acquire load sees true.
  std::atomic<bool> done{false};
  std::shared_ptr<Decoded> result = std::make_shared<Decoded>();
};

unsigned ContestPictureDecoder::DefaultThreads() {
  const unsigned cores = engine::UsableCores();
  // One core, or a count of 0, gives 1 worker; 4 cores give 3; 8 cores give 7, cut to 4.
  return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
}

ContestPictureDecoder::ContestPictureDecoder(unsigned threads) {
  threads = std::max(threads, 1u);
  threads_.reserve(threads);
  // A worker may enter Loop before this constructor returns, so the mutex, condition, queue and
  // stop flag have to stay declared ahead of `threads_`.
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

ContestPictureDecoder::~ContestPictureDecoder() {
  std::deque<Job> left;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Taking the queue away under the same lock as the stop flag means a worker finds nothing more
    // to do after its current picture, so the joins wait for running decodes only.
    left.swap(jobs_);
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
  // A coroutine may still be waiting on each of these slots; without the flag its wait would not
  // end.
  for (Job& job : left) {
    job.slot->result->error = "the contest pictures were closed before this one was read";
    job.slot->done.store(true, std::memory_order_release);
  }
}

void ContestPictureDecoder::Loop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Reached with an empty queue only when stopping, since the wait ends for a job or for the
      // stop flag.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Run outside the lock, so the other workers can take and decode pictures meanwhile.
    job.work(*job.slot->result);
    job.slot->done.store(true, std::memory_order_release);
  }
}

engine::Task<std::shared_ptr<ContestPictureDecoder::Decoded>> ContestPictureDecoder::Run(
    std::function<void(Decoded&)> work) {
  // Shared by the job and the waiting coroutine, so the slot outlives whichever of them goes
  // first.
  auto slot = std::make_shared<Slot>();
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(work), slot});
  }
  wake_.notify_one();
  // A named predicate: GCC 12 destroys a lambda temporary inside a co_await expression twice.
  std::function<bool()> finished = [slot] { return slot->done.load(std::memory_order_acquire); };
  co_await engine::WaitUntil(finished);
  co_return slot->result;
}

engine::Task<std::shared_ptr<ContestPictureDecoder::Decoded>> ContestPictureDecoder::DecodeFile(
    std::string path) {
  return Run([path = std::move(path)](Decoded& out) {
    std::string error;
    std::optional<std::vector<std::uint8_t>> bytes = engine::Files::ReadAllBytes(path, &error);
    if (!bytes) {
      out.error = "Cannot read file: " + error;
      return;
    }
    // The encoded bytes stay beside the pixels because ToPreview reads the text data from them.
    out.bytes = std::move(*bytes);
    out.image = engine::ImageCodec::Decode(out.bytes, &error);
    if (!out.image) out.error = "Failed to decode texture: " + error;
  });
}

engine::Task<std::shared_ptr<ContestPictureDecoder::Decoded>> ContestPictureDecoder::DecodeBytes(
    std::vector<std::uint8_t> bytes) {
  // A captured vector would be const inside the lambda and could not be moved out. Through the
  // shared pointer the bytes reach the result without a copy, which also means the job can run
  // only once.
  auto shared = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
  return Run([shared](Decoded& out) {
    out.bytes = std::move(*shared);
    std::string error;
    out.image = engine::ImageCodec::Decode(out.bytes, &error);
    if (!out.image) out.error = "Failed to decode texture: " + error;
  });
}

namespace {

// `decoded.image` must be set; callers check it first, as it is dereferenced here without a test.
Data::DollPreviewWithTextData ToPreview(ContestPictureDecoder::Decoded& decoded) {
  engine::ImageCodec::Image& image = *decoded.image;
  Data::DollPreviewWithTextData preview;
  preview.Texture = engine::Texture::Create(image.width, image.height);
  preview.Texture->SetPixels32(image.pixels);
  preview.Texture->Apply();
  preview.Data =
      Saves::Preview::DollPreviewService::GetDataFromPreview(std::span<const std::uint8_t>(decoded.bytes));
  preview.IsTextureNeedDestroy = true;
  return preview;
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a link in the folder does not count as a copy. The
  // error code makes a missing file give false instead of an exception.
  return !path.empty() && std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec));
}

// The arguments are taken by value because the caller does not wait: its own strings and bytes may
// be gone before the write ends.
engine::Task<void> KeepCopy(std::string url, std::string path, std::vector<std::uint8_t> bytes) {
  auto writing = engine::WriteAllBytesAsync(std::move(path), std::move(bytes));
  engine::Status written = co_await writing;
  if (!written) DebugLog::LogWarning("Contest picture " + url + " not kept: " + written.Message());
}

}  // namespace

// The coroutine's own share of the decoder keeps the workers alive across its waits, even if the
// caller lets go of it.
engine::Task<Data::DollPreviewWithTextData> LoadContestPicture(std::shared_ptr<ContestPictureDecoder> decoder,
                                                               std::string url) {
  const std::string cachePath = LocalPathStorage::GetContestImageCacheLocationFromUrl(url);
  if (IsRegularFile(cachePath)) {
    auto reading = decoder->DecodeFile(cachePath);
    std::shared_ptr<ContestPictureDecoder::Decoded> cached = co_await reading;
    if (cached->image) co_return ToPreview(*cached);
    // A copy cut short or damaged on the device: it would fail every time, so it goes and the server's
    // picture takes its place.
    DebugLog::LogWarning("Contest picture copy " + cachePath + " of " + url + " is unusable (" +
                         cached->error + "); it is downloaded again");
    // A failed delete is only logged, and the download below goes ahead.
    if (engine::Status gone = engine::Files::Delete(cachePath); !gone)
      DebugLog::LogWarning("Contest picture copy not deleted: " + gone.Message());
  }
  IContentWeb* web = AbstractTextLoader::Web();
  // Asking too early is a mistake in the order of calls, hence a logic_error rather than the
  // runtime_error of a failed picture. A usable local copy has returned before this point.
  if (web == nullptr) throw std::logic_error("contest pictures asked for before the downloader was set");
  ContentWebRequest request;
  request.url = url;
  request.timeoutSeconds = DollImagePreviewLoader::kTimeoutSeconds;
  ContentWebResult result = co_await web->Get(std::move(request));
  if (!result.ok) throw std::runtime_error("Failed to load texture: " + result.error);
  auto decoding = decoder->DecodeBytes(std::move(result.bytes));
  std::shared_ptr<ContestPictureDecoder::Decoded> downloaded = co_await decoding;
  if (!downloaded->image) throw std::runtime_error("Failed to load texture: " + downloaded->error);
  // Kept for the next showing, without holding this one up; a picture that cannot be kept is shown all
  // the same.
  if (!cachePath.empty()) KeepCopy(url, cachePath, downloaded->bytes).Forget();
  // KeepCopy received its own copy of the bytes, so they are still here for the text data.
  co_return ToPreview(*downloaded);
}

}  // namespace game
