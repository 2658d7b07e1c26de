// App-wide behaviours: the open-dialogs count with closing before navigating, wheel scrolling that stays
// inside multi-line fields, value fields that ignore the wheel until they have focus, and Tab leaving
// multi-line fields.

#include "core/widgets/dialogs/open_dialogs_observer.h"
#include "core/widgets/foundation/app_scroll_behavior.h"
#include "core/widgets/foundation/text_area_tab_keys.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>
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

// Without dialogs only the navigation happens; a popup menu is neither counted nor closed, and stops the
// closing beneath it; the count never passes 99.
TEST(OpenDialogsObserver, MenusStopTheClosingAndTheCountStopsAt99)
{
    OpenDialogsObserver observer;
    QStringList visited;
    observer.setNavigator(&observer, [&visited](const QString& location) { visited << location; });
    QWidget window;
    window.show();
    observer.goClosingModals(QStringLiteral("/agenda"));
    EXPECT_EQ(visited, QStringList { QStringLiteral("/agenda") });

    QDialog* dialog = openDialog(&window);
    QMenu menu(dialog);
    menu.addAction(QStringLiteral("Editar"));
    menu.popup(dialog->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    EXPECT_EQ(observer.openCount(), 1) << "a menu is no dialog";
    observer.goClosingModals(QStringLiteral("/planos"));
    EXPECT_TRUE(dialog->isVisible()) << "the menu on top stops the closing";
    EXPECT_EQ(visited.size(), 2);
    menu.close();

    QWidget* parent = dialog;
    for (int i = 0; i < 100; ++i)
        parent = openDialog(parent);
    EXPECT_EQ(observer.openCount(), 99);
    static_cast<QDialog*>(parent)->reject();
    EXPECT_EQ(observer.openCount(), 99) << "100 still open";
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

// Rolling the wheel down a form over a select, a spin box or a date field scrolls the form and leaves the
// value alone; once the field has focus the wheel changes it.
TEST(AppScrollBehavior, WheelChangesAValueFieldOnlyWhenItHasFocus)
{
    AppScrollBehavior behavior;
    behavior.install();

    QScrollArea page;
    page.resize(300, 200);
    auto* body = new QWidget();
    body->setMinimumHeight(2000);
    auto* layout = new QVBoxLayout(body);
    auto* select = new QComboBox;
    select->addItems({ QStringLiteral("Nenhum"), QStringLiteral("Dra. Ana"), QStringLiteral("Dr. Bruno") });
    auto* spin = new QSpinBox;
    spin->setRange(0, 100);
    spin->setValue(50);
    auto* date = new QDateEdit(QDate(2026, 12, 17));
    for (QWidget* field : std::initializer_list<QWidget*> { select, spin, date })
        layout->addWidget(field);
    layout->addStretch();
    page.setWidget(body);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));

    struct Case
    {
        const char* name;
        QWidget* field;
        std::function<QString()> value;
    };
    const Case cases[] = {
        { "select", select, [&] { return select->currentText(); } },
        { "spin box", spin, [&] { return QString::number(spin->value()); } },
        { "date", date, [&] { return date->date().toString(Qt::ISODate); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.verticalScrollBar()->setValue(0);
        page.setFocus();
        const QString before = c.value();
        QWidget* target = c.field;
        // As the window system delivers it: Qt's own delivery first gives the wheel's focus to a field
        // whose policy takes it, which a plain sendEvent would skip.
        const auto wheel = [&] {
            const QPointF at(5, 5);
            QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&event);
            QApplication::instance()->notify(target, &event);
        };
        page.verticalScrollBar()->setValue(100);
        wheel();
        EXPECT_EQ(c.value(), before);
        EXPECT_LT(page.verticalScrollBar()->value(), 100);

        c.field->setFocus();
        ASSERT_TRUE(c.field->hasFocus());
        if (c.field == select)
            select->setCurrentIndex(1);
        const QString focused = c.value();
        wheel();
        EXPECT_NE(c.value(), focused);
    }
}

// Tab and Shift+Tab leave a plain or rich notes field for the next or previous field, typing nothing;
// Ctrl+Tab types the tab.
TEST(TextAreaTabKeys, TabMovesFocusOutOfTextAreasAndCtrlTabTypesIt)
{
    TextAreaTabKeys keys;
    keys.install();

    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* before = new QLineEdit;
    auto* plain = new QPlainTextEdit;
    auto* rich = new QTextEdit;
    auto* after = new QLineEdit;
    for (QWidget* field : std::initializer_list<QWidget*> { before, plain, rich, after })
        layout->addWidget(field);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    struct Case
    {
        const char* name;
        QWidget* area;
        QWidget* next;
        std::function<QString()> text;
    };
    const Case cases[] = {
        { "plain", plain, rich, [&] { return plain->toPlainText(); } },
        { "rich", rich, after, [&] { return rich->toPlainText(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.area->setFocus();
        QTest::keyClicks(c.area, QStringLiteral("Obs"));
        QTest::keyClick(c.area, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(c.text(), QStringLiteral("Obs\t"));
        EXPECT_TRUE(c.area->hasFocus());

        QTest::keyClick(c.area, Qt::Key_Tab);
        EXPECT_TRUE(c.next->hasFocus());
        EXPECT_EQ(c.text(), QStringLiteral("Obs\t"));

        c.area->setFocus();
        QTest::keyClick(c.area, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_FALSE(c.area->hasFocus());
        EXPECT_EQ(c.text(), QStringLiteral("Obs\t"));
    }
}
