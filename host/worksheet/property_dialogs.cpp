/*
 * Shows records of the caller in modal dialogs and writes the edited values back on OK. A
 * constructor fills the fields from the record and calls AddButtons last; accept reads them into
 * the same record, which must outlive the dialog, and ends with AcceptAndTell. Numbers go through
 * ReadNumber, which keeps the old value and collects a note for a text it refuses, so OK closes
 * the dialog even after bad input. Widgets are found again by numeric id or by their place in the
 * field vectors, so creation and reading order must agree.
 */
#include "property_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "notes.h"
#include "numbers.h"
#include "text.h"
#include "worksheet_items.h"

namespace worksheet {
namespace {

constexpr int kIdOk = 5991;
constexpr int kIdCancel = 5992;
// A trackbar's id is its edit's id plus this, such as 5152 for edit 5002.
constexpr int kTrackbarOffset = 150;
constexpr int kMaxText = 127;
// What a title bar holds besides the caption: the icon, the buttons and the
// margins of a window manager's decoration.
constexpr int kTitleBarExtra = 160;

// The object name is what Checked searches for, so a button's id must be unique within its dialog.
void SetId(QObject* object, int id) {
    object->setObjectName(QStringLiteral("id%1").arg(id));
    object->setProperty("resourceId", id);
}

// Serves display and comparison alike: ReadNumber recognises an untouched field by formatting the
// old value with it again.
QString Fixed6(double v) { return QString::fromStdString(platform::FormatC("%.6f", v)); }

int Trunc(double v) { return int(std::trunc(v)); }

// The position a trackbar takes for a typed value: rounded, so that the
// value an edit shows (six decimals) moves the trackbar to where it was.
int Position(double v) { return int(std::lround(v)); }

// A bound of a field's range as the notes name it.
QString Bound(double v) {
    // Whole numbers avoid %g because it turns to exponents at seven digits: 1000000 would read
    // 1e+06. A bound such as 0.1 is shown as 0.1.
    return QString::fromStdString(platform::FormatC(v == std::trunc(v) && std::fabs(v) < 1e15 ? "%.0f" : "%g", v));
}

// The six styles of the development view: kinds 1 to 5 and the marked one.
constexpr int kStyleCount = 6;

// Red (0), green (1) or blue (2) of a colour.
int Component(QRgb colour, int c) { return c == 0 ? qRed(colour) : c == 1 ? qGreen(colour) : qBlue(colour); }

QString NameText(const char16_t* name) {
    return QString::fromStdU16String(std::u16string(platform::TextView(name)));
}

// The point row "(" x ";" y [";" z] ")".
QHBoxLayout* PointRow(QLineEdit* const* fields, int count) {
    // The fields have no parent yet; Qt gives them one when the row joins the dialog's layout.
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("(")));
    for (int i = 0; i < count; ++i) {
        if (i > 0) row->addWidget(new QLabel(QStringLiteral(";")));
        row->addWidget(fields[i]);
    }
    row->addWidget(new QLabel(QStringLiteral(")")));
    return row;
}

// Radio buttons under one parent exclude each other, so a caller should pass true for just one of
// a group.
QRadioButton* Radio(int id, const QString& text, bool checked) {
    auto* r = new QRadioButton(text);
    SetId(r, id);
    r->setChecked(checked);
    return r;
}

// An id that no button carries counts as not checked.
bool Checked(const QObject* dialog, int id) {
    auto* b = dialog->findChild<QAbstractButton*>(QStringLiteral("id%1").arg(id));
    return b && b->isChecked();
}

