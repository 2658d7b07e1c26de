// What needs attention, the assistant's chat and the "Banco" field, used through their controls: lists with
// their counts, where a chosen notice leads, a failed load and its retry; insights, questions carrying the
// conversation so far, one request at a time, an instance without an assistant; bank suggestions.

#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/actions_cell_delegate.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "features/financial/bank_select_field.h"
#include "features/financial/financial_notices.h"
#include "features/financial/widgets/financial_ai_dialog.h"
#include "features/financial/widgets/financial_notifications_dialog.h"

#include "card_list_driver.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "table_driver.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Text that does not parse gives a null document and so an empty array, which means a typo in a
// fixture shows up as missing rows rather than as a parse error.
QJsonArray noticesJson(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).array(); }

// The receivables each list asks for, by type and scope.
FakeAnswer noticeReceivables(const RecordedRequest& request)
{
    // Type and scope are joined so that one comparison picks the list, as in "income/overdue". A
    // combination not named below keeps the empty list, which is how the tests get an empty
    // "Pendências" group.
    const QString key = request.queryValue("type") + "/" + request.queryValue("scope");
    QJsonArray list;
    if (key == u"income/overdue")
        list = noticesJson(R"([
            {"id": "n1", "patient_id": 4, "patient_name": "João Vitor", "description": "Clareamento",
             "due_date": "2026-12-01", "is_overdue": true, "payment_method": "pix", "amount_cents": 90000,
             "remaining_amount_cents": 40000},
            {"id": "n2", "description": "Venda avulsa", "due_date": "2026-12-02", "is_overdue": true,
             "amount_cents": 15000}])");
    else if (key == u"income/upcoming")
        list = noticesJson(R"([{"id": "n3", "patient_id": 1, "patient_name": "Maria", "due_date": "2026-12-18",
            "is_overdue": true, "amount_cents": 25000}])");
    else if (key == u"expense/overdue")
        list = noticesJson(R"([{"id": "n4", "description": "Conta sem dono", "amount_cents": 5000}])");
    // The upcoming lists are answered when asked for 7 days, the span the segment's label
    // promises. Another value gets a 400, so a wrong window shows as a failed request instead of
    // passing unnoticed.
    if (request.queryValue("scope") == u"upcoming" && request.queryValue("days") != u"7")
        return FakeAnswer::json(QJsonObject { { "message", "dias" } }, 400);
    return FakeAnswer::json(QJsonObject { { "receivables", list } });
}

// Holds what a notices dialog hands back. The dialog answers through a callback, so a test opens
// it, acts on it, waits for closed and then reads chosen.
class FinancialNoticesTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first because the window, the service and the widgets used
        // after it come from there.
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
        // The dialogs need a widget to open over, and whileAlive ties their callbacks to it. A
        // bare QWidget is enough, since no test looks at its contents.
        m_host = show(new QWidget);
    }

    // Returns as soon as the dialog is visible, without waiting for its lists: callers wait for
    // the ready or failed status themselves. The result is null when no dialog appears in time,
    // hence the ASSERT_TRUE after each call.
    FinancialNotificationsDialog* openNotices(bool offerCharge = true)
    {
        // Both results are cleared before opening, so a wait on closed cannot be satisfied by an
        // earlier dialog.
        chosen.reset();
        closed = false;
        whileAlive(m_host, showFinancialNotificationsDialog(m_host, offerCharge),
            [this](std::optional<FinancialNotificationAction> action) {
                // A dismissed dialog arrives here with an empty optional. That is why closed is
                // kept apart from chosen: it tells "closed without a choice" from "still open".
                chosen = std::move(action);
                closed = true;
            });
        FinancialNotificationsDialog* dialog = nullptr;
        // The lambda assigns the dialog while testing it, so the pointer found by the last poll is
        // the one returned, or null if the wait runs out.
        waitUntil([&] { return (dialog = visibleDialog<FinancialNotificationsDialog>()) != nullptr; });
        return dialog;
    }

    // Clicks the icon button `key` of the notice `id`; false when the row shows no such button that reacts.
    static bool clickNoticeAction(FinancialNotificationsDialog* dialog, const QString& id, const QString& key)
    {
        return clickTableAction(*dialog->table(), id, key);
    }

    // The labels carry their counts, as in "Vencidas (2)", so comparing the whole list checks
    // names, order and numbers at once. The segments are expected to be QAbstractButtons.
    static QStringList segmentTexts(FinancialNotificationsDialog* dialog)
    {
        QStringList texts;
        for (QWidget* segment : dialog->segments()->segments())
            texts.append(qobject_cast<QAbstractButton*>(segment)->text());
        return texts;
    }

    static QStringList tabTexts(FinancialNotificationsDialog* dialog)
    {
        QStringList texts;
        for (int index = 0; index < dialog->tabs()->tabBar()->count(); ++index)
            texts.append(dialog->tabs()->tabBar()->tabText(index));
        return texts;
    }

    QWidget* m_host = nullptr;
    // Stays empty until an action is chosen, and also after the dialog is dismissed. Read it once
    // closed is true.
    std::optional<FinancialNotificationAction> chosen;
    bool closed = false;
};

} // namespace

