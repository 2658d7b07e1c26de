// App-wide behaviours: the open-dialogs count with closing before navigating, and wheel scrolling that
// stays inside multi-line fields.

#include "core/widgets/dialogs/open_dialogs_observer.h"
#include "core/widgets/foundation/app_scroll_behavior.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

QDialog* openDialog(QWidget* parent)
{
    auto* dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

// Refuses to close, like a form with unsaved changes.
class GuardedDialog : public QDialog
{
public:
    using QDialog::QDialog;
    void reject() override { }
};

} // namespace

TEST(OpenDialogsObserver, CountsModalDialogsOnly)
{
    OpenDialogsObserver observer;
    QWidget window;
    window.show();
    QDialog* first = openDialog(&window);
    QDialog* second = openDialog(first);
    EXPECT_EQ(observer.openCount(), 2);

    QDialog nonModal(&window);
    nonModal.show();
    EXPECT_EQ(observer.openCount(), 2);

    second->reject();
    EXPECT_EQ(observer.openCount(), 1);
    delete first; // deleted while open
    EXPECT_EQ(observer.openCount(), 0);
}

TEST(OpenDialogsObserver, GoClosingModalsClosesFromTheTopThenNavigates)
{
    OpenDialogsObserver observer;
    QStringList visited;
    observer.setNavigator(&observer, [&visited](const QString& location) { visited << location; });
    QWidget window;
    window.show();

    QDialog* first = openDialog(&window);
    openDialog(first);
    observer.goClosingModals(QStringLiteral("/planos/novo?template=true"));
    EXPECT_EQ(observer.openCount(), 0);
    EXPECT_EQ(visited, QStringList { QStringLiteral("/planos/novo?template=true") });

    auto* guarded = new GuardedDialog(&window);
    guarded->open();
    observer.goClosingModals(QStringLiteral("/agenda"));
    EXPECT_TRUE(guarded->isVisible());
    EXPECT_EQ(visited.size(), 2);
}

TEST(AppScrollBehavior, WheelInsideMultiLineFieldNeverScrollsThePage)
{
    AppScrollBehavior behavior;
    behavior.install();

    QScrollArea page;
    page.resize(300, 200);
    auto* body = new QWidget();
    body->setMinimumHeight(2000);
    auto* layout = new QVBoxLayout(body);
    auto* notes = new QPlainTextEdit(QStringLiteral("Nota curta"));
    notes->setFixedHeight(120);
    layout->addWidget(notes);
    layout->addStretch();
    page.setWidget(body);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    const auto wheel = [](QWidget* target) {
        const QPointF at(10, 10);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    wheel(notes->viewport());
    EXPECT_EQ(page.verticalScrollBar()->value(), 0);

    wheel(page.viewport()); // outside the field the page scrolls as usual
    EXPECT_GT(page.verticalScrollBar()->value(), 0);
}
