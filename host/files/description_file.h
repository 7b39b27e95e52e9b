// The figure description file: a Windows-1252 text of keyword lines that
// names the figure's plug-in, bitmap and help file, its colours and its
// parameters, options and conditions.  CFileCaseInformation reads it into a
// calculation input.
#pragma once

#include <string>
#include <string_view>

#include "calc_input.h"
#include "calc_state.h"
#include "file.h"

namespace host {

// Caption of every message of the reader ("Error").
inline constexpr int kDescriptionErrorCaption = 10061;

class CFileCaseInformation : public platform::File {
public:
    explicit CFileCaseInformation(fw::CalcInput& target) : target_(target) {}

    // Opens the file for reading; on failure shows message 10062 and
    // returns 0.
    int OpenDescriptionFile(const std::u16string& path);

    // Reads the whole open file.  1 when it was read: the target then holds
    // the figure (converted to millimetres when its unit option says inch).
    // 0 after an error, with its message where there is one; the target is
    // then left as it was, so a bad file never loads half-way.
    int ReadDescriptionFile();

    // Copies field n (1-based) of a comma-separated text into `destination`:
    // blanks before a field are skipped, double quotes group text holding
    // commas and are dropped, at most 255 characters are kept.  0 (and the
    // destination emptied) when a field before the wanted one ends the text;
    // the wanted field itself may be empty.
    static int SplitField(std::u16string& destination, std::u16string_view text, int n);

private:
    fw::CalcInput& target_;
};

}  // namespace host
