// The budgets tab as a user works it against the development service: a budget written with its items,
// sent for acceptance, approved and received, and the tab's detail dialogs.

#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/budgets/budget_hooks.h"
#include "features/budgets/patient_budgets_panel.h"
#include "features/budgets/widgets/budget_create_dialog.h"
#include "features/budgets/widgets/budget_item_editor.h"
#include "features/budgets/widgets/budget_terms_fields.h"
#include "features/budgets/widgets/budget_totals_box.h"
#include "features/payments/register_payment_dialog.h"

#include "fake_service.h"
#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The date picker's calendar while one is shown.
QCalendarWidget* shownCalendar()
{
    // The picker shows its calendar in a window of its own, so the search goes through every
    // top-level widget rather than below the panel. A hidden calendar is passed over.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (auto* calendar : top->findChildren<QCalendarWidget*>(QStringLiteral("appDatePickerCalendar"))) {
            if (calendar->isVisible())
                return calendar;
        }
    }
    // Null means that no calendar is visible, and callers use it both ways: they wait for a
    // non-null result after opening a picker and for null after closing one.
    return nullptr;
}

// Takes the desktop's place in these tests: a link the tab opens is written down here instead of
// starting a browser.
class BudgetsDesktop final : public DesktopService
{
public:
    // Reports success for each address, so the caller goes on as if a browser had opened.
    bool openInBrowser(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    // Addresses in the order they were asked for. The list is not cleared between steps, so a test
    // that expects one address must have opened no other before.
    QList<QUrl> opened;
};

// Base of the tests below. GoogleTest builds a new object for each test, so the recorded links and
// the overridden provider do not carry over from one test to the next.
class PatientBudgetsPanelTest : public ScreenTest
{
protected:
    // The base class sets up first, because the scope, the window and the session used here come
    // from it. The desktop is overridden before a test shows its panel, so that the panel finds
    // the recording one from the start.
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        resizeWindow(1366, 768);
        session();
    }

    // Shows the tab for one patient and returns once its first load has ended. A load that does
    // not end is reported but the panel is still returned, since GoogleTest's ASSERT macros cannot
    // be used in a function that returns a value. Tests that need to watch the load itself, or to
    // pass options, build the panel directly.
    PatientBudgetsPanel* open(const QString& patientId)
    {
        auto* panel = show(new PatientBudgetsPanel(patientId));
        EXPECT_TRUE(waitUntil([panel] { return !panel->isLoading(); }));
        return panel;
    }

    // Finds a card by the budgetId property it carries, compared as text. Hidden cards do not
    // count, and null stands for a budget that is not on screen, so the result can serve as a wait
    // condition. Look the card up again after a write or a resize: the tab may have rebuilt its
    // cards, and an older pointer may then be stale.
    QWidget* card(PatientBudgetsPanel* panel, const QString& budgetId)
    {
        for (QWidget* found : panel->findChildren<QWidget*>(QStringLiteral("budgetCard"))) {
            if (found->property("budgetId").toString() == budgetId && found->isVisible())
                return found;
        }
        return nullptr;
    }

    // The condition assigns the pointer as it polls, so the last poll leaves the dialog that ended
    // the wait. After a timeout the result is null and the failure is already recorded; callers
    // add ASSERT_TRUE so that they stop before using it.
    template <typename T> T* waitDialog()
    {
        T* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<T>()) != nullptr; }));
        return dialog;
    }

    // The link, schedule, sessions and history dialogs share the class AppFormDialog, so a text
    // tells them apart. Waiting for the text also covers contents that arrive after the dialog
    // opens. If several visible dialogs show the text, the last one met is returned, so tests
    // reject one dialog before they open the next. The text is printed on failure to show which
    // wait gave up.
    AppFormDialog* waitInfoDialog(const QString& text)
    {
        AppFormDialog* found = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<AppFormDialog*>(top);
                if (dialog && dialog->isVisible() && shows(dialog, text))
                    found = dialog;
            }
            return found != nullptr;
        })) << text.toStdString();
        return found;
    }

    // Labels come in the order findChildren meets the badges. Tests use that to compare a whole
    // list of statuses, or ask with contains() when one badge among several matters.
    static QStringList badges(QWidget* root)
    {
        QStringList labels;
        for (const AppBadge* badge : root->findChildren<AppBadge*>())
            labels.append(badge->label());
        return labels;
    }

    // Accepts a null card, so that it can be wrapped straight around card().
    static QAbstractButton* deleteButton(QWidget* budget)
    {
        return budget ? budget->findChild<QAbstractButton*>(QStringLiteral("budgetDelete")) : nullptr;
    }

    // A member rather than a local of SetUp, so that it is still there when the test body reads
    // the recorded links.
    BudgetsDesktop desktop;
};

