// What the parameter and option lists derive from the records: visibility
// rules, choices, units, linked records and the number texts.  Plain
// functions over the calculation input, shared by the lists and the editors.
#pragma once

#include "calc_input.h"

#include <QString>

namespace ui {

enum class ListKind { Parameters, Options };

// The unit conversion of an inch value: the single-precision 25.4.
inline constexpr double kInchFactor = 25.399999618530273;

// Evaluates a visibility rule of a record of the given list:
// "ALWAYS"/"always" shows, else "HIDDEN"/"hidden" hides, else every term
// "PAR:0x<id> <op> <value>" and "OPT:0x<id> <op> <value>" must hold.
// A term whose operator or value cannot be read is ignored.
bool IsRuleVisible(const fw::CalcInput& in, const QString& rule, ListKind owner);

// Piece `index` of a choices text ("a|b|c|"), each piece before it passed
// through the listing translation; empty past the last choice or below 0.
QString ChoiceText(int index, const QString& choices);
int CountChoices(const QString& choices);

// Int value of the first option whose role code is 4 or -4; 0 without one.
int UnitSystem(const fw::CalcInput& in);

// The shown value is the stored one divided by this factor.
double ConversionFactor(int unitSystem, int fieldType, const QString& unitText);

bool IsDecimalType(int fieldType);  // DECIMAL, PRCDECM
bool IsIntegerType(int fieldType);  // INTEGER, PRCINTG
bool IsListingType(int fieldType);  // LISTING, PRCLIST

// Number texts, independent of the locale: "%.3f", "%g" and "%d".
QString FormatFixed3(double v);
QString FormatShort(double v);
QString FormatInt(int v);

// Reads a whole decimal text ("," or "." as the decimal point, blanks around
// it allowed) and gives it times `factor` (the unit conversion); false when
// the text is not one number or the converted value is not finite (1e308
// inches are no millimetres).
bool ParseDecimal(const QString& text, double* value, double factor = 1.0);
// Reads a whole integer text; false when it is not one int.
bool ParseInteger(const QString& text, int* value);

// The values an integer record takes: a count of divisions, segments,
// lines, rows or pieces lies in 0 .. fw::kMaxLoopCount (beyond it the
// plug-ins would not calculate it as shown); the unit system option is not
// typed and takes any value.
struct CountRange {
    int lowest;
    int highest;
};
struct RecordFields;
CountRange CountRangeOf(const RecordFields& r);

// The fields of a parameter or an option that the lists and editors use.
struct RecordFields {
    QString name;
    QString unit;
    int fieldType = 0;
    double* value = nullptr;
    int32_t* intValue = nullptr;
    int32_t* choiceIndex = nullptr;
    QString choices;
    int roleCode = 0;
    int id = 0;
    QString visibility;
};
int RecordCount(const fw::CalcInput& in, ListKind kind);
// Record k of a list; k must be below RecordCount.
RecordFields Record(fw::CalcInput& in, ListKind kind, int k);

// The value column's text of a record: decimals as value / factor "%.3f",
// integers "%d", listings their choice text; empty for other types.
QString ValueColumnText(const RecordFields& r, int unitSystem);

// Copies value, int value and choice index of record k into every record of
// the same array with the same non-zero id.
void CopyToLinked(fw::CalcInput& in, ListKind kind, int k);

}  // namespace ui
