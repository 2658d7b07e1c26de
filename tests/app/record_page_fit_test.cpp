// The clinical record page inside the shell on a 1366×768 screen and in a 1024×700 window, against the demo
// clinic: every control of every tab can be brought into view and is then shown whole. The pictures are
// looked at by hand; the assertions are what a picture cannot be trusted to show.

#include "app/router_view.h"
#include "core/routing/app_router.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/fade_through_overlay.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/scroll_away_header.h"
#include "features/auth/choose_clinic_dialog.h"
#include "features/clinical_history/widgets/generate_documents_panel.h"
#include "features/patient_documents_panel/widgets/patient_documents_panel_widget.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QWheelEvent>

using namespace oravela;
using namespace oravela::tests;

namespace {

class RecordPageFitTest : public ScreenTest
{
protected:
    QWidget* openPage(const QString& location)
    {
        session();
        if (!m_view) {
            answers().answerNext(ChooseClinicDialog::dialogKey, std::nullopt);
            m_view = show(new RouterView);
        }
        scope().read(appRouterProvider).go(location);
        EXPECT_TRUE(waitUntil([this] { return m_view->page() && !window().findChild<FadeThroughOverlay*>(); }));
        settleLayouts();
        return m_view->page();
    }

    QPointer<RouterView> m_view;
};

bool isLoading(const QWidget* root)
{
    const auto skeletons = root->findChildren<LoadingState*>();
    const auto spinners = root->findChildren<BusySpinner*>();
    const auto documents = root->findChildren<PatientDocumentsPanel*>();
    return std::any_of(skeletons.begin(), skeletons.end(), [](const LoadingState* each) { return each->isVisible(); })
        || std::any_of(spinners.begin(), spinners.end(), [](const BusySpinner* each) { return each->isVisible(); })
        || std::any_of(documents.begin(), documents.end(),
            [](const PatientDocumentsPanel* each) { return each->isVisible() && each->isLoading(); });
}

// The documents kind shown now: on a narrow page its library and its editor take turns.
PatientDocumentsPanel* shownDocuments(QWidget* page)
{
    for (PatientDocumentsPanel* panel : page->findChildren<PatientDocumentsPanel*>()) {
        if (panel->isVisible())
            return panel;
    }
    return nullptr;
}

// The controls a user reaches: buttons, text fields and text areas shown now.
QList<QPointer<QWidget>> shownControls(QWidget* root)
{
    QList<QPointer<QWidget>> controls;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget)
            || qobject_cast<QTextEdit*>(widget);
        // The tab strips scroll sideways by design; a text field's own clear button is the field's.
        if (control && widget->isVisible() && !qobject_cast<QTabBar*>(widget->parentWidget())
            && !qobject_cast<QLineEdit*>(widget->parentWidget()))
            controls.append(widget);
    }
    return controls;
}

void scrollToShow(QWidget* control)
{
    for (QWidget* up = control->parentWidget(); up; up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(control))
            continue;
        // The whole control, not only its text cursor as ensureWidgetVisible would for a field.
        const QRect inArea(control->mapTo(area->widget(), QPoint(0, 0)), control->size());
        area->ensureVisible(inArea.center().x(), inArea.center().y(), inArea.width() / 2 + 1, inArea.height() / 2 + 1);
    }
    settleLayouts();
}

ScrollAwayHeader* frameAround(QWidget* control)
{
    QWidget* up = control->parentWidget();
    while (up && !qobject_cast<ScrollAwayHeader*>(up))
        up = up->parentWidget();
    return static_cast<ScrollAwayHeader*>(up);
}

void waitForHeader(ScrollAwayHeader* frame)
{
    EXPECT_TRUE(waitUntil([frame] { return frame->headerFactor() == (frame->isHidden() ? 0.0 : 1.0); }));
    settleLayouts();
}