TEST_F(PatientBudgetsPanelTest, ABudgetIsWrittenSentForAcceptanceApprovedAndReceived)
{
    // Patient 3 starts without budgets, which is why the tab shows its empty state and the button
    // for a first one.
    PatientBudgetsPanel* panel = open(QStringLiteral("3"));
    EXPECT_TRUE(shows(panel, QStringLiteral("Nenhum orçamento")));
    ASSERT_TRUE(click(panel, QStringLiteral("Criar primeiro orçamento")));
    auto* dialog = waitDialog<BudgetCreateDialog>();
    ASSERT_TRUE(dialog);

    type(dialog->nameField(), QStringLiteral("Clareamento"));
    // The dialog opens with one item editor already in it, so the first item needs no "Adicionar
    // item".
    BudgetItemEditor* first = dialog->itemEditors().first();
    ASSERT_TRUE(chooseOption(first->procedureField(), QStringLiteral("Limpeza (profilaxia)")));
    EXPECT_EQ(first->nameField()->text(), QStringLiteral("Limpeza (profilaxia)")) << "the procedure names the item";
    EXPECT_EQ(first->valueField()->text(), QStringLiteral("R$\u00a0250,00")) << "and brings its price";
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar item")));
    BudgetItemEditor* second = dialog->itemEditors().last();
    type(second->nameField(), QStringLiteral("Moldeira"));
    retype(second->quantityField(), QStringLiteral("2"));
    // Pressed on purpose while the second item has a name and a quantity but no value. The dialog
    // must name that item in a notice and send nothing; the single POST counted further down
    // proves that this press made no request.
    ASSERT_TRUE(click(dialog, QStringLiteral("Criar")));
    EXPECT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().last().startsWith(QStringLiteral("Complete o item \"Moldeira\"")));
    // Digits fill the money field from the cents up: 5000 is R$ 50,00, and with the quantity of 2
    // the item adds 100,00 to the 250,00 of the first.
    type(second->valueField(), QStringLiteral("5000"));

    ASSERT_TRUE(chooseOption(dialog->terms()->discountKindField(), QStringLiteral("Percentual (%)")));
    type(dialog->terms()->discountField(), QStringLiteral("12.5"));
    ASSERT_TRUE(chooseOption(dialog->terms()->paymentField(), QStringLiteral("Boleto")));
    type(dialog->terms()->installmentsField(), QStringLiteral("3"));
    // 250,00 + 2 × 50,00 = 350,00; 12,5 % off leaves 306,25, in three of 102,08 and a last of 102,09.
    EXPECT_TRUE(dialog->totals()->text().contains(QStringLiteral("Desconto: - R$\u00a043,75")));
    // In cents: 35000 × 0,125 = 4375 off, which leaves 30625. Divided by 3 that is 10208 with 1
    // cent over, and the cent goes to the last instalment so that the parts add up to the total:
    // 10208 + 10208 + 10209 = 30625.
    EXPECT_TRUE(dialog->totals()->text().contains(QStringLiteral("Total: R$\u00a0306,25")));
    EXPECT_EQ(dialog->previewText(),
        QStringLiteral("3× de R$\u00a0102,08 (última R$\u00a0102,09)\nVencimentos mensais a partir de a aprovação"));
    // Positions are compared next, and they hold only once pending layouts have run.
    settleLayouts();
    // The widgets may sit in different parents, so each origin is mapped into the dialog before
    // the heights are compared.
    EXPECT_GT(
        dialog->preview()->mapTo(dialog, QPoint()).y(), dialog->terms()->firstDueField()->mapTo(dialog, QPoint()).y())
        << "the preview stands under the first due date";
    EXPECT_LT(dialog->preview()->mapTo(dialog, QPoint()).y(), dialog->validUntilField()->mapTo(dialog, QPoint()).y())
        << "and above the validity";
    // Pickers open on the clinic's today (first due date) and a month on (validity).
    const QDate today = readProvider(clinicClockProvider).today();
    // One row for each picker: the date it opens on, then the earliest and latest date it accepts.
    // The first due date may go back one day and reach 1095 days ahead; the validity starts today
    // and reaches 730 days ahead. All are counted from a single reading of the clinic clock, so
    // the expectations share one idea of today.
    const struct
    {
        AppDateField* field;
        QDate initial;
        QDate first;
        QDate last;
    } pickers[] = { { dialog->terms()->firstDueField(), today, today.addDays(-1), today.addDays(1095) },
        { dialog->validUntilField(), today.addDays(30), today, today.addDays(730) } };
    for (const auto& picker : pickers) {
        picker.field->open();
        QCalendarWidget* calendar = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            calendar = shownCalendar();
            return calendar != nullptr;
        }));
        EXPECT_EQ(calendar->selectedDate(), picker.initial);
        EXPECT_EQ(calendar->minimumDate(), picker.first);
        EXPECT_EQ(calendar->maximumDate(), picker.last);
        // Rejecting closes the picker without taking a date, so both fields stay as they were. The
        // wait that follows matters for the next round: while this calendar is still visible,
        // shownCalendar() could return it in place of the next picker's.
        qobject_cast<QDialog*>(calendar->window())->reject();
        ASSERT_TRUE(waitUntil([&] { return shownCalendar() == nullptr; }));
    }
    settleLayouts();
    grabToPng(dialog, "budget_create_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    // In the lower window the form no longer has to fit, so it is scrolled to its end for the
    // picture. The scroll bar's maximum is read after the layouts settle, because it depends on
    // the new height.
    dialog->scrollArea()->verticalScrollBar()->setValue(dialog->scrollArea()->verticalScrollBar()->maximum());
    grabToPng(dialog, "budget_create_1024");

    // The same button as before, now with each item complete, so this time the budget is sent.
    ASSERT_TRUE(click(dialog, QStringLiteral("Criar")));
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QStringLiteral("Orçamento criado. Quer mandar para o paciente aceitar?"));
    }));
    const auto created = service().requestsTo("POST", "/v1/patients/3/budgets");
    // Exactly one request, counting from the start of the test: the press refused for the
    // incomplete item left none behind.
    ASSERT_EQ(created.size(), 1u);
    const QJsonObject body = created.front().json().toObject();
    // Money travels as whole cents, the discount as the percentage typed. Both totals are sent,
    // before and after the discount: 35000 and 30625.
    EXPECT_EQ(body.value(u"total_value_cents").toInteger(), 35000);
    EXPECT_EQ(body.value(u"final_value_cents").toInteger(), 30625);
    EXPECT_DOUBLE_EQ(body.value(u"discount_percentage").toDouble(), 12.5);
    EXPECT_EQ(body.value(u"installments_count").toInt(), 3);
    EXPECT_EQ(body.value(u"items").toArray().size(), 2);
    ASSERT_EQ(panel->budgets().size(), 1);
    // The id is given by the service, so it is taken from the budget the tab now holds. Should it
    // be missing, the empty string matches no expected card and the wait below fails.
    const QString id = jsonIdAsString(panel->budgets().first().value(u"id")).value_or(QString());

    resizeWindow(1366, 768);
    // The card must be drawn and the tab idle again after the creation before its menu is used.
    ASSERT_TRUE(waitUntil([&] { return card(panel, id) != nullptr && !panel->isBusy(); }));
    auto* menu = qobject_cast<QAbstractButton*>(card(panel, id)->findChild<QWidget*>(QStringLiteral("budgetMenu")));
    ASSERT_TRUE(chooseMenuEntry(menu, QStringLiteral("Enviar para aceite")));
    // The link is known after the service has answered, so the dialog is waited for rather than
    // expected right after the menu entry.
    AppFormDialog* link = waitInfoDialog(QStringLiteral("Link de aceite do orçamento"));
    ASSERT_TRUE(link);
    EXPECT_TRUE(shows(link, QStringLiteral("https://app.example.com/orcamento/aceite/demo-") + id));
    settleLayouts();
    grabToPng(link, "budget_acceptance_link");
    EXPECT_EQ(button(link, QStringLiteral("Fechar")), nullptr) << "it closes by its title or outside it";
    ASSERT_TRUE(click(link, QStringLiteral("WhatsApp")));
    EXPECT_TRUE(link->isVisible()) << "sharing leaves the link on screen";
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.first().host(), QStringLiteral("wa.me"));
    // The message sits percent-encoded in the query. It is taken fully encoded and decoded in one
    // step, so the accents, quotation marks and spaces can be compared as the patient would read
    // them.
    EXPECT_TRUE(QUrl::fromPercentEncoding(desktop.opened.first().query(QUrl::FullyEncoded).toUtf8())
                    .contains(QStringLiteral(
                        "Olá! Segue o orçamento \"Clareamento\" para você revisar e aceitar pelo link: https://")));
    // With no "Fechar" button to press, the test closes the dialog by rejecting it. The card
    // behind must then carry the new status.
    link->reject();
    ASSERT_TRUE(waitUntil(
        [&] { return card(panel, id) && badges(card(panel, id)).contains(QStringLiteral("Aguardando aceite")); }));

    ASSERT_TRUE(waitUntil([&] { return !panel->isBusy(); }));
    ASSERT_TRUE(click(card(panel, id), QStringLiteral("Aprovar")));
    // The card is looked up anew at each poll, and checked for null first, because it can be
    // missing for a moment while the tab reads its budgets again. "Receber" appearing shows that
    // the approval has reached the card.
    ASSERT_TRUE(waitUntil([&] { return card(panel, id) && button(card(panel, id), QStringLiteral("Receber")); }));
    // The whole object is compared, so an approval that also sent other fields of the budget would
    // fail here. back() takes the latest PUT to this budget.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/patients/3/budgets/" + id).back().json().toObject(),
        (QJsonObject { { "status", "approved" } }));
    settleLayouts();
    grabToPng(panel, "budgets_panel_1366");
    for (const char* action : { "Ver", "Editar", "Histórico", "Cancelar" })
        EXPECT_FALSE(button(card(panel, id), QString::fromUtf8(action))->icon().isNull())
            << action << ": a wide window shows the icon before the label";
    EXPECT_EQ(button(card(panel, id), QStringLiteral("Receber"))->property("variant").toString(), u"tonal");

    ASSERT_TRUE(waitUntil([&] { return !panel->isBusy(); }));
    ASSERT_TRUE(click(card(panel, id), QStringLiteral("Receber")));
    auto* payment = waitDialog<RegisterPaymentDialog>();
    ASSERT_TRUE(payment);
    EXPECT_TRUE(shows(payment, QStringLiteral("Orçamento Clareamento — parcela 1/3")))
        << "the first instalment is received first";
    auto* destination = payment->findChild<AppSelectField*>(QStringLiteral("splitDestination"));
    ASSERT_TRUE(destination);
    // The accounts are loaded after the dialog opens; until more than one option is there,
    // choosing the account by its label could fail.
    ASSERT_TRUE(waitUntil([&] { return destination->options().size() > 1; }));
    ASSERT_TRUE(chooseOption(destination, QStringLiteral("Itaú — conta corrente - 341 - Itaú Unibanco")));
    ASSERT_TRUE(click(payment, QStringLiteral("Confirmar pagamento")));
    // The path holds an id that this test does not know, so the request is found by its method and
    // the end of its path. If it does not come, the notices shown so far are printed, as they may
    // say why.
    ASSERT_TRUE(waitUntil([this] {
        return std::ranges::any_of(service().requests(), [](const RecordedRequest& r) {
            return r.method == "POST" && r.path.endsWith(QStringLiteral("/register-payment"));
        });
    })) << notices().join(u'|').toStdString();
    // At least five reads: one when the tab opened and one after each of the four writes, which
    // are creating, sending for acceptance, approving and receiving.
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/patients/3/budgets").size() >= 5; }))
        << "the tab reloads after the payment";
}