// Walks one dialog through its three tabs and ends with a choice. The order matters: choosing an
// action closes the dialog, so the refused clicks and the tab checks come before it.
TEST_F(FinancialNoticesTest, TheListsAreCountedAndANoticeHandsBackWhereItLeads)
{
    service().replace("GET", "/v1/financial/receivables", noticeReceivables);
    // This plan has no patient_id on purpose, only a name, so that its action can be checked as
    // unavailable further down.
    service().replace("GET", "/v1/treatment-plans",
        FakeAnswer::json(QJsonObject { { "plans", noticesJson(R"([{"id": 7, "title": "Ortodontia",
            "created_at": "2026-12-01T13:00:00Z", "patient": {"full_name": "Bruna"}}])") } }));
    FinancialNotificationsDialog* dialog = openNotices();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return dialog->state().status() == LoadStatus::ready; }));
    // Two types, income and expense, each asked for in three scopes: 2 x 3 = 6 requests.
    EXPECT_EQ(service().requestsTo("GET", "/v1/financial/receivables").size(), 6u);
    EXPECT_EQ(service().requestsTo("GET", "/v1/treatment-plans").front().queryValue("awaiting_approval_days"),
        QStringLiteral("7"));
    // The total adds up the tabs: 2 overdue and 1 upcoming receivables, 1 overdue expense and 1
    // plan make 5.
    EXPECT_TRUE(shows(dialog, QStringLiteral("5 avisos para resolver")));
    EXPECT_EQ(tabTexts(dialog), QStringList({ "Receitas (3)", "Despesas (1)", "Orçamentos (1)" }));
    for (int index = 0; index < 3; ++index)
        EXPECT_FALSE(dialog->tabs()->tabBar()->tabIcon(index).isNull()) << "each tab has its icon: " << index;
    // A group with nothing in it shows its bare name, without a "(0)".
    EXPECT_EQ(segmentTexts(dialog), QStringList({ "Vencidas (2)", "A vencer (7 dias) (1)", "Pendências" }));
    const JsonRecordModel* rows = dialog->table()->model();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(dialog->table()->model()->data(rows->index(0, 1)).toString(), QStringLiteral("João Vitor"));
    // The record n2 has no patient_name, so the holder column falls back to a fixed text.
    EXPECT_EQ(dialog->table()->model()->data(rows->index(1, 1)).toString(), QStringLiteral("Sem paciente"));
    // The amount shown is what is still owed, 40000 cents, and not the full 90000. The space after
    // "R$" is a no-break one, so a plain space in the expected text would not match.
    EXPECT_EQ(dialog->table()->model()->data(rows->index(0, 4)).toString(), QStringLiteral("R$\u00a0400,00"));
    // The record n2 has no payment_method either, and the payment column says so in words instead
    // of staying blank.
    EXPECT_EQ(dialog->table()->model()->data(rows->index(1, 3)).toString(), QStringLiteral("A combinar"));
    EXPECT_TRUE(Qt::Alignment(rows->data(rows->index(0, 4), Qt::TextAlignmentRole).toInt()) & Qt::AlignRight)
        << "amounts line up at the right";
    EXPECT_EQ(rows->data(rows->index(0, 3), Qt::ForegroundRole).value<QColor>(), appColors().inkMuted);
    // The status can be ready before the widgets are laid out, so the picture waits for a segment
    // to be really visible.
    ASSERT_TRUE(waitUntil([&] { return dialog->segments()->segments().first()->isVisible(); }));
    settleLayouts();
    grabToPng(dialog, "financial_notices");

    EXPECT_FALSE(clickNoticeAction(dialog, "n2", "patientFinance")) << "a notice without a patient cannot open one";
    // The fake service gives no income under the third scope, so this segment shows the text for
    // an empty list.
    dialog->selectSegment(2);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Nenhuma receita esperando data de pagamento.")));
    // A real click on the tab bar is used here, where later steps set the index directly, so that
    // the path a user takes is covered as well.
    QTest::mouseClick(dialog->tabs()->tabBar(), Qt::LeftButton, {}, dialog->tabs()->tabBar()->tabRect(1).center());
    EXPECT_EQ(dialog->tabs()->currentIndex(), 1) << "switching tabs stays on the tab chosen";
    // The record n4 is an overdue expense, yet it is shown although "Pendências" was the last
    // segment chosen on the income tab: that choice does not carry over. Without a holder an
    // expense reads "Sem titular", where income reads "Sem paciente".
    EXPECT_EQ(dialog->table()->model()->data(dialog->table()->model()->index(0, 1)).toString(),
        QStringLiteral("Sem titular"));
    dialog->tabs()->setCurrentIndex(2);
    // The plan in the fixture carries no amount, which is shown as a dash and not as a zero value.
    EXPECT_EQ(dialog->table()->model()->data(dialog->table()->model()->index(0, 3)).toString(), QStringLiteral("—"));
    EXPECT_FALSE(clickNoticeAction(dialog, "7", "plan")) << "a plan without a patient cannot be opened";
    dialog->tabs()->setCurrentIndex(0);
    // The segments must still be the three of the receivables after a visit to the plans tab.
    EXPECT_EQ(dialog->segments()->segments().size(), 3);
    // The record n1 is an overdue one, so that segment is chosen explicitly before its button is
    // looked for.
    dialog->selectSegment(0);
    ASSERT_TRUE(clickNoticeAction(dialog, "n1", "charge"));
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->target, FinancialNotificationTarget::charge);
    // The record comes back along with the target, so the opener can act on the notice without
    // loading it again.
    EXPECT_EQ(chosen->item.value(u"id"), QJsonValue("n1"));
}

