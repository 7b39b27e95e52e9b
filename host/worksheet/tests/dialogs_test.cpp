// The point and drawing property dialogs, driven through their controls.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>

#include <QFontMetrics>

#include <functional>
#include <string>
#include <memory>

#include "property_dialogs.h"
#include "host/worksheet/tests/support.h"

namespace worksheet {
namespace {

// The tests fill the property dialogs through their numbered controls, press OK (5991) or Cancel
// (5992) and then compare the records and styles the dialogs were given. A dialog shows the values
// when it is built, couples number fields with trackbars while open and writes back on OK. Several
// tests reopen a dialog on the same data, so later expectations rest on what an earlier OK stored.
// Refused numbers are reported through the main window passed as parent.
template <class W> W* Control(QWidget& dlg, int id) {
    W* w = dlg.findChild<W*>(QStringLiteral("id%1").arg(id));
    EXPECT_NE(w, nullptr) << "control " << id;
    return w;
}
QLineEdit* Edit(QWidget& d, int id) { return Control<QLineEdit>(d, id); }
QSlider* Trackbar(QWidget& d, int id) { return Control<QSlider>(d, id); }
void Press(QWidget& d, int id) { Control<QPushButton>(d, id)->click(); }

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override { testing::App(); }
};

TEST_F(Dialogs, PlaneSettingsShowTheStyle) {
    testing::OwnedResult res;
    SetRecordName(res.r.name, u"ROHR");
    views::DevelopmentDrawing style;
    // Line detail 3 is the state that the ticked box 5181 stands for; unticked it is stored as 1.
    style.lineDetailMode = 3;
    int mode = kPlaneExtended;
    CPlaneSkizzePropertiesDlg dlg(&res.r, &style, &mode);
    EXPECT_EQ(dlg.windowTitle(), "Einstellungen der Zeichnung");
    EXPECT_EQ(Edit(dlg, 5028)->text(), "ROHR");
    EXPECT_EQ(Edit(dlg, 5029)->text(), "");
    // Row "Pulvern" (128, 128, 0) and the marked style (0, 0, 192, 0.25).
    EXPECT_EQ(Edit(dlg, 5006)->text(), "0.501961");
    // A row holds red, green, blue and width in four consecutive fields from 5002 on, and a
    // field's trackbar has its id plus 150. Field 5006 is therefore the red of the second row,
    // with trackbar 5156. Colour trackbars count in bytes: 128 / 255 shows as 0.501961.
    EXPECT_EQ(Trackbar(dlg, 5156)->value(), 128);
    EXPECT_EQ(Edit(dlg, 5024)->text(), "0.752941");
    EXPECT_EQ(Trackbar(dlg, 5174)->value(), 192);
    EXPECT_EQ(Edit(dlg, 5025)->text(), "0.250000");
    // Widths and marker sizes use a trackbar of 1000 steps for 0 to 1, so 0.25 stands at 250.
    EXPECT_EQ(Trackbar(dlg, 5175)->value(), 250);
    EXPECT_EQ(Trackbar(dlg, 5175)->maximum(), 1000);
    EXPECT_EQ(Edit(dlg, 5026)->text(), "0.400000");
    EXPECT_EQ(Trackbar(dlg, 5177)->value(), 800);
    EXPECT_TRUE(Control<QRadioButton>(dlg, 5123)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(dlg, 5181)->isChecked());
    EXPECT_FALSE(Control<QWidget>(dlg, 5061)->isEnabled());
}

TEST_F(Dialogs, PlaneSettingsCoupleEditsAndTrackbars) {
    testing::OwnedResult res;
    views::DevelopmentDrawing style;
    int mode = 0;
    CPlaneSkizzePropertiesDlg dlg(&res.r, &style, &mode);
    // A typed value moves its trackbar to the nearest position, so that the
    // text a component shows (six decimals) gives its byte again.
    Edit(dlg, 5002)->setText("0.5");
    // 0.5 * 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(Trackbar(dlg, 5152)->value(), 128);
    Edit(dlg, 5002)->setText("0.752941");
    // 0.752941 * 255 is just under 192, so cutting off the fraction would give 191.
    EXPECT_EQ(Trackbar(dlg, 5152)->value(), 192);
    Edit(dlg, 5005)->setText("0,3337");
    // A comma is read as the decimal point, and 333.7 steps round to 334.
    EXPECT_EQ(Trackbar(dlg, 5155)->value(), 334);
    Edit(dlg, 5005)->setText("0.3 mm");  // no number: the trackbar stays
    EXPECT_EQ(Trackbar(dlg, 5155)->value(), 334);
    // Moving the trackbar from code also rewrites the field, here 255 / 255.
    Trackbar(dlg, 5153)->setValue(255);
    EXPECT_EQ(Edit(dlg, 5003)->text(), "1.000000");
    Trackbar(dlg, 5176)->setValue(125);
    EXPECT_EQ(Edit(dlg, 5026)->text(), "0.125000");
}

TEST_F(Dialogs, PlaneSettingsOk) {
    testing::OwnedResult res;
    SetRecordName(res.r.jobName, u"ALT");
    views::DevelopmentDrawing style;
    int mode = kPlaneExtended;
    CPlaneSkizzePropertiesDlg dlg(&res.r, &style, &mode);
    struct Component {
        int edit;
        const char* text;
        int byte;  // expected colour byte
    } components[] = {
        {5002, "1.5", 255},   // clamped to 1, not wrapped to 126
        {5003, "-0.2", 0},    // clamped to 0
        {5004, "0.5", 128},
        {5006, "abc", 128},   // unreadable: the old component stays
    };
    // Colour components outside 0 to 1 are clamped, while widths and marker sizes outside their
    // range keep the old value, as the status bar test shows. The last entry goes to the red of
    // the second row, which was 128.
    for (const Component& c : components) Edit(dlg, c.edit)->setText(c.text);
    Edit(dlg, 5005)->setText("0.5");
    Edit(dlg, 5027)->setText("0,75");
    // The name is stored without its blanks and in capitals, which gives MEINBLECH1.
    Edit(dlg, 5028)->setText("mein  Blech 1");
    // An emptied job name is stored as a null pointer, not as an empty string.
    Edit(dlg, 5029)->setText("");
    // One radio button sets two values: the tree's display mode and the style's point marker mode.
    Control<QRadioButton>(dlg, 5124)->setChecked(true);
    Control<QCheckBox>(dlg, 5181)->setChecked(false);
    Press(dlg, 5991);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(style.styles[0].colour, qRgb(255, 0, 128));
    EXPECT_EQ(qRed(style.styles[1].colour), 128);
    EXPECT_DOUBLE_EQ(style.styles[0].thickness, 0.5);
    EXPECT_DOUBLE_EQ(style.markedVertexMarkerSize, 0.75);
    EXPECT_EQ(mode, kPlaneComplete);
    EXPECT_EQ(style.pointMarkerMode, 3);
    EXPECT_EQ(style.lineDetailMode, 1);
    EXPECT_EQ(std::u16string(res.r.name), u"MEINBLECH1");
    EXPECT_EQ(res.r.jobName, nullptr);
}

TEST_F(Dialogs, PlaneSettingsModes) {
    struct Case {
        int radio;
        bool ends;
        int treeMode, markers, lineDetail;
    } cases[] = {
        {5122, true, kPlaneStandard, 1, 3},
        {5123, false, kPlaneExtended, 2, 1},
        {5124, true, kPlaneComplete, 3, 3},
    };
    // Radio button and check box are independent: the button decides tree mode and markers, the
    // box only the line detail. The dialog is built without a result here, so it has to cope with
    // null.
    for (const Case& c : cases) {
        views::DevelopmentDrawing style;
        // -1 is none of the expected modes, so a mode that OK failed to write would show.
        int mode = -1;
        CPlaneSkizzePropertiesDlg dlg(nullptr, &style, &mode);
        Control<QRadioButton>(dlg, c.radio)->setChecked(true);
        Control<QCheckBox>(dlg, 5181)->setChecked(c.ends);
        Press(dlg, 5991);
        EXPECT_EQ(mode, c.treeMode) << c.radio;
        EXPECT_EQ(style.pointMarkerMode, c.markers) << c.radio;
        EXPECT_EQ(style.lineDetailMode, c.lineDetail) << c.radio;
    }
}

TEST_F(Dialogs, CancelChangesNothing) {
    testing::OwnedResult res;
    SetRecordName(res.r.name, u"A");
    views::DevelopmentDrawing style;
    int mode = kPlaneExtended;
    CPlaneSkizzePropertiesDlg dlg(&res.r, &style, &mode);
    // What is typed stays in the controls until OK, so Cancel has nothing to undo.
    Edit(dlg, 5002)->setText("1");
    Edit(dlg, 5028)->setText("B");
    Control<QRadioButton>(dlg, 5124)->setChecked(true);
    Press(dlg, 5992);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(style.styles[0].colour, qRgb(0, 0, 0));
    EXPECT_EQ(mode, kPlaneExtended);
    EXPECT_EQ(std::u16string(res.r.name), u"A");
}

TEST_F(Dialogs, VertexDialogKeepsTheFlags) {
    fw::ContourVertex v{};
    v.flags = fw::kVertexBendStop2 | fw::kVertexLeadOut;
    v.x = 1.5;
    v.y = -2;
    CPlanePointPropertiesDlg dlg(&v);
    EXPECT_EQ(dlg.windowTitle(), "Eigenschaften/Koordinaten des Punktes");
    EXPECT_TRUE(Control<QCheckBox>(dlg, 5182)->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(dlg, 5183)->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(dlg, 5184)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(dlg, 5185)->isChecked());
    EXPECT_EQ(Edit(dlg, 5002)->text(), "1.500000");
    // Clicking acts as a user would, and the flags must still be the same after OK.
    Control<QCheckBox>(dlg, 5183)->click();
    Edit(dlg, 5002)->setText("7.25");
    // A text that is no number keeps that coordinate at -2, while x beside it is still stored.
    Edit(dlg, 5003)->setText("nichts");
    Press(dlg, 5991);
    EXPECT_EQ(v.flags, fw::kVertexBendStop2 | fw::kVertexLeadOut);
    EXPECT_DOUBLE_EQ(v.x, 7.25);
    EXPECT_DOUBLE_EQ(v.y, -2);

    // Without a vertex the fields stay empty, and OK must not write through the null pointer.
    CPlanePointPropertiesDlg empty(nullptr);
    EXPECT_EQ(Edit(empty, 5002)->text(), "");
    Press(empty, 5991);
}

TEST_F(Dialogs, SpacePointDialog) {
    fw::Point3 p{1, 2, 3};
    CSpacePointPropertiesDlg dlg(&p);
    EXPECT_EQ(Edit(dlg, 5004)->text(), "3.000000");
    Edit(dlg, 5002)->setText("-4.5");
    // An empty field counts as no number, so y stays 2 and does not become 0.
    Edit(dlg, 5003)->setText("");
    Press(dlg, 5991);
    EXPECT_DOUBLE_EQ(p.x, -4.5);
    EXPECT_DOUBLE_EQ(p.y, 2);
    EXPECT_DOUBLE_EQ(p.z, 3);
}

TEST_F(Dialogs, SpaceSettings) {
    testing::OwnedDrawing dr;
    SetRecordName(dr.d.name, u"alt");
    views::FigureViewSettings style;
    style.materialDiffuse[1] = 0.5f;
    style.markedSpecular[2] = -0.25f;
    style.markerSize = 0.0125f;
    style.specularDegree = 0.3f;
    int mode = kSpaceComplete;
    CSpaceSkizzePropertiesDlg dlg(&dr.d, &style, &mode);
    // Row r, column c of a grid is its first id + 3r + c.
    EXPECT_EQ(Edit(dlg, 5011 + 3 + 1)->text(), "0.500000");
    EXPECT_EQ(Trackbar(dlg, 5161 + 3 + 1)->value(), 500);
    // Light and material components may be negative, so these trackbars run from -1000 to 1000
    // with 1000 steps per unit.
    EXPECT_EQ(Trackbar(dlg, 5178)->value(), -250);
    EXPECT_EQ(Trackbar(dlg, 5178)->minimum(), -1000);
    // The marker size reaches only to 0.1, so its trackbar has 10000 steps per unit: 0.0125 stands
    // at 125, and 250 gives 0.025.
    EXPECT_EQ(Trackbar(dlg, 5180)->value(), 125);
    EXPECT_EQ(Trackbar(dlg, 5179)->value(), 300);
    // The name field opens empty although the drawing is called "alt"; that is why an empty field
    // on OK has to mean "keep the name".
    EXPECT_EQ(Edit(dlg, 5001)->text(), "");
    EXPECT_TRUE(Control<QRadioButton>(dlg, 5123)->isChecked());

    Trackbar(dlg, 5180)->setValue(250);
    EXPECT_EQ(Edit(dlg, 5030)->text(), "0.025000");
    Trackbar(dlg, 5152)->setValue(-400);
    EXPECT_EQ(Edit(dlg, 5002)->text(), "-0.400000");
    // The degree and marker edits move no trackbar.
    Edit(dlg, 5029)->setText("0.9");
    // Text and trackbar now disagree, 0.9 against 300, and OK takes the text, as the check of
    // specularDegree below shows.
    EXPECT_EQ(Trackbar(dlg, 5179)->value(), 300);
    Control<QRadioButton>(dlg, 5122)->setChecked(true);
    Press(dlg, 5991);
    EXPECT_FLOAT_EQ(style.lightAmbient[0], -0.4f);
    EXPECT_FLOAT_EQ(style.lightAmbient[3], views::FigureViewSettings{}.lightAmbient[3]);  // alpha stays
    EXPECT_FLOAT_EQ(float(style.markerSize), 0.025f);
    EXPECT_FLOAT_EQ(style.specularDegree, 0.9f);
    EXPECT_EQ(mode, kSpaceStandard);
    // An empty name field keeps the name.
    EXPECT_EQ(std::u16string(dr.d.name), u"alt");

    // A second dialog is opened on the stored values. Unlike the plane drawing's name, this one
    // keeps its blank and its small letters.
    CSpaceSkizzePropertiesDlg again(&dr.d, &style, &mode);
    Edit(again, 5001)->setText("Rohr 1");
    Press(again, 5991);
    EXPECT_EQ(std::u16string(dr.d.name), u"Rohr 1");
}

// OK with a number field whose whole text is no number, or a number outside
// the field's range, keeps that value, closes as always and names the text,
// the range and the kept value (with three decimals, as the value lists
// show values) in the main window's status bar; an OK that refuses nothing
// takes an earlier note away.
TEST_F(Dialogs, RefusedNumbersAreNamedInTheStatusBar) {
    QMainWindow main;
    // The first call of statusBar() creates the bar, so it exists before a dialog has anything to
    // report.
    main.statusBar();
    fw::Point3 p{1, 2, 3};
    fw::ContourVertex v{};
    v.x = 1.5;
    views::DevelopmentDrawing plane;
    views::FigureViewSettings space;
    space.specularDegree = 0.25f;
    int mode = 0;
    // Each case builds its dialog only when its turn comes, so the fields show what earlier cases
    // left behind. The order therefore matters. Refusal works field by field: the first case keeps
    // x at 1 but stores z as 3.5. Notes follow the dialog's own field order, not the order of
    // typing; in the space settings 5002 is typed last and named first.
    struct Case {
        std::function<QDialog*()> make;
        std::vector<std::pair<int, const char*>> typed;
        const char* note;  // empty: nothing said (an earlier note goes)
    } cases[] = {
        {[&] { return new CSpacePointPropertiesDlg(&p, &main); },
         {{5002, "x = 4"}, {5004, "3,5"}},
         "„x = 4“ ist keine Zahl; der Wert bleibt 1.000."},
        {[&] { return new CSpacePointPropertiesDlg(&p, &main); }, {{5003, "-7"}}, ""},
        {[&] { return new CPlanePointPropertiesDlg(&v, &main); },
         {{5002, ""}, {5003, "mm"}},
         "„“ ist keine Zahl; der Wert bleibt 1.500. „mm“ ist keine Zahl; der Wert bleibt 0.000."},
        {[&] { return new CPlanePointPropertiesDlg(&v, &main); },
         {{5002, "1e12"}},
         "„1e12“ liegt außerhalb von -1000000000 bis 1000000000; der Wert bleibt 1.500."},
        // "320 mm" is no line width of 320.
        {[&] { return new CPlaneSkizzePropertiesDlg(nullptr, &plane, &mode, &main); },
         {{5005, "320 mm"}},
         "„320 mm“ ist keine Zahl; der Wert bleibt 0.250."},
        {[&] { return new CPlaneSkizzePropertiesDlg(nullptr, &plane, &mode, &main); },
         {{5005, "320"}, {5026, "groß"}, {5027, "1.5"}},
         "„320“ liegt außerhalb von 0 bis 1; der Wert bleibt 0.250. „groß“ ist keine Zahl; der Wert bleibt "
         "0.400. „1.5“ liegt außerhalb von 0 bis 1; der Wert bleibt 0.800."},
        {[&] { return new CSpaceSkizzePropertiesDlg(nullptr, &space, &mode, &main); },
         {{5029, "?"}, {5030, "0.5"}, {5002, "-2"}},
         "„-2“ liegt außerhalb von -1 bis 1; der Wert bleibt 0.200. „?“ ist keine Zahl; der Wert bleibt 0.250. "
         "„0.5“ liegt außerhalb von 0 bis 0.1; der Wert bleibt 0.025."},
        {[&] { return new CSpaceSkizzePropertiesDlg(nullptr, &space, &mode, &main); }, {{5030, "0,05"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // The old message must be replaced by the new note or, where the expected note is empty,
        // be cleared.
        main.statusBar()->showMessage(QStringLiteral("earlier note"));
        // Deleting the dialog at the end of each round also takes it off the main window, which
        // would otherwise delete it as its child.
        std::unique_ptr<QDialog> dlg(c.make());
        // The texts hold characters outside ASCII, such as the one in "groß", so they are decoded
        // as UTF-8.
        for (const auto& [id, text] : c.typed) Edit(*dlg, id)->setText(QString::fromUtf8(text));
        Press(*dlg, 5991);
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(main.statusBar()->currentMessage().toStdString(), c.note);
    }
    EXPECT_DOUBLE_EQ(p.x, 1);
    // Stored by the second case and left alone by the refusals after it.
    EXPECT_DOUBLE_EQ(p.y, -7);
    EXPECT_DOUBLE_EQ(p.z, 3.5);  // read whole, "," as the decimal point
    EXPECT_DOUBLE_EQ(v.x, 1.5);
    const views::DevelopmentDrawing defaults;
    EXPECT_DOUBLE_EQ(plane.styles[0].thickness, defaults.styles[0].thickness);
    EXPECT_DOUBLE_EQ(plane.vertexMarkerSize, defaults.vertexMarkerSize);
    EXPECT_DOUBLE_EQ(plane.markedVertexMarkerSize, defaults.markedVertexMarkerSize);
    EXPECT_FLOAT_EQ(space.specularDegree, 0.25f);
    EXPECT_FLOAT_EQ(space.lightAmbient[0], views::FigureViewSettings{}.lightAmbient[0]);
    // The last case typed "0,05", which lies within 0 to 0.1 and replaced the 0.025 that the
    // refusal before it had kept.
    EXPECT_FLOAT_EQ(float(space.markerSize), 0.05f);
}

// Every colour comes back from an OK as it was set: the six-decimal text of
// byte / 255 gives the same byte, whether left alone or typed again.
TEST_F(Dialogs, ColoursComeBackAsTheyWereSet) {
    views::DevelopmentDrawing style;
    // The three channels differ, and two of them change with the row, so a swapped channel or row
    // would be noticed.
    for (int k = 0; k < 6; ++k) style.styles[size_t(k)].colour = qRgb(192, 64 + k, 255 - k);
    int mode = 0;
    CPlaneSkizzePropertiesDlg dlg(nullptr, &style, &mode);
    Edit(dlg, 5024)->setText(Edit(dlg, 5024)->text());
    // This is the six-decimal text of 192 / 255, the red already set for the first row.
    Edit(dlg, 5002)->setText("0.752941");
    Press(dlg, 5991);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(style.styles[size_t(k)].colour, qRgb(192, 64 + k, 255 - k)) << k;
    // Six decimals are off by at most 0.0000005, which times 255 is about 0.00013 of a byte, so
    // rounding to the nearest byte finds each of the 256 values again.
    for (int byte = 0; byte < 256; ++byte) EXPECT_EQ(ColourByte(std::stod(std::to_string(byte / 255.0))), byte);
}

// The dialogs are wide enough for their whole caption in a bold title bar
// beside its buttons, and a number field shows its whole text as tooltip.
TEST_F(Dialogs, CaptionsWholeAndValuesAsTooltips) {
    fw::Point3 p{1, 2, 3};
    fw::ContourVertex v{};
    views::DevelopmentDrawing plane;
    views::FigureViewSettings space;
    int mode = 0;
    std::unique_ptr<QDialog> dialogs[] = {
        std::make_unique<CSpacePointPropertiesDlg>(&p), std::make_unique<CPlanePointPropertiesDlg>(&v),
        std::make_unique<CPlaneSkizzePropertiesDlg>(nullptr, &plane, &mode),
        std::make_unique<CSpaceSkizzePropertiesDlg>(nullptr, &space, &mode)};
    for (auto& d : dialogs) {
        SCOPED_TRACE(d->objectName().toStdString());
        // The width is measured on the shown dialog, after its layout has been applied.
        d->show();
        QFont bold = d->font();
        bold.setBold(true);
        // The 120 pixels beyond the bold caption are the room for the title bar's buttons.
        EXPECT_GE(d->width(), QFontMetrics(bold).horizontalAdvance(d->windowTitle()) + 120);
        // Field 5002 exists in all four dialogs, so one id serves the whole loop.
        QLineEdit* x = Edit(*d, 5002);
        EXPECT_EQ(x->toolTip(), x->text());
        x->setText("123456789.123456789");
        // The tooltip has to follow each change of the text, not just the value shown at opening.
        EXPECT_EQ(x->toolTip(), "123456789.123456789");
        d->hide();
    }
}

}  // namespace
}  // namespace worksheet