TEST_F(PatientBudgetsPanelTest, TheCardShowsValuesProgressScheduleAndSessions)
{
    PatientBudgetsPanel* panel = open(QStringLiteral("1"));
    QWidget* budget = card(panel, QStringLiteral("1"));
    ASSERT_TRUE(budget);
    EXPECT_TRUE(badges(budget).contains(QStringLiteral("Aceito pelo paciente")));
    // The figures belong together: 1.300,00 less 100,00 is 1.200,00, and 300,00 received of
    // 1.200,00 is 25%. That is one of the four instalments, which the schedule further down shows
    // as "Paga".
    for (const QString& text : { QStringLiteral("Fisioterapia — 10 sessões"), QStringLiteral("R$\u00a01.200,00"),
             QStringLiteral("Bruto: R$\u00a01.300,00 • Desconto: R$\u00a0100,00"), QStringLiteral("4x parcelas"),
             QStringLiteral("5/11"), QStringLiteral("R$\u00a0300,00 / R$\u00a01.200,00 · 25%"),
             QStringLiteral("Gere o plano de acompanhamento para contar as sessões") }) {
        EXPECT_TRUE(shows(budget, text)) << text.toStdString();
    }
    // A budget the patient has accepted has no approval left to give, but it can still be
    // cancelled.
    EXPECT_FALSE(button(budget, QStringLiteral("Aprovar")));
    EXPECT_TRUE(button(budget, QStringLiteral("Cancelar")));
    resizeWindow(1024, 700);
    settleLayouts();
    {
        // The author's line stays under the name though the actions beside them take two rows.
        auto* name = findNamed<QLabel>(card(panel, QStringLiteral("1")), "budgetName");
        auto* byline = findNamed<QLabel>(card(panel, QStringLiteral("1")), "budgetByline");
        ASSERT_TRUE(name && byline);
        // Measures the gap from the bottom of the name to the top of the byline. geometry() is
        // relative to the parent widget, so the comparison holds while both labels share one
        // parent.
        EXPECT_LE(byline->geometry().top() - name->geometry().bottom(), 12);
    }
    grabToPng(panel, "budgets_panel_1024");
    // Narrows the panel itself and not the window, because the item list must follow the width of
    // the tab. The change of form is waited for by the object name of the compact list.
    panel->setFixedWidth(560);
    EXPECT_TRUE(waitUntil([&] { return panel->findChild<QWidget*>(QStringLiteral("budgetItemsCompact")) != nullptr; }))
        << "a narrow tab lists the items compactly";
    settleLayouts();
    grabToPng(panel, "budgets_panel_narrow");
    // A compact entry opens its sessions wherever it is clicked, here on its total.
    QWidget* narrowCard = card(panel, QStringLiteral("1"));
    ASSERT_TRUE(narrowCard);
    QWidget* entry = narrowCard->findChild<QWidget*>(QStringLiteral("budgetItemEntry"));
    ASSERT_TRUE(entry);
    // A point 8 pixels from the right edge, far from the name on the left, shows that the whole
    // entry takes the click.
    QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(entry->width() - 8, 10));
    AppFormDialog* compactSessions = waitInfoDialog(QStringLiteral("10"));
    ASSERT_TRUE(compactSessions);
    compactSessions->reject();
    // setFixedWidth() set both the minimum and the maximum width, so both have to be released.
    // Without that the panel would stay at 560 pixels and the table waited for below would not
    // come back.
    panel->setMinimumWidth(0);
    panel->setMaximumWidth(QWIDGETSIZE_MAX);
    resizeWindow(1366, 768);
    ASSERT_TRUE(waitUntil([&] { return panel->findChild<QWidget*>(QStringLiteral("budgetItemsTable")) != nullptr; }));
    // Fetched again because the card found at the start of the test has been through two changes
    // of layout. The rest of the test works on this one.
    budget = card(panel, QStringLiteral("1"));
    ASSERT_TRUE(budget);

    // The whole payment block opens the schedule, not only its label.
    QWidget* paymentBlock = budget->findChild<QWidget*>(QStringLiteral("budgetPaymentSchedule"));
    ASSERT_TRUE(paymentBlock);
    EXPECT_TRUE(shows(paymentBlock, QStringLiteral("Boleto")));
    // Clicked close to the corner, away from the label, so a handler on the label alone would not
    // pass.
    QTest::mouseClick(paymentBlock, Qt::LeftButton, {}, QPoint(4, 4));
    AppFormDialog* schedule = waitInfoDialog(QStringLiteral("Pagamento — Boleto"));
    ASSERT_TRUE(schedule);
    // Four badges for "4x parcelas", in order of instalment. The first is paid and the second
    // overdue, which is why receiving starts at 2/4 further down.
    EXPECT_EQ(badges(schedule), (QStringList { "Paga", "Vencida", "Pendente", "Pendente" }));
    schedule->reject();

    ASSERT_TRUE(click(budget, QStringLiteral("Sessão de fisioterapia")));
    AppFormDialog* sessions = waitInfoDialog(QStringLiteral("10"));
    ASSERT_TRUE(sessions);
    // Four sessions done, two of them by completed appointments; then the missed and the booked one.
    EXPECT_EQ(badges(sessions),
        (QStringList { "Realizada", "Realizada", "Realizada", "Realizada", "Não compareceu", "Agendada" }));
    sessions->reject();

    ASSERT_TRUE(click(budget, QStringLiteral("Histórico")));
    AppFormDialog* history = waitInfoDialog(QStringLiteral("Justificativa: Desconto combinado na avaliação"));
    ASSERT_TRUE(history);
    // Changes are listed under the field name the service sends, with the raw cents: 130000 →
    // 120000 is the same 100,00 of discount the card shows.
    EXPECT_TRUE(shows(history, QStringLiteral("final_value_cents: 130000 → 120000")));
    history->reject();

    ASSERT_TRUE(click(budget, QStringLiteral("Receber")));
    auto* payment = waitDialog<RegisterPaymentDialog>();
    ASSERT_TRUE(payment);
    // Instalment 1 is paid, so the lowest open one is 2, the overdue one.
    EXPECT_TRUE(shows(payment, QStringLiteral("Orçamento Fisioterapia — parcela 2/4")))
        << "the lowest open instalment of the budget";
    // Closed without confirming; the payment dialog was opened just to see which instalment it
    // proposes.
    payment->reject();

    ASSERT_TRUE(waitUntil([&] { return !panel->isBusy(); }));
    auto* more = qobject_cast<QAbstractButton*>(budget->findChild<QWidget*>(QStringLiteral("budgetMenu")));
    ASSERT_TRUE(chooseMenuEntry(more, QStringLiteral("Gerar plano de acompanhamento")));
    EXPECT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Plano de acompanhamento gerado.")); }));
    // The id goes out as the text "1", not as a number, and a JSON comparison tells the two apart.
    EXPECT_EQ(service().requestsTo("POST", "/v1/treatment-plans/from-budget").back().json().toObject(),
        (QJsonObject { { "budget_id", "1" } }));
}

