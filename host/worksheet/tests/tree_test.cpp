// The worksheet tree widget: what it lists, its keys, menus and commands,
// with a stand-in for the frame and the views.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <memory>

#include "property_dialogs.h"
#include "sheets_tree.h"
#include "host/worksheet/tests/support.h"

namespace worksheet {
namespace {

// A real tree widget runs against this in-memory host, which hands out its own result and drawing
// and counts the calls coming back. Tests choose a drawing, display mode or tree state first and
// then call RebuildWorksheetTree, because the widget lists items only from a rebuild. They select
// a row by the start of its label, send a key or command, and check the records, the host's
// counters and the labels. Rows do not outlive a rebuild, so a row is looked up again after an
// action that causes one.
class FakeHost final : public WorksheetHost {
public:
    // Read through VisibleDrawing; a test that changes it must rebuild the tree before the rows
    // follow.
    Drawing drawing = Drawing::Plane;
    testing::OwnedResult tech;
    testing::OwnedDrawing space;
    views::DevelopmentDrawing planeStyle;
    views::FigureViewSettings spaceStyle;
    // The counters start at 0 and are not reset, so a test expects running totals or compares with
    // a value saved earlier.
    int redraws = 0, figureDraws = 0, tools = 0, selections = 0;

    Drawing VisibleDrawing() override { return drawing; }
    fw::TechResult& ActiveTechResult() override { return tech.r; }
    fw::SpaceDrawing& ActiveSpaceDrawing() override { return space.d; }
    bool DevelopmentExists() override { return true; }
    void RedrawDevelopment() override { ++redraws; }
    void DrawFigureView() override { ++figureDraws; }
    void CreateDrawingTools() override { ++tools; }
    views::DevelopmentDrawing* PlaneStyle() override { return &planeStyle; }
    views::FigureViewSettings* SpaceStyle() override { return &spaceStyle; }
    void SelectionChanged() override { ++selections; }
};

// Supplies a shown widget on the sample sheets and the sample 3D drawing. The tree is still
// unbuilt when a test body starts, which leaves room to set modes and states that the first
// rebuild reads.
class Tree : public ::testing::Test {
protected:
    // The application object has to exist before any widget is constructed. That is why the tree
    // is a pointer filled here and not a plain member, which would be constructed before SetUp
    // runs.
    void SetUp() override {
        testing::App();
        testing::BuildSample(host.tech.r);
        testing::BuildSampleDrawing(host.space.d);
        tree = std::make_unique<CSheetsTreeCtrl>(host);
        tree->resize(400, 600);
        tree->show();
    }
    // The listed item whose label starts with `text` (depth first).
    QTreeWidgetItem* ItemStarting(const QString& text, QTreeWidgetItem* under = nullptr) {
        // A null `under` means the top level. An item is tested before its children and the first
        // match wins, so the prefix must be long enough to be unique: the part's contour and the
        // sheet's are both "Polygonzug : 1", and only "inkl. 4" or "inkl. 5" tells them apart.
        const int n = under ? under->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < n; ++i) {
            QTreeWidgetItem* it = under ? under->child(i) : tree->topLevelItem(i);
            if (it->text(0).startsWith(text)) return it;
            if (QTreeWidgetItem* found = ItemStarting(text, it)) return found;
        }
        return nullptr;
    }
    // ASSERT_NE needs a void function and leaves only this helper; after a failed lookup the
    // calling test continues with the previous current item.
    void Select(const QString& text) {
        QTreeWidgetItem* it = ItemStarting(text);
        ASSERT_NE(it, nullptr) << text.toStdString();
        tree->setCurrentItem(it);
    }
    // The click is delivered before this returns, so results can be checked on the next line.
    void Key(Qt::Key key) { QTest::keyClick(tree.get(), key); }
    fw::TechSheet& Sheet0() { return host.tech.r.sheets.items[0]; }