// On a small window both sections are lists of cards: the holder with the value, the description, the day and
// the payment; the plans the same way, their action still handing back where it leads.
TEST_F(FinancialNoticesTest, ACompactWindowShowsCardsInBothSections)
{
    // The window is narrowed before the dialog opens, so it comes up in its compact form.
    resizeWindow(560, 760);
    service().replace("GET", "/v1/financial/receivables", noticeReceivables);
    // Unlike the plan of the previous test, this one has a patient_id, which is what makes its
    // action available at the end.
    service().replace("GET", "/v1/treatment-plans",
        FakeAnswer::json(QJsonObject { { "plans", noticesJson(R"([{"id": 7, "patient_id": 3, "title": "Ortodontia",
            "created_at": "2026-12-01T13:00:00Z", "patient": {"full_name": "Bruna"}}])") } }));
    FinancialNotificationsDialog* dialog = openNotices();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return dialog->state().status() == LoadStatus::ready; }));
    DataCardList* cards = dialog->cards();
    // Visibility is asked relative to the dialog, so the answer depends on which of the two views
    // the dialog shows and not on the state of the windows above it.
    EXPECT_TRUE(cards->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->table()->isVisibleTo(dialog));
    ASSERT_EQ(cards->model()->rowCount(), 2);
    const RecordCardContent& entry = cards->delegate()->content();
    const QJsonObject first = cards->model()->record(0);
    EXPECT_EQ(entry.title(first), QStringLiteral("João Vitor"));
    EXPECT_EQ(entry.trailingText(first), QStringLiteral("R$\u00a0400,00"));
    const QList<RecordCardLine> lines = entry.stackedLines(first);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).text, QStringLiteral("Clareamento"));
    // The date 2026-12-01 is turned to day, month and year, and the stored "pix" is shown by its
    // label.
    EXPECT_EQ(lines.at(1).text, QStringLiteral("01/12/2026 · PIX"));
    settleLayouts();
    grabToPng(dialog, "financial_notices_compact");

    dialog->tabs()->setCurrentIndex(2);
    EXPECT_TRUE(cards->isVisibleTo(dialog)) << "the plans are cards too";
    EXPECT_FALSE(dialog->table()->isVisibleTo(dialog));
    ASSERT_EQ(cards->model()->rowCount(), 1);
    // The content is fetched again after the change of tab, because plans fill a card from other
    // fields than receivables do.
    const RecordCardContent& plan = cards->delegate()->content();
    const QJsonObject bruna = cards->model()->record(0);
    EXPECT_EQ(plan.title(bruna), QStringLiteral("Bruna"));
    EXPECT_EQ(plan.trailingText(bruna), QStringLiteral("—"));
    EXPECT_EQ(plan.stackedLines(bruna).value(0).text, QStringLiteral("Ortodontia"));
    // The time 13:00 UTC falls on 1 December in zones from UTC-12 to UTC+10, so a conversion to
    // local time does not move the expected day there.
    EXPECT_EQ(plan.stackedLines(bruna).value(1).text, QStringLiteral("Criado em 01/12/2026"));
    settleLayouts();
    grabToPng(dialog, "financial_notices_compact_plans");
    ASSERT_TRUE(clickCardPart(*cards, 0, RecordCardDelegate::Part::button));
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->target, FinancialNotificationTarget::plan);
    // The id is compared as a number, since the plan was sent with 7 and not "7". The record is
    // handed back with its JSON types kept.
    EXPECT_EQ(chosen->item.value(u"id"), QJsonValue(7));
}

