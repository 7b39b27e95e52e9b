/*
 * Turns key, mouse and timer steps into orientations of a triangle model and paints them with
 * OpenGL. A step goes to DrawFigureView, which updates the angles, copies them into a pending
 * frame and asks for a repaint; paintGL later consumes that frame. needsRecalculation gates both
 * ends: while it is set, DrawFigureView goes through RecalculateFigureView first, and paintGL only
 * queues a call to it. Mouse steps write the trackball's rotation back into the shared angles,
 * while the zoom takes effect in mouse frames only.
 */
#include "figure_view.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "calc_calls.h"
#include "notes.h"
#include "trackball.h"

namespace views {
namespace {

struct Light {
    GLfloat position[4];
    GLfloat direction[3];
    bool on;
};

// The fourth position component is a homogeneous divisor, so (2, 2, 2, 0.5) puts the light at (4,
// 4, 4). The eight lights sit at the corners of a cube and point at its centre.
const Light kLights[8] = {
    {{2, 2, 2, 0.5f}, {-1, -1, -1}, true},   {{-2, -2, -2, 0.5f}, {1, 1, 1}, false},
    {{-2, -2, 2, 0.5f}, {1, 1, -1}, true},   {{2, 2, -2, 0.5f}, {-1, -1, 1}, true},
    {{2, -2, 2, 0.5f}, {-1, 1, -1}, true},   {{-2, 2, -2, 0.5f}, {1, -1, 1}, true},
    {{-2, 2, 2, 0.5f}, {1, -1, -1}, false},  {{2, -2, -2, 0.5f}, {-1, 1, 1}, true},
};

constexpr double kMinusDegreesPerRadian = -57.29577951308232;

}  // namespace

// Reads the matrix in OpenGL's column order. The sines enter atan2 negated, which the negative
// conversion factor undoes: a turn of 90 degrees about y has m8 = 1 and m10 = 0, so beta is -pi/2
// and angleY becomes 90.
void AnglesFromMatrix(const float m[16], double& angleX, double& angleY, double& angleZ) {
    const double m1 = m[1], m5 = m[5], m8 = m[8], m9 = m[9], m10 = m[10];
    if (std::fabs(m8) < 1e-6 && std::fabs(m10) < 1e-6) return;
    const double beta = std::atan2(-m8, m10);
    // k is the length of (m8, m10). Dividing by the sine when the cosine is nearly 0 avoids a
    // division by about zero; for the 90 degree turn about y it gives -1 / -1 = 1.
    const double k = std::fabs(std::cos(beta)) >= 1e-6 ? m10 / std::cos(beta) : -m8 / std::sin(beta);
    const double alpha = std::atan2(m9, k);
    const double gamma = std::atan2(-m1, m5);
    angleX = kMinusDegreesPerRadian * alpha;
    angleY = kMinusDegreesPerRadian * beta;
    angleZ = kMinusDegreesPerRadian * gamma;
}

CFigureViewCtrl::CFigureViewCtrl(QWidget* parent)
    : QOpenGLWidget(parent), wait_(this) {
    setFocusPolicy(Qt::StrongFocus);
    // Tracking delivers moves with no button held too, and mouseMoveEvent makes a mouse step of
    // them as well.
    setMouseTracking(true);
    timer_.setInterval(1);
    // One turn per painted frame: a tick that comes while the last frame is
    // still unpainted is dropped, so the rotation never runs ahead of the
    // drawing.
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (!hasPending_) DrawFigureView(kTimer);
    });
}

CFigureViewCtrl::~CFigureViewCtrl() = default;

// The lambda keeps a reference to the state and the view a pointer to its drawing, so the state
// must outlive their use here.
void CFigureViewCtrl::UseCalcState(host::CalcState& state) {
    recalculation_ = [this, &state](int& dirty, double& newScale) {
        return host::RecalculateSpace(state.input, state.spaceDrawing, dirty, newScale, &wait_);
    };
    SetDrawing(&state.spaceDrawing);
}