    // Declared before the tree because members are destroyed in reverse order: the widget goes
    // first, while the host it was given still exists.
    FakeHost host;
    std::unique_ptr<CSheetsTreeCtrl> tree;
};

TEST_F(Tree, BuildsThePlaneTree) {
    EXPECT_EQ(tree->objectName(), "id4003");
    EXPECT_EQ(tree->font().family(), "Arial");
    tree->RebuildWorksheetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "aktive zweidimensionale Zeichnung");
    EXPECT_EQ(tree->currentItem(), root);
    ASSERT_EQ(root->childCount(), 2);
    // Mode 1: the part, the group, the contour and the one flagged outline
    // vertex of sheet 0.
    QTreeWidgetItem* sheet = root->child(0);
    ASSERT_EQ(sheet->childCount(), 4);
    // Row 3 stands for outline vertex 1, since the four unflagged vertices get no row. A row
    // number is therefore not a vertex index.
    EXPECT_EQ(sheet->child(3)->text(0), "Punkt ( 200.0000, 0.0000 )");
    // With the root selected the path names no sheet; -1 marks an unused level.
    EXPECT_EQ(tree->GetSelectedElementPath().sheet, -1);

    host.drawing = WorksheetHost::Drawing::None;
    tree->RebuildWorksheetTree();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}

// States are set on the result and on sheet 0 but not on the part, so the rebuild opens two levels
// and leaves the third closed.
TEST_F(Tree, ExpansionFollowsTheTreeStates) {
    host.tech.r.treeState = 1;
    Sheet0().treeState = 1;
    tree->RebuildWorksheetTree();
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_TRUE(root->child(0)->isExpanded());
    EXPECT_FALSE(root->child(0)->child(0)->isExpanded());
    // The user's expanding is kept in the record and survives a rebuild.
    root->child(0)->child(0)->setExpanded(true);
    EXPECT_EQ(Sheet0().parts.items[0].treeState, 1);
    // Closing writes 0 to the root's record only. The part keeps its 1, so after the rebuild it is
    // still expanded beneath a closed root.
    root->setExpanded(false);
    EXPECT_EQ(host.tech.r.treeState, 0);
    tree->RebuildWorksheetTree();
    EXPECT_FALSE(tree->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(tree->topLevelItem(0)->child(0)->child(0)->isExpanded());
}

TEST_F(Tree, SelectedPaths) {
    tree->planeDisplayMode = kPlaneComplete;
    tree->RebuildWorksheetTree();
    struct Case {
        const char* label;
        views::TechPath path;
    } cases[] = {
        {"Figur B-1", {0, -1, -1, -1, -1, -1}},
        {"Kontur : 1", {0, 0, -1, -1, -1, -1}},
        {"Polygonzug : 1; inkl. 4", {0, 0, 0, -1, -1, -1}},
        {"Gruppe : 1; inkl. 4", {0, -1, -1, 0, -1, -1}},
        {"Linie : 4", {0, -1, -1, 0, 3, -1}},
        {"Endpunkt der Linie ( 50.0000, 100.0000 )", {0, -1, -1, 0, 3, 1}},
        {"Punkt ( 70.0000, 60.0000 )", {0, -1, 0, -1, -1, 1}},
    };
    for (const Case& c : cases) {
        Select(c.label);
        const views::TechPath p = tree->GetSelectedElementPath();
        EXPECT_EQ(p.sheet, c.path.sheet) << c.label;
        EXPECT_EQ(p.part, c.path.part) << c.label;
        EXPECT_EQ(p.contour, c.path.contour) << c.label;
        EXPECT_EQ(p.group, c.path.group) << c.label;
        EXPECT_EQ(p.line, c.path.line) << c.label;
        EXPECT_EQ(p.vertex, c.path.vertex) << c.label;
        // While the plane drawing is shown, the 3D path stays empty whatever is selected.
        EXPECT_EQ(tree->GetSelectedSpacePath().body, -1);
    }
    // Only a lower bound: how many notifications a selection causes is left open.
    EXPECT_GT(host.selections, 0);
}

TEST_F(Tree, DeleteKey) {
    tree->planeDisplayMode = kPlaneComplete;
    tree->RebuildWorksheetTree();
    // A line's end vertex is not removed.
    Select("Endpunkt der Linie ( 50.0000, 100.0000 )");
    Key(Qt::Key_Delete);
    // A refused removal must leave no trace: all four lines remain and the view is not redrawn.
    EXPECT_EQ(Sheet0().annotationGroups.items[0].lines.count, 4);
    EXPECT_EQ(host.redraws, 0);

    // The count of 5 picks the sheet's contour; the part's own contour has 4 vertices and comes
    // earlier in the tree.
    Select("Polygonzug : 1; inkl. 5");
    Key(Qt::Key_Delete);
    EXPECT_EQ(Sheet0().contours.count, 0);
    EXPECT_EQ(host.redraws, 1);
    // After a removal the root is selected, so the view marks nothing.
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
    EXPECT_EQ(ItemStarting("Polygonzug : 1; inkl. 5"), nullptr);
}

TEST_F(Tree, MenusOfCutAndMarkedElements) {
    tree->RebuildWorksheetTree();
    Select("Figur B-1");
    std::unique_ptr<QMenu> menu(tree->ContextMenuForSelection());
    ASSERT_NE(menu, nullptr);
    // Captures the pointer by reference, so after menu.reset the same lambda searches the new
    // menu. Actions found earlier died with the old one.
    auto action = [&menu](int id) { return menu->findChild<QAction*>(QStringLiteral("id%1").arg(id)); };
    // Stops the test here if the action is missing, since the next lines dereference it.
    ASSERT_NE(action(2031), nullptr);
    EXPECT_TRUE(action(2031)->isChecked());
    EXPECT_FALSE(action(2034)->isChecked());
    EXPECT_TRUE(action(2035)->isChecked());
    EXPECT_NE(action(2023), nullptr);
    EXPECT_NE(action(2021), nullptr);
    // The cut sheet's menu lacks this action, while the punch-marked group's menu below has it and
    // shows it checked.
    EXPECT_EQ(action(2032), nullptr);

    Select("Gruppe : 1; inkl. 4");
    menu.reset(tree->ContextMenuForSelection());
    EXPECT_TRUE(action(2032)->isChecked());
    EXPECT_FALSE(action(2033)->isChecked());
    EXPECT_TRUE(action(2036)->isChecked());
    // Separators are actions too in Qt and are skipped. Comparing the whole list, in menu order,
    // also catches an entry that is disabled unexpectedly.
    QStringList disabled;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && !a->isEnabled()) disabled << a->text();
    EXPECT_EQ(disabled, QStringList({"Element wird gebohrt", "Element wird gezeichnet"}));

    Select("aktive zweidimensionale Zeichnung");
    menu.reset(tree->ContextMenuForSelection());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "&Eigenschaften ...");
}

