// The treatment plan report's layouts as a clinic sets them: a part switched off keeps its options, each tab
// saves its own layout, and a failed load leaves nothing to save.

#include "core/state/provider_scope.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/error_state.h"
#include "features/clinical_notes/widgets/report_layout_dialog.h"
#include "features/clinical_notes/widgets/report_layout_tab.h"
#include "features/clinical_notes/widgets/treatment_report_preview.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

class ReportLayoutTabTest : public ScreenTest
{
protected:
    // 1366 px lies above the 900 px limit at which the dialog moves its preview, so tests about
    // narrower windows resize again themselves.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
    }

    // Returns while the read may still be running; the caller waits for its outcome.
    ReportLayoutTab* open() { return show(new ReportLayoutTab); }
};

} // namespace

TEST_F(ReportLayoutTabTest, PartOffKeepsItsOptionsAndEachTabSavesItsLayout)
{
    ReportLayoutTab* tab = open();
    ASSERT_TRUE(waitUntil([tab] { return tab->hasLoaded(); }));
    auto* method = tab->findChild<QCheckBox*>("show_financial_method");
    ASSERT_TRUE(method->isChecked());
    // Switching the part off disables its box but leaves the check mark, so the second click
    // brings back the same choice without the user setting it again.
    QTest::mouseClick(tab->findChild<AppSwitch*>("show_financial"), Qt::LeftButton);
    EXPECT_FALSE(method->isEnabled());
    EXPECT_TRUE(method->isChecked());
    QTest::mouseClick(tab->findChild<AppSwitch*>("show_financial"), Qt::LeftButton);
    EXPECT_TRUE(method->isEnabled());

    tab->layoutTabs()->setCurrentIndex(1);
    // Looked up again by name instead of through `method`, so the check holds whether the tab
    // refills its boxes or builds new ones. This box is off here and was on in the first tab,
    // which proves the second layout is the one displayed.
    EXPECT_FALSE(tab->findChild<QCheckBox*>("show_financial_method")->isChecked());
    EXPECT_TRUE(tab->findChild<QCheckBox*>("show_visit_lot")->isChecked());
    // The box starts off: one click must make the saved value true. `click()` needs no mouse
    // position, so the box may be scrolled out of view.
    tab->findChild<QCheckBox*>("show_visit_brand")->click();
    QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Layout do relatório salvo."); }));
    const auto sent = service().requestsTo("PUT", "/v1/treatment-plans/report-options");
    ASSERT_EQ(sent.size(), 1U);
    const QJsonObject body = sent.front().json().toObject();
    EXPECT_EQ(body.value("layout"), "internal");
    EXPECT_EQ(body.value("options").toObject().value("show_visit_brand"), true);
    // The key must be absent altogether; sending it as false would fail here too.
    EXPECT_FALSE(body.value("options").toObject().contains("show_financial_method"));
}

// A refused read, or layouts of which one is not a map, leave nothing to save: saving would overwrite the
// stored options with a layout shown all off.
TEST_F(ReportLayoutTabTest, FailedLoadLeavesNothingToSave)
{
    struct Case
    {
        const char* name;
        FakeAnswer answer;
    };
    // The second row pairs a valid "patient" map with a plain string for "internal": one
    // unreadable layout is enough to refuse the whole answer, even though the other could be
    // shown.
    const Case cases[] = {
        { "refused", FakeAnswer::json(QJsonObject { { "message", "Fora" } }, 500) },
        { "a layout that is not a map",
            FakeAnswer::json(QJsonObject { { "layouts",
                QJsonObject { { "patient", QJsonObject { { "show_status", true } } }, { "internal", "todos" } } } }) },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Forgets the previous row's requests, so the PUT check below speaks for this row alone.
        service().clearRequests();
        service().replace("GET", "/v1/treatment-plans/report-options", row.answer);
        ReportLayoutTab* tab = show(new ReportLayoutTab);
        auto* error = tab->findChild<ErrorState*>("recordSettingsLoadError");
        ASSERT_TRUE(waitUntil([error] { return error->isVisible(); }));
        EXPECT_TRUE(error->message().startsWith(QStringLiteral("Não foi possível carregar: ")));
        EXPECT_FALSE(tab->hasLoaded());
        EXPECT_FALSE(tab->saveButton()->isEnabled());
        // A disabled button ignores the mouse, so this click must not reach the save.
        QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
        EXPECT_TRUE(service().requestsTo("PUT", "/v1/treatment-plans/report-options").empty());
        delete tab;
    }
}

