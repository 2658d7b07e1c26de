// Finding a widget by its object name, as tests do instead of asking a screen for its parts.

#include "widget_driver.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace oravela::tests;

// Builds a shown root whose panel owns two dialogs, each with a line edit named "search", beside a
// separate window, then checks which widget findNamed gives for a name and a type. The
// expectations run in order, since hiding the open dialog halfway changes which "search" is due.
TEST(WidgetDriverTest, FindNamedSearchesTheRootAndTheDialogsItOwnsAndPrefersAShownOne)
{
    QWidget root;
    auto* panel = new QWidget(&root);
    auto* save = new QPushButton(QStringLiteral("Salvar"), panel);
    save->setObjectName(QStringLiteral("save"));
    // A dialog is a window of its own, so root.show() leaves it hidden until it gets its own
    // show().
    auto* closed = new QDialog(panel);
    auto* closedSearch = new QLineEdit(closed);
    closedSearch->setObjectName(QStringLiteral("search"));
    auto* open = new QDialog(panel);
    auto* openSearch = new QLineEdit(open);
    openSearch->setObjectName(QStringLiteral("search"));
    auto* name = new QLineEdit(open);
    name->setObjectName(QStringLiteral("name"));
    QWidget stranger;
    (new QLineEdit(&stranger))->setObjectName(QStringLiteral("elsewhere"));
    root.show();
    open->show();
    stranger.show();

    EXPECT_EQ(findNamed<QPushButton>(&root, QStringLiteral("save")), save);
    EXPECT_EQ(findNamed<QLineEdit>(&root, QStringLiteral("name")), name) << "inside a dialog owned under the root";
    EXPECT_EQ(findNamed<QLineEdit>(&root, QStringLiteral("search")), openSearch) << "the shown one first";
    // Hiding the dialog hides its line edit too, so neither "search" is visible any more.
    open->hide();
    EXPECT_EQ(findNamed<QLineEdit>(&root, QStringLiteral("search")), closedSearch) << "none shown: the first";
    EXPECT_EQ(findNamed<QLineEdit>(&root, QStringLiteral("save")), nullptr) << "another type";
    EXPECT_EQ(findNamed<QWidget>(&root, QStringLiteral("missing")), nullptr);
    EXPECT_EQ(findNamed<QLineEdit>(&root, QStringLiteral("elsewhere")), nullptr) << "another window's";
}
