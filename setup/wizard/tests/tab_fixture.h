// What the tab suites share: a test root with an application object and
// fake products, scripted message boxes, a fixed mount table, and the
// main that makes the Qt application first.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "core_fixture.h"
#include "fake_products.h"
#include "message_box.h"
#include "setup_app.h"
#include "setup/wizard/tabs.h"
#include "test_root.h"
#include "volumes.h"
#include "wizard.h"

// Readable texts in the tests' messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* out) { *out << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}'; }
QT_END_NAMESPACE

namespace setup::wizard::testing {

namespace sys = platform::sys;

class TabTest : public setup::testing::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        products = std::make_unique<FakeProducts>(*app);
        context = std::make_unique<WizardContext>(WizardContext{*app, *products});
        // "/" is a local disk; below the root an NFS, a CIFS and a tmpfs
        // mount.
        volumes.volumes = {Volume(1, "/", "ext4", "/dev/sda1"), Volume(2, Root() + "mnt/nfs", "nfs4", "srv:/export"),
                           Volume(3, Root() + "mnt/cifs", "cifs", "//srv/share"),
                           Volume(4, Root() + "mnt/ram", "tmpfs", "tmpfs")};
    }
    static sys::FixedVolumeInfo::Volume Volume(int id, const std::string& at, const std::string& type,
                                               const std::string& source) {
        sys::FixedVolumeInfo::Volume v;
        v.mount.id = id;
        v.mount.minor = unsigned(id);
        v.mount.mountPoint = at;
        v.mount.fsType = type;
        v.mount.source = source;
        return v;
    }
    static QLineEdit* Edit(CTabBase& tab, int id) { return static_cast<QLineEdit*>(tab.Control(id)); }
    // The title and text of the tab's last balloon at a control; empty
    // when it showed none there.
    static std::pair<QString, QString> BalloonAt(const CTabBase& tab, int id) {
        const auto& b = tab.LastBalloon();
        if (!b || b->controlId != id) return {};
        return {b->title, b->text};
    }

    // The tab's balloon, which points at its control: it starts below the
    // control, within its width.  Null when the tab shows none.
    static QWidget* BalloonAtItsControl(const CTabBase& tab) {
        auto* balloon = tab.findChild<QWidget*>(QStringLiteral("balloon"));
        EXPECT_NE(balloon, nullptr) << tab.DialogId();
        if (!balloon || !tab.LastBalloon()) return nullptr;
        EXPECT_TRUE(balloon->isVisible());
        QWidget* control = tab.Control(tab.LastBalloon()->controlId);
        const QRect at(control->mapToGlobal(QPoint(0, 0)), control->size());
        const QPoint corner = balloon->geometry().topLeft();
        EXPECT_GE(corner.x(), at.left()) << tab.DialogId();
        EXPECT_LE(corner.x(), at.right()) << tab.DialogId();
        EXPECT_GT(corner.y(), at.top()) << tab.DialogId();
        EXPECT_LE(corner.y(), at.bottom() + 8) << tab.DialogId();
        return balloon;
    }

    sys::ScriptedMessageBoxes boxes;
    sys::ScopedBackend<sys::MessageBoxes> useBoxes{boxes};
    sys::FixedVolumeInfo volumes;
    sys::ScopedBackend<sys::VolumeInfo> useVolumes{volumes};
    std::unique_ptr<FakeProducts> products;
    std::unique_ptr<WizardContext> context;
};

}  // namespace setup::wizard::testing

#define SETUP_TAB_TEST_MAIN                                                                      \
    int main(int argc, char** argv) {                                                            \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
        QApplication application(argc, argv);                                                   \
        ::testing::InitGoogleTest(&argc, argv);                                                  \
        return RUN_ALL_TESTS();                                                                  \
    }