// A grid of edits with trackbars: rows of labelled cells, columns headed.
QGroupBox* FieldGrid(const QString& title, const QStringList& rows, const QStringList& columns,
                     const std::vector<EditTrackbar>& fields, size_t first) {
    auto* box = new QGroupBox(title);
    auto* grid = new QGridLayout(box);
    for (int c = 0; c < columns.size(); ++c) grid->addWidget(new QLabel(columns[c]), 0, c + 1);
    // The vector is read row by row from first on, so it must hold at least rows times columns
    // entries from there. Row r puts its edits in grid row 2r + 1 and the trackbars in 2r + 2,
    // below the headings in row 0.
    size_t k = first;
    for (int r = 0; r < rows.size(); ++r) {
        grid->addWidget(new QLabel(rows[r]), 2 * r + 1, 0);
        for (int c = 0; c < columns.size(); ++c, ++k) {
            grid->addWidget(fields[k].edit, 2 * r + 1, c + 1);
            grid->addWidget(fields[k].slider, 2 * r + 2, c + 1);
        }
    }
    return box;
}

QWidget* Labelled(const QString& text, QWidget* field) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(text));
    row->addWidget(field, 1);
    return w;
}

// Two columns side by side below what the dialog holds so far: the
// settings dialogs are wide and low, so that they fit small screens.
struct Columns {
    QVBoxLayout* left;
    QVBoxLayout* right;
};
Columns AddColumns(QVBoxLayout* box) {
    auto* row = new QHBoxLayout;
    Columns c{new QVBoxLayout, new QVBoxLayout};
    row->addLayout(c.left);
    row->addLayout(c.right);
    box->addLayout(row);
    return c;
}

QWidget* Stacked(const EditTrackbar& f) {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(f.edit);
    col->addWidget(f.slider);
    return w;
}

}  // namespace

// ---- common part -------------------------------------------------------------------

CPropertiesDlg::CPropertiesDlg(int dialogId, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    SetId(this, dialogId);
    setWindowTitle(caption);
    setModal(true);
    // Installs itself as the dialog's layout. The derived constructors and AddButtons cast
    // layout() back to QVBoxLayout, so it has to stay of this type.
    new QVBoxLayout(this);
}

// To be called last: the buttons go below what the layout holds, and the minimum width is measured
// from the contents present by then.
void CPropertiesDlg::AddButtons() {
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"));
    SetId(ok, kIdOk);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"));
    SetId(cancel, kIdCancel);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addStretch();
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    // accept is virtual, so the click runs the derived dialog's version although the base is
    // named.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Wide enough for the whole caption in a title bar (whose font may be
    // bold), beside the window's icon and buttons.
    QFont titleFont = font();
    titleFont.setBold(true);
    const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarExtra;
    setMinimumWidth(std::max(minimumSizeHint().width(), captionWidth));
}

QLineEdit* CPropertiesDlg::NumberEdit(int id, double value) {
    auto* e = new QLineEdit(Fixed6(value));
    SetId(e, id);
    e->setMaxLength(kMaxText);
    // Wide enough for a value as it is shown, however the columns share
    // the dialog's width.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-00.000000")) + 12);
    // A value longer than the field is cut; its tooltip shows it whole.
    e->setToolTip(e->text());
    connect(e, &QLineEdit::textChanged, e, [e](const QString& text) { e->setToolTip(text); });
    return e;
}

QLineEdit* CPropertiesDlg::TextEdit(int id, const QString& text) {
    auto* e = new QLineEdit(text);
    SetId(e, id);
    e->setMaxLength(kMaxText);
    return e;
}