// On a window too narrow for the table's columns, the table scrolls them sideways inside the dialog instead of
// running past its edge with the actions column cut off.
TEST_F(FinancialNoticesTest, ANarrowDialogScrollsItsTableSideways)
{
    resizeWindow(720, 700);
    service().replace("GET", "/v1/financial/receivables", noticeReceivables);
    FinancialNotificationsDialog* dialog = openNotices();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return dialog->state().status() == LoadStatus::ready; }));
    settleLayouts();
    DataTable* table = dialog->table();
    // At 720 pixels the dialog still uses the table, while at 560 it uses cards, so this width
    // covers the narrow end of the table form.
    ASSERT_TRUE(table->isVisibleTo(dialog));
    // The table's right edge is mapped into the dialog's coordinates, which makes it comparable
    // with the dialog's own width.
    EXPECT_LE(table->mapTo(dialog, QPoint(table->width(), 0)).x(), dialog->width()) << "inside the dialog";
    QScrollBar* sideways = table->view()->horizontalScrollBar();
    // A maximum of 0 would mean that all columns fit, and the steps below would then prove nothing
    // about scrolling. The test stops here in that case.
    ASSERT_GT(sideways->maximum(), 0) << "the columns scroll sideways";
    sideways->setValue(sideways->maximum());
    settleLayouts();
    grabToPng(dialog, "financial_notices_narrow");
    ASSERT_TRUE(clickNoticeAction(dialog, "n1", "charge")) << "the actions column is reachable";
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    EXPECT_EQ(chosen->target, FinancialNotificationTarget::charge);
}

// The notice n1 offers both actions when charging is allowed, so the missing charge button comes
// from the opener's flag and not from the record.
TEST_F(FinancialNoticesTest, AnOpenerThatCannotChargeIsNotOfferedCharging)
{
    service().replace("GET", "/v1/financial/receivables", noticeReceivables);
    FinancialNotificationsDialog* dialog = openNotices(false);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return dialog->state().status() == LoadStatus::ready; }));
    EXPECT_FALSE(clickNoticeAction(dialog, "n1", "charge"));
    ASSERT_TRUE(clickNoticeAction(dialog, "n1", "patientFinance"));
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->target, FinancialNotificationTarget::patientFinance);
}

