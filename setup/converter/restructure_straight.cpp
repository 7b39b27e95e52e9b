// The Straight process database: processes with keys, trimmed material
// groups, one process-data table keyed by material group, thickness and
// process with its technology columns in a fixed order, and the speed
// tables re-linked to it.
#include <map>
#include <stdexcept>

#include "postprocess.h"
#include "setup/converter/source_quoting.h"

namespace setup::converter {
namespace {

struct ColumnMapping {
    std::string source;
    std::string target;
    std::string declaredType;  // empty: the old table has no such column
};

// An ordered set of mappings keyed by source name: `list_` fixes the column order of the new table
// and `index_` finds an entry by its position. Positions stay valid when the vector grows, but a
// pointer from Find does not, so use it before the next Add or Append.
class MappingList {
public:
    void Add(const std::string& source, const std::string& target) {
        // The first Add of a source name decides its place and target; a later one changes
        // nothing, so overlapping prefixes cannot create a column twice.
        if (index_.try_emplace(source, list_.size()).second) {
            list_.push_back({source, target, ""});
        }
    }
    void Add(const std::string& name) { Add(name, name); }
    ColumnMapping* Find(const std::string& source) {
        auto found = index_.find(source);
        return found == index_.end() ? nullptr : &list_[found->second];
    }
    void Append(const std::string& name, const std::string& type) {
        // The entry is pushed even if the name is already indexed, so the caller must have had
        // nullptr from Find first, as BuildColumnMappings does.
        index_.emplace(name, list_.size());
        list_.push_back({name, name, type});
    }
    const std::vector<ColumnMapping>& list() const { return list_; }

private:
    std::vector<ColumnMapping> list_;
    std::map<std::string, std::size_t> index_;
};

// A name begins with a prefix when the prefix's last occurrence in it is at
// its first character.
bool BeginsWith(const std::string& name, const std::string& prefix) { return name.rfind(prefix) == 0; }

void AddFixed(MappingList& mappings, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        mappings.Add(name);
    }
}

void AddPrefixed(MappingList& mappings, const DatabaseCatalog::ColumnList& columns, const std::string& prefix,
                 const std::string& except = "") {
    for (const auto& column : columns) {
        if (BeginsWith(column.first, prefix) && (except.empty() || !BeginsWith(column.first, except))) {
            mappings.Add(column.first);
        }
    }
}

void AddPrefixed(MappingList& mappings, const DatabaseCatalog::ColumnList& columns,
                 std::initializer_list<const char*> prefixes) {
    for (const char* prefix : prefixes) {
        AddPrefixed(mappings, columns, prefix);
    }
}

// The result also holds wanted columns that the old table lacks; these keep an empty type, and the
// caller skips them. The order of the calls here is the column order of ProcessData.
MappingList BuildColumnMappings(const DatabaseCatalog::ColumnList& columns) {
    MappingList m;
    AddFixed(m, {"PartPartDistance", "PartPlateDistance", "Kerf_Width", "Cutting_Speed", "PiercingTime",
                 "UltraJumpPiercingTime", "CuttingCost", "CuttingCostPerPierce", "VapoSpeed", "VapoActTime", "Amps",
                 "Quality", "InnerSlotException", "CONTCUTLENINN"});
    // Takes the InnerContour names without a following underscore, so that the lead-in and
    // lead-out columns of the four ranges can follow in their own order. Other InnerContour_ names
    // match neither call and are appended by the loop at the end.
    AddPrefixed(m, columns, "InnerContour", "InnerContour_");
    AddPrefixed(m, columns,
                {"InnerContour_0_90_LeadIn", "InnerContour_0_90_LeadOut", "InnerContour_90_180_LeadIn",
                 "InnerContour_90_180_LeadOut", "InnerContour_180_270_LeadIn", "InnerContour_180_270_LeadOut",
                 "InnerContour_270_360_LeadIn", "InnerContour_270_360_LeadOut"});
    AddFixed(m, {"CONTCUTLENOUT"});
    AddPrefixed(m, columns, "OuterContour", "OuterContour_");
    AddPrefixed(m, columns,
                {"OuterContour_0_90_LeadIn", "OuterContour_0_90_LeadOut", "OuterContour_90_180_LeadIn",
                 "OuterContour_90_180_LeadOut", "OuterContour_180_270_LeadIn", "OuterContour_180_270_LeadOut",
                 "OuterContour_270_360_LeadIn", "OuterContour_270_360_LeadOut"});
    AddPrefixed(m, columns, {"TT_"});
    AddFixed(m, {"SlopeDownTime"});
    // InnerPrePiercing needs its own prefix: PrePiercing occurs in it at position 5, not 0.
    AddPrefixed(m, columns, {"Q_", "PrePiercing", "InnerPrePiercing", "LI_"});
    AddFixed(m, {"BRIDGE_MINANGLE"});
    AddPrefixed(m, columns, {"LowDross"});
    AddFixed(m, {"RestartOffSet", "SafeDistance"});
    AddPrefixed(m, columns, {"SHC", "PHT", "ECO"});
    m.Add("GC-ID", "GC_ID");
    m.Add("GC-Type", "GC_Type");
    m.Add("GC-AppID", "GC_AppID");
    for (const auto& [name, type] : columns) {
        // These are not copied as they stand: ProcessData numbers its rows anew, and the other
        // three supply its MaterialGroupID, Thickness and ProcessID.
        if (name == "ID" || name == "MaterialGroupID" || name == "THICKNESS" || name == "MACHINE") {
            continue;
        }
        if (ColumnMapping* mapping = m.Find(name)) {
            mapping->declaredType = type;
        } else {
            // A column that no rule above names still goes across, under its own name and after
            // the ordered ones, so its data is kept.
            m.Append(name, type);
        }
    }
    return m;
}

}  // namespace