TEST_F(PatientBudgetsPanelTest, APendingBudgetOffersApprovalAndAnEmptyHistorySaysSo)
{
    // Patient 2 has two budgets: 5201 waits for acceptance and is the one looked at here, 5202 is
    // already paid.
    PatientBudgetsPanel* panel = open(QStringLiteral("2"));
    QWidget* pending = card(panel, QStringLiteral("5201"));
    ASSERT_TRUE(pending);
    EXPECT_TRUE(badges(pending).contains(QStringLiteral("Aguardando aceite")));
    EXPECT_TRUE(button(pending, QStringLiteral("Aprovar")));
    // Receiving and cancelling come with approval, so a pending budget has neither button.
    EXPECT_FALSE(button(pending, QStringLiteral("Receber")));
    EXPECT_FALSE(button(pending, QStringLiteral("Cancelar")));
    ASSERT_TRUE(click(pending, QStringLiteral("Histórico")));
    AppFormDialog* history = waitInfoDialog(QStringLiteral("Nenhuma edição registrada."));
    ASSERT_TRUE(history);
    history->reject();
    // Not yet approved: the schedule forecasts the instalments from the final value.
    QWidget* paymentBlock = pending->findChild<QWidget*>(QStringLiteral("budgetPaymentSchedule"));
    ASSERT_TRUE(paymentBlock);
    EXPECT_TRUE(shows(paymentBlock, QStringLiteral("Cartão parcelado")));
    // Clicked in the middle near the lower edge this time, another spot of the block that must
    // open the schedule.
    QTest::mouseClick(paymentBlock, Qt::LeftButton, {}, QPoint(paymentBlock->width() / 2, paymentBlock->height() - 4));
    AppFormDialog* schedule = waitInfoDialog(QStringLiteral("As parcelas são geradas na aprovação do orçamento."));
    ASSERT_TRUE(schedule);
    // Each instalment is marked "Prevista" because approval is what creates the real ones; none
    // can be paid or overdue yet.
    EXPECT_EQ(badges(schedule), (QStringList { "Prevista", "Prevista", "Prevista" }));
    EXPECT_TRUE(shows(schedule, QStringLiteral("R$\u00a0270,00")));
    schedule->reject();
}