// Builds an edit with its trackbar. The factors convert each way: positions 0 to 1000 with 1000
// and 1 / 1000 cover the values 0 to 1. An editToSlider of 0 leaves out the first connection, so
// the trackbar drives the edit but typing does not move the trackbar. The accepted range is
// derived from the trackbar's ends; a caller may widen it in the returned record.
EditTrackbar CPropertiesDlg::Coupled(int editId, double value, int minimum, int maximum,
                                     double editToSlider, double sliderToEdit, int position) {
    EditTrackbar f;
    f.edit = NumberEdit(editId, value);
    f.slider = new QSlider(Qt::Horizontal);
    SetId(f.slider, editId + kTrackbarOffset);
    f.slider->setRange(minimum, maximum);
    // Set before the connections exist: otherwise the coarser position would overwrite the text,
    // 0.250500 becoming 0.250000.
    f.slider->setValue(position);
    f.editToSlider = editToSlider;
    f.sliderToEdit = sliderToEdit;
    f.lowest = minimum * sliderToEdit;
    f.highest = maximum * sliderToEdit;
    QLineEdit* edit = f.edit;
    QSlider* slider = f.slider;
    // The guard keeps the edit and its trackbar from driving each other in
    // a circle: a change made by one side is not passed back.
    if (editToSlider != 0) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit, slider, editToSlider] {
            if (syncing_) return;
            double v = 0;
            // A text that does not read as a number leaves the trackbar where it is.
            if (!views::ReadWholeDecimal(edit->text(), &v)) return;
            syncing_ = true;
            // The trackbar stops at its ends while the edit keeps what was typed: 2 at a factor of
            // 1000 asks for 2000 and, with a maximum of 1000, shows 1000. Rounding matters for
            // colours: 127 / 255 is shown as 0.498039, which gives 126.99995 and must become 127
            // again.
            slider->setValue(Position(v * editToSlider));
            syncing_ = false;
        });
    }
    connect(slider, &QSlider::valueChanged, this, [this, edit, sliderToEdit](int pos) {
        if (syncing_) return;
        syncing_ = true;
        edit->setText(Fixed6(pos * sliderToEdit));
        syncing_ = false;
    });
    return f;
}

double CPropertiesDlg::ReadNumber(const QLineEdit* edit, double previous, double lowest, double highest) {
    if (!edit) return previous;
    const QString text = edit->text();
    // Returning the old value itself keeps digits beyond the sixth decimal: 0.12345678 shows as
    // 0.123457 and stays 0.12345678 if untouched. It also lets an untouched value outside the
    // range stand without a note.
    if (text == Fixed6(previous)) return previous;
    double v = 0;
    if (!views::ReadWholeDecimal(text, &v)) {
        NoteRefused(views::NotANumberNote(text, views::Fixed3(previous)));
        return previous;
    }
    // Both bounds are allowed values. A value outside is refused, not moved to the bound.
    if (v < lowest || v > highest) {
        NoteRefused(views::OutOfRangeNote(text, Bound(lowest), Bound(highest), views::Fixed3(previous)));
        return previous;
    }
    return v;
}

double CPropertiesDlg::ReadNumber(const EditTrackbar& field, double previous) {
    return ReadNumber(field.edit, previous, field.lowest, field.highest);
}

float CPropertiesDlg::ReadFloat(const EditTrackbar& field, float previous) {
    // The field shows the single-precision value; what it takes is read in
    // double precision and stored in single.
    return float(ReadNumber(field, previous));
}

// Notes gather here while accept runs over the fields, so one message can name several refused
// entries.
void CPropertiesDlg::NoteRefused(const QString& note) { refused_ << note; }

void CPropertiesDlg::AcceptAndTell() {
    // The notes of an earlier edit go; what this one refused is told.
    if (refused_.isEmpty()) views::ClearStatusNote(parentWidget());
    else views::ShowStatusNote(parentWidget(), refused_.join(u' '));
    // Emptied so that a later OK on the same dialog starts without old notes.
    refused_.clear();
    // The qualified name calls the base directly; a plain accept() would enter the derived version
    // again and recurse.
    QDialog::accept();
}

// ---- 3004 and 3006 -------------------------------------------------------------------

