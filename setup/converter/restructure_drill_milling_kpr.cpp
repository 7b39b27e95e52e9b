// The three smaller kinds: drill data with lookup tables, milling process
// data, and the two KPR process-data tables.  Copies into NOT NULL columns
// with a default take the default for NULL (COALESCE).
#include <string>
#include <vector>

#include "postprocess.h"
#include "sqlite_db.h"

namespace setup::converter {
namespace {

// Runs a copy and writes how many of the source's rows it copied.
void CountedCopy(Restructuring& r, const std::string& target, const std::string& source, const std::string& text,
                 const std::string& prefix) {
    // The source is counted before the copy, so the two numbers in the progress line can be
    // compared.
    long long rows = QueryInteger(r.db, "SELECT COUNT(*) FROM " + source, 0);
    r.Step(text, prefix);
    // Must be read straight after the copy, because SQLite keeps the row count of the latest
    // insert, update or delete only. With 117 of 120 rows copied, the line ends in "3 left out".
    long long copied = sqlite3_changes(r.db);
    std::string line = target + ": " + std::to_string(copied) + " of " + std::to_string(rows) + " rows copied";
    if (copied < rows) {
        line += ", " + std::to_string(rows - copied) + " left out";
    }
    r.out.Step(line);
}

}  // namespace

// The texts for unit type, material and thread in the drill rows become IDs of three lookup
// tables. Those are filled first, the drill rows are then joined to them by text, and the old
// tables are dropped at the end, since the join still reads DrillDataOld.
void RestructureDrillDatabase(Restructuring& run) {
    static const std::vector<std::string> kKept = {"DrillUnitTypes", "Materials", "ThreadTypes", "DrillData"};
    RunRestructuringFrame(run, true, kKept, [](Restructuring& r) {
        // The new table takes the same name, so the old one has to move aside first. ThreadTypes
        // is treated the same way, while DBMaterials needs no rename because its successor is
        // called Materials.
        r.Step("ALTER TABLE DrillUnitTypes RENAME TO DrillUnitTypesOld", "Failed to rename DrillUnitTypes table: ");
        r.Step("CREATE TABLE DrillUnitTypes (ID INTEGER PRIMARY KEY, DrillUnitType TEXT NOT NULL UNIQUE)",
               "Failed to create DrillUnitTypes table: ");
        // Only the text is copied and the rows get new IDs. That does no harm, because the drill
        // rows refer to the old lookup tables by text.
        CountedCopy(r, "DrillUnitTypes", "DrillUnitTypesOld",
                    "INSERT INTO DrillUnitTypes (DrillUnitType) SELECT DrillUnitType FROM DrillUnitTypesOld",
                    "Failed to copy DrillUnitTypes table: ");
        r.Step("CREATE TABLE Materials (ID INTEGER PRIMARY KEY, Material TEXT NOT NULL UNIQUE)",
               "Failed to create Materials table: ");
        CountedCopy(r, "Materials", "DBMaterials", "INSERT INTO Materials (Material) SELECT DBMaterial FROM DBMaterials",
                    "Failed to copy Materials table: ");
        r.Step("ALTER TABLE ThreadTypes RENAME TO ThreadTypesOld", "Failed to rename ThreadTypes table: ");
        r.Step("CREATE TABLE ThreadTypes (ID INTEGER PRIMARY KEY, ThreadType TEXT NOT NULL UNIQUE)",
               "Failed to create ThreadTypes table: ");
        // Blank thread types are left out, and NULL ones too, since a comparison with NULL isn't
        // true. A drill with such a thread type finds no match later and gets ThreadTypeID NULL.
        CountedCopy(r, "ThreadTypes", "ThreadTypesOld",
                    "INSERT INTO ThreadTypes (ThreadType) SELECT ThreadType FROM ThreadTypesOld WHERE "
                    "TRIM(ThreadType) != ''",
                    "Failed to copy ThreadTypes table: ");
        // SQLite ignores letter case in table names, so DRILLDATA and DrillData can't exist side
        // by side.
        r.Step("ALTER TABLE DRILLDATA RENAME TO DrillDataOld", "Failed to rename DRILLDATA table: ");
        r.Step("CREATE TABLE DrillData (ID INTEGER PRIMARY KEY,UnitType INTEGER NOT NULL,MaterialID INTEGER NOT "
               "NULL,DrillUnitTypeID INTEGER NOT NULL,ToolUsage INTEGER NOT NULL,ThreadTypeID INTEGER,DrillDiameter "
               "REAL NOT NULL,ToolTypeName TEXT NOT NULL,RatioLengthToDiameter INTEGER NOT NULL,DrillDiameterString "
               "TEXT NOT NULL,DefaultLocation INTEGER,MaxDrillDepth REAL NOT NULL,TimePerMMDepth REAL,TipAngle "
               "REAL,LeftThreadDrill INTEGER NOT NULL,IsStandardThreadType INTEGER NOT NULL,MaxSinkDepth "
               "REAL,PreDrillDiameter1 REAL,PreDrillDiameter2 REAL,MacroName TEXT,BoreCutDiameterReduction REAL NOT "
               "NULL DEFAULT 0,DeepPilotDrillDepth REAL NOT NULL DEFAULT 0,TipDiameter REAL NOT NULL DEFAULT "
               "0,OvershootDist REAL NOT NULL DEFAULT 0,FOREIGN KEY (MaterialID) REFERENCES Materials(ID),FOREIGN "
               "KEY (DrillUnitTypeID) REFERENCES DrillUnitTypes(ID),FOREIGN KEY (ThreadTypeID) REFERENCES "
               "ThreadTypes(ID))",
               "Failed to create DrillData table: ");
        // The insert names no target columns, so SQLite matches by position. This list must follow
        // the CREATE TABLE above exactly, and a column added there needs its value at the same
        // place here.
        std::string copy =
            "INSERT INTO DrillData SELECT d.ID, d.UnitType, m.ID, dut.ID, ToolUsage, tt.ID,DrillDiameter, "
            "ToolTypeName, RatioLengthToDiameter, DrillDiameterString, DefaultLocation,MaxDrillDepth, "
            "TimePerMMDepth, TipAngle, LeftThreadDrill, IsStandardThreadType, MaxSinkDepth,PreDrillDiameter1, "
            "PreDrillDiameter2, MacroName";
        // These are the last four columns of DrillData, in the same order. One that the old table
        // lacks is filled with 0, which keeps the number of values right.
        for (const char* column : {"BoreCutDiameterReduction", "DeepPilotDrillDepth", "TipDiameter", "OvershootDist"}) {
            copy += r.catalog.HasColumn("DRILLDATA", column) ? ",COALESCE(" + std::string(column) + ", 0)" : ",0";
        }
        // Access pads fixed-width texts with blanks: the join texts compare
        // right-trimmed.
        copy += " FROM DrillDataOld d INNER JOIN Materials m ON RTRIM(d.DBMaterial) = RTRIM(m.Material) INNER JOIN "
                "DrillUnitTypes dut ON RTRIM(d.DrillUnitType) = RTRIM(dut.DrillUnitType) LEFT JOIN ThreadTypes tt ON "
                "RTRIM(d.ThreadType) = RTRIM(tt.ThreadType)";
        // The inner joins leave out a drill whose material or unit type isn't in the lookup
        // tables, and the counted copy shows how many. The thread type is joined with LEFT JOIN,
        // so a drill without a thread is kept.
        CountedCopy(r, "DrillData", "DrillDataOld", copy, "Failed to copy DrillData table: ");
        r.Step("DROP TABLE DrillDataOld", "Failed to drop DrillDataOld table: ");
        // UnitTypes and ToolUsages have no successor: DrillData keeps their values in UnitType and
        // ToolUsage without a foreign key.
        r.Step("DROP TABLE UnitTypes", "Failed to drop UnitTypes table: ");
        r.Step("DROP TABLE ToolUsages", "Failed to drop ToolUsages table: ");
        r.Step("DROP TABLE DrillUnitTypesOld", "Failed to drop DrillUnitTypesOld table: ");
        r.Step("DROP TABLE DBMaterials", "Failed to drop DBMaterials table: ");
        r.Step("DROP TABLE ThreadTypesOld", "Failed to drop ThreadTypesOld table: ");
    });
}

void RestructureMillingDatabase(Restructuring& run) {
    static const std::vector<std::string> kKept = {"ProcessData"};
    RunRestructuringFrame(run, true, kKept, [](Restructuring& r) {
        r.Step("DROP TABLE IF EXISTS [Mapping Material]", "Failed to drop Material table: ");
        r.Step("DROP TABLE IF EXISTS [Mapping Process]", "Failed to drop Process table: ");
        // ToolDiameter is part of the unique key, and a NULL there is copied as 0. Two rows that
        // agree in the other five key columns therefore can't both come without a diameter.
        r.Step("CREATE TABLE ProcessData (ID INTEGER PRIMARY KEY, Units INTEGER NOT NULL, Material TEXT NOT NULL, "
               "Thickness REAL NOT NULL, ToolType TEXT NOT NULL, ToolName TEXT NOT NULL, ToolMacro TEXT NOT NULL, "
               "ToolLocationStrategy TEXT NOT NULL DEFAULT 'Fixed Position', ToolDefaultLocation INTEGER NOT NULL "
               "DEFAULT 0, ToolSpeed REAL NOT NULL DEFAULT 0, ToolDiameter REAL NOT NULL DEFAULT 0, ToolDirection "
               "TEXT NOT NULL DEFAULT 'Conventional', FluteLength REAL NOT NULL DEFAULT 0, MillingWidth REAL NOT "
               "NULL DEFAULT 0, MillingTipRadius REAL NOT NULL DEFAULT 0, IsPredrilled INTEGER NOT NULL DEFAULT 0, "
               "PredrillDiameter REAL NOT NULL DEFAULT 0, PlungeStepDepth REAL NOT NULL DEFAULT 0, IsPrecut INTEGER "
               "NOT NULL DEFAULT 0, PrecutLateral REAL NOT NULL DEFAULT 0, IsOvershooted INTEGER NOT NULL DEFAULT "
               "0, FinishWidth REAL NOT NULL DEFAULT 0, FinishSpeed REAL NOT NULL DEFAULT 0, UNIQUE (Units, "
               "Material, Thickness, ToolType, ToolName, ToolDiameter))",
               "Failed to create Process Data table: ");
        bool strategy = r.catalog.HasColumn("Process Data - Milling", "ToolLocationStrategy");
        // The two lists grow together, and the name and the expression at the same position belong
        // together. A column must be added to both.
        std::string targets = "Units, Material, Thickness, ToolType, ToolName, ToolMacro";
        // The units text becomes a number: 'english' gives 1, and anything else, NULL included,
        // gives 0. The next five columns have no default and are copied as they are, so a NULL in
        // one of them is refused.
        std::string sources = "CASE Units WHEN 'english' THEN 1 ELSE 0 END, Material, Thickness, ToolType, ToolName, ToolMacro";
        // If the old table lacks the column, it is left out of both lists and the default of the
        // new table applies. If it exists, a NULL has to be replaced here, as a default doesn't
        // apply to a NULL that is inserted explicitly.
        if (strategy) {
            targets += ", ToolLocationStrategy";
            sources += ", COALESCE(ToolLocationStrategy, 'Fixed Position')";
        }
        // The second text is pasted into the SQL as it stands, so a text default carries its own
        // quotes. The values repeat the defaults in the CREATE TABLE above and have to be changed
        // together with them.
        const std::pair<const char*, const char*> defaults[] = {
            {"ToolDefaultLocation", "0"}, {"ToolSpeed", "0"},          {"ToolDiameter", "0"},
            {"ToolDirection", "'Conventional'"}, {"FluteLength", "0"}, {"MillingWidth", "0"},
            {"MillingTipRadius", "0"},    {"IsPredrilled", "0"},       {"PredrillDiameter", "0"},
            {"PlungeStepDepth", "0"},     {"IsPrecut", "0"},           {"PrecutLateral", "0"},
            {"IsOvershooted", "0"},       {"FinishWidth", "0"},        {"FinishSpeed", "0"},
        };
        for (const auto& [column, value] : defaults) {
            targets += std::string(", ") + column;
            sources += std::string(", COALESCE(") + column + ", " + value + ")";
        }
        r.Step("INSERT INTO ProcessData (" + targets + ") SELECT " + sources + " FROM [Process Data - Milling]",
               "Failed to copy Process Data table: ");
        r.Step("DROP TABLE [Process Data - Milling]", "Failed to drop Process Data table: ");
    });
}

namespace {

// The 32 technology columns of the KPR tables: (old name, new name).
std::vector<std::pair<std::string, std::string>> KprColumns() {
    // The first name of each pair must match the source column letter for letter, spelling
    // included, because the copy selects by it. With 7 points of 4 parameters each, the loop below
    // adds 28 columns to these 4.
    std::vector<std::pair<std::string, std::string>> columns = {
        {"Circle kerf width", "CircleKerf"},
        {"Level A kerf width", "LevelAKerf"},
        {"Sigma clearence", "SigmaClearence"},
        {"Pierce time", "PierceTime"},
    };
    for (int point = 1; point <= 7; ++point) {
        for (int c = 0; c <= 3; ++c) {
            std::string parameter = "Parameter C" + std::to_string(c);
            // Point 1 has a name of its own in the old tables: "Parameter C0 for lead-in" becomes
            // Point1C0. The other points are numbered, so "Parameter C2 at point '3'" becomes
            // Point3C2.
            columns.emplace_back(point == 1 ? parameter + " for lead-in"
                                            : parameter + " at point '" + std::to_string(point) + "'",
                                 "Point" + std::to_string(point) + "C" + std::to_string(c));
        }
    }
    return columns;
}

// Creating and copying both walk through KprColumns, so a column added there reaches both tables
// and both copies.
void CreateKprTable(Restructuring& r, const std::string& table) {
    std::string text = "CREATE TABLE " + table + "( Material TEXT NOT NULL, Thickness REAL NOT NULL, Process TEXT NOT NULL";
    for (const auto& column : KprColumns()) {
        text += ", " + column.second + " REAL NOT NULL DEFAULT 0";
    }
    r.Step(text + ", UNIQUE (Material, Thickness, Process))", "Failed to create Process Data table: ");
}

void CopyKprTable(Restructuring& r, const std::string& table, const std::string& source) {
    std::string targets = "Material, Thickness, Process";
    std::string sources = "Material, Thickness, Process";
    for (const auto& column : KprColumns()) {
        targets += ", " + column.second;
        // The brackets are required, as the old names contain blanks and quotes.
        sources += ", COALESCE([" + column.first + "], 0)";
    }
    r.Step("INSERT INTO " + table + " (" + targets + ") SELECT " + sources + " FROM [" + source + "]",
           "Failed to copy Process Data table: ");
}

}  // namespace

// Metric and imperial rows stay in two tables of the same layout, and only the table tells the
// units, as neither has a column for them.
void RestructureKprDatabase(Restructuring& run) {
    static const std::vector<std::string> kKept = {"ProcessDataMetric", "ProcessDataImperial"};
    RunRestructuringFrame(run, false, kKept, [](Restructuring& r) {
        const std::string metric = "Process Data - Vantro Hole KPR";
        const std::string imperial = "Process Data - Vantro Hole KPR for Imperial Metric";
        // There is no IF EXISTS here, unlike in the milling data, so both mapping tables are
        // expected to be present.
        r.Step("DROP TABLE [Mapping Material]", "Failed to drop Material table: ");
        r.Step("DROP TABLE [Mapping Process]", "Failed to drop Process table: ");
        CreateKprTable(r, "ProcessDataMetric");
        CreateKprTable(r, "ProcessDataImperial");
        CopyKprTable(r, "ProcessDataMetric", metric);
        CopyKprTable(r, "ProcessDataImperial", imperial);
        r.Step("DROP TABLE [" + metric + "]", "Failed to drop Process Data table: ");
        r.Step("DROP TABLE [" + imperial + "]", "Failed to drop Process Data table: ");
    });
}

}  // namespace setup::converter
