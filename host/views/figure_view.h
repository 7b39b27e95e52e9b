// The 3D view: the host's 3D drawing drawn with OpenGL 1.x immediate mode,
// eight fixed lights and two materials (the figure's and the one of the
// element marked in the worksheet tree).  The arrow keys tilt and turn the
// model, Return and Escape start and stop a continuous rotation, the left
// mouse button turns it with the virtual trackball and the right one moves
// it nearer or farther.
//
// Painting never calculates: every step changes the view's state and asks for
// a repaint; a paint that finds the drawing out of date queues the
// recalculation, which runs before the next paint.
#pragma once

#include <QOpenGLWidget>
#include <QTimer>

#include <array>
#include <functional>

#include "calc_state.h"
#include "records.h"
#include "wait_dialog_qt.h"

namespace views {

using Rgba = std::array<float, 4>;

// What the 3D drawing settings dialog edits (red, green and blue of the nine
// colours, the specular degree, the marker size; the alphas stay).
struct FigureViewSettings {
    Rgba lightAmbient{0.2f, 0.2f, 0.2f, 0.8f};
    Rgba lightDiffuse{0.2f, 0.2f, 0.2f, 0.8f};
    Rgba lightSpecular{0.2f, 0.2f, 0.2f, 0.8f};
    Rgba materialAmbient{0.0215f, 0.1745f, 0.0215f, 1.0f};
    Rgba materialDiffuse{0.54f, 0.89f, 0.63f, 1.0f};
    Rgba materialSpecular{0.316228f, 0.316228f, 0.316228f, 1.0f};
    Rgba markedAmbient{0.2245f, 0.2245f, 0.0215f, 1.0f};
    Rgba markedDiffuse{0.89f, 0.89f, 0.54f, 1.0f};
    Rgba markedSpecular{0.316228f, 0.316228f, 0.316228f, 1.0f};
    float specularDegree = 0.1f;  // shininess = specularDegree * 64 + 64
    double markerSize = static_cast<double>(0.025f);
};

// The element marked in the worksheet tree; -1 where none.
struct SpaceSelection {
    int body = -1;
    int face = -1;
    int triangle = -1;
    int corner = -1;
};

// Angles (degrees about x, y and z) of the rotation of a trackball matrix;
// they stay as given when m8 and m10 are both about 0.
void AnglesFromMatrix(const float m[16], double& angleX, double& angleY, double& angleZ);

class CFigureViewCtrl : public QOpenGLWidget {
    Q_OBJECT
public:
    // Steps of DrawFigureView.
    enum Step { kNone = 0, kTimer = 1, kTiltDown = 2, kTiltUp = 3, kTurnRight = 4, kTurnLeft = 5, kMouse = 8 };

    // Recalculates the space geometry into the drawing, centres it and sets
    // `scale`; clears `needsRecalculation` when it calculated.  False when
    // the plug-in could not be used (the flag stays set).
    using Recalculation = std::function<bool(int& needsRecalculation, double& scale)>;
    using SelectionSource = std::function<bool(SpaceSelection& selection)>;

    explicit CFigureViewCtrl(QWidget* parent = nullptr);
    ~CFigureViewCtrl() override;

    // Shows the 3D drawing of `state` and recalculates it from the state's
    // input through the figure's plug-in, behind the wait dialog.
    void UseCalcState(host::CalcState& state);
    // Or the drawing shown and its recalculation, set one by one; until then
    // nothing is shown and a recalculation only clears the flag.
    void SetDrawing(const fw::SpaceDrawing* drawing) { drawing_ = drawing; update(); }
    void SetRecalculation(Recalculation recalculation) { recalculation_ = std::move(recalculation); }
    void SetSelectionSource(SelectionSource source) { selection_ = std::move(source); }

    FigureViewSettings settings;
    int needsRecalculation = 1;
    double angleX = 4, angleY = 40, angleZ = 20;
    double viewDistance = 2.75;
    double scale = 1;
    float zoom = 1.0f;

    // Applies `step` to the view's orientation and asks for a frame;
    // recalculates first when the drawing is out of date.
    void DrawFigureView(int step = kNone);
    // Recalculates when the drawing is out of date, then DrawFigureView.
    void RecalculateFigureView(int step = kNone);
    // Marks the drawing out of date.
    void MarkForRecalculation() { needsRecalculation = 1; update(); }

    bool Rotating() const { return timer_.isActive(); }
    int Recalculations() const { return recalculations_; }
    // The number of frames painted so far.
    int Frames() const { return frames_; }

signals:
    // After a recalculation replaced the drawing (the worksheet tree
    // rebuilds itself from it).
    void Recalculated();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void SetUpLights();
    void SelectMaterial(int material);
    void DrawTriangle(const fw::DrawingTriangle& t, int material);
    // What one frame shows: the orientation at the step that asked for it.
    struct Frame {
        bool mouse = false;  // the trackball matrix and the zoom
        double angleX = 0, angleY = 0, angleZ = 0;
        float zoom = 1.0f;
        float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    };
    void RotateByAngles(const Frame& frame);
    void QueueRecalculation();

    const fw::SpaceDrawing* drawing_ = nullptr;
    Recalculation recalculation_;
    SelectionSource selection_;
    QTimer timer_;
    CWaitDlg wait_;
    int currentMaterial_ = -1;
    // The frame a step asked for, until it is painted; a repaint without
    // a step draws the current angles.
    Frame pending_;
    bool hasPending_ = false;
    int zoomLastY_ = 0;
    bool queued_ = false;
    int recalculations_ = 0;
    int frames_ = 0;
};

}  // namespace views