TEST_F(Tree, KindAndGoodSideCommands) {
    tree->RebuildWorksheetTree();
    Select("Gruppe : 1; inkl. 4");
    // Kept to detect a rebuild, which would replace the rows and make a different item current.
    QTreeWidgetItem* selected = tree->currentItem();
    tree->RunCommand(kCmdPowder);
    EXPECT_EQ(Sheet0().annotationGroups.items[0].kind, fw::kKindPowder);
    tree->RunCommand(kCmdGoodLeft);
    EXPECT_EQ(Sheet0().annotationGroups.items[0].goodSide, fw::kGoodSideLeft);
    EXPECT_EQ(host.redraws, 2);
    // The tree is not rebuilt: the same item stays selected.
    EXPECT_EQ(tree->currentItem(), selected);
    // On other items the commands do nothing.
    Select("aktive zweidimensionale Zeichnung");
    tree->RunCommand(kCmdCut);
    // Still 2, one for each command on the group: a command that does not apply must not redraw
    // either.
    EXPECT_EQ(host.redraws, 2);
    // The edits survive the rebuild that follows a refit of the view.
    tree->resize(200, 300);
    // The rebuild reads the records again, so the edit lasts only because the command wrote to the
    // group's record and not just to the row.
    tree->RebuildWorksheetTree();
    EXPECT_EQ(Sheet0().annotationGroups.items[0].kind, fw::kKindPowder);
}

