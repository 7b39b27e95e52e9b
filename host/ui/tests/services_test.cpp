// The program's services over the real figure files: a figure description
// read into the calculation input, its last-used values in the temporary
// folder, and the parameter files of the load and save commands.
#include "calc_state.h"
#include "program_services.h"
#include "prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace ui;

namespace {

// Each test gets a fresh folder that is both TMPDIR and the current directory, so "rohr.inf"
// resolves there by its bare name and last-used files cannot mix with the user's own.
class Services : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The old TMPDIR and directory are kept before they are replaced, since TearDown puts both
        // back for the tests that follow.
        oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", dir.path().toUtf8());
        oldCwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        WriteFigure("rohr.inf", "calc001000.so");
        WriteFigure("bogen.inf", "calc070000.so");
    }
    void TearDown() override {
        // The process leaves the folder here because dir deletes it when the fixture's members are
        // destroyed, which is after TearDown.
        QDir::setCurrent(oldCwd);
        qputenv("TMPDIR", oldTmp);
    }
    // Both figures get the same two parameters and one option and differ only in the plug-in they
    // name, so when one figure refuses the other's values, the plug-in alone decides it. The file
    // is closed when f goes out of scope.
    void WriteFigure(const char* name, const char* plugin) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("-PROGRAM:\n-FILE CALCULATE:                ") + plugin +
                "\n-NUMBER OF PARAMETERS:          2\n"
                "-PARAMETER CONTENT:             1,ALWAYS,DECIMAL,100,Diameter,L*UNITY\n"
                "-PARAMETER CONTENT:             2,ALWAYS,LISTING,1,Form,round|square|\n"
                "-NUMBER OF OPTIONS:             1\n"
                "-OPTION CONTENT:                3,HIDDEN,PRCINTG 4,0,Units,\n"
                "-NUMBER OF CONDITIONS:          0\n"
                "-END OF INFORMATION:\n");
    }
    // in and services hold references into state, so state has to be declared, and thereby
    // constructed, before them.
    host::CalcState state;
    fw::CalcInput& in = state.input;
    ProgramServices services{state};
    QTemporaryDir dir;
    QByteArray oldTmp;
    QString oldCwd;
};

TEST_F(Services, LastUsedValuesComeBackWithTheFigure) {
    ASSERT_TRUE(services.ReadDescriptionFile("rohr.inf"));
    ASSERT_EQ(in.parameterCount, 2);
    EXPECT_EQ(in.parameters[0].value, 100);
    in.parameters[0].value = 123.5;
    in.parameters[1].choiceIndex = 0;
    services.WriteLastUsedParameters("rohr.inf");
    EXPECT_TRUE(QFile::exists(dir.filePath("Plenix_Last_Used_Parameters_rohr.QMtmp")));

    // Freeing and reading again brings back the default 100, which shows that the 123.5 below
    // comes from the last-used file and not from memory.
    services.FreeFigureTables();
    EXPECT_EQ(in.parameters, nullptr);
    ASSERT_TRUE(services.ReadDescriptionFile("rohr.inf"));
    EXPECT_EQ(in.parameters[0].value, 100);
    services.ReadLastUsedParameters("rohr.inf");
    EXPECT_EQ(in.parameters[0].value, 123.5);
    EXPECT_EQ(in.parameters[1].choiceIndex, 0);
    EXPECT_FALSE(services.ReadDescriptionFile("fehlt.inf"));
}

TEST_F(Services, ParameterFilesOfTheCommands) {
    ASSERT_TRUE(services.ReadDescriptionFile("rohr.inf"));
    in.parameters[0].value = 77;
    const QString file = dir.filePath("werte.QMinf");
    EXPECT_TRUE(services.WriteParameterFile(file));
    EXPECT_FALSE(services.WriteParameterFile(dir.filePath("no/such/folder.QMinf")));
    // A value other than 77 is set first, so that the load has something to overwrite.
    in.parameters[0].value = 1;
    EXPECT_EQ(services.ReadParameterFile(file), ParameterFileResult::Loaded);
    EXPECT_EQ(in.parameters[0].value, 77);
    EXPECT_EQ(services.ReadParameterFile(dir.filePath("fehlt.QMinf")), ParameterFileResult::CannotOpen);
    // Another plug-in: the file belongs to another figure and loads nothing.
    ASSERT_TRUE(services.ReadDescriptionFile("bogen.inf"));
    QString filePlugin;
    EXPECT_EQ(services.ReadParameterFile(file, &filePlugin), ParameterFileResult::OtherFigure);
    EXPECT_EQ(filePlugin, "calc001000.so");
    // The file holds 77; bogen's default of 100 shows that the refused load copied nothing.
    EXPECT_EQ(in.parameters[0].value, 100);
    QFile text(dir.filePath("notiz.QMinf"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The file opens and is refused for its content, so the result differs from CannotOpen.
    text.write(QByteArray(700, 'a'));
    text.close();
    EXPECT_EQ(services.ReadParameterFile(text.fileName()), ParameterFileResult::NotParameterFile);
}

// At start-up a damaged or foreign last-used file leaves the defaults
// without a word: the user did not choose it.
TEST_F(Services, AnUnusableLastUsedFileIsDroppedSilently) {
    platform::RecordingPrompts prompts;
    platform::ScopedBackend<platform::Prompts> usePrompts(prompts);
    ASSERT_TRUE(services.ReadDescriptionFile("bogen.inf"));
    in.parameters[0].value = 5;
    services.WriteLastUsedParameters("rohr.inf");  // values of another figure under rohr's name
    QFile damaged(dir.filePath("Plenix_Last_Used_Parameters_bogen.QMtmp"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(10, 'x'));
    damaged.close();
    // rohr meets the foreign values (5, written while bogen was loaded) and bogen meets the ten
    // damaged bytes; both keep 100.
    for (const char* figure : {"rohr.inf", "bogen.inf"}) {
        SCOPED_TRACE(figure);
        ASSERT_TRUE(services.ReadDescriptionFile(figure));
        services.ReadLastUsedParameters(figure);
        EXPECT_EQ(in.parameters[0].value, 100);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

}  // namespace