TEST_F(FinancialNoticesTest, AFailedLoadOffersARetryAndEmptyListsSayAllIsWell)
{
    // Only the receivables fail here, and that alone puts the whole dialog in the failed state.
    service().replace("GET", "/v1/financial/receivables", FakeAnswer::json(QJsonObject {}, 500));
    FinancialNotificationsDialog* dialog = openNotices();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return dialog->state().status() == LoadStatus::failed; }));
    auto* error = dialog->findChild<ErrorState*>();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->message(), QStringLiteral("Não foi possível carregar os avisos do financeiro."));
    EXPECT_TRUE(shows(dialog, QStringLiteral("0 avisos para resolver")));

    // The new answers are in place before the retry is clicked, as the click starts the requests.
    // An object without a "receivables" key counts as an empty list, not as a failure.
    service().replace("GET", "/v1/financial/receivables", FakeAnswer::json(QJsonObject {}));
    service().replace("GET", "/v1/treatment-plans", FakeAnswer::json(QJsonObject { { "plans", QJsonArray() } }));
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->state().status() == LoadStatus::ready; }));
    // With nothing to count, the tabs drop their numbers just as the segments do.
    EXPECT_EQ(tabTexts(dialog), QStringList({ "Receitas", "Despesas", "Orçamentos" }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Nenhuma receita vencida.")));
    dialog->tabs()->setCurrentIndex(2);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Nenhum orçamento parado")));
    settleLayouts();
    grabToPng(dialog, "financial_notices_empty");
    // Dismissing still runs the callback, with no action in it.
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    EXPECT_FALSE(chosen);
}

// No answer is replaced here, so the lists come from the fake service's own data.
TEST_F(FinancialNoticesTest, TheDemoClinicsNoticesLoad)
{
    FinancialNotificationsDialog* dialog = openNotices();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return dialog->state().status() == LoadStatus::ready; }));
    // The value is read only after the ready status has been reached; before that there may be no
    // lists to point to.
    const FinancialNoticeLists& lists = *dialog->state().value();
    EXPECT_FALSE(lists.entries[0].isEmpty()) << "overdue receivables";
    EXPECT_FALSE(lists.entries[2].isEmpty()) << "an undated receivable";
    EXPECT_FALSE(lists.entries[3].isEmpty()) << "overdue expenses";
    EXPECT_EQ(lists.plans.size(), 1) << "the quote waiting for the patient";
    // Index 3 is the first expense group, after the three of income at 0 to 2. Checking the
    // category of its entries would catch the two types being swapped.
    for (const QJsonObject& entry : lists.entries[3])
        EXPECT_EQ(entry.value(u"category").toObject().value(u"type"), QJsonValue("expense"));
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return closed; }));
}