TEST_F(PatientBudgetsPanelTest, FiltersNarrowTheListAndDeletionAsksFirst)
{
    PatientBudgetsPanel* panel = open(QStringLiteral("2"));
    auto* count = panel->findChild<AppBadge*>(QStringLiteral("budgetsCount"));
    ASSERT_TRUE(count);
    // The badge reads shown "de" total. The total stays at 2 while the filter narrows the first
    // number.
    EXPECT_EQ(count->label(), QStringLiteral("2 de 2"));
    // Budget 5201 is to be paid by "Cartão parcelado", and the lower-case search has to find it.
    type(panel->findChild<QLineEdit*>(), QStringLiteral("cartão"));
    EXPECT_TRUE(waitUntil([&] { return count->label() == QStringLiteral("1 de 2"); }));
    EXPECT_TRUE(card(panel, QStringLiteral("5201")));
    // Typed after what is already there, so the field now holds "cartão xyz", which fits no
    // budget.
    type(panel->findChild<QLineEdit*>(), QStringLiteral(" xyz"));
    EXPECT_TRUE(waitUntil([&] { return shows(panel, QStringLiteral("Nenhum orçamento encontrado")); }));
    QLineEdit* search = panel->findChild<QLineEdit*>();
    search->selectAll();
    // Selecting everything first lets one Backspace empty the field, and an empty search brings
    // both budgets back.
    QTest::keyClick(search, Qt::Key_Backspace);
    EXPECT_TRUE(waitUntil([&] { return count->label() == QStringLiteral("2 de 2"); }));

    // The answer is queued before the click because the click is what asks the question. The first
    // time it is a refusal, and no DELETE may go out; the second time it is a yes.
    answers().answerNext(confirmDialogKey, QVariant(false));
    ASSERT_TRUE(deleteButton(card(panel, QStringLiteral("5201"))));
    EXPECT_EQ(qobject_cast<AppIconButton*>(deleteButton(card(panel, QStringLiteral("5201"))))->iconColor(),
        appColors().danger)
        << "the delete icon is in the error colour";
    deleteButton(card(panel, QStringLiteral("5201")))->click();
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/patients/2/budgets/5201").empty());
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(deleteButton(card(panel, QStringLiteral("5201"))));
    deleteButton(card(panel, QStringLiteral("5201")))->click();
    // Waits for the list to shrink and the tab to be idle, so that the card of 5202 looked up
    // below comes from the list as it stands after the deletion.
    EXPECT_TRUE(waitUntil([&] { return panel->budgets().size() == 1 && !panel->isBusy(); }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/patients/2/budgets/5201").size(), 1u);
    EXPECT_FALSE(deleteButton(card(panel, QStringLiteral("5202")))) << "a paid budget offers no deletion";
}

// The first load is only a progress indicator; a reload keeps the budgets on screen.
TEST_F(PatientBudgetsPanelTest, TheFirstLoadShowsOnlyItsProgressAndAReloadKeepsTheList)
{
    using namespace std::chrono_literals;
    // The answer is held back for three seconds to leave time to look at the tab while it loads.
    // For the same reason the panel is not shown through open(), which would return after the
    // load.
    service().injectFault("GET", "/v1/patients/2/budgets", { FakeFault::Kind::late, 3000ms });
    auto* panel = show(new PatientBudgetsPanel(QStringLiteral("2")));
    // Once the service has the request, the tab is surely loading and its answer is still to come.
    // Pending events are then run so that the widgets show that state.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/patients/2/budgets").size() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->findChild<BusySpinner*>());
    // The header and the filters already exist while the first load runs, hidden, so they are
    // tested for visibility and not for being absent.
    EXPECT_FALSE(panel->findChild<PageHeader*>()->isVisible());
    EXPECT_FALSE(panel->findChild<FilterBar*>()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return card(panel, QStringLiteral("5201")) != nullptr; }));
    EXPECT_TRUE(panel->findChild<PageHeader*>()->isVisible());

    // Held back once more for the second read, so the reload too can be watched before its answer
    // arrives.
    service().injectFault("GET", "/v1/patients/2/budgets", { FakeFault::Kind::late, 3000ms });
    const auto icons = panel->findChildren<AppIconButton*>();
    // The refresh button has an icon and no label, so its tooltip identifies it. The assertion
    // below must come before the iterator is used, since end() cannot be dereferenced.
    const auto refresh = std::ranges::find_if(
        icons, [](AppIconButton* icon) { return icon->toolTip() == QStringLiteral("Atualizar"); });
    ASSERT_NE(refresh, icons.end());
    (*refresh)->click();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/patients/2/budgets").size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(card(panel, QStringLiteral("5201"))) << "the budgets stay while they are read again";
    EXPECT_FALSE(panel->findChild<BusySpinner*>());
}

TEST_F(PatientBudgetsPanelTest, WhoMayNotSeeMoneyGetsNoCreateButtonAndNoReceiving)
{
    // The button is first seen with the session's usual rights, so that its absence later can be
    // put down to the change of permissions.
    PatientBudgetsPanel* empty = open(QStringLiteral("3"));
    EXPECT_TRUE(button(empty, QStringLiteral("Novo orçamento")));
    changeUser({ { "permissions", QJsonArray { "agenda.read" } } });
    // The panel already on screen must follow the change of user without being opened again. Its
    // empty state then states the fact and offers nothing to create.
    EXPECT_TRUE(waitUntil([&] { return shows(empty, QStringLiteral("Este paciente ainda não tem orçamento.")); }));
    EXPECT_FALSE(button(empty, QStringLiteral("Novo orçamento")));
    EXPECT_FALSE(button(empty, QStringLiteral("Criar primeiro orçamento")));

    // The flag is written into the stored budget before the second panel opens, because the panel
    // gets its data on loading. The user is still the one with just "agenda.read".
    devService().store().update(QStringLiteral("patient_budgets"), QStringLiteral("1"), { { "prices_hidden", true } });
    PatientBudgetsPanel* hidden = open(QStringLiteral("1"));
    QWidget* budget = card(hidden, QStringLiteral("1"));
    ASSERT_TRUE(budget);
    // Masked amounts show as asterisks, and without amounts there is nothing to receive.
    EXPECT_TRUE(shows(budget, QStringLiteral("****")));
    EXPECT_FALSE(button(budget, QStringLiteral("Receber")));
}

} // namespace