// Renaming starts from the name the label shows: the element's own, else
// its position (or a sheet's code); the edited text becomes its name, and
// an unchanged text leaves it without one.
TEST_F(Tree, RenameStartsFromTheShownName) {
    tree->RebuildWorksheetTree();
    // Selects the row, starts the rename and returns the line editor found by its object name, or
    // null when none was opened.
    auto rename = [&](const QString& label) {
        Select(label);
        tree->RunCommand(kCmdRename);
        return tree->findChild<QLineEdit*>(QStringLiteral("labelEditor"));
    };
    QLineEdit* editor = rename("Polygonzug : 1; inkl. 5");
    ASSERT_NE(editor, nullptr);
    // The editor holds just the name portion of the label, here the position, without the type
    // word or the vertex count.
    EXPECT_EQ(editor->text(), "1");
    editor->setText("Loch");
    QTest::keyClick(editor, Qt::Key_Return);
    // The edit is committed from the event loop: wait for it, however busy
    // the machine.
    QTest::qWaitFor([&] { return ItemStarting("Polygonzug : Loch; inkl. 5 Punkt(e)") != nullptr; }, 10000);
    // Must come before the next check, which builds a string from this pointer.
    ASSERT_NE(Sheet0().contours.items[0].name, nullptr);
    EXPECT_EQ(std::u16string(Sheet0().contours.items[0].name), u"Loch");
    EXPECT_EQ(tree->currentItem(), ItemStarting("Polygonzug : Loch; inkl. 5 Punkt(e)")) << "still chosen";

    editor = rename("Figur B-1");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "B-1");
    QTest::keyClick(editor, Qt::Key_Return);
    // There is no change to wait for when nothing should happen, so a fixed pause gives the event
    // loop time for the commit.
    QTest::qWait(50);
    EXPECT_EQ(Sheet0().name, nullptr) << "the shown code is not stored as a name";

    // The root's editor starts with the drawing name.
    SetRecordName(host.tech.r.name, u"ROHR");
    tree->RebuildWorksheetTree();
    editor = rename("aktive zweidimensionale Zeichnung");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "ROHR");
}

// A rebuild after an edit in a point dialog keeps what the user opened
// (triangles and lines have no tree state of their own) and the chosen
// item; every label shows whole as its tooltip.
TEST_F(Tree, RebuildKeepsExpansionAndSelection) {
    host.drawing = WorksheetHost::Drawing::Space;
    tree->spaceDisplayMode = kSpaceComplete;
    tree->RebuildWorksheetTree();
    // Both triangles of face 0 have a corner at these coordinates; the depth-first search returns
    // the one in the first triangle.
    QTreeWidgetItem* corner = ItemStarting("Punkt ( 2.0000, 0.0000, 0.0000 )");
    ASSERT_NE(corner, nullptr);
    for (QTreeWidgetItem* up = corner->parent(); up; up = up->parent()) up->setExpanded(true);
    tree->setCurrentItem(corner);
    // Takes the place of running the dialog modally, which would block the test: it fills in a
    // field, clicks the button and returns the dialog's result. The comma in "2,5" is read as a
    // decimal separator, giving 2.5000 in the new label.
    tree->runDialog = [](QDialog& d) {
        d.findChild<QLineEdit*>("id5002")->setText("2,5");
        d.findChild<QPushButton*>("id5991")->click();
        return d.result();
    };
    Key(Qt::Key_Return);
    EXPECT_EQ(host.figureDraws, 1);
    // Found by its new label, because the rebuild has replaced the row `corner` pointed to.
    QTreeWidgetItem* moved = ItemStarting("Punkt ( 2.5000, 0.0000, 0.0000 )");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(tree->currentItem(), moved);
    for (QTreeWidgetItem* up = moved->parent(); up; up = up->parent())
        EXPECT_TRUE(up->isExpanded()) << up->text(0).toStdString();

    // Visits collapsed rows as well, so the tooltip check covers the whole tree.
    QTreeWidgetItemIterator it(tree.get());
    for (; *it; ++it) EXPECT_EQ((*it)->toolTip(0), (*it)->text(0));

    // The 2D tree too: a vertex under a line, edited, stays chosen and shown.
    host.drawing = WorksheetHost::Drawing::Plane;
    tree->planeDisplayMode = kPlaneComplete;
    tree->RebuildWorksheetTree();
    QTreeWidgetItem* end = ItemStarting("Endpunkt der Linie ( 50.0000, 100.0000 )");
    ASSERT_NE(end, nullptr);
    for (QTreeWidgetItem* up = end->parent(); up; up = up->parent()) up->setExpanded(true);
    tree->setCurrentItem(end);
    // Only y is typed in, so x must stay at 50 in the label looked up below.
    tree->runDialog = [](QDialog& d) {
        d.findChild<QLineEdit*>("id5003")->setText("90");
        d.findChild<QPushButton*>("id5991")->click();
        return d.result();
    };
    Key(Qt::Key_Return);
    QTreeWidgetItem* edited = ItemStarting("Endpunkt der Linie ( 50.0000, 90.0000 )");
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(tree->currentItem(), edited);
    EXPECT_TRUE(edited->parent()->isExpanded()) << "the line stays open";
}

