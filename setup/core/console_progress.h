// A progress handler for runs without a window (setupctl): status texts
// and whole percents as lines on an output stream; message boxes are
// written out and answered with their default button; files in use are
// listed and answered with Ignore (go on).
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "install_sequence.h"

namespace setup {

class ConsoleProgressHandler final : public IProgressHandler {
public:
    explicit ConsoleProgressHandler(std::FILE* out = stdout) : out_(out) {}
    void SetRange(int total) override;
    void SetPosition(int position) override;
    void SetStatusText(const std::string& text) override;
    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
    int FilesInUse(const std::vector<std::string>& applications) override;
    int RMFilesInUse(const std::vector<std::string>& applications) override;

private:
    int ListFilesInUse(const std::vector<std::string>& applications);

    std::mutex mutex_;  // the status text of a cancel comes from another thread
    std::FILE* out_;
    int total_ = 0;
    int shownPercent_ = -2;  // -1: indeterminate shown
    std::string shownStatus_;
};

}  // namespace setup
