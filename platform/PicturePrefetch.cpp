#include "platform/PicturePrefetch.h"

#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/DtxFormat.h"
#include "platform/Files.h"

namespace {

// What tells one version of a file from another: a step's own write (a signature) changes it.
struct TFileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = -1;
    std::int64_t ModifiedNs = 0;
    friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};

std::optional<TFileIdentity> IdentityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return TFileIdentity{info.st_dev, info.st_ino, info.st_size,
                         std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// More workers than this add little: the files are small and some of the start runs beside them.
constexpr unsigned MaxWorkers = 8;

std::unique_ptr<TPicturePrefetch> Installed;

} // namespace

struct TPicturePrefetch::TState {
    struct TSlot {
        TPrefetchFile File;
        std::string Path;
        std::optional<TFileIdentity> Identity;
        std::optional<TSurface> Png;
        std::optional<TDIB> Bitmap;
        bool Done = false;
        bool Taken = false;
    };

    std::string Folder;
    std::vector<TSlot> Slots;
    std::atomic<std::size_t> Next{0};
    std::mutex Lock;
    std::condition_variable Decoded;
    std::vector<std::thread> Workers;

    void Work() {
        for (std::size_t i = Next++; i < Slots.size(); i = Next++) {
            TSlot& slot = Slots[i];
            Decode(slot);
            const std::lock_guard<std::mutex> hold(Lock);
            slot.Done = true;
            Decoded.notify_all();
        }
    }

    // A failure leaves the slot empty: the step reads the file itself and fails as it would have.
    void Decode(TSlot& slot) {
        try {
            slot.Path = ResolvePath(Folder, slot.File.Name);
            slot.Identity = IdentityOf(slot.Path);
            if (!slot.Identity) return;
            std::vector<std::uint8_t> bytes = ReadFileBytes(slot.Path);
            if (IdentityOf(slot.Path) != slot.Identity) return; // written while it was read
            if (slot.File.Kind == TPrefetchKind::Png) {
                slot.Png = LoadPngBytes(bytes);
                return;
            }
            if (bytes.size() < BitmapSignature.size()) return;
            std::copy(BitmapSignature.begin(), BitmapSignature.end(), bytes.begin());
            TDIB picture;
            picture.LoadFromBmpBytes(bytes);
            slot.Bitmap = std::move(picture);
        } catch (const std::exception&) {
            slot.Png.reset();
            slot.Bitmap.reset();
        }
    }

    // The first untaken slot of the name, once decoded, if it holds the file now at path.
    TSlot* Take(const std::string& name, TPrefetchKind kind, const std::string& path) {
        std::unique_lock<std::mutex> hold(Lock);
        auto it = std::find_if(Slots.begin(), Slots.end(), [&](const TSlot& s) {
            return !s.Taken && s.File.Kind == kind && s.File.Name == name;
        });
        if (it == Slots.end()) return nullptr;
        Decoded.wait(hold, [&] { return it->Done; });
        it->Taken = true;
        if (it->Path != path || !it->Identity || IdentityOf(path) != it->Identity) return nullptr;
        return &*it;
    }
};

TPicturePrefetch::TPicturePrefetch(const std::string& folder, std::vector<TPrefetchFile> files)
    : state_(std::make_unique<TState>()) {
    state_->Folder = folder;
    for (TPrefetchFile& f : files)
        state_->Slots.push_back({std::move(f), {}, {}, {}, {}, false, false});
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto count = std::min<std::size_t>({cores, MaxWorkers, state_->Slots.size()});
    for (std::size_t i = 0; i < count; ++i)
        state_->Workers.emplace_back([state = state_.get()] { state->Work(); });
}

TPicturePrefetch::~TPicturePrefetch() {
    state_->Next = state_->Slots.size(); // what no worker has begun is not begun
    for (std::thread& t : state_->Workers)
        t.join();
    state_.reset();
    // Each worker had a heap of its own, which keeps what the decoding freed (the files' bytes)
    // for threads that will not come back; it goes back to the system now.
    malloc_trim(0);
}

std::optional<TSurface> TPicturePrefetch::TakePng(const std::string& name, const std::string& path) {
    TState::TSlot* slot = state_->Take(name, TPrefetchKind::Png, path);
    if (slot == nullptr || !slot->Png) return std::nullopt;
    std::optional<TSurface> picture = std::move(slot->Png);
    slot->Png.reset();
    return picture;
}

std::optional<TDIB> TPicturePrefetch::TakeBitmap(const std::string& name, const std::string& path) {
    TState::TSlot* slot = state_->Take(name, TPrefetchKind::Bitmap, path);
    if (slot == nullptr || !slot->Bitmap) return std::nullopt;
    std::optional<TDIB> picture = std::move(slot->Bitmap);
    slot->Bitmap.reset();
    return picture;
}

void InstallPicturePrefetch(std::unique_ptr<TPicturePrefetch> prefetch) {
    Installed = std::move(prefetch);
}

TPicturePrefetch* PicturePrefetch() {
    return Installed.get();
}

TSurface LoadPngFilePrefetched(const std::string& name, const std::string& path) {
    if (Installed) {
        if (std::optional<TSurface> picture = Installed->TakePng(name, path)) return std::move(*picture);
    }
    return LoadPngFile(path);
}

std::optional<TDIB> TakePrefetchedBitmap(const std::string& name, const std::string& path) {
    if (!Installed) return std::nullopt;
    return Installed->TakeBitmap(name, path);
}