// The steps run parents first: Processes and MaterialGroups must exist before ProcessData is
// filled, and ProcessData before the two speed tables can look up its new IDs. `kKept` lists the
// six tables these steps build.
void RestructureStraightDatabase(Restructuring& run) {
    static const std::vector<std::string> kKept = {"Processes",   "MaterialGroups", "ProcessData",
                                                   "RSpeedFactor", "SpeedRules",     "VersionHistory"};
    RunRestructuringFrame(run, true, kKept, [](Restructuring& r) {
        r.Step("DROP TABLE Thickness", "Failed to drop Thickness table: ");
        r.Step("DROP TABLE Material", "Failed to drop Material table: ");
        r.Step("CREATE TABLE Processes (ID INTEGER PRIMARY KEY,Name TEXT NOT NULL UNIQUE,Type INTEGER NOT NULL)",
               "Failed to create Processes table: ");
        // No ID is given, so SQLite assigns it. The names stay untrimmed because the later joins
        // compare them with MACHINE values as stored.
        r.Step("INSERT INTO Processes (Name, Type) SELECT MACHINE, ProcessType FROM MACHINE",
               "Failed to copy Processes table: ");
        r.Step("DROP TABLE MACHINE", "Failed to drop MACHINE table: ");
        r.Step("ALTER TABLE MaterialGroups RENAME TO MaterialGroupsOld", "Failed to rename MaterialGroups table: ");
        r.Step("CREATE TABLE MaterialGroups (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL UNIQUE, Type INTEGER NOT NULL)",
               "Failed to create MaterialGroups table: ");
        // IDs are kept, so MaterialGroupID values in the other tables stay right. Two names that
        // differ just in trailing blanks become equal and break UNIQUE, which fails the step.
        r.Step("INSERT INTO MaterialGroups (ID, Name, Type) SELECT ID, RTRIM(Name), Type FROM MaterialGroupsOld",
               "Failed to copy MaterialGroups table: ");

        // Target names are quoted and sources qualified, so a column with a
        // blank, a hyphen or ";" keeps its name and cannot change the text.
        MappingList mappings = BuildColumnMappings(r.catalog.Columns("Process Data"));
        std::string definition =
            "CREATE TABLE ProcessData (ID INTEGER PRIMARY KEY, MaterialGroupID INTEGER NOT NULL, "
            "Thickness REAL NOT NULL, ProcessID INTEGER NOT NULL";
        std::string targets = "MaterialGroupID, Thickness, ProcessID";
        // The old thickness may be text with a decimal comma: '2,5' becomes '2.5' and then 2.5,
        // while a plain CAST would stop at the comma and give 2.0. The joins of the speed tables
        // must repeat this expression to compare equal with the stored value.
        std::string sources = "MaterialGroupID, CAST(REPLACE(THICKNESS, ',', '.') AS REAL), Processes.ID";
        for (const ColumnMapping& m : mappings.list()) {
            if (m.declaredType.empty()) {
                continue;
            }
            // The type goes into the statement as raw text, unlike the quoted names, so one that
            // is not plain stops the conversion.
            if (!IsPlainDeclaredType(m.declaredType)) {
                throw std::runtime_error("Failed to create ProcessData table: unsupported type of column " +
                                         m.source);
            }
            std::string target = QuoteIdentifier(m.target);
            std::string source = "\"Process Data\"." + QuoteIdentifier(m.source);
            definition += ", " + target + " " + m.declaredType;
            targets += ", " + target;
            // Just the exact type TEXT is trimmed; a VARCHAR(10) column, say, is copied unchanged.
            sources += ", " + (m.declaredType == "TEXT" ? "RTRIM(" + source + ")" : source);
        }
        definition +=
            ", UNIQUE(MaterialGroupID, Thickness, ProcessID), FOREIGN KEY (MaterialGroupID) REFERENCES "
            "MaterialGroups(ID), FOREIGN KEY (ProcessID) REFERENCES Processes(ID))";
        r.Step(definition, "Failed to create ProcessData table: ");
        // A row whose MACHINE matches no process drops out of the inner join. Two rows equal in
        // group, process and converted thickness, such as '2,5' and '2.5', violate UNIQUE and fail
        // the step.
        r.Step("INSERT INTO ProcessData (" + targets + ") SELECT " + sources +
                   " FROM [Process Data] INNER JOIN Processes ON MACHINE = Processes.Name",
               "Failed to copy ProcessData table: ");
        r.Step("DROP TABLE [Process Data]", "Failed to drop ProcessData table: ");

        r.Step("ALTER TABLE RSpeedFactor RENAME TO RSpeedFactorOld", "Failed to rename RSpeedFactor table: ");
        r.Step("CREATE TABLE RSpeedFactor (ID INTEGER PRIMARY KEY, ProcessDataID INTEGER NOT NULL, MaxArea REAL NOT "
               "NULL, Factor REAL NOT NULL, FOREIGN KEY (ProcessDataID) REFERENCES ProcessData(ID), "
               "UNIQUE(ProcessDataID, MaxArea))",
               "Failed to create RSpeedFactor table: ");
        // The old key of group, thickness and machine is replaced by the new ProcessData ID; rows
        // without a match are dropped. Rows with the same ID and MaxArea collapse into one with
        // the larger factor, so 0.8 and 0.9 give 0.9; without the grouping they would break
        // UNIQUE.
        r.Step("INSERT INTO RSpeedFactor (ProcessDataID, MaxArea, Factor) SELECT pd.ID, rsf.MaxArea, "
               "MAX(rsf.Factor) FROM RSpeedFactorOld rsf INNER JOIN Processes proc ON rsf.MACHINE = proc.Name "
               "INNER JOIN ProcessData pd ON rsf.MaterialGroupID = pd.MaterialGroupID   AND "
               "CAST(REPLACE(rsf.THICKNESS, ',', '.') AS REAL) = pd.Thickness   AND proc.ID = pd.ProcessID GROUP "
               "BY pd.ID, rsf.MaxArea",
               "Failed to copy RSpeedFactor table: ");
        r.Step("DROP TABLE RSpeedFactorOld", "Failed to drop RSpeedFactor table: ");

        r.Step("ALTER TABLE SpeedRules RENAME TO SpeedRulesOld", "Failed to rename SpeedRules table: ");
        r.Step("CREATE TABLE SpeedRules (ID INTEGER PRIMARY KEY, ProcessDataID INTEGER NOT NULL, TechType INTEGER "
               "NOT NULL, ContType INTEGER NOT NULL, DistBase INTEGER NOT NULL, DistFactor INTEGER NOT NULL, "
               "SpeedFactor INTEGER NOT NULL, FOREIGN KEY (ProcessDataID) REFERENCES ProcessData(ID))",
               "Failed to create SpeedRules table: ");
        // Same lookup without grouping: SpeedRules has no UNIQUE constraint, so repeated rules are
        // all carried over.
        r.Step("INSERT INTO SpeedRules (ProcessDataID, TechType, ContType, DistBase, DistFactor, SpeedFactor) "
               "SELECT pd.ID, sr.TechType, sr.ContType, sr.DistBase, sr.DistFactor, sr.SpeedFactor FROM "
               "SpeedRulesOld sr INNER JOIN Processes proc ON sr.MACHINE = proc.Name INNER JOIN ProcessData pd ON "
               "sr.MaterialGroupID = pd.MaterialGroupID   AND CAST(REPLACE(sr.THICKNESS, ',', '.') AS REAL) = "
               "pd.Thickness   AND proc.ID = pd.ProcessID",
               "Failed to copy SpeedRules table: ");
        r.Step("DROP TABLE SpeedRulesOld", "Failed to drop SpeedRulesOld table: ");

        r.Step("ALTER TABLE VersionHistory RENAME TO VersionHistoryOld", "Failed to rename VersionHistory table: ");
        r.Step("CREATE TABLE VersionHistory (Version TEXT NOT NULL,Comment TEXT NOT NULL,Created TEXT NOT NULL)",
               "Failed to create VersionHistory table: ");
        r.Step("INSERT INTO VersionHistory (Version, Comment, Created) SELECT RTRIM(Version), Comment, Created FROM "
               "VersionHistoryOld",
               "Failed to copy VersionHistory table: ");
        r.Step("DROP TABLE VersionHistoryOld", "Failed to drop VersionHistory table: ");
        // Dropped last because SQLite can redirect foreign keys of the other old tables to the
        // renamed table; by now those tables are gone.
        r.Step("DROP TABLE MaterialGroupsOld", "Failed to drop MaterialGroupsOld table: ");
    });
}

}  // namespace setup::converter
