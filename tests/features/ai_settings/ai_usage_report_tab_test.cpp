// The AI usage report tab against the development service: the ranges of its periods on the clinic's day,
// the newest answer winning over a slower older one, no report of other filters left after a failure (and a
// failed refresh told), the rows' texts and tones, and the PDF in the print preview.

#include "core/api/ai_settings/ai_settings_api.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/ai_settings/models/ai_usage_report.h"
#include "features/ai_settings/screens/ai_usage_report_tab.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/patients/patient_picker_field.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Checks the periods as plain arithmetic first, then the tab through the requests it sends to this
// path and the report it keeps. The page tests start from a loaded thirty-day report; those that
// need a slow or failing service replace the answer after that, so there is an older report to win
// over, keep or drop. Range, period and report are read together, because a late answer could
// leave them telling different things.
const QString reportPath = QStringLiteral("/v1/settings/ai-usage-report");

// Prepares the window and the session, but leaves opening the tab to each test: the clock has to
// be set before that, and replaced answers come after it.
class AiUsageReportTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
    }

    // Waits for a report and not just for the end of loading, so it suits a first load that
    // succeeds. Tests of failure call it before they replace the answer.
    AiUsageReportTab* openTab()
    {
        auto* tab = show(new AiUsageReportTab);
        EXPECT_TRUE(waitUntil([tab] { return tab->report().has_value(); }));
        settleLayouts();
        return tab;
    }

    // Reads the newest report request. At least one must have been made, which openTab() sees to.
    QString lastAsked(const char* key)
    {
        return service().requestsTo("GET", reportPath).back().queryValue(QString::fromLatin1(key));
    }

    // Joins the text and the style of each chip, so one comparison covers both the wording and its
    // tone.
    static QStringList riskChips(QWidget* root)
    {
        QStringList chips;
        for (QLabel* chip : root->findChildren<QLabel*>(QStringLiteral("aiUsageRisk")))
            chips.append(chip->text() + u'@' + chip->styleSheet());
        return chips;
    }
};

} // namespace

TEST(AiUsagePeriods, RangesEndOnTheClinicsDay)
{
    const AiUsageRange custom { QDate(2026, 2, 3), QDate(2026, 2, 9) };
    // Both ends count: 17 to 30 November is 14 days and 1 to 16 December is 16, which makes 30. On
    // the first day of a month or year the range is that single day, and a custom range ignores
    // today.
    const struct
    {
        AiUsagePeriod period;
        QDate today;
        AiUsageRange range;
    } cases[] = {
        { AiUsagePeriod::days30, QDate(2026, 12, 16), { QDate(2026, 11, 17), QDate(2026, 12, 16) } },
        { AiUsagePeriod::month, QDate(2026, 12, 1), { QDate(2026, 12, 1), QDate(2026, 12, 1) } },
        { AiUsagePeriod::month, QDate(2026, 12, 16), { QDate(2026, 12, 1), QDate(2026, 12, 16) } },
        { AiUsagePeriod::year, QDate(2027, 1, 1), { QDate(2027, 1, 1), QDate(2027, 1, 1) } },
        { AiUsagePeriod::custom, QDate(2026, 12, 16), custom },
    };
    for (const auto& c : cases)
        EXPECT_EQ(aiUsageRange(c.period, c.today, custom), c.range)
            << int(c.period) << c.today.toString().toStdString();
    // The chip shows the dates while the custom period is chosen; under another period it is an
    // invitation, even if custom dates exist.
    EXPECT_EQ(AiUsageTexts::customChipLabel(AiUsagePeriod::custom, custom), QString::fromUtf8("03/02/26 – 09/02/26"));
    EXPECT_EQ(AiUsageTexts::customChipLabel(AiUsagePeriod::year, custom), QString::fromUtf8("Escolher período"));
    // The detail drops blank parts along with their separator, whereas the title keeps its
    // separator when the first part is missing.
    EXPECT_EQ(AiUsageTexts::title({ { "feature_label", "Resumo" } }), QString::fromUtf8(" · Resumo"));
    EXPECT_EQ(AiUsageTexts::detail({ { "detail", "  " }, { "user_name", "" } }), QString());
    EXPECT_EQ(
        AiUsageTexts::detail({ { "detail", "Texto" }, { "user_name", "Ana" } }), QString::fromUtf8("Texto · Ana"));
    // An unknown risk reads as a dash and an absent total as 0, so a row or card is not left
    // blank.
    EXPECT_EQ(AiUsageTexts::risk({}), QString::fromUtf8("Risco —"));
    EXPECT_EQ(AiUsageTexts::total({}, u"entries"), "0");
}

