// Debian's mdbtools driver: its registration, and the connection failure
// for a missing or damaged file.  No Jet file can be made on Debian, so a
// real conversion runs only when TALDRIN_MDB_SAMPLE names one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "convert.h"
#include "converter_testing.h"
#include "odbc_driver.h"

namespace setup::converter {
namespace {

using testing::CapturedOutput;
using testing::TempDir;

// Registers the driver twice and reads the file back to show that the second call adds no second
// section.
TEST(MdbTools, DriverIsRegisteredOnceInOdbcinstIni) {
    TempDir dir;
    // Starting from an empty list keeps a driver already registered on the machine from upsetting
    // the first check.
    testing::UseEmptyOdbcInstIni(dir);
    EXPECT_FALSE(IsOdbcDriverRegistered(kDefaultAccessDriver));
    RegisterMdbToolsDriver();
    RegisterMdbToolsDriver();
    EXPECT_TRUE(IsOdbcDriverRegistered(kDefaultAccessDriver));
    std::string ini = testing::FileBytes(dir.Path("odbcinst.ini"));
    EXPECT_NE(ini.find("[MDBTools]"), std::string::npos) << ini;
    EXPECT_NE(ini.find(std::string("Driver=") + MdbToolsDriverPath()), std::string::npos) << ini;
    // First and last match are the same place, so there is one section. This relies on the check
    // above, since two failed searches would be equal too.
    EXPECT_EQ(ini.find("[MDBTools]"), ini.rfind("[MDBTools]"));
}

TEST(MdbTools, MissingOrDamagedFileFailsToConnect) {
    TempDir dir;
    testing::UseEmptyOdbcInstIni(dir);
    RegisterMdbToolsDriver();
    // The stream is a temporary, closed at the end of the statement, so all 4096 bytes are written
    // before the conversion opens the file.
    std::ofstream(dir.Path("damaged.mdb"), std::ios::binary) << std::string(4096, '\x5a');
    for (const char* name : {"missing.mdb", "damaged.mdb"}) {
        CapturedOutput captured;
        try {
            ConvertAccessDatabase(dir.Path(name), dir.Path("out.db"), {}, captured.out);
            ADD_FAILURE() << name;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Failed to connect to .mdb file") << name;
        }
    }
}

TEST(MdbTools, SampleFileConverts) {
    const char* sample = std::getenv("TALDRIN_MDB_SAMPLE");
    // An unset variable and an empty one both skip the test.
    if (sample == nullptr || *sample == '\0') {
        GTEST_SKIP() << "TALDRIN_MDB_SAMPLE names no Access file";
    }
    TempDir dir;
    CapturedOutput captured;
    ConversionSummary summary = ConvertAccessDatabase(sample, dir.Path("out.db"), {}, captured.out);
    // The contents of the sample are not known here, so the checks ask only for at least one table
    // and a sound output file.
    EXPECT_FALSE(summary.tables.empty());
    EXPECT_EQ(testing::QueryOne(dir.Path("out.db"), "PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace setup::converter