TEST_F(FinancialNoticesTest, TheAssistantSendsTheConversationAndAnswersFailuresInTheChat)
{
    service().replace("GET", "/v1/financial/ai/insights", FakeAnswer::json(QJsonObject { { "insights", "  " } }));
    // The delay of 200 ms keeps the first question pending long enough for the steps that type a
    // second one meanwhile.
    service().replace("POST", "/v1/financial/ai/ask",
        FakeAnswer::json(QJsonObject { { "reply", "A receita do mês é R$ 10.000,00." } })
            .after(std::chrono::milliseconds(200)));
    whileAlive(m_host, showFinancialAiDialog(m_host), [] {});
    FinancialAiDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<FinancialAiDialog>()) != nullptr; }));
    ASSERT_TRUE(
        waitUntil([&] { return dialog->findChildren<AppActionChip*>(QStringLiteral("aiSuggestion")).size() == 6; }));
    // The insights answer is two spaces, so it has to be trimmed before it is judged empty;
    // otherwise the chat would open with a blank message.
    EXPECT_TRUE(dialog->conversation().messages().isEmpty()) << "blank insights open nothing";
    settleLayouts();
    grabToPng(dialog, "financial_ai_suggestions");
    for (const AppActionChip* chip : dialog->findChildren<AppActionChip*>(QStringLiteral("aiSuggestion")))
        EXPECT_FALSE(chip->isIconShown()) << "a suggestion is a chip of its question alone";
    EXPECT_EQ(dialog->forecastChip()->iconName(), QStringLiteral("trending_up"));

    ASSERT_TRUE(click(dialog, QStringLiteral("Qual a receita do mês?")));
    // Checked right after the click, without a wait: the controls must be locked at once, or a
    // fast second click could send another question.
    EXPECT_FALSE(dialog->sendButton()->isEnabled());
    EXPECT_FALSE(dialog->forecastChip()->isEnabled());
    type(dialog->input(), QStringLiteral("E o saldo?"));
    QTest::keyClick(dialog->input(), Qt::Key_Return);
    EXPECT_EQ(dialog->input()->toPlainText(), QStringLiteral("E o saldo?"))
        << "typed while the first is awaited, not sent";
    ASSERT_TRUE(waitUntil([&] { return !dialog->conversation().isSending(); }));
    // The first question has no past, and the key is then left out altogether rather than sent as
    // an empty list.
    EXPECT_FALSE(service().requestsTo("POST", "/v1/financial/ai/ask").front().json().toObject().contains(u"history"));

    // The text kept from the refused attempt is sent now, which shows that a blocked Return loses
    // nothing.
    QTest::keyClick(dialog->input(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", "/v1/financial/ai/ask").size() == 2; }));
    // The history holds the finished exchange and leaves out the question being asked, which
    // travels in its own field. Comparing parsed objects makes the order of keys irrelevant.
    EXPECT_EQ(service().requestsTo("POST", "/v1/financial/ai/ask").back().json().toObject(),
        QJsonDocument::fromJson(R"({"question": "E o saldo?", "history": [
            {"role": "user", "content": "Qual a receita do mês?"},
            {"role": "assistant", "content": "A receita do mês é R$ 10.000,00."}]})")
            .object());
    ASSERT_TRUE(waitUntil([&] { return !dialog->conversation().isSending(); }));

    // The question field grows from one line to three as it is typed; Shift+Enter breaks the line.
    const int oneLine = dialog->input()->height();
    type(dialog->input(), QStringLiteral("Linha 1"));
    // Five lines are typed, two more than the field shows, so the check below sees the limit and
    // not just the growth.
    for (int line = 2; line <= 5; ++line) {
        QTest::keyClick(dialog->input(), Qt::Key_Return, Qt::ShiftModifier);
        type(dialog->input(), QStringLiteral("Linha %1").arg(line));
    }
    const int lineSpacing = dialog->input()->fontMetrics().lineSpacing();
    // The height for three lines is the one-line height plus two line spacings; margins are
    // already part of oneLine and are not counted again.
    EXPECT_EQ(dialog->input()->height(), oneLine + 2 * lineSpacing) << "at most three lines";
    EXPECT_EQ(service().requestsTo("POST", "/v1/financial/ai/ask").size(), 2u) << "a line break sends nothing";
    dialog->input()->clear();
    EXPECT_EQ(dialog->input()->height(), oneLine);

    // A 501 is told apart from other failures: it is answered in the chat as an instance without
    // an assistant.
    service().replace("GET", "/v1/financial/ai/forecast", FakeAnswer::json(QJsonObject {}, 501));
    QTest::mouseClick(dialog->forecastChip(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !dialog->conversation().isSending(); }));
    EXPECT_EQ(dialog->conversation().messages().last().content,
        QStringLiteral("A IA financeira ainda não está configurada nesta instância."));
    // Three exchanges of two messages each: two questions with their replies, then the forecast
    // request with its notice. A failure therefore takes the place of a reply.
    EXPECT_EQ(dialog->conversation().messages().size(), 6);
    // The labels may exist before they are shown, so the wait asks for the third bubble to be
    // visible and not just present.
    ASSERT_TRUE(waitUntil([&] {
        const QList<QLabel*> bubbles = dialog->findChildren<QLabel*>(QStringLiteral("aiAssistantBubble"));
        return bubbles.size() == 3 && bubbles.last()->isVisible();
    }));
    settleLayouts();
    grabToPng(dialog, "financial_ai_conversation");
    // On a wide window a long answer may fill the conversation's width (70 % of the window is wider).
    const QLabel* longest = nullptr;
    for (const QLabel* bubble : dialog->findChildren<QLabel*>(QStringLiteral("aiAssistantBubble"))) {
        if (!longest || bubble->text().size() > longest->text().size())
            longest = bubble;
    }
    ASSERT_TRUE(longest);
    EXPECT_GT(longest->maximumWidth(), int(dialog->width() * 0.7));
    // The right edge must also stay at least 20 pixels inside the dialog, so the wider limit does
    // not let a bubble run over the margin.
    EXPECT_LE(longest->mapTo(dialog, QPoint(longest->width(), 0)).x(), dialog->width() - 20);
    // The QPointer turns null when the dialog is destroyed, so the wait below proves that closing
    // frees it and does not merely hide it.
    const QPointer<FinancialAiDialog> gone(dialog);
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return gone.isNull(); }));
}

