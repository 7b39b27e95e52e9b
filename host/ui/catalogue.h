// The command line of Plenix and the catalogue of figure variants built
// from it.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ui {

// Settings of the command line: one string of up to seven ";"-separated
// fields (empty fields do not count: ";;" is one separator).
struct CommandLineSettings {
    bool hasFigureField = false;
    QString figureField;          // field 1: name, description file [, icon]
    int punchMarkingMethod = 1;   // field 2
    int powderMarkingMethod = 2;  // field 3
    int detailFlag = 0;           // field 4: first character "1"
    int callerWindow = 0;         // field 5: the caller's channel number
    QString translationFileName;  // field 6: "PlenixParameter.<code>.resx"
    int inchFlag = 0;             // field 7: first character "1"
};

CommandLineSettings ParseCommandLine(const QString& commandLine);

// The whole command line from the program's arguments: one argument as
// given, several joined with blanks (a caller that did not quote it).
QString JoinArguments(const QStringList& arguments);

// Integer conversion of the number fields: leading blanks skipped, an
// optional sign, digits up to the first other character; garbage gives 0.
int LeadingInteger(const QString& text);

// A marking method number as it is used: outside 1..6 it counts as 1.
int UsableMarkingMethod(int method);

struct CatalogueEntry {
    QString displayName;      // at most 127 characters
    QString descriptionPath;  // at most 127 characters
    QString iconName;         // at most 63 characters
    int levelMarker = 0;      // > 0 starts a block, < 0 ends it, 0 a variant
};

struct Catalogue {
    int smallIconWidth = 0, smallIconHeight = 0;
    int largeIconWidth = 0, largeIconHeight = 0;
    QString iconLibraryPath;  // at most 127 characters
    std::vector<CatalogueEntry> entries;
};

void FreeCatalogue(Catalogue& catalogue);

// Builds the one-entry catalogue from command-line field 1.  False (after
// message 10042 under caption 10031) when the field has no description file.
bool BuildSingleVariantCatalogue(Catalogue& catalogue, const QString& field1);

}  // namespace ui