// A lone item offers no removal, two offer it on both, and the procedures managed from an item are read again.
TEST_F(PatientBudgetsPanelTest, ALoneItemStaysAndManagedProceduresAreReadAgain)
{
    // Supplies the content for managing procedures, here a plain label. It is set before the
    // dialog opens, so that the select can offer its "Gerenciar procedimentos" entry.
    scope().read(budgetHooksProvider).proceduresManageContent = [] { return new QLabel(QStringLiteral("Catálogo")); };
    PatientBudgetsPanel* panel = open(QStringLiteral("3"));
    ASSERT_TRUE(click(panel, QStringLiteral("Criar primeiro orçamento")));
    auto* dialog = waitDialog<BudgetCreateDialog>();
    ASSERT_TRUE(dialog);
    BudgetItemEditor* first = dialog->itemEditors().first();
    EXPECT_FALSE(first->removeButton()->isVisible()) << "a lone item cannot be removed";
    // Nothing charged: told, and nothing is created.
    type(dialog->nameField(), QStringLiteral("Cortesia"));
    type(first->nameField(), QStringLiteral("Moldeira"));
    // Three zeros make a value of 0,00. The item is then filled in, unlike one with no value at
    // all, which gets the "Complete o item" notice; the dialog answers instead that no item has a
    // valid value.
    type(first->valueField(), QStringLiteral("000"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Criar")));
    ASSERT_TRUE(
        waitUntil([&] { return noticeTypeOf(*dialog, QStringLiteral("Informe ao menos um item com valor válido")); }));
    // The notice is given as information and not as an error, and it is looked for on the dialog
    // itself.
    EXPECT_EQ(noticeTypeOf(*dialog, QStringLiteral("Informe ao menos um item com valor válido")), AppNoticeType::info);
    EXPECT_TRUE(service().requestsTo("POST", "/v1/patients/3/budgets").empty());
    EXPECT_FALSE(button(dialog, QStringLiteral("Adicionar item"))->icon().isNull()) << "the add icon before it";
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar item")));
    settleLayouts();
    for (BudgetItemEditor* item : dialog->itemEditors()) {
        EXPECT_TRUE(item->removeButton()->isVisible());
        EXPECT_TRUE(item->removeButton()->isEnabled());
        EXPECT_EQ(item->removeButton()->toolTip(), u"Remover item");
    }
    // The last editor is the one removed, so the pointer to the first stays good for the checks
    // that follow.
    QTest::mouseClick(dialog->itemEditors().last()->removeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([dialog] { return dialog->itemEditors().size() == 1; }));
    EXPECT_FALSE(first->removeButton()->isVisible()) << "the one left offers no removal again";
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar item")));
    settleLayouts();
    // The form may be longer than its visible part; scrolling to the add button brings the end of
    // the items into the picture.
    dialog->scrollArea()->ensureWidgetVisible(button(dialog, QStringLiteral("Adicionar item")));
    grabToPng(dialog, "budget_create_two_items");
    // A line sets the items apart from the terms.
    const auto top = [dialog](const QWidget* widget) { return widget->mapTo(dialog, QPoint()).y(); };
    auto* divider = dialog->findChild<DividerLine*>();
    ASSERT_TRUE(divider);
    EXPECT_TRUE(divider->isVisible());
    // The heights are compared in the dialog's coordinates: add button, then line, then the first
    // field of the terms.
    EXPECT_GT(top(divider), top(button(dialog, QStringLiteral("Adicionar item"))));
    EXPECT_LT(top(divider), top(dialog->terms()->discountKindField()));
    ASSERT_TRUE(chooseOption(first->procedureField(), QStringLiteral("Limpeza (profilaxia)")));
    // Kept to compare after the reload, which replaces the options the select was filled from.
    const QVariant chosen = first->procedureField()->value();

    // Counted beforehand because the catalogue was already read for this dialog; the wait below
    // needs a read beyond these.
    const size_t reads = service().requestsTo("GET", "/v1/settings/procedures").size();
    // An empty answer stands for closing the management dialog with no result. It is queued first,
    // as the click on the entry opens that dialog. The procedures must be read again even so,
    // since they may have been changed there.
    answers().answerNext(QStringLiteral("manage_dialog"), QVariant());
    first->procedureField()->open();
    AppSelectSearchMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    auto* entry = menu->findChild<AppManageEntry*>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), u"Gerenciar procedimentos");
    EXPECT_TRUE(entry->isEnabled()) << "the demo user may change settings";
    entry->click();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/settings/procedures").size() > reads; }));
    settleLayouts();
    EXPECT_EQ(first->procedureField()->value(), chosen) << "the item keeps its procedure";
    EXPECT_EQ(first->nameField()->text(), QStringLiteral("Limpeza (profilaxia)"));
}