void CFigureViewCtrl::initializeGL() {
    // The window's background colour.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    currentMaterial_ = -1;  // a new context knows no material yet
}

void CFigureViewCtrl::resizeGL(int w, int h) {
    // A height of 0 would divide by zero in the aspect ratio; the previous projection then stays.
    if (h > 0) {
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, static_cast<double>(w) / h, 0.1f, 50.0);
        glMatrixMode(GL_MODELVIEW);
    }
    // Every resize undoes the trackball rotation and the zoom; the angles
    // stay.
    TrackballReset(w, h);
    zoom = 1.0f;
}

void CFigureViewCtrl::QueueRecalculation() {
    if (queued_) return;
    queued_ = true;
    // The flag is cleared before the call, so that a paint after a failed recalculation can queue
    // another. With the view as context object, Qt drops the call if the view is destroyed first.
    QMetaObject::invokeMethod(this, [this] { queued_ = false; RecalculateFigureView(kNone); },
                              Qt::QueuedConnection);
}

// This method and DrawFigureView call each other, and only the cleared flag ends that. A
// recalculation that returns true must therefore have cleared needsRecalculation.
void CFigureViewCtrl::RecalculateFigureView(int step) {
    if (!needsRecalculation) {
        DrawFigureView(step);
        return;
    }
    if (!recalculation_) {
        needsRecalculation = 0;
    } else if (!recalculation_(needsRecalculation, scale)) {
        return;  // nothing drawn; the flag stays and the next paint tries again
    }
    ++recalculations_;
    // A note told of the values before this calculation.
    ClearStatusNote(this);
    emit Recalculated();
    DrawFigureView(step);
    // Has to follow DrawFigureView: gaining the focus zeroes the angles, and by now the pending
    // frame holds its own copy of them.
    setFocus(Qt::OtherFocusReason);
}

void CFigureViewCtrl::DrawFigureView(int step) {
    if (needsRecalculation) {
        RecalculateFigureView(step);
        return;
    }
    Frame frame;
    if (step == kMouse) {
        TrackballMatrix(frame.matrix);
        // Keeps the angles in step with the trackball, so that a following arrow key or timer step
        // continues from about this orientation.
        AnglesFromMatrix(frame.matrix, angleX, angleY, angleZ);
        frame.mouse = true;
    } else {
        switch (step) {
        case kTimer:
            // The angles grow without wrapping, which glRotatef accepts. A full turn takes 1800
            // ticks about x, 180 about y and 360 about z.
            angleX += static_cast<double>(0.2f);
            angleY += 2;
            angleZ += 1;
            break;
        case kTiltDown: angleX += 2; break;
        case kTiltUp: angleX -= 2; break;
        case kTurnRight: angleY += 2; break;
        case kTurnLeft: angleY -= 2; break;
        default: break;
        }
    }
    frame.angleX = angleX;
    frame.angleY = angleY;
    frame.angleZ = angleZ;
    frame.zoom = zoom;
    // The frame shows the orientation of this step even when the angles
    // change before it is painted (the focus that a recalculation gives
    // zeroes them).
    pending_ = frame;
    // A second step before the paint replaces the frame, but no turn is lost, because the angles
    // have already added up both.
    hasPending_ = true;
    update();
}

