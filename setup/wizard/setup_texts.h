// Setup's texts in its seven languages.  Each language has one table, held
// as a Qt resource ":/setup/strings/<language>.txt" with the numbers of the
// English table; dialog texts are numbered dialog * 10000 + control.  One
// language table is active at a time (none for English, whose table is the
// program's own); setup's core reads its texts through it.
#pragma once

#include <QString>
#include <map>
#include <string>
#include <string_view>

namespace setup {
class CSetupApp;
}

namespace setup::wizard {

// The languages in the order of the choice list, with the number of the
// name each is shown by.
struct LanguageEntry {
    int language;
    int nameId;
};
inline constexpr LanguageEntry kLanguages[] = {{1033, 501}, {1031, 502}, {1034, 503}, {1036, 504},
                                              {1046, 505}, {1049, 506}, {2052, 507}};

// The text of a number in a language's own table (empty when it has none
// or there is no table of that language).
std::map<int, std::string> ReadLanguageTable(int language);
// A table's text: lines "number<TAB>text" ("\n", "\r" and "\\" in the
// text stand for a line feed, a carriage return and a backslash); empty
// lines, "#" comments and lines without a whole number before the tab are
// skipped.
std::map<int, std::string> ParseLanguageTable(std::string_view bytes);

// The table a language finds: its own, else the one of its primary
// language's neutral form (2052 for every Chinese, 1031 for every German
// ...); 0 for English and for languages without a table, which keep the
// program's own texts.
int TableLanguage(int language);

// Makes the table of `language` (0: the user's interface language
// `uiLanguage`) the active one and installs it as the core's source of
// texts, with Qt's own translation of that language for its standard
// buttons.  English, and a language without a table, leave the program's own
// English texts active.  Answers the table language now active (0 for
// English).
int LoadSatellite(int language, int uiLanguage);
// Makes the program's own English texts active again.
void UnloadSatellite();
// Whether Qt's own texts (its standard buttons) are translated now: after
// a language other than English was loaded and the application exists.
bool QtTranslationLoaded();
// The table language active now (0: English).
int ActiveSatellite();

// The text of a number in the active table, falling back to English.
QString Text(int id);
// Text(id) with "%s" filled with the product family's name.
QString ProductText(int id);
// The text of a dialog's control.
inline QString DialogText(int dialog, int control) { return Text(dialog * 10000 + control); }
// A language's name from the program's own table, so each is shown in its
// own writing whichever table is active.
QString LanguageName(int nameId);
// Makes the tables the core's source of texts (once, at start).
void InstallTextSource();
// The application name: text 1 with the product family's name.
QString ApplicationName();

}  // namespace setup::wizard