// A question whose answer was lost is told as unknown in the chat, not as the assistant's failure, and asked
// again it goes under its first key.
TEST_F(FinancialNoticesTest, TheAssistantAsksAgainUnderTheKeyOfAQuestionWhoseAnswerWasLost)
{
    service().replace("POST", "/v1/financial/ai/ask",
        FakeAnswer::json(QJsonObject { { "reply", "A receita do mês é R$ 10.000,00." } }));
    // The fault strikes the first question; the second attempt reaches the reply set above.
    service().injectFault("POST", "/v1/financial/ai/ask", { FakeFault::Kind::dropAfterWork });
    whileAlive(m_host, showFinancialAiDialog(m_host), [] {});
    FinancialAiDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<FinancialAiDialog>()) != nullptr; }));
    // The same text is sent on both rounds, since the repeated question is what has to be matched
    // to its first key.
    for (int attempt = 0; attempt < 2; ++attempt) {
        type(dialog->input(), QStringLiteral("Qual a receita do mês?"));
        QTest::keyClick(dialog->input(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !dialog->conversation().isSending(); }));
    }
    const QList<FinancialAiMessage>& messages = dialog->conversation().messages();
    // The insights are not replaced in this test and may have put a message of their own first, so
    // the count is a minimum and positions are taken from the end: question, lost answer,
    // question, reply. The lost answer is thus at size - 3.
    ASSERT_GE(messages.size(), 4);
    EXPECT_EQ(messages.at(messages.size() - 3).content, ErrorTexts::unconfirmedSave);
    EXPECT_EQ(messages.last().content, QStringLiteral("A receita do mês é R$ 10.000,00."));
    const auto asked = service().requestsTo("POST", "/v1/financial/ai/ask");
    ASSERT_EQ(asked.size(), 2u);
    // Equal keys let the service recognise the second request as a repeat of the first instead of
    // a new question.
    EXPECT_EQ(asked.at(0).header("Idempotency-Key"), asked.at(1).header("Idempotency-Key"));
    const QPointer<FinancialAiDialog> gone(dialog);
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return gone.isNull(); }));
}