CSpacePointPropertiesDlg::CSpacePointPropertiesDlg(fw::Point3* point, QWidget* parent)
    : CPropertiesDlg(3004, QStringLiteral("Eigenschaften/Koordinaten des Punktes"), parent),
      point_(point) {
    // A null point gives zeros here only to have something to format; the fields are cleared again
    // below and stay empty.
    const double values[3] = {point ? point->x : 0, point ? point->y : 0, point ? point->z : 0};
    for (int i = 0; i < 3; ++i) {
        fields_[i] = NumberEdit(5002 + i, values[i]);
        if (!point) fields_[i]->clear();
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(PointRow(fields_, 3));
    AddButtons();
}

// A null point is left alone. Coordinates are judged one at a time, so a refused y keeps its old
// value while x and z change.
void CSpacePointPropertiesDlg::accept() {
    if (point_) {
        point_->x = ReadNumber(fields_[0], point_->x, -kCoordinateLimit, kCoordinateLimit);
        point_->y = ReadNumber(fields_[1], point_->y, -kCoordinateLimit, kCoordinateLimit);
        point_->z = ReadNumber(fields_[2], point_->z, -kCoordinateLimit, kCoordinateLimit);
    }
    AcceptAndTell();
}

CPlanePointPropertiesDlg::CPlanePointPropertiesDlg(fw::ContourVertex* vertex, QWidget* parent)
    : CPropertiesDlg(3006, QStringLiteral("Eigenschaften/Koordinaten des Punktes"), parent),
      vertex_(vertex) {
    auto* box = static_cast<QVBoxLayout*>(layout());
    const int flags = vertex ? vertex->flags : 0;
    struct Box {
        int id;
        const char* text;
        int mask;
    };
    const Box boxes[] = {
        {5182, "Anhalten für die Markierung der Knicklinie", fw::kVertexBendStop | fw::kVertexBendStop2},
        {5183, "Anhalten für die Zusammenbaumarkierung", fw::kVertexAssemblyStop},
        {5184, "aktueller Punkt für die Anschnittfahne", fw::kVertexLeadIn},
        {5185, "aktueller Punkt für die Ausschnittfahne", fw::kVertexLeadOut},
    };
    for (const Box& b : boxes) {
        auto* check = new QCheckBox(QString::fromUtf8(b.text));
        SetId(check, b.id);
        // One of the mask's bits is enough, so the first box is ticked for either bend stop flag.
        check->setChecked((flags & b.mask) != 0);
        box->addWidget(check);
    }
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    box->addWidget(line);
    fields_[0] = NumberEdit(5002, vertex ? vertex->x : 0);
    fields_[1] = NumberEdit(5003, vertex ? vertex->y : 0);
    if (!vertex) {
        fields_[0]->clear();
        fields_[1]->clear();
    }
    box->addLayout(PointRow(fields_, 2));
    AddButtons();
}

void CPlanePointPropertiesDlg::accept() {
    // The check boxes only show the flags; the flags are not written back.
    if (vertex_) {
        vertex_->x = ReadNumber(fields_[0], vertex_->x, -kCoordinateLimit, kCoordinateLimit);
        vertex_->y = ReadNumber(fields_[1], vertex_->y, -kCoordinateLimit, kCoordinateLimit);
    }
    AcceptAndTell();
}

// ---- 3008 ---------------------------------------------------------------------------

std::u16string NormalisedDrawingName(std::u16string_view text) {
    std::u16string out;
    // Blanks are dropped and a to z raised to capitals; other characters pass unchanged, so "teil
    // 7ä" becomes "TEIL7ä".
    for (char16_t c : text) {
        if (c == u' ') continue;
        out += (c >= u'a' && c <= u'z') ? char16_t(c - u'a' + u'A') : c;
    }
    return out;
}

// A component of 0.5 gives 127.5, rounded to 128. The negated comparison also turns a NaN into 0,
// since NaN >= 0 is false.
int ColourByte(double component) {
    // Components outside 0 .. 1 would wrap around in the colour byte (1.5
    // would give a dark 126); they are clamped to the nearest valid value.
    if (!(component >= 0)) component = 0;
    if (component > 1) component = 1;
    return Position(component * 255) & 0xFF;
}

CPlaneSkizzePropertiesDlg::CPlaneSkizzePropertiesDlg(fw::TechResult* result,
                                                     views::DevelopmentDrawing* style,
                                                     int* planeDisplayMode, QWidget* parent)
    : CPropertiesDlg(3008, QStringLiteral("Einstellungen der Zeichnung"), parent),
      result_(result),
      style_(style),
      planeDisplayMode_(planeDisplayMode) {
    // Without a style the dialog shows the defaults of a fresh drawing.
    const views::DevelopmentDrawing shown = style ? *style : views::DevelopmentDrawing{};
    auto* box = static_cast<QVBoxLayout*>(layout());

    names_[0] = TextEdit(5028, result ? NameText(result->name) : QString());
    names_[1] = TextEdit(5029, result ? NameText(result->jobName) : QString());
    box->addWidget(Labelled(QStringLiteral("Name der Zeichnung:"), names_[0]));
    box->addWidget(Labelled(QStringLiteral("Name des Auftrags:"), names_[1]));

    const int mode = planeDisplayMode ? *planeDisplayMode : 0;
    auto* modes = new QGroupBox(QStringLiteral("Darstellung der Zeichnungselemente im Arbeitsblatt"));
    auto* modesLayout = new QVBoxLayout(modes);
    // A mode other than 1 and 2 falls to the standard setting, so one button is ticked whatever
    // the value.
    modesLayout->addWidget(Radio(5122, QStringLiteral("Standardeinstellung der Komponenten"),
                                 mode != 1 && mode != 2));
    modesLayout->addWidget(Radio(5123, QStringLiteral("erweiterte Darstellung der Komponenten"), mode == 1));
    modesLayout->addWidget(Radio(5124, QStringLiteral("vollständige Darstellung"), mode == 2));
    auto* ends = new QCheckBox(QStringLiteral("Endpunkte und Winkel an Linien anzeigen"));
    SetId(ends, 5181);
    ends->setChecked(shown.lineDetailMode == 3);
    modesLayout->addWidget(ends);
    const Columns sides = AddColumns(box);
    sides.left->addWidget(modes);

    // Four entries a style go into styleFields_: red, green, blue, thickness. accept finds
    // component c of style k at 4 * k + c, so this order must stay. Style 2 has the edits 5010 to
    // 5013.
    for (int k = 0; k < kStyleCount; ++k) {
        const views::KindStyle& s = shown.styles[size_t(k)];
        const int first = k < views::kMarkedStyle ? 5002 + 4 * k : 5022;
        for (int c = 0; c < 3; ++c) {
            const int byte = Component(s.colour, c);
            EditTrackbar f = Coupled(first + c, byte / 255.0, 0, 255, 255, 1 / 255.0, byte);
            // A component outside 0 .. 1 is taken clamped (ColourByte).
            f.lowest = -HUGE_VAL;
            f.highest = HUGE_VAL;
            styleFields_.push_back(f);
        }
        // A thickness of 0.25 puts the trackbar at 250; typed values from 0 to 1 are accepted.
        styleFields_.push_back(
            Coupled(first + 3, s.thickness, 0, 1000, 1000, 1 / 1000.0, Trunc(s.thickness * 1000)));
    }
    const QStringList columns = {QStringLiteral("rot"), QStringLiteral("grün"), QStringLiteral("blau"),
                                 QStringLiteral("Dicke")};
    sides.right->addWidget(FieldGrid(QStringLiteral("Farbe und Strichbreite für die Elemente"),
                             {QStringLiteral("Schneiden"), QStringLiteral("Pulvern"),
                              QStringLiteral("Körnen"), QStringLiteral("Bohren"),
                              QStringLiteral("Inkjet")},
                             columns, styleFields_, 0));
    sides.right->addWidget(FieldGrid(QStringLiteral("Farbe und Strichbreite für markiertes Element"), {QString()},
                             columns, styleFields_, 4 * views::kMarkedStyle));

    const double sizes[2] = {shown.vertexMarkerSize, shown.markedVertexMarkerSize};
    const char* sizeLabels[2] = {"Markergröße bei den Punkten", "Markergröße bei markiertem Punkt"};
    for (int i = 0; i < 2; ++i) {
        markerFields_[i] = Coupled(5026 + i, sizes[i], 0, 1000, 1000, 1 / 1000.0, Trunc(sizes[i] * 1000));
        sides.left->addWidget(Labelled(QString::fromUtf8(sizeLabels[i]), Stacked(markerFields_[i])));
    }
    // Shown as in the original layout; nothing fills or reads it.
    auto* goodSide = new QComboBox;
    SetId(goodSide, 5061);
    goodSide->setEnabled(false);
    sides.left->addWidget(Labelled(QStringLiteral("Richtung der Gutseite"), goodSide));
    sides.left->addStretch();
    AddButtons();
}

void CPlaneSkizzePropertiesDlg::accept() {
    if (style_) {
        for (int k = 0; k < kStyleCount; ++k) {
            views::KindStyle& s = style_->styles[size_t(k)];
            int rgb[3];
            for (int c = 0; c < 3; ++c) {
                // Derived from the stored byte exactly as in the constructor, so an untouched
                // field is recognised and rounds back to the same byte. s.colour is replaced only
                // after the three reads, as each takes its old component from it.
                const double previous = Component(s.colour, c) / 255.0;
                rgb[c] = ColourByte(ReadNumber(styleFields_[size_t(4 * k + c)], previous));
            }
            s.colour = qRgb(rgb[0], rgb[1], rgb[2]);
            s.thickness = ReadNumber(styleFields_[size_t(4 * k + 3)], s.thickness);
        }
        // Defaults first: the choice below replaces the marker mode, while lineDetailMode stays 1
        // unless the box for end points and angles is ticked.
        style_->pointMarkerMode = 1;
        style_->lineDetailMode = 1;
    }
    // Mode 0 with marker mode 1 holds when neither 5123 nor 5124 is chosen; 5123 gives 1 and 2,
    // 5124 gives 2 and 3.
    int mode = 0;
    int markers = 1;
    if (Checked(this, 5123)) {
        mode = 1;
        markers = 2;
    } else if (Checked(this, 5124)) {
        mode = 2;
        markers = 3;
    }
    if (planeDisplayMode_) *planeDisplayMode_ = mode;
    if (style_) {
        style_->pointMarkerMode = markers;
        if (Checked(this, 5181)) style_->lineDetailMode = 3;
        style_->vertexMarkerSize = ReadNumber(markerFields_[0], style_->vertexMarkerSize);
        style_->markedVertexMarkerSize = ReadNumber(markerFields_[1], style_->markedVertexMarkerSize);
    }
    if (result_) {
        // Names are normalised even if untouched, and a cleared field is passed on as an empty
        // name.
        SetRecordName(result_->name, NormalisedDrawingName(names_[0]->text().toStdU16String()));
        SetRecordName(result_->jobName, NormalisedDrawingName(names_[1]->text().toStdU16String()));
    }
    AcceptAndTell();
}

// ---- 3005 ---------------------------------------------------------------------------

namespace {
// The nine RGBA settings in the order of the dialog's edits.
views::Rgba& SpaceColours(views::FigureViewSettings& s, int index) {
    // Three groups of ambient, diffuse and specular, matching the groups and rows built in the
    // constructor. The result refers into s, so a caller can assign through it; the index must be
    // 0 to 8.
    views::Rgba* all[9] = {&s.lightAmbient,    &s.lightDiffuse,    &s.lightSpecular,
                           &s.materialAmbient, &s.materialDiffuse, &s.materialSpecular,
                           &s.markedAmbient,   &s.markedDiffuse,   &s.markedSpecular};
    return *all[index];
}
}  // namespace

CSpaceSkizzePropertiesDlg::CSpaceSkizzePropertiesDlg(fw::SpaceDrawing* drawing,
                                                     views::FigureViewSettings* style,
                                                     int* spaceDisplayMode, QWidget* parent)
    : CPropertiesDlg(3005, QStringLiteral("Einstellungen der Zeichnung"), parent),
      drawing_(drawing),
      style_(style),
      spaceDisplayMode_(spaceDisplayMode) {
    views::FigureViewSettings shown = style ? *style : views::FigureViewSettings{};
    auto* box = static_cast<QVBoxLayout*>(layout());
    // Starts empty even when the drawing has a name; accept leaves the name alone if nothing was
    // typed.
    name_ = TextEdit(5001, QString());
    box->addWidget(Labelled(QStringLiteral("Name der Zeichnung:"), name_));

    const int mode = spaceDisplayMode ? *spaceDisplayMode : 0;
    auto* modes = new QGroupBox(QStringLiteral("Darstellung der Zeichnungselemente im Arbeitsblatt"));
    auto* modesLayout = new QVBoxLayout(modes);
    modesLayout->addWidget(Radio(5122, QStringLiteral("Standard-Darstellung der Komponenten"), mode != 2));
    modesLayout->addWidget(Radio(5123, QStringLiteral("Vollständige Darstellung der Komponenten"), mode == 2));
    const Columns sides = AddColumns(box);
    sides.left->addWidget(modes);

    for (int k = 0; k < 27; ++k) {
        // Nine colours with three components each; the fourth component has no field. k = 13 is
        // colour 4, the material's diffuse one, and component 1, green, in edit 5015.
        const double v = SpaceColours(shown, k / 3)[size_t(k % 3)];
        colourFields_.push_back(Coupled(5002 + k, v, -1000, 1000, 1000, 1 / 1000.0, Trunc(v * 1000)));
    }
    const QStringList rows = {QStringLiteral("matt:"), QStringLiteral("diffus:"),
                              QStringLiteral("spiegelnd:")};
    const QStringList columns = {QStringLiteral("rot"), QStringLiteral("grün"), QStringLiteral("blau")};
    const char* titles[3] = {"Farbe der Lichtquellen", "Farbe des Materials",
                             "Farbe des Materials für markiertes Element"};
    // The light on the left with the modes, the two materials on the right.
    for (int g = 0; g < 3; ++g)
        (g == 0 ? sides.left : sides.right)
            ->addWidget(FieldGrid(QString::fromUtf8(titles[g]), rows, columns, colourFields_, size_t(9 * g)));

    // The factor 0 makes the coupling one-way: moving the trackbar rewrites the edit, typing
    // leaves the trackbar still. The accepted range is 0 to 1.
    degree_ = Coupled(5029, shown.specularDegree, 0, 1000, 0, 1 / 1000.0, Trunc(shown.specularDegree * 1000.0));
    // The marker size is held in single precision, as it is read ("%f").
    const float markerSize = float(shown.markerSize);
    // The steps are finer, 0.0001 each: a size of 0.05 sits at 500, and the largest accepted size
    // is 0.1.
    marker_ = Coupled(5030, markerSize, 0, 1000, 0, 0.1 / 1000.0, Trunc(markerSize * 10000.0));
    sides.left->addWidget(Labelled(QStringLiteral("Grad der Spiegelreflexion"), Stacked(degree_)));
    sides.left->addWidget(Labelled(QStringLiteral("Größe des markierten Punktes"), Stacked(marker_)));
    sides.left->addStretch();
    AddButtons();
}

void CSpaceSkizzePropertiesDlg::accept() {
    if (style_) {
        for (int k = 0; k < 27; ++k) {
            float& slot = SpaceColours(*style_, k / 3)[size_t(k % 3)];
            slot = ReadFloat(colourFields_[size_t(k)], slot);
        }
        style_->specularDegree = ReadFloat(degree_, style_->specularDegree);
        // Narrowed to float as in the constructor; otherwise the old value could format
        // differently from the text shown, and an untouched field would count as edited.
        style_->markerSize = ReadFloat(marker_, float(style_->markerSize));
    }
    // Button 5123 means the complete display here, not the extended one as in dialog 3008.
    if (spaceDisplayMode_) *spaceDisplayMode_ = Checked(this, 5123) ? kSpaceComplete : kSpaceStandard;
    // The name is passed on as typed, without the normalising that the plane drawing's names get.
    if (drawing_ && !name_->text().isEmpty())
        SetRecordName(drawing_->name, name_->text().toStdU16String());
    AcceptAndTell();
}

}  // namespace worksheet