// A budget is stored once: a second click while the catalogue loads opens no second dialog, Enter and a click
// send one request, a retry after a lost answer goes under the first key, and a dialog left after a lost answer
// lets the tab show what the service holds.
TEST_F(PatientBudgetsPanelTest, ABudgetIsStoredOnceWhateverTheClicksAndALostAnswer)
{
    PatientBudgetsPanel* panel = open(QStringLiteral("3"));
    // Asks the service for the list at each call, so the count is up to date wherever it is used.
    const auto posts = [this] { return service().requestsTo("POST", "/v1/patients/3/budgets"); };
    // Opens the dialog with two clicks, fills in one item, sends it with Enter and a click, and
    // returns with the dialog still open after a lost answer. Both halves of the test use it: the
    // first then retries, the second leaves.
    const auto writeBudget = [&](QAbstractButton* opener, const QString& name) -> BudgetCreateDialog* {
        // The two clicks follow each other directly, so the second falls while the catalogue asked
        // for by the first is still on its way.
        QTest::mouseClick(opener, Qt::LeftButton);
        QTest::mouseClick(opener, Qt::LeftButton);
        auto* dialog = waitDialog<BudgetCreateDialog>();
        if (!dialog)
            return nullptr;
        type(dialog->nameField(), name);
        BudgetItemEditor* item = dialog->itemEditors().first();
        type(item->nameField(), QStringLiteral("Moldeira"));
        type(item->valueField(), QStringLiteral("5000"));
        // The service stores the budget and then drops the answer. The dialog therefore cannot
        // know the outcome, although the budget exists.
        service().injectFault("POST", "/v1/patients/{id}/budgets", { FakeFault::Kind::dropAfterWork });
        // Taken before the first key press, since the second use of this lambda starts with
        // requests already recorded.
        const std::size_t sent = posts().size();
        QTest::keyClick(dialog->nameField(), Qt::Key_Return);
        QAbstractButton* create = button(dialog, QStringLiteral("Criar"));
        QTest::mouseClick(create, Qt::LeftButton);
        // The button is enabled again when the sending has ended; by then a second request from
        // the click would have been recorded as well.
        EXPECT_TRUE(waitUntil([&] { return posts().size() > sent && create->isEnabled(); }));
        EXPECT_TRUE(noticesOn(window()).contains(ErrorTexts::unconfirmedSave));
        return dialog;
    };

    BudgetCreateDialog* dialog
        = writeBudget(button(panel, QStringLiteral("Criar primeiro orçamento")), QStringLiteral("Clareamento"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(service().requestsTo("GET", "/v1/settings/procedures").size(), 1u) << "one dialog for two clicks";
    EXPECT_EQ(posts().size(), 1u) << "Enter and a click send once";
    EXPECT_TRUE(dialog->isVisible()) << "an unknown outcome keeps the entries";
    ASSERT_TRUE(click(dialog, QStringLiteral("Criar")));
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QStringLiteral("Orçamento criado. Quer mandar para o paciente aceitar?"));
    }));
    // Two requests but one budget: the retry carries the key of the first, by which the service
    // knows the work as done and answers without storing it again.
    ASSERT_EQ(posts().size(), 2u);
    EXPECT_EQ(posts().at(0).header("Idempotency-Key"), posts().at(1).header("Idempotency-Key"));
    ASSERT_TRUE(waitUntil([&] { return panel->budgets().size() == 1 && !panel->isBusy(); }))
        << "the retry stored nothing more";
    EXPECT_EQ(visibleDialog<BudgetCreateDialog>(), nullptr);

    dialog = writeBudget(button(panel, QStringLiteral("Novo orçamento")), QStringLiteral("Aparelho"));
    ASSERT_TRUE(dialog);
    // One more request for a new dialog, again in spite of Enter and a click.
    ASSERT_EQ(posts().size(), 3u);
    // The reads so far are counted before the dialog is cancelled, so that the wait below sees
    // just the one caused by leaving.
    const std::size_t reloads = service().requestsTo("GET", "/v1/patients/3/budgets").size();
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/patients/3/budgets").size() > reloads; }))
        << "left after a lost answer, the tab asks what was stored";
    // The second budget appears although its dialog was cancelled: the service had stored it
    // before the answer was lost. Cancelling itself sends no further POST.
    ASSERT_TRUE(waitUntil([&] { return panel->budgets().size() == 2; }));
    EXPECT_EQ(posts().size(), 3u);
}

// A follow-up plan whose answer was lost may have been made: the host is told, so its plans read themselves
// again, as after one the service confirmed.
TEST_F(PatientBudgetsPanelTest, AFollowUpPlanWhoseAnswerWasLostTellsTheHost)
{
    int told = 0;
    // Built here and not through open(), which takes no options. The callback counts how often the
    // host is told.
    auto* panel = show(new PatientBudgetsPanel(QStringLiteral("2"), { .onChanged = [&told] { ++told; } }));
    ASSERT_TRUE(waitUntil([panel] { return !panel->isLoading(); }));
    QWidget* budget = card(panel, QStringLiteral("5202"));
    ASSERT_TRUE(budget);
    auto* menu = qobject_cast<QAbstractButton*>(budget->findChild<QWidget*>(QStringLiteral("budgetMenu")));
    service().injectFault("POST", "/v1/treatment-plans/from-budget", { FakeFault::Kind::dropAfterWork });
    // The host may have been told something while the tab loaded, so the count is compared with
    // its value just before the action.
    const int before = told;
    ASSERT_TRUE(chooseMenuEntry(menu, QStringLiteral("Gerar plano de acompanhamento")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave) && !panel->isBusy(); }));
    EXPECT_GT(told, before);
}

