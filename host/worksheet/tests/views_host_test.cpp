// The tree on the real development view: the view marks the tree's
// selection, a recalculation rebuilds the tree, and neither a resize nor a
// print recalculates, so the tree's edits stay.
#include <gtest/gtest.h>

#include <QTest>

#include "print_target.h"
#include "host/worksheet/tests/support.h"
#include "views_host.h"

namespace worksheet {
namespace {

class ViewsHost : public ::testing::Test {
protected:
    void SetUp() override {
        testing::BuildSample(result.r);
        view.SetResult(&result.r);
        view.SetRecalculation([this](int& geometry, int& technology) {
            ++calculations;
            geometry = technology = 0;
            return true;
        });
        view.resize(600, 400);
        view.show();
        tree.show();
        ConnectWorksheetTree(tree, &view, nullptr);
        // The first paint calculates once, however late a loaded machine
        // paints.
        for (int waited = 0; waited < 5000 && calculations == 0; waited += 10) QTest::qWait(10);
        QTest::qWait(20);
    }
    QTreeWidgetItem* Item(const QString& start) {
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if ((*it)->text(0).startsWith(start)) return *it;
        return nullptr;
    }

    // The application exists before the widgets below are made.
    struct AppFirst {
        AppFirst() { testing::App(); }
    } app;
    testing::OwnedResult result;
    host::CalcState state;
    views::CFoldedViewCtrl view;
    ViewsWorksheetHost host{state, &view, nullptr};
    CSheetsTreeCtrl tree{host};
    int calculations = 0;
};

TEST_F(ViewsHost, TheViewMarksTheTreesSelection) {
    ASSERT_EQ(calculations, 1);
    EXPECT_EQ(host.VisibleDrawing(), WorksheetHost::Drawing::Plane);
    EXPECT_EQ(host.PlaneStyle(), &view.Drawing());
    EXPECT_EQ(&host.ActiveTechResult(), &result.r);
    tree.RebuildWorksheetTree();
    tree.setCurrentItem(Item("Kontur : 1"));
    // The selection source the view asks at its next drawing.
    views::TechPath path = tree.GetSelectedElementPath();
    EXPECT_EQ(path.sheet, 0);
    EXPECT_EQ(path.part, 0);

    view.hide();
    EXPECT_EQ(host.VisibleDrawing(), WorksheetHost::Drawing::None);
}

TEST_F(ViewsHost, ARecalculationRebuildsTheTree) {
    tree.RebuildWorksheetTree();
    ASSERT_EQ(tree.topLevelItem(0)->childCount(), 2);
    fw::AppendTechSheet(&result.r)->group = 3;
    emit view.Recalculated();
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 3);
}

TEST_F(ViewsHost, EditsSurviveResizeAndPrint) {
    tree.RebuildWorksheetTree();
    tree.setCurrentItem(Item("Gruppe : 1; inkl. 4"));
    tree.RunCommand(kCmdPowder);
    tree.setCurrentItem(Item("Polygonzug : 1; inkl. 5"));
    tree.RunCommand(kCmdRemove);
    QTest::qWait(20);

    view.resize(300, 200);
    QTest::qWait(50);
    platform::ImagePrintTarget target(210, 297, 1);
    platform::Install<platform::PrintTarget>(&target);
    EXPECT_TRUE(PrintDevelopment(view, true));
    EXPECT_TRUE(PrintDevelopment(view, false));
    platform::Install<platform::PrintTarget>(nullptr);
    QTest::qWait(50);

    EXPECT_EQ(calculations, 1);
    EXPECT_EQ(result.r.sheets.items[0].annotationGroups.items[0].kind, fw::kKindPowder);
    EXPECT_EQ(result.r.sheets.items[0].contours.count, 0);
    // Drawings and tables: sheet 0 (page, outline table, the bend tables of
    // its group and of its part's second group), sheet 1 (page, outline
    // table); then the one page of all drawings.
    EXPECT_EQ(target.pages.size(), 7u);
}

// Without a development view, or before it has a result, the tree edits the
// results of the calculation state it was given.
TEST(ViewsHostState, TheTreeFallsBackOnTheStatesResults) {
    testing::App();
    host::CalcState state;
    ViewsWorksheetHost alone{state, nullptr, nullptr};
    EXPECT_EQ(&alone.ActiveTechResult(), &state.techResult);
    EXPECT_EQ(&alone.ActiveSpaceDrawing(), &state.spaceDrawing);

    views::CFoldedViewCtrl view;
    ViewsWorksheetHost withView{state, &view, nullptr};
    EXPECT_EQ(&withView.ActiveTechResult(), &state.techResult);
    testing::OwnedResult other;
    view.SetResult(&other.r);
    EXPECT_EQ(&withView.ActiveTechResult(), &other.r);
    view.UseCalcState(state);
    EXPECT_EQ(view.Result(), &state.techResult);
    EXPECT_EQ(&withView.ActiveTechResult(), &state.techResult);
}

}  // namespace
}  // namespace worksheet
