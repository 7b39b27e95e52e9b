// The calculation input: the figure's parameter, option and condition tables
// as the host read them from the figure description file.  The host owns it;
// a plug-in reads the values by position (see plugin_input.h) and writes only
// the condition ok flags and, in its technology pass, the two lead-length
// options it clears when their switch is off.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fw {

// Field type of a parameter or option.
enum FieldType : int32_t {
    NOFIELD = 4096,
    DECIMAL = 4097,
    INTEGER = 4098,
    LISTING = 4099,
    PRCDECM = 4106,
    PRCINTG = 4107,
    PRCLIST = 4108,
    PRCDIAG = 4109,  // options only
};

// Magnitudes of the role code that the host acts on; the sign is ignored.
enum RoleCode : int32_t {
    kRoleNone = 0,
    kRoleDatabase1 = 1,
    kRoleDatabase2 = 2,
    kRoleThickness = 3,   // the sheet thickness (a parameter)
    kRoleUnitSystem = 4,  // int value -1 inch, 0 millimetre (an option)
    kRoleDatabase5 = 5,
    kRoleDatabase6 = 6,
};

struct ParameterRecord {
    char16_t* name;        // display name (at most 255 characters)
    char16_t* unit;        // unit text (at most 31); "L*UNITY" marks a length
    int32_t fieldType;     // FieldType
    double value;          // DECIMAL, PRCDECM
    int32_t intValue;      // INTEGER, PRCINTG
    int32_t choiceIndex;   // LISTING, PRCLIST, PRCDIAG
    char16_t* choices;     // choices text of LISTING and PRCLIST, else null
    int32_t roleCode;      // RoleCode (signed)
    int32_t id;            // same non-zero id in one list: linked records
    char16_t* visibility;  // visibility rule
    int32_t labelX;        // value label on the scheme bitmap
    int32_t labelY;
    double labelAngle;     // degrees
    int32_t labelFontHeight;
    char16_t* labelFontFace;  // at most 63 characters; empty: default face
};

// The first ten fields of ParameterRecord.
struct OptionRecord {
    char16_t* name;
    char16_t* unit;
    int32_t fieldType;
    double value;
    int32_t intValue;
    int32_t choiceIndex;
    char16_t* choices;
    int32_t roleCode;
    int32_t id;
    char16_t* visibility;
};

struct ConditionRecord {
    char16_t* text;       // the condition as shown (at most 255 characters)
    int32_t ok;           // cleared, then set to 1 by the check when it holds
    int32_t helpContext;  // 0 none; help topic and icon pair of the condition
};

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

struct CalcInput {
    char16_t* bitmapPath;  // "-FILE BITMAP:"
    char16_t* pluginPath;  // "-FILE CALCULATE:"
    char16_t* helpPath;    // "-FILE HELP:"
    Rgb colour1;           // second triple of "-COLORS:": label background
    Rgb colour2;           // first triple: label text and marker outline
    Rgb colour3;           // third triple: text of the highlighted parameter
    int32_t parameterCount;
    ParameterRecord* parameters;
    int32_t optionCount;
    OptionRecord* options;
    int32_t conditionCount;
    ConditionRecord* conditions;
};

// An option is laid out as the first fields of a parameter.
static_assert(offsetof(OptionRecord, visibility) == offsetof(ParameterRecord, visibility));
static_assert(offsetof(OptionRecord, choiceIndex) == offsetof(ParameterRecord, choiceIndex));

}  // namespace fw