// Must run while the modelview matrix is still the identity: OpenGL transforms light positions by
// the current matrix when they are set. This keeps the lights fixed to the eye while the model
// turns under them.
void CFigureViewCtrl::SetUpLights() {
    const FigureViewSettings& s = settings;
    const GLenum lights[8] = {GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_LIGHT3, GL_LIGHT4, GL_LIGHT5, GL_LIGHT6, GL_LIGHT7};
    for (int i = 0; i < 8; ++i) {
        glLightfv(lights[i], GL_AMBIENT, s.lightAmbient.data());
        glLightfv(lights[i], GL_DIFFUSE, s.lightDiffuse.data());
        glLightfv(lights[i], GL_SPECULAR, s.lightSpecular.data());
        glLightfv(lights[i], GL_POSITION, kLights[i].position);
        glLightfv(lights[i], GL_SPOT_DIRECTION, kLights[i].direction);
        glLightf(lights[i], GL_SPOT_EXPONENT, 0.5f);
    }
    const GLfloat modelAmbient[4] = {0.2f, 0.2f, 0.2f, 0.7f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
    // Lights back faces with the reversed normal, so triangles seen from behind are shaded too.
    glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
    glFrontFace(GL_CCW);
    glEnable(GL_LIGHTING);
    for (int i = 0; i < 8; ++i) {
        if (kLights[i].on) glEnable(lights[i]);
        else glDisable(lights[i]);
    }
    // DrawTriangle passes cross products whose length depends on the triangle's size; without
    // normalizing, the brightness would vary with it.
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
}

void CFigureViewCtrl::SelectMaterial(int material) {
    // Material state persists in the context between triangles and frames, so the cached number
    // spares repeated calls. The -1 set by initializeGL matches no material and forces the first
    // selection.
    if (material == currentMaterial_) return;
    const FigureViewSettings& s = settings;
    const bool marked = material != 0;
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, (marked ? s.markedAmbient : s.materialAmbient).data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, (marked ? s.markedDiffuse : s.materialDiffuse).data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, (marked ? s.markedSpecular : s.materialSpecular).data());
    // OpenGL accepts a shininess of 0 to 128, so the degree must stay within -1 to 1; the default
    // 0.1 gives 70.4.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, s.specularDegree * 64.0f + 64.0f);
    currentMaterial_ = material;
}

void CFigureViewCtrl::DrawTriangle(const fw::DrawingTriangle& t, int material) {
    SelectMaterial(material);
    const fw::Point3& a = t.a;
    const fw::Point3& b = t.b;
    const fw::Point3& c = t.c;
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    glBegin(GL_TRIANGLES);
    // The normal is (b - a) x (c - a), pointing to the side from which a, b, c run
    // counter-clockwise. It needs no scale factor, since a positive uniform scale keeps its
    // direction.
    glNormal3f(static_cast<float>(uy * vz - uz * vy), static_cast<float>(uz * vx - ux * vz),
               static_cast<float>(ux * vy - uy * vx));
    for (const fw::Point3* p : {&a, &b, &c})
        glVertex3f(static_cast<float>(p->x * scale), static_cast<float>(p->y * scale),
                   static_cast<float>(p->z * scale));
    glEnd();
}

// OpenGL applies the last call to a vertex first: the model turns about z, then y, then x, and is
// moved away from the eye at the end. Another order would give another orientation.
void CFigureViewCtrl::RotateByAngles(const Frame& frame) {
    glTranslatef(0.0f, 0.0f, static_cast<float>(-viewDistance));
    glRotatef(static_cast<float>(frame.angleX), 1.0f, 0.0f, 0.0f);
    glRotatef(static_cast<float>(frame.angleY), 0.0f, 1.0f, 0.0f);
    glRotatef(static_cast<float>(frame.angleZ), 0.0f, 0.0f, 1.0f);
}

