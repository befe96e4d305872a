/*
 * Runs the game without a real screen, keyboard or clock. Scripted events wait in one queue until
 * the fake clock or the pump count makes them due, and a poll then hands them out one at a time.
 * Display and dialog copy what they are shown into frame lists, through two shared helpers that
 * trim and save them. Constructing the bundle creates a temporary program folder and installs the
 * bundle as the current platform; destruction undoes both.
 */
#include "platform/fake/FakePlatform.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

// ----- Events -------------------------------------------------------------------------------

void TFakeEvents::PostKey(int vk, char ch) {
    Post(TEvent::KeyDownEvent(vk));
    // A zero ch marks a key that types nothing, so only the down and up events are queued.
    if (ch != 0) Post(TEvent::KeyPressEvent(ch));
    Post(TEvent::KeyUpEvent(vk));
}

void TFakeEvents::PostClick(TMouseButton b, int x, int y) {
    Post(TEvent::MouseDownEvent(b, x, y));
    Post(TEvent::MouseUpEvent(b, x, y));
}

bool TFakeEvents::IsDue(const TScripted& s) const {
    switch (s.When) {
    case Due::Now:
        return true;
    case Due::Time:
        // The signed difference keeps the comparison right when the 32-bit clock wraps: with At 5
        // and Now 0xFFFFFFFE it is -7, not yet due. This holds for distances below 2^31 ms.
        return std::int32_t(clock_.Now - s.At) >= 0;
    case Due::Pump:
        // An event not fetched in its own pump stays due in later ones.
        return Pumps >= int(s.At);
    }
    return false;
}

void TFakeEvents::BeginPump() {
    // Counted before the hook runs, so an event OnPump posts for the number it receives is due in
    // this same pump.
    ++Pumps;
    if (OnPump) OnPump(Pumps);
}

bool TFakeEvents::Poll(TEvent& event) {
    // Events come out in the order they were posted among those that are due.
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        // An event not yet due keeps its place, and later ones that are due may overtake it.
        if (!IsDue(*it)) continue;
        event = it->Event;
        // Erasing invalidates the iterator, so the event is copied out first and the loop ends
        // here.
        queue_.erase(it);
        ++Delivered;
        return true;
    }
    return false;
}

// ----- Kept frames ------------------------------------------------------------------------

namespace {

void SaveKeptFrame(const std::vector<TSurface>& frames, int index, const std::string& path) {
    const int count = int(frames.size());
    // With 5 frames, -1 gives 4 and -5 gives 0, while -6 gives -1 and throws.
    const int i = index < 0 ? count + index : index;
    if (i < 0 || i >= count) throw std::out_of_range("fake display: no such frame");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SavePng(frames[std::size_t(i)], path);
}

void Keep(std::vector<TSurface>& frames, const TSurface& frame, std::size_t limit) {
    frames.push_back(frame);
    // Several frames can go at once: if the limit drops to 3 while 10 are kept, the push makes 11
    // and the oldest 8 are erased.
    if (limit != 0 && frames.size() > limit)
        frames.erase(frames.begin(), frames.begin() + std::ptrdiff_t(frames.size() - limit));
}

} // namespace

// ----- Display ------------------------------------------------------------------------------

void TFakeDisplay::Open(const TDisplayMode& mode) {
    Mode = mode;
    Opened = true;
    ++OpenCount;
}

void TFakeDisplay::Present(const TSurface& frame) {
    if (FailNextPresent) {
        // Cleared before the throw, so one request fails one present; that frame is neither
        // counted nor kept.
        FailNextPresent = false;
        throw std::runtime_error("fake display: present failed");
    }
    ++FlipCount;
    Keep(Frames, frame, KeptFrameLimit);
}

const TSurface& TFakeDisplay::LastFrame() const {
    if (Frames.empty()) throw std::logic_error("fake display: no frame was flipped");
    // The reference points into the vector, so use or copy it before the next Present.
    return Frames.back();
}

void TFakeDisplay::SaveFramePng(int index, const std::string& path) const {
    SaveKeptFrame(Frames, index, path);
}

// ----- Dialog window ------------------------------------------------------------------------

void TFakeDialog::Open(const std::string& caption, int clientWidth, int clientHeight) {
    Caption = caption;
    ClientWidth = clientWidth;
    ClientHeight = clientHeight;
    Opened = true;
    ++OpenCount;
}

void TFakeDialog::Present(const TSurface& picture) {
    if (!Opened) throw std::logic_error("fake dialog: shown while closed");
    Keep(Frames, picture, KeptFrameLimit);
}

const TSurface& TFakeDialog::LastFrame() const {
    if (Frames.empty()) throw std::logic_error("fake dialog: nothing was shown");
    return Frames.back();
}

void TFakeDialog::SaveFramePng(int index, const std::string& path) const {
    SaveKeptFrame(Frames, index, path);
}

// ----- Single instance ----------------------------------------------------------------------

bool TFakeInstance::ActivateRunningInstance() {
    if (!OtherRunning) return false;
    ++ActivationsSent;
    return true;
}

bool TFakeInstance::Register() {
    if (OtherRunning) return false;
    Registered = true;
    return true;
}

bool TFakeInstance::TakeActivationRequest() {
    // Each true uses up one request: 2 pending give true, true, then false.
    if (PendingRequests == 0) return false;
    --PendingRequests;
    return true;
}

// ----- Bundle -------------------------------------------------------------------------------

TFakePlatform::TFakePlatform() {
    namespace fs = std::filesystem;
    // mkdtemp overwrites the six X's in place, so it needs a writable string.
    std::string pattern = (fs::temp_directory_path() / "veltrix-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary program folder");
    // PathOf joins by plain concatenation and relies on this slash.
    ProgramFolder = pattern + "/";
    Bundle.ProgramFolder = ProgramFolder;
    Bundle.Clock = &Clock;
    Bundle.Events = &Events;
    Bundle.Display = &Display;
    Bundle.Dialog = &Dialog;
    Bundle.Input = &Input;
    Bundle.Instance = &Instance;
    Bundle.Browser = &Browser;
    SetPlatform(&Bundle);
}

TFakePlatform::~TFakePlatform() {
    // A platform installed after this one is left in place.
    if (HasPlatform() && &Platform() == &Bundle) SetPlatform(nullptr);
    if (!KeepFolder) {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(ProgramFolder, ignored);
    }
}

void TFakePlatform::CopyIntoProgramFolder(const std::string& source, const std::string& target) const {
    namespace fs = std::filesystem;
    const fs::path to = fs::path(ProgramFolder) / target;
    if (to.has_parent_path()) fs::create_directories(to.parent_path());
    fs::copy(source, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}
