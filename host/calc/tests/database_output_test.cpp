/*
 * Tests how the choice of sheets for the database is prepared and applied. PrepareDatabaseChoice
 * turns the options and a technology result into a dialog with one row per sheet, or into nothing
 * when a needed option is absent. ApplyDatabaseChoice writes the checked rows back as saved marks.
 * The fixture owns all the data, and the input and results only point into it.
 */
#include "database_output.h"

#include <gtest/gtest.h>

#include <vector>

#include "sample_results.h"

namespace host {
namespace {

// Options with the roles the database output needs: 1 and 2 with choices,
// then 4, 5 and 6.
class DatabaseOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The position is the option's index. Option 2 carries its role as -2, and the tests
        // expect it to serve as role 2, so the sign must not matter to the search.
        const int roles[] = {0, 1, -2, 4, 5, 6};
        options_.resize(6);
        for (size_t i = 0; i < options_.size(); ++i) options_[i].roleCode = roles[i];
        options_[1].choices = choices_.data();
        options_[2].choices = choices_.data();
        input_.optionCount = int(options_.size());
        input_.options = options_.data();
    }
    // The result borrows sheets_ and must not be freed. Tests change a sheet through sheets_
    // afterwards and the result sees it; the next call of this function invalidates earlier
    // results.
    fw::TechResult Sheets(std::initializer_list<std::pair<int, int>> groupsAndPieces) {
        sheets_.clear();
        for (auto [group, piece] : groupsAndPieces) {
            fw::TechSheet s{};
            s.group = group;
            s.number = piece;
            sheets_.push_back(s);
        }
        fw::TechResult tech{};
        tech.sheets = {int32_t(sheets_.size()), sheets_.data()};
        return tech;
    }
    std::vector<std::u16string> Names(const DatabaseChoice& c) {
        std::vector<std::u16string> names;
        for (const DatabaseRow& r : c.rows) names.push_back(r.name);
        return names;
    }

    std::u16string choices_ = u"Pulver|Körner";
    std::vector<fw::OptionRecord> options_;
    std::vector<fw::TechSheet> sheets_;
    fw::CalcInput input_{};
};

TEST_F(DatabaseOutputTest, RowsAreNamedByGroupLetterAndPiece) {
    fw::TechResult tech = Sheets({{1, 0}, {1, 1}, {2, 0}});
    auto choice = PrepareDatabaseChoice(input_, tech);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->dialogId, kDialogInnerSurface);
    EXPECT_FALSE(choice->markingBoxes);
    // Groups count from 1 and pieces from 0: group 1 with piece 1 becomes A-2, and group 2 with
    // piece 0 becomes B-1.
    EXPECT_EQ(Names(*choice), (std::vector<std::u16string>{u"Figur A-1", u"Figur A-2", u"Figur B-1"}));
    for (const DatabaseRow& r : choice->rows) {
        EXPECT_TRUE(r.checked);
        EXPECT_EQ(r.statusId, kIdNotSaved);
    }

    // Named strings, since the result and the sheet store only pointers to the characters. A
    // sheet's own name replaces both the drawing name and the letter with its number.
    std::u16string drawing = u"ROHR";
    std::u16string own = u"Mantel";
    tech.name = drawing.data();
    sheets_[2].name = own.data();
    tech.surface = 1;
    choice = PrepareDatabaseChoice(input_, tech);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->dialogId, kDialogOuterSurface);
    EXPECT_TRUE(choice->markingBoxes);
    EXPECT_EQ(Names(*choice), (std::vector<std::u16string>{u"Figur : ROHR A-1", u"Figur : ROHR A-2",
                                                           u"Figur : Mantel"}));
}

TEST_F(DatabaseOutputTest, SavedSheetsStartUncheckedAndOkMarksTheCheckedOnes) {
    fw::TechResult tech = Sheets({{1, 0}, {1, 1}, {1, 2}});
    sheets_[0].saved = -1;
    auto choice = PrepareDatabaseChoice(input_, tech);
    ASSERT_TRUE(choice);
    EXPECT_FALSE(choice->rows[0].checked);
    EXPECT_EQ(choice->rows[0].statusId, kIdSaved);
    // One mark more than there are sheets; the surplus must be ignored. The unchecked second sheet
    // keeps its 0, and the checked third one changes from 0 to -1.
    ApplyDatabaseChoice(tech, {true, false, true, true});
    EXPECT_EQ(sheets_[0].saved, -1);
    EXPECT_EQ(sheets_[1].saved, 0);
    EXPECT_EQ(sheets_[2].saved, -1);
}

TEST_F(DatabaseOutputTest, AMissingOptionRoleShowsNoDialog) {
    const fw::TechResult tech = Sheets({{1, 0}});
    options_[4].roleCode = 0;  // no role 5
    EXPECT_FALSE(PrepareDatabaseChoice(input_, tech));
    // Each defect is undone before the next is made, so each refusal has a single cause. The final
    // success shows that the restored options are sufficient.
    options_[4].roleCode = 5;
    options_[2].choices = nullptr;  // role 2 without choices
    EXPECT_FALSE(PrepareDatabaseChoice(input_, tech));
    options_[2].choices = choices_.data();
    EXPECT_TRUE(PrepareDatabaseChoice(input_, tech));
}

}  // namespace
}  // namespace host