TEST_F(AiUsageReportTest, TheLastThirtyClinicDaysAtStartEvenAfterUtcMidnight)
{
    // 23:30 at the clinic on 16 December is already the 17th in UTC.
    wallClock().setNow(QDateTime(QDate(2026, 12, 17), QTime(2, 30), Qt::UTC));
    // The offset of -180 minutes takes 02:30 UTC back to 23:30 of the day before. It is set before
    // the tab opens, because the first range is worked out then; by the UTC day it would be 18
    // November to 17 December.
    readProvider(clinicClockProvider).setOffsetMinutes(-180);
    AiUsageReportTab* tab = openTab();
    EXPECT_EQ(lastAsked("from"), "2026-11-17");
    EXPECT_EQ(lastAsked("to"), "2026-12-16");
    // With no patient chosen the parameter is left out, not sent empty.
    EXPECT_FALSE(service().requestsTo("GET", reportPath).back().query.hasQueryItem("patient_id"));
    EXPECT_EQ(riskChips(tab).first(), QString::fromUtf8("Risco Médio@color: #80602f;"));
    EXPECT_EQ(riskChips(tab).last(), QString::fromUtf8("Risco —@color: #6f7873;"));
    EXPECT_TRUE(shows(tab, QString::fromUtf8("17/11/26 11:10")));
    QStringList totalIcons;
    for (const KpiCard* card : tab->findChildren<KpiCard*>()) {
        totalIcons.append(card->iconName());
        // A card could carry a name with no drawing behind it, so the registry is asked as well.
        EXPECT_TRUE(hasIcon(card->iconName())) << card->iconName().toStdString();
    }
    EXPECT_EQ(totalIcons, QStringList({ "auto_awesome", "people_outline", "mic", "summarize", "memory" }));
    grabToPng(&window(), "ai_usage_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "ai_usage_1024");
}

TEST_F(AiUsageReportTest, TheNewestPeriodWinsOverASlowerOlderAnswer)
{
    AiUsageReportTab* tab = openTab();
    // The two answers differ in their entries, 1 for the month and 2 for any other range, so the
    // report kept tells which request it came from.
    service().replace("GET", reportPath, [](const RecordedRequest& r) {
        const QJsonObject report { { "summary",
            QJsonObject { { "entries", r.queryValue("from") == u"2026-12-01" ? 1 : 2 } } } };
        FakeAnswer answer = FakeAnswer::json(report);
        // "Este mês" answers late, after "Este ano".
        if (r.queryValue("from") == u"2026-12-01")
            answer.after(std::chrono::milliseconds(300));
        return answer;
    });
    // The year is pressed without waiting for the month, so the older request is still out when
    // the newer one is made.
    ASSERT_TRUE(click(tab, QString::fromUtf8("Este mês")));
    ASSERT_TRUE(click(tab, QStringLiteral("Este ano")));
    ASSERT_TRUE(waitUntil([tab] { return !tab->loads().isLoading(); }));
    // Measured from the end of the newer load; 900 ms is well beyond the 300 ms by which the
    // month's answer is held.
    QElapsedTimer late;
    late.start();
    // Give the older answer its time to arrive; it must change nothing.
    waitUntil([&late] { return late.elapsed() > 900; });
    EXPECT_EQ(tab->range().from, QDate(2026, 1, 1));
    EXPECT_EQ(tab->report()->value("summary").toObject().value("entries").toInt(), 2);
    EXPECT_EQ(tab->period(), AiUsagePeriod::year);
}

TEST_F(AiUsageReportTest, AFailureUnderNewFiltersShowsNoOldReport)
{
    AiUsageReportTab* tab = openTab();
    // From here on each report request fails, while the tab still holds the report of its first
    // load.
    service().replace("GET", reportPath, FakeAnswer::json(QJsonObject { { "message", "falhou" } }, 500));
    // Thirty days is the period the tab opened with, so this press asks again under unchanged
    // filters.
    ASSERT_TRUE(click(tab, QStringLiteral("30 dias")));
    ASSERT_TRUE(waitUntil([tab] { return !tab->loads().isLoading(); }));
    // The same filters again: the report on screen still answers them, and the failed refresh is told.
    EXPECT_TRUE(tab->report().has_value());
    EXPECT_TRUE(notices().contains(QString::fromUtf8("Não foi possível carregar o relatório.")));
    ASSERT_TRUE(click(tab, QStringLiteral("Este ano")));
    ASSERT_TRUE(waitUntil([tab] { return !tab->loads().isLoading(); }));
    settleLayouts();
    // The report on hand covers thirty days and not the year, so it is dropped and the error is
    // shown in its place.
    EXPECT_FALSE(tab->report().has_value());
    EXPECT_TRUE(shows(tab, QString::fromUtf8("Não foi possível carregar o relatório.")));
    EXPECT_FALSE(shows(tab, QStringLiteral("Uso de IA no atendimento")));
}

TEST_F(AiUsageReportTest, ADismissedPickerKeepsTheDatesAndThePdfOpensInThePreview)
{
    AiUsageReportTab* tab = openTab();
    const size_t asked = service().requestsTo("GET", reportPath).size();
    // A reply with no value stands for a picker closed without choosing.
    answers().answerNext(QStringLiteral("date_range"), std::nullopt);
    ASSERT_TRUE(click(tab, QString::fromUtf8("Escolher período")));
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(QStringLiteral("date_range")); }));
    // The period does change to custom, but it takes over the thirty days on screen. The range
    // stays the same, so no new request is needed.
    EXPECT_EQ(tab->period(), AiUsagePeriod::custom);
    EXPECT_TRUE(button(tab, QString::fromUtf8("17/11/26 – 16/12/26")));
    EXPECT_EQ(service().requestsTo("GET", reportPath).size(), asked);
    tab->printButton()->click();
    DocumentPrintPreviewDialog* preview = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return preview->hasPdf(); }));
    // The button stays disabled while the preview is open, so a second PDF cannot be asked for;
    // closing the preview gives it back.
    EXPECT_FALSE(tab->printButton()->isEnabled());
    const auto pdf = service().requestsTo("GET", reportPath + QStringLiteral("/pdf"));
    ASSERT_EQ(pdf.size(), 1u);
    // The PDF is asked for with the range on screen, although the period is now custom.
    EXPECT_EQ(pdf.front().queryValue("from"), "2026-11-17");
    preview->reject();
    ASSERT_TRUE(waitUntil([tab] { return tab->printButton()->isEnabled(); }));
}
