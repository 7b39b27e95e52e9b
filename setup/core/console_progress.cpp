/*
 * Writes the progress of a run as lines of text and answers its questions without a user. The
 * public calls may come from different threads; one mutex guards the stream and the last shown
 * values, so lines do not mix. Percent and status text are remembered and written only when they
 * change.
 */
#include "console_progress.h"

#include "message_box.h"

namespace setup {
namespace sys = platform::sys;

void ConsoleProgressHandler::SetRange(int total) {
    const std::lock_guard<std::mutex> lock(mutex_);
    total_ = total;
    // No percent is ever -2, so the next position is written even if it equals the last one shown.
    shownPercent_ = -2;
}

void ConsoleProgressHandler::SetPosition(int position) {
    const std::lock_guard<std::mutex> lock(mutex_);
    int percent = -1;
    // Multiplied in 64 bits, since a large position times 100 could overflow an int. The division
    // rounds down: 1 of 3 shows 33. With a total of 0 there is nothing to do, and any position
    // counts as 100.
    if (position >= 0) percent = total_ > 0 ? int((long long)(position) * 100 / total_) : 100;
    if (percent > 100) percent = 100;
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    if (percent < 0) std::fprintf(out_, "progress: ...\n");
    else std::fprintf(out_, "progress: %d%%\n", percent);
    // A pipe or file is buffered in blocks, so without the flush a reader would see the line late.
    std::fflush(out_);
}

void ConsoleProgressHandler::SetStatusText(const std::string& text) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (text == shownStatus_) return;
    shownStatus_ = text;
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
}

int ConsoleProgressHandler::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::fprintf(out_, "[%s] %s\n", caption.c_str(), text.c_str());
    std::fflush(out_);
    return sys::UnattendedAnswer(type);
}

int ConsoleProgressHandler::ListFilesInUse(const std::vector<std::string>& applications) {
    // Locked here and not in the two callers, because a std::mutex must not be locked twice by one
    // thread.
    const std::lock_guard<std::mutex> lock(mutex_);
    std::fprintf(out_, "files in use by:\n");
    for (const std::string& a : applications) std::fprintf(out_, "  %s\n", a.c_str());
    std::fflush(out_);
    return sys::answer::kIgnore;
}

int ConsoleProgressHandler::FilesInUse(const std::vector<std::string>& applications) {
    return ListFilesInUse(applications);
}

int ConsoleProgressHandler::RMFilesInUse(const std::vector<std::string>& applications) {
    return ListFilesInUse(applications);
}

}  // namespace setup