TEST_F(FinancialNoticesTest, TheBankFieldSuggestsBanksAndTakesAnyText)
{
    // The field starts with a text of its own, and typing replaces it.
    auto* field = show(new BankSelectField(QStringLiteral("Banco antigo")));
    QSignalSpy changed(field, &BankSelectField::textChanged);
    // Typed without its accent, the name must still find "Itaú".
    retype(field->edit(), QStringLiteral("itau"));
    EXPECT_EQ(field->suggestions(), QStringList({ "341 - Itaú Unibanco" }));
    EXPECT_EQ(changed.last().first().toString(), QStringLiteral("itau"));
    field->showAllAction()->trigger();
    EXPECT_EQ(field->suggestions().size(), 49);
    ASSERT_TRUE(waitUntil([&] { return field->completer()->popup()->isVisible(); }));
    EXPECT_LE(field->completer()->popup()->width(), 420);
    EXPECT_LE(field->completer()->popup()->height(), 320);
    grabToPng(&window(), "bank_select_field");
    QAbstractItemView* popup = field->completer()->popup();
    // Rows are parted by a thin line.
    // The viewport drawn on its own shows no rows: the whole list is grabbed.
    const QImage rows = popup->grab().toImage();
    // visualRect answers in the viewport's coordinates while the picture covers the whole popup
    // with its frame, so the rectangle is shifted by the viewport's place in the popup.
    const QRect first
        = popup->visualRect(popup->model()->index(0, 0)).translated(popup->viewport()->mapTo(popup, QPoint()));
    // The picture is in device pixels. At a ratio of 2 the point (100, 31) is read at (200, 62);
    // without the factor a scaled screen would be sampled in the wrong place.
    const qreal ratio = rows.devicePixelRatio();
    EXPECT_EQ(rows.pixelColor(QPoint(first.center().x(), first.bottom()) * ratio).rgb(), appColors().borderSoft.rgb());
    // Two pixels higher the colour must differ, which shows a thin line and not a row filled with
    // the border's colour.
    EXPECT_NE(
        rows.pixelColor(QPoint(first.center().x(), first.bottom() - 2) * ratio).rgb(), appColors().borderSoft.rgb());
    grabToPng(popup, "bank_select_list");
    // The popup still lists all the banks, where row 27, counted from 0, is the one expected
    // below. A change in the list or its order moves this index.
    popup->setCurrentIndex(popup->model()->index(27, 0));
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("341 - Itaú Unibanco"));
    EXPECT_EQ(changed.last().first().toString(), QStringLiteral("341 - Itaú Unibanco"));
    retype(field->edit(), QStringLiteral("Cooperativa Local"));
    // A text that matches no bank empties the suggestions but is still reported as the value, so
    // banks outside the list can be entered.
    EXPECT_TRUE(field->suggestions().isEmpty());
    EXPECT_EQ(changed.last().first().toString(), QStringLiteral("Cooperativa Local"));
}

TEST_F(FinancialNoticesTest, TheBankFieldFindsBanksByCodeOrUnaccentedNameAndListsAllOnDemand)
{
    auto* field = show(new BankSelectField(QString()));
    // With nothing typed there is nothing to filter by, and the whole list is offered.
    EXPECT_EQ(field->suggestions().size(), 49);
    // One case per way of searching: by code, by a name without accents or capitals, and with
    // spaces around the text, which are ignored.
    const std::pair<QString, QStringList> cases[] {
        { QStringLiteral("341"), { "341 - Itaú Unibanco" } },
        { QStringLiteral("caixa economica"), { "104 - Caixa Econômica Federal" } },
        { QStringLiteral("  BRB "), { "070 - BRB - Banco de Brasília" } },
    };
    for (const auto& [typed, found] : cases) {
        retype(field->edit(), typed);
        EXPECT_EQ(field->suggestions(), found) << typed.toStdString();
    }
    // "Ver bancos" lists every bank in order whatever was typed; the next keystroke filters again.
    retype(field->edit(), QStringLiteral("ban"));
    // The text stays "ban" while the filter is lifted, so the next key adds to it and gives
    // "bane".
    field->showAllAction()->trigger();
    ASSERT_EQ(field->suggestions().size(), 49);
    EXPECT_EQ(field->suggestions().first(), "001 - Banco do Brasil");
    EXPECT_EQ(field->suggestions().last(), "756 - Sicoob");
    QTest::keyClick(field->edit(), 'e');
    EXPECT_EQ(field->text(), "bane");
    EXPECT_EQ(field->suggestions(), QStringList({ "021 - Banestes", "047 - Banese" }));
    // "Ver bancos" is not a stop of the Tab chain: F4 or Alt+Down in the field does the same.
    for (const auto& [key, modifiers] :
        { std::pair(Qt::Key_F4, Qt::NoModifier), std::pair(Qt::Key_Down, Qt::AltModifier) }) {
        // The popup is hidden first, so the wait for it cannot pass because it was left open by an
        // earlier step.
        field->completer()->popup()->hide();
        retype(field->edit(), QStringLiteral("ban"));
        QTest::keyClick(field->edit(), key, modifiers);
        // The full count shows that the shortcut lifted the filter; with "ban" still applied the
        // list would be shorter.
        EXPECT_EQ(field->suggestions().size(), 49);
        EXPECT_TRUE(waitUntil([&] { return field->completer()->popup()->isVisible(); }));
    }
}
