// The point and drawing property dialogs of the worksheet tree: the
// coordinates of one 3D corner (3004) or of one 2D vertex (3006), and the
// settings of the active 3D drawing (3005) or 2D drawing (3008).  Each is
// modal, edits the records it was given only on OK, and keeps nothing.
// Controls carry their resource ids as objectName "id<number>".
#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

#include "development_drawing.h"
#include "figure_view.h"
#include "plugin_input.h"
#include "records.h"

class QLineEdit;
class QSlider;

namespace worksheet {

// An edit with the trackbar below it and the scales between them.
struct EditTrackbar {
    QLineEdit* edit = nullptr;
    QSlider* slider = nullptr;
    double editToSlider = 0;  // 0: the edit's text does not move the trackbar
    double sliderToEdit = 0;
    // The values the field takes: the trackbar's range in the edit's scale.
    double lowest = 0, highest = 0;
};

// The dialogs' common part: OK (5991), "Abbrechen" (5992), the number
// fields and the coupling of edits and trackbars.
class CPropertiesDlg : public QDialog {
public:
    CPropertiesDlg(int dialogId, const QString& caption, QWidget* parent);

protected:
    // The buttons under the content.
    void AddButtons();
    QLineEdit* NumberEdit(int id, double value);
    QLineEdit* TextEdit(int id, const QString& text);
    // An edit and its trackbar (id + 150) with the given range and scales.
    EditTrackbar Coupled(int editId, double value, int minimum, int maximum, double editToSlider,
                         double sliderToEdit, int position);
    // The number typed into `edit`, or `previous` when its whole text does
    // not read as one or the number lies outside lowest .. highest; a text
    // that is refused so is noted.  An edit still showing `previous` keeps it
    // exactly (the shown text is rounded).
    double ReadNumber(const QLineEdit* edit, double previous, double lowest, double highest);
    double ReadNumber(const EditTrackbar& field, double previous);
    float ReadFloat(const EditTrackbar& field, float previous);
    // Closes with OK; the status bar of the main window names every number
    // text that was refused and the value kept instead.
    void AcceptAndTell();

private:
    void NoteRefused(const QString& note);

    bool syncing_ = false;
    QStringList refused_;
};

// 3004: one corner of a 3D triangle.
class CSpacePointPropertiesDlg final : public CPropertiesDlg {
public:
    CSpacePointPropertiesDlg(fw::Point3* point, QWidget* parent = nullptr);
    void accept() override;

private:
    fw::Point3* point_;
    QLineEdit* fields_[3] = {};
};

// 3006: one vertex of the 2D drawing.  The check boxes show the vertex
// flags; only the coordinates are taken back.
class CPlanePointPropertiesDlg final : public CPropertiesDlg {
public:
    CPlanePointPropertiesDlg(fw::ContourVertex* vertex, QWidget* parent = nullptr);
    void accept() override;

private:
    fw::ContourVertex* vertex_;
    QLineEdit* fields_[2] = {};
};

// 3008: the 2D drawing's names, the development view's style and the
// worksheet tree's 2D display mode.
class CPlaneSkizzePropertiesDlg final : public CPropertiesDlg {
public:
    CPlaneSkizzePropertiesDlg(fw::TechResult* result, views::DevelopmentDrawing* style,
                              int* planeDisplayMode, QWidget* parent = nullptr);
    void accept() override;

private:
    fw::TechResult* result_;
    views::DevelopmentDrawing* style_;
    int* planeDisplayMode_;
    // Per style: red, green, blue, thickness.
    std::vector<EditTrackbar> styleFields_;
    EditTrackbar markerFields_[2];
    QLineEdit* names_[2] = {};
};

// 3005: the 3D drawing's name, the 3D view's colours and the worksheet
// tree's 3D display mode.
class CSpaceSkizzePropertiesDlg final : public CPropertiesDlg {
public:
    CSpaceSkizzePropertiesDlg(fw::SpaceDrawing* drawing, views::FigureViewSettings* style,
                              int* spaceDisplayMode, QWidget* parent = nullptr);
    void accept() override;

private:
    fw::SpaceDrawing* drawing_;
    views::FigureViewSettings* style_;
    int* spaceDisplayMode_;
    std::vector<EditTrackbar> colourFields_;  // 27, in id order
    EditTrackbar degree_, marker_;
    QLineEdit* name_ = nullptr;
};

// The range of the point dialogs' coordinates: what the program can
// calculate.
inline constexpr double kCoordinateLimit = fw::kValueLimit;

// A drawing name as 3008 stores it: blanks removed, a to z in upper case.
std::u16string NormalisedDrawingName(std::u16string_view text);

// The colour byte of a typed component: clamped to 0 .. 1, then
// value * 255 rounded, so that a component shown as byte / 255 with six
// decimals comes back as the same byte.
int ColourByte(double component);

}  // namespace worksheet
