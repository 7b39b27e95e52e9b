// Translation of the host's English terms and of the loaded figure's names.
//
// A translation file "PlenixParameter.<language>.resx" is an XML document
// whose root holds "data" elements: the "name" attribute is the English
// term, the first "value" child its replacement.  It replaces 20 interface
// terms (asked for by string id), 39 listing terms (pieces of the choices of
// listing parameters and options) and the names of the figure's
// parameters, options and conditions.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc_input.h"

namespace host {

// The marking method numbers of the command line (1 to 6); the start-up
// sets them.  Punch 1 and powder 2 by default.
struct MarkingMethods {
    int punch = 1;
    int powder = 2;
};
extern MarkingMethods gMarkingMethods;

// The English listing term of a marking method number ("Powder Marking" for
// 1 ... "ZephScript Marking" for 6); numbers outside 1..6 count as 1.
std::u16string MarkingMethodTerm(int number);

// A translation file read into memory.
class TranslationDocument {
public:
    // Reads the file; false when it is missing or not well-formed XML, and
    // the document then translates nothing.
    bool Load(const std::u16string& fileName);

    // The value of the first "data" element whose trimmed "name" equals the
    // trimmed term (case-sensitive) and that has a "value" child; not found:
    // false and the term itself.
    std::pair<bool, std::u16string> LookupTranslation(std::u16string_view term) const;

private:
    struct Entry {
        std::u16string name;  // trimmed
        bool hasValue = false;
        std::u16string value;  // first "value" child, at most 511 characters
    };
    std::vector<Entry> entries_;
};

// Resets the interface terms to English, then reads the file and replaces
// the names of `input` (when given), the interface terms and the listing
// terms it translates.  1 after a complete reading; 0 when the file was
// missing or broken, which leaves the English interface terms and every
// listing term translated before.
int ReadTranslationFile(const std::u16string& fileName, fw::CalcInput* input);

// The text of string id `id`: its translated interface term when it is one
// of the 20 and has been set, otherwise its string-table text.  0 (and the
// text unchanged) when neither exists.
int LoadInterfaceString(std::u16string& text, int id);

// First the marking method names (MarkingMethodName), then the translation
// of a listing term; a choice term that is none of the 39 is looked up in
// the translation file read last.  1 when the text was replaced.
int TranslateListingTerm(std::u16string& text);
// "Punch Marking" and "Powder Marking" become the names of the command
// line's punch and powder marking methods.  1 when the text was one of them.
int MarkingMethodName(std::u16string& text);

// Empties every interface and listing slot (the state before the first
// translation file is read).
void ClearTranslatedTerms();

}  // namespace host
