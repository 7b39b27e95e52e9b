// The wait dialog over a calculating view.
#include "wait_dialog_qt.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace views {
namespace {

TEST(WaitDialog, ShowsItsTextAndTheBusyCursorWhileOpen) {
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    {
        CWaitDlg wait(&owner);
        host::WaitDialogScope busy(&wait);
        EXPECT_TRUE(wait.IsOpen());
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        const auto labels = owner.findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0]->text(), QString::fromUtf8("Bitte warten..."));
        busy.Close();
        EXPECT_FALSE(wait.IsOpen());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(owner.findChildren<QLabel*>().isEmpty());
    }
    // Closing twice, or a dialog going with its scope, restores nothing more.
    CWaitDlg wait(&owner);
    wait.Open();
    wait.Open();
    wait.Close();
    wait.Close();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace views