// A card action pressed again after its answer was lost is its retry: the service gets the first key back
// and does the work once; the tab reads the budgets again to show what was done.
TEST_F(PatientBudgetsPanelTest, ACardActionRetriedAfterALostAnswerKeepsItsKey)
{
    PatientBudgetsPanel* panel = open(QStringLiteral("2"));
    const auto menuOf = [this, panel](const QString& id) {
        QWidget* budget = card(panel, id);
        return budget ? qobject_cast<QAbstractButton*>(budget->findChild<QWidget*>(QStringLiteral("budgetMenu")))
                      : nullptr;
    };
    // Each case names the request it expects and the press that causes it. The presses look up
    // their card and menu again each time, because the tab reads its budgets anew between one
    // press and the next.
    const QList<PressedWrite> cases {
        { "approve", "PUT", QStringLiteral("/v1/patients/2/budgets/5201"),
            [&] { return click(card(panel, QStringLiteral("5201")), QStringLiteral("Aprovar")); } },
        { "acceptance link", "POST", QStringLiteral("/v1/patients/2/budgets/5201/acceptance-link"),
            [&] { return chooseMenuEntry(menuOf(QStringLiteral("5201")), QStringLiteral("Enviar para aceite")); } },
        { "delete", "DELETE", QStringLiteral("/v1/patients/2/budgets/5201"),
            [&] {
                // Each press asks for confirmation, so an answer is queued for each.
                answers().answerNext(confirmDialogKey, QVariant(true));
                QAbstractButton* remove = deleteButton(card(panel, QStringLiteral("5201")));
                if (remove)
                    remove->click();
                return remove != nullptr;
            } },
        { "follow-up plan", "POST", QStringLiteral("/v1/treatment-plans/from-budget"),
            [&] {
                return chooseMenuEntry(menuOf(QStringLiteral("5202")), QStringLiteral("Gerar plano de acompanhamento"));
            } },
    };
    for (const PressedWrite& write : cases) {
        SCOPED_TRACE(write.name);
        // The counter is shared with the service, which raises it for each request that arrives.
        // Here the answer is lost before the work is done, so the first press has changed nothing
        // and the second must do the work.
        const std::shared_ptr<int> calls = loseFirstAnswerBeforeWork(service(), write.method, write.path);
        // Marks the newest notice before this case, so that notices from the earlier cases are not
        // taken for its own.
        const int shown = newestNotice();
        // The first press loses its answer, the second is the retry under the same key, and the
        // third is an action of its own after a success, which needs a new key.
        for (int press = 1; press <= 3; ++press) {
            const std::size_t loads = service().requestsTo("GET", "/v1/patients/2/budgets").size();
            ASSERT_TRUE(write.press());
            // An exact count: a press that sent two requests would step past the expected number
            // and fail the wait.
            ASSERT_TRUE(waitUntil([&] { return *calls == press && !panel->isBusy(); }));
            // Approval, the acceptance link and deletion change what the cards show, so a lost
            // answer must lead to a new read. The follow-up plan is left out of this check.
            if (press == 1 && (write.method != "POST" || write.path.endsWith(u"acceptance-link"))) {
                EXPECT_GT(service().requestsTo("GET", "/v1/patients/2/budgets").size(), loads)
                    << "after a lost answer the cards are read again";
            }
        }
        // value(0) gives an empty text when there was no notice, so the comparison fails instead
        // of reading past the end of the list.
        EXPECT_EQ(noticesSince(shown).value(0), ErrorTexts::unconfirmedSave);
        EXPECT_TRUE(retriedUnderFirstKeyThenRenewed(idempotencyKeys(service().requestsTo(write.method, write.path))));
    }
}

// The history dialog lists each edit with who and when, its changes (a value not sent reads null) and the
// reason when one was given; pressed twice while its answer travels it opens once.
TEST_F(PatientBudgetsPanelTest, TheEditHistoryShowsEachEditOnceWhateverThePresses)
{
    // The first edit has no "antes", which must read as null. The second has no time and an empty
    // reason, so its heading is " · Carla" with nothing before the dot, and it gets no line for a
    // reason.
    const QJsonArray history {
        QJsonObject { { "performed_at", "2026-03-10T13:30:00Z" }, { "user_name", "Dra. Ana Souza" },
            { "justification", "Desconto combinado" },
            { "changes", QJsonObject { { "status", QJsonObject { { "depois", "approved" } } } } } },
        QJsonObject { { "user_name", "Carla" }, { "justification", "" },
            { "changes",
                QJsonObject { { "final_value_cents", QJsonObject { { "antes", 130000 }, { "depois", 120000 } } } } } },
    };
    const QString path = QStringLiteral("/v1/patients/2/budgets/5201/edit-history");
    // The answer takes three and a half seconds, long enough for the second press to fall while
    // the first is still waiting.
    service().replace(
        "GET", path, FakeAnswer::json(QJsonObject { { "history", history } }).after(std::chrono::milliseconds(3500)));
    PatientBudgetsPanel* panel = open(QStringLiteral("2"));
    QWidget* pending = card(panel, QStringLiteral("5201"));
    ASSERT_TRUE(pending);
    ASSERT_TRUE(click(pending, QStringLiteral("Histórico")));
    ASSERT_TRUE(click(pending, QStringLiteral("Histórico")));
    AppFormDialog* dialog = waitInfoDialog(QStringLiteral("Justificativa: Desconto combinado"));
    ASSERT_TRUE(dialog);
    // The second press neither asked again nor queued a request for later.
    EXPECT_EQ(service().requestsTo("GET", path).size(), 1U);
    for (const QString& line : { QStringLiteral("Dra. Ana Souza"), QStringLiteral("status: null → approved"),
             QStringLiteral(" · Carla"), QStringLiteral("final_value_cents: 130000 → 120000") })
        EXPECT_TRUE(shows(dialog, line)) << line.toStdString();
    int reasons = 0;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        reasons += label->text().startsWith(u"Justificativa") ? 1 : 0;
    EXPECT_EQ(reasons, 1) << "an empty reason gets no line";
    // Two edits are set apart by one line between them, with none before the first or after the
    // last.
    EXPECT_EQ(dialog->findChildren<DividerLine*>().size(), 1);
    // Counts the visible dialogs of this kind, to show that the second press opened no other
    // behind the one found.
    int dialogs = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        dialogs += qobject_cast<AppFormDialog*>(top) && top->isVisible() ? 1 : 0;
    EXPECT_EQ(dialogs, 1);
    grabDialogToPng(dialog, "budget_history");
    dialog->reject();
}

// An item added while the dialog is open is walked by Tab where it stands: after the item above it and before
// "Adicionar item", not after the dialog's buttons.
TEST_F(PatientBudgetsPanelTest, AnAddedItemKeepsItsPlaceInTheTabOrder)
{
    PatientBudgetsPanel* panel = open(QStringLiteral("3"));
    ASSERT_TRUE(click(panel, QStringLiteral("Criar primeiro orçamento")));
    auto* dialog = waitDialog<BudgetCreateDialog>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar item")));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->itemEditors().size() == 2; }));
    // Read after the item was added, because the place of its fields in the chain is what is
    // tested. A smaller index means that Tab reaches the widget earlier.
    const QList<QWidget*> stops = tabStopsWithin(dialog);
    const auto at = [&stops](QWidget* widget) { return stops.indexOf(widget); };
    BudgetItemEditor* first = dialog->itemEditors().first();
    BudgetItemEditor* second = dialog->itemEditors().last();
    EXPECT_LT(at(dialog->nameField()), at(first->nameField()));
    // The last field of the first item comes before the first field of the second, so the items
    // are walked one after the other.
    EXPECT_LT(at(first->valueField()), at(second->nameField()));
    EXPECT_LT(at(second->valueField()), at(button(dialog, QStringLiteral("Adicionar item"))));
    EXPECT_LT(at(second->valueField()), at(button(dialog, QStringLiteral("Criar"))));
    dialog->reject();
}