void CFigureViewCtrl::paintGL() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (needsRecalculation) {
        // The plug-in is not called while painting: the queued call
        // recalculates and asks for the next frame.
        QueueRecalculation();
        return;
    }
    ++frames_;
    Frame frame;
    if (hasPending_) {
        frame = pending_;
        hasPending_ = false;
    } else {
        frame.angleX = angleX;
        frame.angleY = angleY;
        frame.angleZ = angleZ;
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    SetUpLights();
    glPushMatrix();
    if (frame.mouse) {
        glTranslatef(0.0f, 0.0f, -static_cast<float>(viewDistance) * frame.zoom);
        glMultMatrixf(frame.matrix);
    } else {
        RotateByAngles(frame);
    }

    SpaceSelection sel;
    // A source that returns false may have filled in some fields, so they are all reset to -1.
    if (selection_ && !selection_(sel)) sel = SpaceSelection{};
    const fw::DrawingTriangle* markedCorner = nullptr;
    if (drawing_) {
        for (int c = 0; c < drawing_->bodies.count; ++c) {
            const fw::DrawingBody& body = drawing_->bodies.items[c];
            // The marking narrows level by level, with -1 meaning the whole element: body 0, face
            // 2, triangle -1 marks every triangle of that face. A selected corner marks no
            // triangle and gets a sphere instead.
            const bool bodyMarked = c == sel.body && sel.corner < 0;
            for (int i = 0; i < body.faces.count; ++i) {
                const fw::DrawingFace& face = body.faces.items[i];
                const bool faceMarked = bodyMarked && (sel.face < 0 || sel.face == i);
                for (int j = 0; j < face.triangles.count; ++j) {
                    const bool marked = faceMarked && (sel.triangle < 0 || sel.triangle == j);
                    DrawTriangle(face.triangles.items[j], marked ? 1 : 0);
                    if (sel.corner >= 0 && sel.corner <= 2 && c == sel.body && i == sel.face && j == sel.triangle)
                        markedCorner = &face.triangles.items[j];
                }
            }
        }
    }
    glPopMatrix();

    if (markedCorner) {
        const fw::Point3& p = sel.corner == 0 ? markedCorner->a : sel.corner == 1 ? markedCorner->b : markedCorner->c;
        glPushMatrix();
        RotateByAngles(frame);
        // The scale is applied by hand as in DrawTriangle, not through the matrix, so the sphere's
        // radius does not depend on it.
        glTranslatef(static_cast<float>(p.x * scale), static_cast<float>(p.y * scale),
                     static_cast<float>(p.z * scale));
        SelectMaterial(1);
        // gluNewQuadric returns null when memory runs out; the frame then goes without its marker.
        if (GLUquadric* quadric = gluNewQuadric()) {
            gluSphere(quadric, settings.markerSize, 15, 15);
            gluDeleteQuadric(quadric);
        }
        glPopMatrix();
    }
    glFinish();
}

void CFigureViewCtrl::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        timer_.stop();
        timer_.start();
        break;
    case Qt::Key_Escape: timer_.stop(); break;
    case Qt::Key_Left: DrawFigureView(kTurnLeft); break;
    case Qt::Key_Up: DrawFigureView(kTiltUp); break;
    case Qt::Key_Right: DrawFigureView(kTurnRight); break;
    case Qt::Key_Down: DrawFigureView(kTiltDown); break;
    default: QOpenGLWidget::keyPressEvent(event); break;
    }
}

void CFigureViewCtrl::focusInEvent(QFocusEvent* event) {
    QOpenGLWidget::focusInEvent(event);
    angleX = angleY = angleZ = 0;
}

void CFigureViewCtrl::focusOutEvent(QFocusEvent* event) {
    QOpenGLWidget::focusOutEvent(event);
    timer_.stop();
}

void CFigureViewCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) TrackballStart(p.x(), p.y());
    else if (event->button() == Qt::RightButton) zoomLastY_ = p.y();
    else return;
    DrawFigureView(kMouse);
}

void CFigureViewCtrl::mouseReleaseEvent(QMouseEvent* event) {
    // Only the left button's release is a step; the right one's is not.
    if (event->button() != Qt::LeftButton) return;
    TrackballStop();
    DrawFigureView(kMouse);
}

void CFigureViewCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton) {
        TrackballMotion(p.x(), p.y());
    } else if (event->buttons() & Qt::RightButton) {
        // Moving down 10 pixels takes the zoom from 1 to 0.5 and the distance from 2.75 to 1.375,
        // so the model comes nearer. Each move counts from the previous one, hence the update of
        // zoomLastY_.
        zoom = zoom - static_cast<float>(p.y() - zoomLastY_) * 0.05f;
        zoomLastY_ = p.y();
    }
    DrawFigureView(kMouse);
}

}  // namespace views
