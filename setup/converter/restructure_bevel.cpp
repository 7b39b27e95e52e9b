// The Bevel process database: a configuration of the optional compensation
// values the old database had, classified material groups, materials,
// macro and compensation tables with English column names, tool types, one
// macros table with the parameters joined into one text, and the reduce-
// speed factors.  Copies into NOT NULL columns with a default take the
// default for NULL (COALESCE), so a NULL in the old file fails no run.
#include <algorithm>
#include <map>
#include <stdexcept>

#include "postprocess.h"
#include "sqlite_db.h"

namespace setup::converter {

// The name is looked up whole first, and only if that fails by its leading letters, provided
// digits follow them: "ss-304" is read as "SS" and gives 2. The result is -1 when neither way
// finds a type. A name that starts with a digit or punctuation, or has no number after its
// letters, can match only as a whole.
int ClassifyMaterialGroup(const std::string& name) {
    static const std::map<std::string, int> kTypes = {
        {"AL", 3}, {"ALUMINIUM", 3}, {"ALUMINUM", 3}, {"MILD STEEL", 1}, {"MS", 1}, {"SS", 2}, {"STAINLESS STEEL", 2},
    };
    // Letter case is ignored for ASCII letters, whatever the process locale.
    auto lookUp = [](std::string text) {
        // The text is a copy, so the caller's name keeps its case. Bytes outside a to z pass
        // unchanged, which leaves multi-byte characters whole.
        for (char& c : text) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
        auto found = kTypes.find(text);
        return found == kTypes.end() ? -1 : found->second;
    };
    int whole = lookUp(name);
    if (whole != -1) {
        return whole;
    }
    // The loop reads letters, then digits, and stops at the first character that doesn't fit. For
    // "SS-304L" it collects "SS", skips the "-", builds 304 and stops at "L". Punctuation is
    // skipped only while letters are being read, so "A-L5" also gives "AL".
    enum class State { Start, Letters, Digits } state = State::Start;
    std::string letters;
    long long number = 0;
    for (char ch : name) {
        // isdigit and ispunct of the "C" locale, whatever the process locale.
        unsigned char c = static_cast<unsigned char>(ch);
        bool digit = c >= '0' && c <= '9';
        bool punct = (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
                     (c >= 0x7B && c <= 0x7E);
        if (digit) {
            if (state == State::Start) {
                break;
            }
            // The number is only compared with zero later, so its exact size doesn't matter. The
            // cap keeps a long run of digits from overflowing: the largest value before the cap is
            // 10,000,000,009, which fits a long long.
            number = std::min(number * 10 + (c - '0'), 1000000000LL);
            state = State::Digits;
        } else if (punct) {
            if (state != State::Letters) {
                break;
            }
        } else {
            if (state == State::Digits) {
                break;
            }
            // Whatever is neither an ASCII digit nor ASCII punctuation counts as a letter, blanks
            // included. That lets "MILD STEEL37" be found as "MILD STEEL", but "MS 12" collects
            // "MS" with its blank and finds nothing.
            letters += ch;
            state = State::Letters;
        }
    }
    // A number made only of zeros counts as no number: "AL05" gives 3, "AL0" gives -1.
    if (!letters.empty() && number != 0) {
        return lookUp(letters);
    }
    return -1;
}

namespace {

// The optional columns of [Values, Compensation], in the order of the
// Compensations columns CuttingSpeed to RightAngleCompensation.
struct OptionalValue {
    const char* oldColumn;
    const char* newColumn;
};
// The order matters when the compensation rows are inserted straight from the SELECT built over
// this table, because SQLite then matches columns by position. A new entry needs its new name at
// the same place in kCompensationColumns and in the Compensations table.
constexpr OptionalValue kCompensationValues[] = {
    {"Speed of cutting", "CuttingSpeed"},
    {"AdditionalSpeed", "CuttingSpeed2"},
    {"Voltage", "Voltage"},
    {"Amperage", "Amperage"},
    {"H-Function", "HFunction"},
    {"Left kerf size", "LeftKerfSize"},
    {"Middle kerf size", "MiddleKerfSize"},
    {"Right kerf size", "RightKerfSize"},
    {"Left angle compensation", "LeftAngleCompensation"},
    {"Right angle compensation", "RightAngleCompensation"},
};

// Serves as the target list of the insert and, when tool IDs are renumbered, also as the select
// list on the work table. Its first eight names must stay in the order of the fixed part of the
// compensation SELECT.
constexpr const char* kCompensationColumns =
    "ID, Unity, ToolID, BevelID, PlateID, Enabled, Angular, Lateral, CuttingSpeed, CuttingSpeed2, Voltage, "
    "Amperage, HFunction, LeftKerfSize, MiddleKerfSize, RightKerfSize, LeftAngleCompensation, "
    "RightAngleCompensation";
// Used on both sides of the MacroBunches copy, so these names must exist in the source table as
// well as in the new one.
constexpr const char* kBunchColumns = "ID, Unity, ToolID, BevelID, PlateID";

// Moves all IDs of a table up by one if one of them is 0, then runs the follower statements that
// move the references to them. It must run before the rows are copied, since the copies take over
// IDs and references as they find them.
void ShiftIds(Restructuring& r, const std::string& table, const std::string& prefix,
              const std::vector<std::pair<std::string, std::string>>& followers) {
    // Without an ID 0 nothing moves, and the followers must not run either: they add one without
    // looking, and would turn correct references into wrong ones.
    if (QueryInteger(r.db, "SELECT COUNT(*) FROM " + table + " WHERE ID = 0", 0) < 1) {
        return;
    }
    // Going through negative numbers avoids collisions. SQLite checks a unique ID row by row, so a
    // plain ID + 1 could hit the next row's ID before that row has moved. Here 0, 1, 2 become -1,
    // -2, -3 and then 1, 2, 3. This relies on no ID being negative at the start.
    r.Step("UPDATE " + table + " SET ID = -(ID + 1)", prefix);
    r.Step("UPDATE " + table + " SET ID = -ID", prefix);
    for (const auto& [text, followerPrefix] : followers) {
        r.Step(text, followerPrefix);
    }
}

// Needs the groups already copied into MaterialGroups, where the copy leaves Type NULL. A group
// whose name gives -1 keeps that NULL, so NULL means not classified.
void ClassifyMaterialGroups(Restructuring& r) {
    SqliteStatement groups(r.db, "SELECT ID, Name FROM MaterialGroups");
    if (!groups.ok()) {
        return;
    }
    // One prepared statement serves all groups. Updating while the SELECT is still open doesn't
    // disturb the scan, because only Type changes and the scan reads just ID and Name.
    SqliteStatement update(r.db, "UPDATE MaterialGroups SET Type = ?1 WHERE ID = ?2");
    while (sqlite3_step(groups.get()) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(groups.get(), 1);
        int type = ClassifyMaterialGroup(name ? reinterpret_cast<const char*>(name) : "");
        if (type == -1) {
            continue;
        }
        sqlite3_bind_int(update.get(), 1, type);
        sqlite3_bind_int64(update.get(), 2, sqlite3_column_int64(groups.get(), 0));
        // ok() is tested here and not after the prepare, so a failed prepare is reported only once
        // a group has a type to store.
        if (!update.ok() || sqlite3_step(update.get()) != SQLITE_DONE) {
            throw std::runtime_error(std::string("Failed to update MaterialGroups Type: ") + sqlite3_errmsg(r.db));
        }
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // next group depends on this call.
        sqlite3_reset(update.get());
    }
}

// Parameters that GROUP_CONCAT cannot keep whole in "name:value," form: a
// "," or ":" in a name or value makes the text ambiguous, and a NULL value
// drops the parameter.  Each is written as a progress line.
void LogAmbiguousParameters(Restructuring& r, const std::string& kind) {
    // With a value of "1,B:2", parameter A would be joined as "A:1,B:2", which reads as two
    // parameters. The fourth column tells a NULL value from an empty text, since both come out as
    // "" when read as text.
    SqliteStatement query(r.db, "SELECT MacroID, Name, Value, Value IS NULL FROM [Parameters, Macros for " + kind +
                                    " Elements] WHERE Value IS NULL OR Name IS NULL OR instr(Name, ',') OR "
                                    "instr(Name, ':') OR instr(Value, ',') OR instr(Value, ':')");
    if (!query.ok()) {
        return;  // the table is missing: the step below reports it
    }
    while (sqlite3_step(query.get()) == SQLITE_ROW) {
        // The text is copied at once because SQLite's pointer lasts only until the statement is
        // stepped again.
        auto text = [&](int i) {
            const unsigned char* t = sqlite3_column_text(query.get(), i);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        std::string line = kind + " macro " + text(0) + ": parameter \"" + text(1) + "\"";
        line += sqlite3_column_int(query.get(), 3) ? " has no value and is left out"
                                                   : " = \"" + text(2) + "\" holds ',' or ':'";
        r.out.Step(line);
    }
}

// The prev, next and offset arguments are pieces of SQL pasted into the select list: a column of
// v, or the word NULL for a side that this kind of macro doesn't have. They must therefore never
// carry outside text.
void CopyMacros(Restructuring& r, const std::string& kind, const std::string& prev, const std::string& next,
                const std::string& prevOffset, const std::string& nextOffset) {
    // The brackets are needed in each use of the name, as SQLite doesn't accept a bare name that
    // starts with "#".
    const std::string params = "[#Params" + kind + "]";
    LogAmbiguousParameters(r, kind);
    r.out.Step("Concatenating parameters for " + kind + " Elements");
    // Gives one row per macro: the pairs Depth, 5 and Width, 2 become "Depth:5,Width:2". A pair
    // with a NULL in it is NULL as a whole, and GROUP_CONCAT skips it. If no pair is left,
    // Parameters is NULL.
    r.Step("CREATE TABLE " + params + " AS SELECT MacroID, GROUP_CONCAT(Name || ':' || Value, ',') Parameters FROM "
           "[Parameters, Macros for " + kind + " Elements] GROUP BY MacroID",
           "Failed to create #Params" + kind + " table: ");
    r.out.Step("Populating Macros for " + kind + " Elements");
    // The LEFT JOIN keeps macros without parameters, with Parameters NULL. The old ID is used only
    // for the join and isn't copied: the three kinds come from separate tables whose IDs may
    // overlap, so Macros numbers its rows itself.
    r.Step("INSERT INTO Macros (Name, PrevBunchID, NextBunchID, Angle, AngleMin, AngleMax, PrevOffset, NextOffset, "
           "Parameters) SELECT v.[Macro name], " + prev + ", " + next + ", COALESCE(v.[Element angle], 0), "
           "COALESCE(v.[Angle range - minimum], 0), COALESCE(v.[Angle range - maximum], 0), " + prevOffset + ", " +
           nextOffset + ", p.Parameters FROM [Values, Macros for " + kind + " Elements] v LEFT JOIN " + params +
           " p ON v.ID = p.MacroID",
           "Failed to copy Macros for " + kind + " Elements: ");
    r.Step("DROP TABLE " + params + ";", "Failed to drop #Params" + kind + " table: ");
}

}  // namespace

// The work goes in a fixed order: shift IDs in the old tables, add columns that the copies name,
// build and fill the new tables, and drop the old ones last. Most copies keep the old IDs, which
// is what keeps the references between tables right. The names in kKept are the tables this
// function creates, so a new table must be added there too.
void RestructureBevelDatabase(Restructuring& run) {
    static const std::vector<std::string> kKept = {
        "Config",          "MaterialGroups",     "Materials",     "MacroBevels",        "MacroPlates", "MacroBunches",
        "CompensationBevels", "CompensationPlates", "Compensations", "ReduceSpeedFactors", "ToolTypes",   "Macros"};
    RunRestructuringFrame(run, true, kKept, [](Restructuring& r) {
        const DatabaseCatalog& c = r.catalog;
        // If group 0 becomes 1, a material or plate that pointed to 0 must point to 1. The three
        // followers cover Materials and both plate tables.
        ShiftIds(r, "[Material Groups]", "Failed to shift [Material Groups] IDs: ",
                 {{"UPDATE Materials SET MaterialGroupID = MaterialGroupID + 1",
                   "Failed to update Materials.MaterialGroupID: "},
                  {"UPDATE [Plates, Macros] SET MaterialGroupID = MaterialGroupID + 1",
                   "Failed to update [Plates, Macros].MaterialGroupID: "},
                  {"UPDATE [Plates, Compensation] SET MaterialGroupID = MaterialGroupID + 1",
                   "Failed to update [Plates, Compensation].MaterialGroupID: "}});
        ShiftIds(r, "Materials", "Failed to shift Materials IDs: ", {});
        // Only the bevels of the macros are shifted, so only the bunches of the macros follow. The
        // compensation bevels and their bunches keep their numbers.
        ShiftIds(r, "[Bevels, Macros]", "Failed to shift [Bevels, Macros] IDs: ",
                 {{"UPDATE [Bevel Bunches, Macros] SET BevelID = BevelID + 1",
                   "Failed to update [Bevel Bunches, Macros].BevelID: "}});

        // The Materials copy below reads Weight by name and would fail on a database without it.
        if (!c.HasColumn("Materials", "Weight")) {
            r.Step("ALTER TABLE Materials ADD COLUMN Weight REAL NOT NULL DEFAULT 0", "Failed to add Weight column: ");
            r.Step("UPDATE Materials SET Weight=0", "Failed to initialize Weight column: ");
        }
        for (const char* column : {"PartPartDistance", "PartPlateDistance"}) {
            if (!c.HasColumn("Plates, Compensation", column)) {
                std::string name = column;
                r.Step("ALTER TABLE [Plates, Compensation] ADD COLUMN " + name + " REAL NOT NULL DEFAULT 0",
                       "Failed to add " + name + " column: ");
                // Only a column that was just added is filled, so distances already in the
                // database stay. A plate with a maximum thickness of 20 gets 30.
                r.Step("UPDATE [Plates, Compensation] SET " + name + "=[Thickness range - maximum] * 1.5",
                       "Failed to initialize " + name + " column: ");
            }
        }

        r.Step("CREATE TABLE Config (ConfigKey TEXT PRIMARY KEY, Value TEXT NOT NULL)", "Failed to create Config table: ");
        auto hasValue = [&](const char* column) { return c.HasColumn("Values, Compensation", column); };
        // One flag stands for five columns and is set as soon as one of them exists. The others of
        // the five are then NULL in Compensations.
        bool dafl = hasValue("Left kerf size") || hasValue("Middle kerf size") || hasValue("Right kerf size") ||
                    hasValue("Left angle compensation") || hasValue("Right angle compensation");
        // The flags are taken from the old columns because the new tables can't show the
        // difference later: a missing column and a NULL value both end as NULL in Compensations,
        // or as 0 in the bevel and plate tables.
        const std::pair<const char*, bool> config[] = {
            {"UseAverageCuttingSpeed", c.HasColumn("Plates, Compensation", "AverageCuttingSpeed")},
            {"UseCompContourSize", c.HasColumn("Bevels, Compensation", "Contour size")},
            {"UseCompSpeed1", hasValue("Speed of cutting")},
            {"UseCompSpeed2", hasValue("AdditionalSpeed")},
            {"UseCompVoltage", hasValue("Voltage")},
            {"UseCompAmperage", hasValue("Amperage")},
            {"UseCompHFunction", hasValue("H-Function")},
            {"UseCompDAFL", dafl},
        };
        for (const auto& [key, flag] : config) {
            r.Step(std::string("INSERT INTO Config (ConfigKey, Value) VALUES ('") + key + "', '" + (flag ? "1" : "0") +
                       "')",
                   std::string("Failed to insert ") + key + " config: ");
        }

        r.Step("CREATE TABLE MaterialGroups (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL UNIQUE, Type INTEGER)",
               "Failed to create MaterialGroups table: ");
        r.Step("INSERT INTO MaterialGroups (ID, Name) SELECT ID, Name FROM [Material Groups]",
               "Failed to copy MaterialGroups table: ");
        ClassifyMaterialGroups(r);
        // The new table needs the name Materials, so the old one is renamed out of the way first.
        // It is rebuilt because SQLite's ALTER TABLE can't add the UNIQUE and FOREIGN KEY rules to
        // a table that exists. MaterialGroups must be filled before this for the references to
        // hold.
        r.Step("ALTER TABLE Materials RENAME TO MaterialsOld;CREATE TABLE Materials (ID INTEGER PRIMARY KEY,Name TEXT "
               "NOT NULL UNIQUE,MaterialGroupID INTEGER NOT NULL,Weight REAL NOT NULL DEFAULT 0,FOREIGN KEY "
               "(MaterialGroupID) REFERENCES MaterialGroups(ID));INSERT INTO Materials (ID, Name, MaterialGroupID, "
               "Weight) SELECT ID, Name, MaterialGroupID, COALESCE(Weight, 0) FROM MaterialsOld;DROP TABLE "
               "MaterialsOld;",
               "Failed to create Materials table: ");

        // The unique key holds the nominal angles but not their minimum and maximum. Two bevels
        // that agree in the rest of the key and have an ASAngle of 45, one with the range 40 to 50
        // and one with 30 to 60, can't both be stored. Length and distance count by their ranges.
        r.Step("CREATE TABLE MacroBevels (ID INTEGER PRIMARY KEY,Unity INTEGER NOT NULL,Type INTEGER NOT "
               "NULL,ContourSize INTEGER NOT NULL,ASAngle REAL NOT NULL DEFAULT 0,ASAngleMin REAL NOT NULL DEFAULT "
               "0,ASAngleMax REAL NOT NULL DEFAULT 0,DSAngle REAL NOT NULL DEFAULT 0,DSAngleMin REAL NOT NULL "
               "DEFAULT 0,DSAngleMax REAL NOT NULL DEFAULT 0,LengthMin REAL NOT NULL DEFAULT 0,LengthMax REAL NOT "
               "NULL DEFAULT 0,DistanceMin REAL NOT NULL DEFAULT 0,DistanceMax REAL NOT NULL DEFAULT "
               "0,UNIQUE(Unity,Type,ContourSize,ASAngle,DSAngle,LengthMin,LengthMax,DistanceMin,DistanceMax))",
               "Failed to create MacroBevels table: ");
        // The ten angle and range columns of both bevel tables.
        const std::string bevelRanges =
            "COALESCE([AS-Angle], 0), COALESCE([AS-Range - minimum], 0), COALESCE([AS-Range - maximum], 0), "
            "COALESCE([DS-Angle], 0), COALESCE([DS-Range - minimum], 0), COALESCE([DS-Range - maximum], 0), "
            "COALESCE([Length range - minimum], 0), COALESCE([Length range - maximum], 0), "
            "COALESCE([Distance range - minimum], 0), COALESCE([Distance range - maximum], 0)";
        // The text stops just before the value for ContourSize, since that old column may be
        // missing. The copy below adds either the column or 0, and then bevelRanges, whose order
        // must match ASAngle to DistanceMax here.
        const std::string bevelColumns =
            "INSERT INTO CompensationBevels (ID, Unity, Type, ContourSize, ASAngle, ASAngleMin, ASAngleMax, DSAngle, "
            "DSAngleMin, DSAngleMax, LengthMin, LengthMax, DistanceMin, DistanceMax) SELECT ID, Unity, Type, ";
        r.Step("INSERT INTO MacroBevels (ID, Unity, Type, ContourSize, ASAngle, ASAngleMin, ASAngleMax, DSAngle, "
               "DSAngleMin, DSAngleMax, LengthMin, LengthMax, DistanceMin, DistanceMax) SELECT ID, Unity, Type, "
               "[Contour size - logical], " + bevelRanges + " FROM [Bevels, Macros]",
               "Failed to copy MacroBevels table: ");
        // Plates are told apart by nominal thickness within a unit and material group; the
        // thickness range isn't part of the key.
        r.Step("CREATE TABLE MacroPlates (ID INTEGER PRIMARY KEY,Unity INTEGER NOT NULL,MaterialGroupID INTEGER NOT "
               "NULL,Thickness REAL NOT NULL DEFAULT 0,ThicknessMin REAL NOT NULL DEFAULT 0,ThicknessMax REAL NOT "
               "NULL DEFAULT 0,FOREIGN KEY (MaterialGroupID) REFERENCES MaterialGroups(ID),UNIQUE (Unity, "
               "MaterialGroupID, Thickness))",
               "Failed to create MacroPlates table: ");
        const std::string plateRanges =
            "COALESCE(Thickness, 0), COALESCE([Thickness range - minimum], 0), "
            "COALESCE([Thickness range - maximum], 0)";
        r.Step("INSERT INTO MacroPlates (ID, Unity, MaterialGroupID, Thickness, ThicknessMin, ThicknessMax) SELECT "
               "ID, Unity, MaterialGroupID, " + plateRanges + " FROM [Plates, Macros]",
               "Failed to copy MacroPlates table: ");
        // ToolTypes doesn't exist yet at this point. SQLite accepts a foreign key to a later
        // table, but rows can go in only after ToolTypes is filled, which is why the bunches are
        // copied further down.
        r.Step("CREATE TABLE MacroBunches (ID INTEGER PRIMARY KEY,Unity INTEGER NOT NULL,ToolID INTEGER NOT "
               "NULL,BevelID INTEGER NOT NULL,PlateID INTEGER NOT NULL,FOREIGN KEY (ToolID) REFERENCES "
               "ToolTypes(ID),FOREIGN KEY (BevelID) REFERENCES MacroBevels(ID),FOREIGN KEY (PlateID) REFERENCES "
               "MacroPlates(ID),UNIQUE (Unity, ToolID, BevelID, PlateID))",
               "Failed to create MacroBunches table: ");
        r.Step("CREATE TABLE CompensationBevels (ID INTEGER PRIMARY KEY,Unity INTEGER NOT NULL,Type INTEGER NOT "
               "NULL,ContourSize INTEGER NOT NULL DEFAULT 0,ASAngle REAL NOT NULL DEFAULT 0,ASAngleMin REAL NOT NULL "
               "DEFAULT 0,ASAngleMax REAL NOT NULL DEFAULT 0,DSAngle REAL NOT NULL DEFAULT 0,DSAngleMin REAL NOT "
               "NULL DEFAULT 0,DSAngleMax REAL NOT NULL DEFAULT 0,LengthMin REAL NOT NULL DEFAULT 0,LengthMax REAL "
               "NOT NULL DEFAULT 0,DistanceMin REAL NOT NULL DEFAULT 0,DistanceMax REAL NOT NULL DEFAULT "
               "0,UNIQUE(Unity,Type,ContourSize,ASAngle,DSAngle,LengthMin,LengthMax,DistanceMin,DistanceMax))",
               "Failed to create CompensationBevels table: ");
        r.Step(bevelColumns + (c.HasColumn("Bevels, Compensation", "Contour size") ? "COALESCE([Contour size], 0)" : "0") +
                   ", " + bevelRanges + " FROM [Bevels, Compensation]",
               "Failed to copy CompensationBevels table: ");
        r.Step("CREATE TABLE CompensationPlates (ID INTEGER PRIMARY KEY,Unity INTEGER NOT NULL,MaterialGroupID "
               "INTEGER NOT NULL,Thickness REAL NOT NULL DEFAULT 0,ThicknessMin REAL NOT NULL DEFAULT 0,ThicknessMax "
               "REAL NOT NULL DEFAULT 0,PartPartDistance REAL NOT NULL DEFAULT 0,PartPlateDistance REAL NOT NULL "
               "DEFAULT 0,AverageCuttingSpeed REAL NOT NULL DEFAULT 0,FOREIGN KEY (MaterialGroupID) REFERENCES "
               "MaterialGroups(ID),UNIQUE (Unity, MaterialGroupID, Thickness))",
               "Failed to create CompensationPlates table: ");
        r.Step("INSERT INTO CompensationPlates (ID, Unity, MaterialGroupID, Thickness, ThicknessMin, ThicknessMax, "
               "PartPartDistance, PartPlateDistance, AverageCuttingSpeed) SELECT ID, Unity, MaterialGroupID, " +
                   plateRanges + ", COALESCE(PartPartDistance, 0), COALESCE(PartPlateDistance, 0), " +
                   (c.HasColumn("Plates, Compensation", "AverageCuttingSpeed") ? "COALESCE(AverageCuttingSpeed, 0)"
                                                                               : "0") +
                   " FROM [Plates, Compensation]",
               "Failed to copy CompensationPlates table: ");
        // The ten columns from CuttingSpeed on allow NULL and have no default, so a value that was
        // never given stays different from a real 0.
        r.Step("CREATE TABLE Compensations (ID INTEGER PRIMARY KEY,Unity INTEGER NOT NULL,ToolID INTEGER NOT "
               "NULL,BevelID INTEGER NOT NULL,PlateID INTEGER NOT NULL,Enabled INTEGER NOT NULL,Angular REAL NOT "
               "NULL DEFAULT 0,Lateral REAL NOT NULL DEFAULT 0,CuttingSpeed REAL,CuttingSpeed2 REAL,Voltage "
               "REAL,Amperage REAL,HFunction REAL,LeftKerfSize REAL,MiddleKerfSize REAL,RightKerfSize "
               "REAL,LeftAngleCompensation REAL,RightAngleCompensation REAL,FOREIGN KEY (ToolID) REFERENCES "
               "ToolTypes(ID),FOREIGN KEY (BevelID) REFERENCES CompensationBevels(ID),FOREIGN KEY (PlateID) "
               "REFERENCES CompensationPlates(ID),UNIQUE (Unity, ToolID, BevelID, PlateID))",
               "Failed to create Compensations table: ");
        r.Step("CREATE TABLE ToolTypes (ID INTEGER PRIMARY KEY,Name TEXT NOT NULL UNIQUE,Type INTEGER NOT "
               "NULL,StdToolID INTEGER,FOREIGN KEY (StdToolID) REFERENCES ToolTypes(ID))",
               "Failed to create ToolTypes table: ");

        // The compensation rows, named as the Compensations columns, the
        // optional values NULL where the old table lacks them.
        std::string compensations =
            "SELECT b.ID AS ID, Unity AS Unity, ToolID AS ToolID, BevelID AS BevelID, PlateID AS PlateID, "
            "[Actually using - logical] AS Enabled, COALESCE([Compensation angle], 0) AS Angular, "
            "COALESCE([Compensation length], 0) AS Lateral";
        // A column that exists gives "[Voltage] AS Voltage", a missing one "NULL AS Voltage". The
        // SELECT thus has the same columns for each old database, and the alias lets the work
        // table below be read by the new names.
        for (const OptionalValue& value : kCompensationValues) {
            compensations += ", ";
            if (hasValue(value.oldColumn)) {
                compensations.append("[").append(value.oldColumn).append("]");
            } else {
                compensations += "NULL";
            }
            compensations.append(" AS ").append(value.newColumn);
        }
        // The ID of a compensation is that of its bunch, not of its values row. A bunch without
        // values is left out by the join, and a bunch with two values rows would give the same ID
        // twice, which the primary key refuses.
        compensations += " FROM [Bevel Bunches, Compensation] b JOIN [Values, Compensation] v ON b.ID=v.BunchID";
        const std::string intoCompensations = std::string("INSERT INTO Compensations (") + kCompensationColumns + ") ";
        const std::string intoBunches = std::string("INSERT INTO MacroBunches (") + kBunchColumns + ") SELECT " +
                                        kBunchColumns;
        // With a Type column the tool IDs are copied unchanged, so the bunches can go over with
        // their ToolID as it is. Without one the tools get new IDs, and each ToolID has to be
        // translated first.
        if (c.HasColumn("Declaration of Tool Types", "Type")) {
            r.Step("INSERT INTO ToolTypes (ID, Name, Type) SELECT ID, Name, Type FROM [Declaration of Tool Types]",
                   "Failed to copy ToolTypes table: ");
            r.Step(intoBunches + " FROM [Bevel Bunches, Macros]", "Failed to copy MacroBunches table: ");
            r.Step(intoCompensations + compensations + ";", "Failed to copy Compensations table: ");
        } else {
            // The old table numbers the tool types by its ID: new IDs, the old
            // number kept as Type, and 23, 25, 26, 27 standing on tool 21.
            r.Step("INSERT INTO ToolTypes (Name, Type) SELECT Name, ID FROM [Declaration of Tool Types];UPDATE "
                   "ToolTypes SET StdToolID = s.ID FROM ToolTypes AS s WHERE s.Type=21 AND ToolTypes.Type IN "
                   "(23,25,26,27);",
                   "Failed to copy ToolTypes table: ");
            // ToolID is translated in a work table without keys, so no foreign key or unique rule
            // is checked against half-changed rows. If tool 21 now has ID 4, a bunch with 21 gets
            // 4. It is one UPDATE, so a row isn't translated again when its new ID equals another
            // tool's old number.
            r.Step(std::string("CREATE TABLE [#Bunches] AS SELECT ") + kBunchColumns +
                       " FROM [Bevel Bunches, Macros];UPDATE [#Bunches] AS b SET ToolID = t.ID FROM ToolTypes t WHERE "
                       "b.ToolID = t.Type;" + intoBunches + " FROM [#Bunches];DROP TABLE [#Bunches];",
                   "Failed to copy MacroBunches table: ");
            // The work table name is used a second time, which works only because the step before
            // dropped it. Its column names come from the aliases in the SELECT.
            r.Step("CREATE TABLE [#Bunches] AS " + compensations + ";", "Failed to copy Compensations table: ");
            r.Step("UPDATE [#Bunches] AS b SET ToolID = t.ID FROM ToolTypes t WHERE b.ToolID = t.Type;" +
                       intoCompensations + "SELECT " + kCompensationColumns + " FROM [#Bunches];DROP TABLE [#Bunches];",
                   "Failed to copy CompensationBunches table: ");
        }

        r.Step("CREATE TABLE ReduceSpeedFactors (ID INTEGER PRIMARY KEY,CompensationID INTEGER NOT NULL,Area REAL NOT "
               "NULL,FactorLargeContours REAL NOT NULL,FactorSmallContours REAL NOT NULL,FOREIGN KEY (CompensationID) "
               "REFERENCES Compensations(ID),UNIQUE (CompensationID, Area))",
               "Failed to create ReduceSpeedFactors table: ");
        if (c.HasTable("Reduce Speed Factor")) {
            // The old factor points to a row of [Values, Compensation], while the new
            // Compensations rows carry the bunch ID, so the join translates one into the other. A
            // factor for values row 12 that belongs to bunch 7 is stored with CompensationID 7.
            r.Step("INSERT INTO ReduceSpeedFactors (CompensationID, Area, FactorLargeContours, FactorSmallContours) "
                   "SELECT BunchID, Area, [Factor / Large Contours], [Factor / Small Contours] FROM [Reduce Speed "
                   "Factor] f JOIN [Values, Compensation] v ON f.CompensationID=v.ID;",
                   "Failed to copy ReduceSpeedFactors table: ");
            // Dropped inside the test because not every database has this table, and the drop list
            // at the end doesn't check for existence.
            r.Step("DROP TABLE [Reduce Speed Factor]", "Failed to drop [Reduce Speed Factor]");
        }

        r.out.Step("Creating combined Macros table with concatenated parameters");
        r.Step("CREATE TABLE Macros (ID INTEGER PRIMARY KEY,Name TEXT NOT NULL,PrevBunchID INTEGER,NextBunchID "
               "INTEGER,Angle REAL NOT NULL DEFAULT 0,AngleMin REAL NOT NULL DEFAULT 0,AngleMax REAL NOT NULL DEFAULT "
               "0,PrevOffset REAL,NextOffset REAL,Parameters TEXT,FOREIGN KEY (PrevBunchID) REFERENCES "
               "MacroBunches(ID),FOREIGN KEY (NextBunchID) REFERENCES MacroBunches(ID))",
               "Failed to create Macros table: ");
        // A UNIQUE rule in SQLite treats NULLs as different from each other, so one over both
        // bunch columns would let two start macros with the same next bunch and angle pass. Each
        // partial index leaves out the NULL column and covers one kind: start here, then end, then
        // join.
        r.Step("CREATE UNIQUE INDEX IDX_StartMacro ON Macros(NextBunchID, Angle) WHERE PrevBunchID IS NULL",
               "Failed to create index IDX_StartMacro: ");
        r.Step("CREATE UNIQUE INDEX IDX_EndMacro ON Macros(PrevBunchID, Angle) WHERE NextBunchID IS NULL",
               "Failed to create index IDX_EndMacro: ");
        r.Step("CREATE UNIQUE INDEX IDX_JoinMacro ON Macros(PrevBunchID, NextBunchID, Angle) WHERE PrevBunchID IS "
               "NOT NULL AND NextBunchID IS NOT NULL",
               "Failed to create index IDX_JoinMacro: ");
        // A start macro has only a bunch after it, an end macro only one before it, and a join has
        // both. These NULLs decide which of the three indexes applies. MacroBunches must be filled
        // by now.
        CopyMacros(r, "Start", "NULL", "v.BunchID", "NULL", "v.[Offset at start]");
        CopyMacros(r, "Join", "v.[BunchID prev]", "v.[BunchID next]", "v.[Offset prev]", "v.[Offset next]");
        CopyMacros(r, "End", "v.BunchID", "NULL", "v.[Offset at end]", "NULL");

        // The old tables can go only now, after the last copy has read them. Tables that refer to
        // others come before the ones they refer to: parameters, values, bunches, then bevels and
        // plates, then groups and tool types. Keep that order when adding a name.
        for (const char* table :
             {"Parameters, Macros for Start Elements", "Parameters, Macros for Join Elements",
              "Parameters, Macros for End Elements", "Values, Macros for Start Elements",
              "Values, Macros for Join Elements", "Values, Macros for End Elements", "Bevel Bunches, Macros",
              "Bevels, Macros", "Plates, Macros", "Values, Compensation", "Bevel Bunches, Compensation",
              "Bevels, Compensation", "Plates, Compensation", "Declaration of Bevel Types", "Material Groups",
              "Declaration of Tool Types"}) {
            std::string name = table;
            r.Step("DROP TABLE [" + name + "]", "Failed to drop [" + name + "]");
        }
    });
}

}  // namespace setup::converter