// Scrolls every scroll area around `control`, innermost first, so that it comes into view; the page's header
// may slide away meanwhile, which moves everything again. What the header holds comes back with the body
// scrolled to its top.
void bringIntoView(QWidget* control)
{
    ScrollAwayHeader* frame = frameAround(control);
    if (frame && frame->headerParent()->isAncestorOf(control)) {
        for (QScrollArea* area : frame->findChildren<QScrollArea*>()) {
            if (frame->headerParent()->isAncestorOf(area) || !area->isVisible())
                continue;
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
            if (area->objectName() != u"recordTabScroll")
                continue;
            // A body that fits without the header no longer scrolls: the wheel turned upwards at its top.
            QWheelEvent up(QPointF(10, 10), area->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(area->viewport(), &up);
        }
        waitForHeader(frame);
    }
    scrollToShow(control);
    if (frame) {
        waitForHeader(frame);
        scrollToShow(control);
    }
}

QString describe(const QWidget* control)
{
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    QString text = button ? button->text() : QString();
    if (text.isEmpty() && button)
        text = button->toolTip();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    return QString::fromLatin1(control->metaObject()->className()) + u'#' + control->objectName() + u" \"" + text
        + u'"';
}

// What is wrong with a control once it was brought into view: cut by what holds it, out of the window, or
// narrower than its text.
QString faultOf(QWidget* control, const QWidget* window)
{
    const QRect whole = control->rect();
    const QRect shown = control->visibleRegion().boundingRect();
    const QRect inWindow(control->mapTo(window, QPoint(0, 0)), control->size());
    // A tall text area only has to show a few lines of itself.
    const bool tall = qobject_cast<QTextEdit*>(control) && whole.height() > 120;
    if (tall ? shown.height() < 80 : shown.height() < whole.height())
        return QStringLiteral("cut to %1 of %2 px high").arg(shown.height()).arg(whole.height());
    if (shown.width() < whole.width() && !tall)
        return QStringLiteral("cut to %1 of %2 px wide").arg(shown.width()).arg(whole.width());
    if (!window->rect().intersects(inWindow))
        return QStringLiteral("outside the window");
    if (qobject_cast<QLineEdit*>(control) && whole.width() < 100)
        return QStringLiteral("only %1 px wide").arg(whole.width());
    if (qobject_cast<QAbstractButton*>(control) && whole.width() < control->minimumSizeHint().width())
        return QStringLiteral("%1 px wide for a text of %2").arg(whole.width()).arg(control->minimumSizeHint().width());
    return {};
}

// Every control of the page, brought into view one by one; answers those that stay cut.
QStringList unreachable(QWidget* page, const QWidget* window)
{
    QStringList faults;
    for (const QPointer<QWidget>& control : shownControls(page)) {
        // A part may be made again meanwhile: its successor is looked at with the next tab.
        if (!control)
            continue;
        bringIntoView(control);
        if (!control)
            continue;
        if (const QString fault = faultOf(control, window); !fault.isEmpty())
            faults.append(describe(control) + u": " + fault);
    }
    return faults;
}

} // namespace

TEST_F(RecordPageFitTest, EveryPartOfEveryTabCanBeReachedWhole)
{
    const struct
    {
        const char* name;
        int width;
        int height;
    } sizes[] = { { "1366", 1366, 768 }, { "1024", 1024, 700 } };
    for (const auto& size : sizes) {
        resizeWindow(size.width, size.height);
        QWidget* page = openPage(QStringLiteral("/pacientes/1/prontuario"));
        ASSERT_TRUE(page);
        AppTabBar* tabs = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (tabs = page->findChild<AppTabBar*>(QStringLiteral("recordTabs"))); }));
        for (int index = 0; index < tabs->tabBar()->count(); ++index) {
            const QString label = tabs->tabBar()->tabText(index);
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(label, QLatin1String(size.name)).toStdString());
            tabs->setCurrentIndex(index);
            ASSERT_TRUE(waitUntil([page] { return !isLoading(page); }));
            settleLayouts();
            grabToPng(&window(), QStringLiteral("record_fit_%1_%2").arg(QLatin1String(size.name)).arg(index));
            EXPECT_EQ(unreachable(page, &window()).join(u'\n').toStdString(), "");
            grabToPng(&window(), QStringLiteral("record_fit_%1_%2_end").arg(QLatin1String(size.name)).arg(index));
        }
        tabs->setCurrentIndex(1);
        auto* documents = page->findChild<GenerateDocumentsPanel*>();
        ASSERT_TRUE(documents);
        for (int index = 0; index < documents->tabs()->tabBar()->count(); ++index) {
            const QString label = documents->tabs()->tabBar()->tabText(index);
            SCOPED_TRACE(QStringLiteral("Documentos, %1 at %2").arg(label, QLatin1String(size.name)).toStdString());
            documents->tabs()->setCurrentIndex(index);
            ASSERT_TRUE(waitUntil([page] { return !isLoading(page); }));
            settleLayouts();
            EXPECT_EQ(unreachable(page, &window()).join(u'\n').toStdString(), "");
            grabToPng(&window(), QStringLiteral("record_fit_%1_doc_%2").arg(QLatin1String(size.name)).arg(index));
            PatientDocumentsPanel* kind = shownDocuments(page);
            if (!kind || !kind->narrowTabs()->isVisible())
                continue;
            kind->narrowTabs()->setCurrentIndex(1);
            settleLayouts();
            EXPECT_EQ(unreachable(page, &window()).join(u'\n').toStdString(), "") << "the editor";
            grabToPng(
                &window(), QStringLiteral("record_fit_%1_doc_%2_editor").arg(QLatin1String(size.name)).arg(index));
        }
        openPage(QStringLiteral("/pacientes"));
    }
}