namespace {

// The sample page follows every switch of the layout shown: a part off hides its lines, the item's
// composition and visits go with the item, and the header, "Gerado em" and "Progressão" always stay.
TEST_F(ReportLayoutTabTest, ThePreviewFollowsTheSwitches)
{
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        auto* dialog = new ReportLayoutDialog(&window());
        dialog->open();
        auto* tab = dialog->findChild<ReportLayoutTab*>();
        ASSERT_TRUE(waitUntil([tab] { return tab->hasLoaded(); }));
        // The positions compared below are pixels, valid only after pending layout work is done.
        settleLayouts();
        grabToPng(dialog, QStringLiteral("report_layout_%1").arg(size.width()));
        // An option's explanation stands under its label, not under its box.
        auto* responsible = tab->findChild<QCheckBox*>("show_responsible");
        auto* hint = tab->findChild<QLabel*>("show_responsibleHint");
        // Both positions are mapped into the tab so they share one origin. With a box at x = 20
        // and an indicator 16 px wide, the limit is 36 and the hint must begin further right.
        const int labelStart = responsible->mapTo(tab, QPoint(0, 0)).x()
            + responsible->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, responsible);
        EXPECT_GT(hint->mapTo(tab, hint->contentsRect().topLeft()).x(), labelStart);
        // Asks the preview afresh on each call, so a check made after a switch sees the current
        // page.
        const auto shows = [dialog](const char* text) { return dialog->preview()->shownTexts().contains(text); };
        for (const char* always : { "ORAVELA", "Informe — Emagrecimento", "Paciente", "Gerado em", "Progressão" })
            EXPECT_TRUE(shows(always)) << always;
        EXPECT_TRUE(shows("Financeiro"));
        EXPECT_TRUE(shows("Método"));
        QTest::mouseClick(tab->findChild<AppSwitch*>("show_financial"), Qt::LeftButton);
        EXPECT_FALSE(shows("Financeiro"));
        EXPECT_FALSE(shows("Método"));
        // The composition is turned on first and stays on: when it vanishes below, only
        // `show_items` can be the cause.
        tab->setOption(QStringLiteral("show_composition"), true);
        tab->setOption(QStringLiteral("show_items"), true);
        EXPECT_TRUE(shows("Composição"));
        tab->setOption(QStringLiteral("show_items"), false);
        EXPECT_FALSE(shows("Composição"));
        EXPECT_FALSE(shows("TIRZEPATIDA 15 U"));
        dialog->reject();
        // Carries out deletions already queued with `deleteLater()` now, without waiting for the
        // event loop, before the next size opens its own dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A label longer than its column wraps onto a second line instead of being cut.
    TreatmentReportPreview page;
    // The height without options is the base, so the difference below belongs to the one part
    // added.
    const int bare = page.heightForWidth(420);
    page.setOptions(QJsonObject { { "show_responsible", true } });
    QFont lineFont;
    lineFont.setPixelSize(12); // the page's lines
    const int lineHeight = QFontMetrics(lineFont).height();
    // Two wrapped lines are required, with 2 px of slack: at a line height of 15 the page must
    // grow by at least 28, which a single line of 15 would not reach.
    EXPECT_GE(page.heightForWidth(420) - bare, 2 * lineHeight - 2);
}

} // namespace

// While the layouts load the dialog shows only the spinner, with "Salvar" beside "Fechar" and not yet usable; once
// read, the layout tabs and the preview come: beside the options above 900 px, in their scrolling column otherwise.
TEST_F(ReportLayoutTabTest, TheDialogShowsItsPartsOnceTheLayoutsAreRead)
{
    // The two sides of the limit: 901 places the preview beside the options, while 900 itself
    // already counts as narrow.
    for (const int width : { 901, 900 }) {
        SCOPED_TRACE(width);
        resizeWindow(width, 768);
        // Declared inside the loop, so each width again gets one read that hangs and then one that
        // is answered.
        int reads = 0;
        service().replace("GET", "/v1/treatment-plans/report-options", [&reads](const RecordedRequest&) {
            const QJsonObject layouts { { "patient", QJsonObject { { "show_status", true } } },
                { "internal", QJsonObject {} } };
            return ++reads == 1 ? FakeAnswer::hanging() : FakeAnswer::json(QJsonObject { { "layouts", layouts } });
        });
        auto* waiting = new ReportLayoutDialog(&window());
        waiting->open();
        ASSERT_TRUE(
            waitUntil([this] { return !service().requestsTo("GET", "/v1/treatment-plans/report-options").empty(); }));
        auto* waitingTab = waiting->findChild<ReportLayoutTab*>();
        EXPECT_FALSE(waitingTab->layoutTabs()->isVisible());
        EXPECT_FALSE(waiting->findChild<QScrollArea*>("treatmentReportPreviewArea")->isVisible());
        EXPECT_TRUE(waitingTab->saveButton()->isVisible());
        EXPECT_FALSE(waitingTab->saveButton()->isEnabled());
        // The tab hands out the button, but the dialog holds it outside the tab's own widget tree;
        // a `findChild` on the tab would not find it.
        EXPECT_FALSE(waitingTab->isAncestorOf(waitingTab->saveButton()));
        waiting->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        auto* dialog = new ReportLayoutDialog(&window());
        dialog->open();
        auto* tab = dialog->findChild<ReportLayoutTab*>();
        ASSERT_TRUE(waitUntil([tab] { return tab->hasLoaded(); }));
        auto* preview = dialog->findChild<QScrollArea*>("treatmentReportPreviewArea");
        EXPECT_TRUE(tab->layoutTabs()->isVisible());
        EXPECT_TRUE(preview->isVisible());
        EXPECT_TRUE(tab->saveButton()->isEnabled());
        // At 900 the preview must be a descendant of the tab, at 901 it must not be; one
        // comparison covers both widths.
        EXPECT_EQ(tab->isAncestorOf(preview), width <= 900);
        settleLayouts();
        grabToPng(dialog, QStringLiteral("report_layout_read_%1").arg(width));
        dialog->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ReportLayoutTabTest, AFailedLoadSaysWhatCouldNotBeRead)
{
    service().replace(
        "GET", "/v1/treatment-plans/report-options", FakeAnswer::json(QJsonObject { { "message", "Fora" } }, 500));
    ReportLayoutTab* tab = open();
    auto* error = tab->findChild<ErrorState*>("recordSettingsLoadError");
    ASSERT_TRUE(waitUntil([error] { return error->isVisible(); }));
    EXPECT_TRUE(error->message().startsWith(QStringLiteral("Não foi possível carregar: ")))
        << error->message().toStdString();
    // The message keeps to its general wording and must not speak of "configurações", although the
    // error widget's object name mentions settings.
    EXPECT_FALSE(error->message().contains(QStringLiteral("configurações")));
}