TEST_F(Tree, PropertiesOfTheRootAndOfAVertex) {
    tree->RebuildWorksheetTree();
    QString opened;
    // One handler serves both dialogs. The radio button is used where it exists, and the
    // coordinate is typed only into the dialog named id3006, so that a field with the same name
    // elsewhere is left alone.
    tree->runDialog = [&opened](QDialog& d) {
        opened = d.objectName();
        if (auto* full = d.findChild<QRadioButton*>("id5124")) full->setChecked(true);
        if (auto* x = d.findChild<QLineEdit*>("id5002"); x && d.objectName() == "id3006") x->setText("210");
        d.findChild<QPushButton*>("id5991")->click();
        return d.result();
    };
    // No selection is needed first, because the rebuild has made the root current.
    Key(Qt::Key_Return);
    EXPECT_EQ(opened, "id3008");
    EXPECT_EQ(tree->planeDisplayMode, kPlaneComplete);
    EXPECT_EQ(host.planeStyle.pointMarkerMode, 3);
    EXPECT_EQ(host.tools, 1);
    EXPECT_EQ(host.redraws, 1);
    // Rebuilt in the complete mode: lines are listed now.
    EXPECT_NE(ItemStarting("Linie : 4, Knickwinkel = 91.3"), nullptr);

    Select("Punkt ( 200.0000, 0.0000 )");
    Key(Qt::Key_Return);
    EXPECT_EQ(opened, "id3006");
    EXPECT_DOUBLE_EQ(Sheet0().outline.items[1].x, 210);
    // Editing the coordinate must keep the vertex's bend stop flag.
    EXPECT_EQ(Sheet0().outline.items[1].flags, fw::kVertexBendStop);
    EXPECT_NE(ItemStarting("Punkt ( 210.0000, 0.0000 )"), nullptr);

    // Cancelled: nothing changes, nothing is redrawn.
    tree->runDialog = [](QDialog&) { return int(QDialog::Rejected); };
    // Saved because the two accepted dialogs above have already raised the counter.
    const int redraws = host.redraws;
    Select("aktive zweidimensionale Zeichnung");
    tree->RunCommand(kCmdProperties);
    EXPECT_EQ(host.redraws, redraws);
}

TEST_F(Tree, TheSpaceTree) {
    host.drawing = WorksheetHost::Drawing::Space;
    tree->RebuildWorksheetTree();
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "aktive dreidimensionale Zeichnung");
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->childCount(), 3);
    EXPECT_EQ(root->child(0)->child(0)->childCount(), 0);  // standard mode: no triangles

    tree->spaceDisplayMode = kSpaceComplete;
    tree->RebuildWorksheetTree();
    // Corner b of the first triangle is at (2, 0, 0), hence corner 1 in the path: a, b and c count
    // from 0.
    Select("Punkt ( 2.0000, 0.0000, 0.0000 )");
    const views::SpaceSelection p = tree->GetSelectedSpacePath();
    EXPECT_EQ(p.body, 0);
    EXPECT_EQ(p.face, 0);
    EXPECT_EQ(p.triangle, 0);
    EXPECT_EQ(p.corner, 1);
    EXPECT_EQ(tree->GetSelectedElementPath().sheet, -1);

    // Removes the face at index 1, which has one triangle. The empty third face moves up and is
    // then listed as number 2.
    Select("Fläche : 2");
    Key(Qt::Key_Delete);
    EXPECT_EQ(host.space.d.bodies.items[0].faces.count, 2);
    EXPECT_EQ(host.figureDraws, 1);
    // A removal in the 3D drawing redraws the figure view and leaves the development alone.
    EXPECT_EQ(host.redraws, 0);
    EXPECT_NE(ItemStarting("Fläche : 2 - leer"), nullptr);

    QString opened;
    tree->runDialog = [&opened](QDialog& d) {
        opened = d.objectName();
        d.findChild<QPushButton*>("id5991")->click();
        return d.result();
    };
    // Opens the settings without selecting the root first. The accepted dialog brings the figure
    // draws to 2, after the one caused by the removal.
    tree->OpenDrawingSettings();
    EXPECT_EQ(opened, "id3005");
    EXPECT_EQ(host.figureDraws, 2);
}

}  // namespace
}  // namespace worksheet
