// The charge dialog as a receptionist uses it, against the development service: opened from a receivable of
// the financial page, the billing type chips and their estimates, a saved card of another account, a
// reservation captured later, the guarantee of a received charge, a new card and its authorisation, the
// automatic collection paused and advanced, and a first load that fails.

#include "core/api/api_call_log.h"
#include "core/api/financial/financial_api.h"
#include "core/async/while_alive.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/notices/app_notice_host.h"
#include "core/widgets/notices/app_overlay.h"
#include "core/widgets/select/app_select_field.h"
#include "features/financial/financial_schedule_table.h"
#include "features/financial/screens/financial_screen.h"
#include "features/financial/widgets/financial_schedule_section.h"
#include "features/financial/widgets/schedule_painting.h"
#include "features/payment_account/charge_patient.h"
#include "features/payment_account/widgets/charge_details_dialog.h"
#include "features/payment_account/widgets/charge_dunning_actions.h"
#include "features/payment_account/widgets/charge_patient_dialog.h"
#include "features/payment_account/widgets/charge_simulation_card.h"
#include "features/payments/card_form_dialog.h"

#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Each test opens the dialog over a plain host widget with open(), drives it by object names and
// visible texts, and ends with closeWithFechar(), after which `result` tells whether the caller's
// page would have to reload.
class ChargeDialogTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Replaced before the session starts and before a widget is shown, so that code reading
        // the provider gets the recorder and no real browser is opened.
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        resizeWindow(1366, 768);
        session();
        // Three hours behind UTC, which the expected texts depend on: a history entry of 13:00Z is
        // shown as 10:00.
        readProvider(clinicClockProvider).setOffsetMinutes(-180);
        m_host = show(new QWidget);
    }

    // Opens the dialog for a demo entry as the financial page would, once its first load is done.
    ChargePatientDialog* open(const QString& entryId)
    {
        const QJsonObject entry = waitForTask(api().financial().getFinancialEntry(entryId));
        // A test may open several dialogs. Without this reset, waiting for `closed` would end at
        // once on the previous dialog's answer.
        result.reset();
        closed = false;
        // Tied to the host, so the callback does not run once the host is gone.
        whileAlive(m_host, showChargePatientDialog(m_host, ChargePatientInputs::ofEntry(entry, true)),
            [this](std::optional<bool> answer) {
                result = answer;
                closed = true;
            });
        ChargePatientDialog* dialog = nullptr;
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ChargePatientDialog>()) != nullptr; }));
        // Waits for the first estimate as well as the first load, so that tests which count
        // estimates or read the fee start from a quiet dialog.
        EXPECT_TRUE(waitUntil([&] { return dialog && !dialog->state().loading && !dialog->state().simulating; }));
        return dialog;
    }

    // Opens "Cadastrar cartão do paciente" for a credit card and types a whole card into it; null when it did not open.
    static CardFormDialog* typedNewCard(ChargePatientDialog* dialog)
    {
        // The button for a new card is looked for after the credit card type is chosen, so this
        // step has to come first.
        chooseChip(dialog, "credit_card");
        if (!click(dialog, QStringLiteral("Cadastrar cartão do paciente")))
            return nullptr;
        CardFormDialog* card = nullptr;
        if (!waitUntil([&] { return (card = visibleDialog<CardFormDialog>()) != nullptr; }))
            return nullptr;
        // Values and field names are paired by position, ten of each: a field added to one list
        // needs its value at the same place in the other.
        const QStringList values { "4111 1111 1111 1111", "MARIA SILVA", "12/2030", "123", "Maria Aparecida da Silva",
            "12345678901", "maria@exemplo.dev", "11987654321", "01310100", "100" };
        int field = 0;
        // Typed key by key, so the fields' own input handling runs as it does for a person.
        for (const char* name : { "cardNumber", "cardPrintedName", "cardExpiry", "cardCvv", "cardFullName",
                 "cardDocument", "cardEmail", "cardPhone", "cardPostcode", "cardAddressNumber" })
            QTest::keyClicks(card->findChild<QLineEdit*>(QLatin1String(name)), values.at(field++));
        // Returned filled in but not saved. The caller decides when to save, after preparing the
        // answer or fault it wants.
        return card;
    }

    // `result` may be read only after this returns, since the answer arrives through a callback
    // after the click. A failed ASSERT here leaves this helper, not the test that called it.
    void closeWithFechar(ChargePatientDialog* dialog)
    {
        ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
        ASSERT_TRUE(waitUntil([this] { return closed; }));
    }

    // The type is the billing type as the service knows it, such as "pix", and is also the end of
    // the chip's object name. Events are processed once so that what the click posted is done;
    // answers from the service still need a wait.
    static void chooseChip(ChargePatientDialog* dialog, const QString& type)
    {
        auto* chip = findNamed<AppTabChip>(dialog, QStringLiteral("chargeMethod-") + type);
        ASSERT_TRUE(chip);
        chip->click();
        QCoreApplication::processEvents();
    }

    // Finds a field by its object name at each call: "chargeInstallments", "chargeCard" or
    // "chargeAccount".
    static AppSelectField* select(ChargePatientDialog* dialog, const QString& name)
    {
        return findNamed<AppSelectField>(dialog, name);
    }

    // The visible icon button with this tooltip, inside the tile of `chargeId` when given.
    static AppIconButton* iconButton(QWidget* root, const QString& tooltip, const QString& chargeId = {})
    {
        if (!chargeId.isEmpty())
            root = findNamed<QWidget>(root, QStringLiteral("chargeTile-") + chargeId);
        // A tile that is not there gives null and no failure, so the lookup can be repeated inside
        // waitUntil until the tile appears.
        if (!root)
            return nullptr;
        for (AppIconButton* button : root->findChildren<AppIconButton*>()) {
            if (button->isVisible() && button->toolTip() == tooltip)
                return button;
        }
        return nullptr;
    }

    // Waits, as a notice comes after the service's answer. It is content with any notice showing
    // this text, even one from an earlier step, so a test repeating the same text compares notice
    // ids instead.
    bool noticeShown(const QString& text)
    {
        return waitUntil([&] { return noticesOn(window()).contains(text); });
    }

    // The newest request to this path, or an empty object when none was sent, so that a comparison
    // fails and nothing is read from an empty list.
    QJsonObject lastBody(const QByteArray& method, const QString& path)
    {
        const auto sent = service().requestsTo(method, path);
        return sent.empty() ? QJsonObject() : sent.back().json().toObject();
    }

    // Changes the development service's own data, so the setting holds for the requests that
    // follow until it is turned back.
    void setSwitch(const char* name, bool on)
    {
        devService().store().update(
            QStringLiteral("demo_switches"), QStringLiteral("1"), { { QLatin1String(name), on } });
    }

    // Empty until the dialog answers. True means that something the calling page shows has changed
    // and it should reload; false means that nothing did.
    std::optional<bool> result;
    // Kept apart from `result` because the dialog's answer is itself optional, so an empty
    // `result` does not say whether it has closed.
    bool closed = false;
    // Keeps the addresses it was asked to open in `opened`; with `opens` set to false, opening
    // fails but the address is still recorded.
    RecordingDesktopService desktop;

private:
    // The parent given to the dialogs and the object their callbacks are tied to.
    QWidget* m_host = nullptr;
};

// Counts the entries of the client's call log, which is where the quick-change test looks to know
// that both estimates are through. It is a running total, so callers compare it with an earlier
// count.
int answeredEstimates()
{
    int answered = 0;
    for (const QString& entry : readProvider(apiCallLogProvider).entries())
        answered += entry.contains(QStringLiteral("patient-payments/simulate")) ? 1 : 0;
    return answered;
}

} // namespace

// The dialog is opened twice on the same receivable: closed untouched it must cause no reload, and
// closed after a Pix charge it must cause one.
TEST_F(ChargeDialogTest, AReceivableOfTheFinancialPageIsChargedAndThePageReloadsOnlyAfterward)
{
    // On the receivables' schedule, where the charge button is in sight.
    FinancialPageRoute route;
    route.type = QStringLiteral("income");
    auto* page = show(new FinancialScreen(route));
    ASSERT_TRUE(waitUntil([page] { return !page->state().isLoading() && page->state().hasValue(); }));
    // Positions are read next, so the layouts have to be final first.
    settleLayouts();
    FinancialScheduleTable* table = page->incomeSchedule()->table();
    // The charge button is a painted part of the row and not a widget, so it is reached through
    // its rectangle in the table's viewport.
    const QRect charge = table->partRect(QStringLiteral("fe25"), ScheduleHit::charge);
    // An empty rectangle has no useful centre, and the hover and the clicks below would land
    // somewhere else.
    ASSERT_FALSE(charge.isEmpty());
    // Named as the patient's financial tab names the same charge: where a Pix charge of a patient is found.
    QHelpEvent help(QEvent::ToolTip, charge.center(), table->rowsViewport()->mapToGlobal(charge.center()));
    // Sent straight to the viewport, so the test doesn't depend on the hover delay.
    QCoreApplication::sendEvent(table->rowsViewport(), &help);
    EXPECT_EQ(QToolTip::text(), u"Cobrar (Pix/boleto/link)");
    QToolTip::hideText();
    // Taken before the dialog is opened and used for both visits: equal after the first, exceeded
    // after the second.
    const auto loads = service().requestsTo("GET", "/v1/financial/entries").size();
    QTest::mouseClick(table->rowsViewport(), Qt::LeftButton, {}, charge.center());
    ChargePatientDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ChargePatientDialog>()) != nullptr; }));
    // The fee is read below, so the estimate must have arrived too, not just the first load.
    ASSERT_TRUE(waitUntil([&] { return !dialog->state().loading && !dialog->state().simulating; }));
    // The entry is paid by boleto: the dialog opens there, for its open amount.
    EXPECT_TRUE(findNamed<AppTabChip>(dialog, "chargeMethod-boleto")->isSelected());
    // The space after the currency sign is a non-breaking one; an ordinary space would not match.
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("Valor: R$\u00a0250,00")));
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("Taxa estimada: R$\u00a01,99")))
        << dialog->simulationCard()->shownText().toStdString() << " / " << dialog->state().simulation.has_value()
        << " / " << dialog->simulationCard()->isVisibleTo(dialog) << " / "
        << shownTexts(dialog).join("|").toStdString();
    grabToPng(dialog, "charge_patient_form_1366");
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<ChargePatientDialog>() == nullptr; }));
    // Lets a reload, if one had been asked for, go out before the count is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(service().requestsTo("GET", "/v1/financial/entries").size(), loads) << "nothing changed, no reload";

    // The same rectangle still fits, because the schedule was not reloaded in between.
    QTest::mouseClick(table->rowsViewport(), Qt::LeftButton, {}, charge.center());
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ChargePatientDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !dialog->state().loading; }));
    chooseChip(dialog, "pix");
    ASSERT_TRUE(click(dialog, QStringLiteral("Iniciar cobrança")));
    ASSERT_TRUE(noticeShown(QStringLiteral("Código Pix copiado para a área de transferência.")));
    // The whole body is compared, so a Pix charge that carried instalments or a card from another
    // billing type would fail here.
    EXPECT_EQ(lastBody("POST", "/v1/financial/entries/fe25/charge"),
        QJsonObject({ { "billing_type", "pix" }, { "account_id", "pa1" } }));
    ASSERT_TRUE(waitUntil([&] { return findNamed<QWidget>(dialog, "chargeList") != nullptr; }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
    // The charge is made while the dialog is open, but the wait for the page's new read of its
    // entries comes after closing.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/financial/entries").size() > loads; }));
}

// What a new charge hands over: the code or line copied before any page, the page opened only when it is a
// web address; a refusal says the service's words and changes nothing.
TEST_F(ChargeDialogTest, ANewChargeHandsOverItsCodeOrPageAndARefusalChangesNothing)
{
    const QString path = QStringLiteral("/v1/financial/entries/fe25/charge");
    // A null `notice` means that no text is checked, and a null `opened` that the browser must not
    // be called.
    const struct
    {
        const char* type;
        QJsonObject charge;
        const char* notice;
        const char* opened;
    } cases[] = {
        { "boleto",
            { { "status", "pending" }, { "boleto_line", "23793.38128 60000.000003" },
                { "hosted_url", "https://pagar.exemplo/b1" } },
            "Linha digitável do boleto copiada.", nullptr },
        { "credit_card", { { "status", "pending" }, { "hosted_url", "https://pagar.exemplo/c1" } }, nullptr,
            "https://pagar.exemplo/c1" },
        { "credit_card", { { "status", "pending" }, { "hosted_url", "/pagar/c2" } }, nullptr, nullptr },
    };
    // The boleto has both a line and a page: the line is copied and the page is left alone. The
    // first card charge has just a web address, which is opened. The second has "/pagar/c2", which
    // has no scheme or host, so nothing is opened.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charge.value("hosted_url").toString().toStdString());
        // The fixed answer stands in front of the service's own handling, so no charge is stored
        // and fe25 can be charged afresh in each round.
        service().replace("POST", path, FakeAnswer::json(QJsonObject { { "charge", c.charge } }));
        ChargePatientDialog* dialog = open(QStringLiteral("fe25"));
        chooseChip(dialog, QString::fromUtf8(c.type));
        // The recorder is shared by all rounds, so each one compares with the count it started
        // from.
        const qsizetype openedBefore = desktop.opened.size();
        ASSERT_TRUE(click(dialog, QStringLiteral("Iniciar cobrança")));
        // `generating` is also false before the request starts, so on its own it would end the
        // wait too early; `changed` shows that the answer came.
        ASSERT_TRUE(waitUntil([dialog] { return !dialog->state().generating && dialog->state().changed; }));
        if (c.notice) {
            EXPECT_TRUE(noticeShown(QString::fromUtf8(c.notice)));
        }
        // Gives the opening of a page its chance to happen, without which finding none would prove
        // little.
        QCoreApplication::processEvents();
        if (c.opened) {
            // Stops here if nothing was opened, as last() must not be called on an empty list.
            ASSERT_EQ(desktop.opened.size(), openedBefore + 1);
            EXPECT_EQ(desktop.opened.last(), QUrl(QString::fromUtf8(c.opened)));
        } else {
            EXPECT_EQ(desktop.opened.size(), openedBefore) << "no page opened";
        }
        closeWithFechar(dialog);
        EXPECT_EQ(result, true);
    }

    // The answer is held back for 400 ms so that the busy state lasts long enough to be seen and
    // captured.
    service().replace("POST", path,
        FakeAnswer::json(QJsonObject { { "message", QString::fromUtf8("Cliente sem CPF no Asaas.") } }, 422)
            .after(std::chrono::milliseconds(400)));
    ChargePatientDialog* refused = open(QStringLiteral("fe25"));
    // Icons can't be compared with each other, so each is drawn at 18 pixels and the images are
    // compared.
    const auto iconImage = [refused] { return refused->mainButton()->icon().pixmap(18).toImage(); };
    const QImage bolt = iconImage();
    ASSERT_TRUE(click(refused, QStringLiteral("Iniciar cobrança")));
    // On its way, the button's bolt turns into an arc, as on every save button.
    ASSERT_TRUE(waitUntil([refused] { return refused->state().generating; }));
    // A missing icon would also differ from the bolt, so it is ruled out first.
    EXPECT_FALSE(refused->mainButton()->icon().isNull());
    EXPECT_NE(iconImage(), bolt);
    grabToPng(refused, "charge_patient_dialog_generating");
    ASSERT_TRUE(noticeShown(QString::fromUtf8("Cliente sem CPF no Asaas.")));
    ASSERT_TRUE(waitUntil([refused] { return !refused->state().generating; }));
    // Once the refusal has come the bolt is back, pixel for pixel.
    EXPECT_EQ(iconImage(), bolt);
    EXPECT_TRUE(refused->mainButton()->isEnabled()) << "the same choices can go again";
    closeWithFechar(refused);
    EXPECT_EQ(result, false);
}

// The payment page handed to a browser that did not open is told, from a new charge and from a charge's tile.
TEST_F(ChargeDialogTest, APaymentPageTheBrowserDidNotOpenIsTold)
{
    const QString failure = QStringLiteral("Não foi possível abrir o link.");
    // From here on every attempt to open an address fails, for the new charge and for the listed
    // one.
    desktop.opens = false;
    service().replace("POST", "/v1/financial/entries/fe25/charge",
        FakeAnswer::json(QJsonObject {
            { "charge", QJsonObject { { "status", "pending" }, { "hosted_url", "https://pagar.exemplo/c1" } } } }));
    ChargePatientDialog* created = open(QStringLiteral("fe25"));
    chooseChip(created, QStringLiteral("credit_card"));
    ASSERT_TRUE(click(created, QStringLiteral("Iniciar cobrança")));
    EXPECT_TRUE(waitUntil([created, failure] { return noticesOn(*created).contains(failure); }));
    closeWithFechar(created);

    // fe31 already has a charge, ch2, with a payment page, so the second half goes through the
    // tile's own button and makes no new charge.
    ChargePatientDialog* listed = open(QStringLiteral("fe31"));
    ASSERT_TRUE(
        waitUntil([&] { return iconButton(listed, QStringLiteral("Abrir link de pagamento"), "ch2") != nullptr; }));
    iconButton(listed, QStringLiteral("Abrir link de pagamento"), "ch2")->click();
    EXPECT_TRUE(waitUntil([listed, failure] { return noticesOn(*listed).contains(failure); }));
    // The address is recorded although the opening failed, which shows that the tile did ask for
    // the right page.
    EXPECT_EQ(desktop.opened.last(), QUrl("https://pagar.exemplo/ch2"));
    closeWithFechar(listed);
}

// Two chips are pressed at once and the answers arrive in reverse order. The late one belongs to a
// choice already left and must not replace the estimate of the current one.
TEST_F(ChargeDialogTest, QuickChipChangesShowOnlyTheLastEstimate)
{
    ChargePatientDialog* dialog = open(QStringLiteral("fe25"));
    // Counted after opening, whose own estimate is therefore not part of the two awaited below.
    const int before = answeredEstimates();
    // The card's estimate answers late, after the Pix one asked next.
    service().replace("POST", "/v1/billing/patient-payments/simulate", [](const RecordedRequest& request) {
        // The answer depends on the type asked for, so the fee tells the two apart: 99 cents for
        // Pix shows as 0,99, while the card's 777 would show as 7,77.
        const QString type = request.json().toObject().value("billing_type").toString();
        QJsonObject answer { { "billing_type", type }, { "installment_count", 1 },
            { "fee_cents", type == u"pix" ? 99 : 777 }, { "net_value_cents", 100 }, { "value_cents", 25000 } };
        FakeAnswer reply = FakeAnswer::json(answer);
        return type == u"pix" ? reply : reply.after(std::chrono::milliseconds(400));
    });
    chooseChip(dialog, "credit_card");
    chooseChip(dialog, "pix");
    // Both estimates must be through. Checking after the Pix answer alone would pass before the
    // late card answer had a chance to do harm.
    ASSERT_TRUE(waitUntil([&] { return answeredEstimates() >= before + 2; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->simulationCard()->shownText().contains(QString::fromUtf8("Taxa estimada: R$\u00a00,99")))
        << dialog->simulationCard()->shownText().toStdString();
    // The state is checked as well as the text, so a late answer kept in memory but not yet shown
    // would be found.
    EXPECT_EQ(dialog->state().simulation->value("billing_type").toString(), "pix");

    // The link has no estimate; card, then Pix again, asks for one instalment.
    chooseChip(dialog, "link");
    EXPECT_FALSE(dialog->simulationCard()->isVisibleTo(dialog));
    closeWithFechar(dialog);
    // Trying out billing types asks for estimates but leaves nothing for the page to reload.
    EXPECT_EQ(result, false);
}

// The card belongs to account pa2 while the form starts on pa1. Choosing the card has to move the
// account, and both the estimate and the charge must follow it.
TEST_F(ChargeDialogTest, ASavedCardOfTheOtherAccountIsChargedThroughThatAccount)
{
    ChargePatientDialog* dialog = open(QStringLiteral("fe25"));
    chooseChip(dialog, "credit_card");
    // The open amount of 250,00 split in three gives 83,33 each.
    ASSERT_TRUE(chooseOption(select(dialog, "chargeInstallments"), QString::fromUtf8("3x de R$\u00a083,33")));
    ASSERT_TRUE(chooseOption(select(dialog, "chargeCard"), QString::fromUtf8("Mastercard •••• 5454")));
    // Choosing the card asks for another estimate; the checks below read the last request, so it
    // has to be finished.
    ASSERT_TRUE(waitUntil([&] { return !dialog->state().simulating; }));
    EXPECT_EQ(select(dialog, "chargeAccount")->value().toString(), "pa2");
    EXPECT_EQ(lastBody("POST", "/v1/billing/patient-payments/simulate").value("account_id").toString(), "pa2");
    // The three instalments chosen before the card survive the change of account.
    EXPECT_EQ(lastBody("POST", "/v1/billing/patient-payments/simulate").value("installments").toInt(), 3);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Paciente autorizou cobranças neste cartão.")));
    // A card without the patient's authorisation is offered but cannot be charged.
    EXPECT_TRUE(indexOfOptionValue(select(dialog, "chargeCard")->options(), QStringLiteral("pc5")) >= 0);
    grabToPng(dialog, "charge_patient_saved_card");

    // With a saved card chosen, the main button charges the card directly and bears another text
    // than for a new Pix or boleto charge.
    ASSERT_TRUE(click(dialog, QStringLiteral("Cobrar no cartão")));
    ASSERT_TRUE(noticeShown(QStringLiteral("Pagamento aprovado no cartão salvo.")));
    // Compared as a whole: the card and the account it belongs to go together, and
    // `authorize_only` is absent because its box was not ticked.
    EXPECT_EQ(lastBody("POST", "/v1/financial/entries/fe25/charge"),
        QJsonObject({ { "billing_type", "credit_card" }, { "account_id", "pa2" }, { "payment_method_id", "pc4" },
            { "installments", 3 } }));
    // An unauthorised card can be picked, which is how its authorisation gets registered, but the
    // main button stays off for it.
    ASSERT_TRUE(chooseOption(select(dialog, "chargeCard"), QString::fromUtf8("Elo •••• 6363 — sem autorização")));
    EXPECT_FALSE(dialog->mainButton()->isEnabled());
    closeWithFechar(dialog);
    EXPECT_EQ(result, true);
}

// Follows one charge through both steps: the amount is first held on the card, then captured from
// the tile that the charge left in the list.
TEST_F(ChargeDialogTest, AReservedAmountIsCapturedLater)
{
    ChargePatientDialog* dialog = open(QStringLiteral("fe25"));
    chooseChip(dialog, "credit_card");
    ASSERT_TRUE(chooseOption(select(dialog, "chargeCard"), QString::fromUtf8("Visa •••• 1111")));
    // Ticked after the card is chosen; the main button then offers to reserve instead of to
    // charge, which is the text clicked next.
    findNamed<QCheckBox>(dialog, "chargeAuthorizeOnly")->click();
    ASSERT_TRUE(click(dialog, QStringLiteral("Reservar no cartão")));
    ASSERT_TRUE(noticeShown(QStringLiteral("Cobrança enviada para o cartão salvo.")));
    const QJsonObject sent = lastBody("POST", "/v1/financial/entries/fe25/charge");
    // Without this flag in the request the card would be charged at once and there would be
    // nothing to capture.
    EXPECT_TRUE(sent.value("authorize_only").toBool());
    EXPECT_EQ(sent.value("payment_method_id").toString(), "pc1");

    // The capture button belongs to the new charge's tile, so it appears once the list holds the
    // reservation.
    ASSERT_TRUE(waitUntil([&] { return button(dialog, QStringLiteral("Capturar")) != nullptr; }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Valor reservado no cartão. O dinheiro só sai na captura.")));
    // Icons are labels that carry their name as a property. Hidden ones are skipped, so the mark
    // has to be in sight.
    QStringList icons;
    for (const QLabel* icon : dialog->findChildren<QLabel*>())
        if (icon->isVisibleTo(dialog))
            icons.append(icon->property("iconName").toString());
    EXPECT_TRUE(icons.contains(QStringLiteral("lock_clock"))) << "a clock-and-lock mark before the reservation line";
    ASSERT_TRUE(click(dialog, QStringLiteral("Capturar")));
    ASSERT_TRUE(noticeShown(QStringLiteral("Valor capturado no cartão.")));
    // After the capture the button and the reservation line both go, so the same amount can't be
    // captured again from here.
    ASSERT_TRUE(waitUntil([&] { return button(dialog, QStringLiteral("Capturar")) == nullptr; }));
    EXPECT_FALSE(shows(dialog, QStringLiteral("Valor reservado no cartão. O dinheiro só sai na captura.")));
    closeWithFechar(dialog);
    EXPECT_EQ(result, true);
}

// Uses two charges of one receivable: ch2, which has a guarantee, and ch7, which has none. For ch7
// the lookup first fails and then gets a definite answer, and the two must not look alike.
TEST_F(ChargeDialogTest, AGuaranteeIsLookedUpAndReleasedAndOnlyANotFoundMeansNone)
{
    ChargePatientDialog* dialog = open(QStringLiteral("fe31"));
    ASSERT_TRUE(iconButton(dialog, QStringLiteral("Ver garantia (custódia)"), "ch2"));
    iconButton(dialog, QStringLiteral("Ver garantia (custódia)"), "ch2")->click();
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, QStringLiteral("Em custódia por 14 dias")); }));
    // The lookup's answer takes the place of the button that asked for it.
    EXPECT_FALSE(iconButton(dialog, QStringLiteral("Ver garantia (custódia)"), "ch2"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Liberar garantia")));
    ASSERT_TRUE(noticeShown(QStringLiteral("Garantia liberada para saque.")));
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, QStringLiteral("Garantia liberada")); }));
    // A released guarantee offers no second release.
    EXPECT_FALSE(button(dialog, QStringLiteral("Liberar garantia")));

    // A failing read is no answer about the guarantee: the button stays.
    setSwitch("fail_escrow_reads", true);
    iconButton(dialog, QStringLiteral("Ver garantia (custódia)"), "ch7")->click();
    ASSERT_TRUE(noticeShown(QStringLiteral("Erro interno do serviço de cobranças.")));
    EXPECT_TRUE(iconButton(dialog, QStringLiteral("Ver garantia (custódia)"), "ch7"));
    // With reads working again, the same button gets a real "not found", and just then does the
    // tile say that there is no guarantee.
    setSwitch("fail_escrow_reads", false);
    iconButton(dialog, QStringLiteral("Ver garantia (custódia)"), "ch7")->click();
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, QStringLiteral("Sem garantia nesta cobrança")); }));
    closeWithFechar(dialog);
    EXPECT_EQ(result, false) << "a guarantee changes nothing the page shows";
}

// A card goes through separate steps: stored, chosen, authorised. The main button stays off until
// the last one is done.
TEST_F(ChargeDialogTest, ANewCardIsStoredThenAuthorisedBeforeItCanBeCharged)
{
    ChargePatientDialog* dialog = open(QStringLiteral("fe25"));
    CardFormDialog* card = typedNewCard(dialog);
    ASSERT_TRUE(card);
    card->save();
    ASSERT_TRUE(noticeShown(QStringLiteral("Cartão salvo. Registre a autorização do paciente para cobrar nele.")));
    // The card is stored for this receivable and for the account chosen in the form, pa1.
    const QJsonObject stored = lastBody("POST", "/v1/billing/patient-payments/cards");
    EXPECT_EQ(stored.value("financial_entry_id").toString(), "fe25");
    EXPECT_EQ(stored.value("account_id").toString(), "pa1");

    // The demo patient already has an authorised card with the same brand and last four digits, so
    // the ending of the label is what tells the new card from the old one.
    const QString label = QString::fromUtf8("Visa •••• 1111 — sem autorização");
    // The options are read again on every try, because the new card arrives with a later reading
    // of the cards.
    ASSERT_TRUE(waitUntil([&] {
        const auto options = select(dialog, "chargeCard")->options();
        return std::any_of(options.begin(), options.end(), [&](const AppSelectOption& o) { return o.label == label; });
    }));
    EXPECT_FALSE(dialog->state().selectedCardId) << "the new card is not chosen by itself";
    ASSERT_TRUE(chooseOption(select(dialog, "chargeCard"), label));
    EXPECT_FALSE(dialog->mainButton()->isEnabled());
    ASSERT_TRUE(click(dialog, QStringLiteral("Registrar autorização")));
    ASSERT_TRUE(noticeShown(QStringLiteral("Autorização registrada.")));
    // The card stays chosen while its authorisation is sent, and the answer alone turns the main
    // button on.
    ASSERT_TRUE(waitUntil([&] { return dialog->mainButton()->isEnabled(); }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Paciente autorizou cobranças neste cartão.")));

    iconButton(dialog, QStringLiteral("Remover cartão"))->click();
    ASSERT_TRUE(noticeShown(QStringLiteral("Cartão removido.")));
    // The removed card does not stay chosen in the field.
    EXPECT_EQ(select(dialog, "chargeCard")->value().toString(), "");
    closeWithFechar(dialog);
    // Storing, authorising and removing cards touches nothing on the calling page; a charge would.
    EXPECT_EQ(result, false);
}

// The card may be stored when its answer was lost: left with "Cancelar", the charge dialog reads its cards again
// (the card shows) without saying it was saved; a retry before leaving would have gone under the same key.
TEST_F(ChargeDialogTest, ACardLeftAfterALostAnswerHasTheCardsReadAgain)
{
    // Two different paths: the card is stored under the patient's payments and read back under the
    // receivable.
    const QString store = QStringLiteral("/v1/billing/patient-payments/cards");
    const QString cards = QStringLiteral("/v1/financial/entries/fe25/cards");
    // The service stores the card and then drops the connection, so the dialog can't tell success
    // from failure.
    service().injectFault("POST", store, { FakeFault::Kind::dropAfterWork });
    ChargePatientDialog* dialog = open(QStringLiteral("fe25"));
    CardFormDialog* card = typedNewCard(dialog);
    ASSERT_TRUE(card);
    card->save();
    ASSERT_TRUE(noticeShown(ErrorTexts::unconfirmedSave)) << noticesOn(window()).join(" | ").toStdString();
    // The form stays open with the same text, leaving the choice between trying again and leaving.
    EXPECT_EQ(card->failureText(), ErrorTexts::unconfirmedSave);
    // Counted after the failure, so that only a reading caused by leaving the form can raise it.
    const size_t readsBefore = service().requestsTo("GET", cards).size();
    // Waits for the button to be enabled before clicking.
    ASSERT_TRUE(clickOnceEnabled(card, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", cards).size() > readsBefore; }));
    const QString label = QString::fromUtf8("Visa •••• 1111 — sem autorização");
    EXPECT_TRUE(waitUntil([&] {
        const auto options = select(dialog, "chargeCard")->options();
        return std::any_of(options.begin(), options.end(), [&](const AppSelectOption& o) { return o.label == label; });
    }));
    EXPECT_FALSE(noticesOn(window()).contains(
        QStringLiteral("Cartão salvo. Registre a autorização do paciente para cobrar nele.")));
    // Sent once: the lost answer did not make the form send the card again by itself.
    EXPECT_EQ(service().requestsTo("POST", store).size(), 1u);
    closeWithFechar(dialog);
}

// Both actions on a saved card get the same treatment: the button goes off with the first click,
// the refusal is shown, and the button comes back for another try.
TEST_F(ChargeDialogTest, ASavedCardsAuthorisationAndRemovalAreSentOnceAndGivenBackAfterARefusal)
{
    struct Case
    {
        const char* button;
        QByteArray method;
        const char* refusal;
        // The removal is an icon button found by its tooltip, the authorisation a button found by
        // its text.
        bool iconOnly;
    };
    const QString path = QStringLiteral("/v1/billing/patient-payments/cards/pc5");
    const Case cases[] = {
        { "Registrar autorização", "PATCH", "Autorização recusada pela operadora.", false },
        { "Remover cartão", "DELETE", "Cartão em uso numa cobrança.", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const QString label = QString::fromUtf8(c.button);
        const QString refusal = QString::fromUtf8(c.refusal);
        // The 300 ms delay keeps the first request on its way while the second click is made.
        service().replace(c.method, path,
            FakeAnswer::json(QJsonObject { { "message", refusal } }, 422).after(std::chrono::milliseconds(300)));
        // Looks the button up again at each use instead of keeping a pointer, so the checks
        // concern the button now on screen.
        const auto find = [&](ChargePatientDialog* dialog) -> QAbstractButton* {
            return c.iconOnly ? iconButton(dialog, label) : button(dialog, label);
        };
        ChargePatientDialog* dialog = open(QStringLiteral("fe25"));
        chooseChip(dialog, "credit_card");
        ASSERT_TRUE(chooseOption(select(dialog, "chargeCard"), QString::fromUtf8("Elo •••• 6363 — sem autorização")));
        ASSERT_TRUE(find(dialog));
        QTest::mouseClick(find(dialog), Qt::LeftButton);
        // The second click of a double click lands on the same spot.
        ASSERT_TRUE(find(dialog));
        // Checked straight after the click, with no waiting: the button has to be off before the
        // second click of a double click can arrive.
        EXPECT_FALSE(find(dialog)->isEnabled());
        QTest::mouseClick(find(dialog), Qt::LeftButton);
        ASSERT_TRUE(noticeShown(refusal));
        ASSERT_TRUE(waitUntil([&] { return find(dialog) && find(dialog)->isEnabled(); }));
        // Two clicks, one request.
        EXPECT_EQ(service().requestsTo(c.method, path).size(), 1u);
        closeWithFechar(dialog);
    }
}

// fe1 has an automatic collection under way. Pausing and resuming it leave the page as it was,
// while advancing carries out a step and so asks for a reload.
TEST_F(ChargeDialogTest, TheCollectionIsPausedAndAdvancedAndOnlyAdvancingCounts)
{
    ChargePatientDialog* dialog = open(QStringLiteral("fe1"));
    EXPECT_FALSE(dialog->mainButton()->isVisible()) << "the collection panel replaces the form";
    EXPECT_TRUE(shows(dialog, QStringLiteral("Cobrança em andamento")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Reemissão automática — Pix expirado sem pagamento")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Próxima ação: Lembrete por WhatsApp em 17/12/26 11:30.")));
    grabToPng(dialog, "charge_patient_collection_1366");
    // The narrower window is for the second capture; the checks go on at this size.
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(dialog, "charge_patient_collection_1024");

    iconButton(dialog, QStringLiteral("Pausar"))->click();
    ASSERT_TRUE(noticeShown(QStringLiteral("Cobrança automática pausada.")));
    EXPECT_EQ(lastBody("POST", "/v1/billing/patient-payments/charges/ch1/dunning/pause"),
        QJsonObject({ { "paused", true } }));
    ASSERT_TRUE(waitUntil([&] { return iconButton(dialog, QStringLiteral("Retomar")) != nullptr; }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Pausada: a IA não vai cobrar de novo até você retomar.")));
    // While paused there is no next step to bring forward, so advancing is off until the
    // collection is resumed.
    EXPECT_FALSE(findNamed<QPushButton>(dialog, "dunningAdvance")->isEnabled());
    EXPECT_EQ(findNamed<QPushButton>(dialog, "dunningAdvance")->property("variant").toString(), u"tonal");
    closeWithFechar(dialog);
    EXPECT_EQ(result, false) << "pausing alone changes nothing the page shows";

    // Opened anew, the dialog offers to resume: the pause was kept by the service and not just by
    // the first dialog.
    dialog = open(QStringLiteral("fe1"));
    iconButton(dialog, QStringLiteral("Retomar"))->click();
    ASSERT_TRUE(noticeShown(QStringLiteral("Cobrança automática retomada.")));
    ASSERT_TRUE(waitUntil([&] { return findNamed<QPushButton>(dialog, "dunningAdvance")->isEnabled(); }));
    findNamed<QPushButton>(dialog, "dunningAdvance")->click();
    ASSERT_TRUE(noticeShown(QStringLiteral("Lembrete por WhatsApp feito agora.")));
    ASSERT_TRUE(
        waitUntil([&] { return shows(dialog, QStringLiteral("Próxima ação: Reemissão do Pix em 20/12/26 11:30.")); }));
    closeWithFechar(dialog);
    EXPECT_EQ(result, true);
}

// A refusal says the service's words or the fallback, ends the busy state and leaves the panel and the
// dialog's result as they were.
TEST_F(ChargeDialogTest, ARefusedCollectionChangeSaysWhyAndLeavesThePanelAsItWas)
{
    // Each action is refused twice: with a message, which is repeated word for word, and without
    // one, where the dialog falls back on its own sentence.
    const struct
    {
        const char* path;
        int status;
        const char* message;
        const char* notice;
    } cases[] = {
        { "pause", 422, "A régua desta conta está bloqueada.", "A régua desta conta está bloqueada." },
        { "pause", 400, nullptr, "Não foi possível alterar a cobrança." },
        { "advance", 409, "Nada a antecipar agora.", "Nada a antecipar agora." },
        { "advance", 400, nullptr, "Não foi possível antecipar a cobrança." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " " << c.status);
        const QString path = QStringLiteral("/v1/billing/patient-payments/charges/ch1/dunning/") + c.path;
        // Without a message the body is an empty object; the key is left out and not sent as null.
        QJsonObject body;
        if (c.message)
            body.insert("message", QString::fromUtf8(c.message));
        service().replace("POST", path, FakeAnswer::json(body, c.status));
        ChargePatientDialog* dialog = open(QStringLiteral("fe1"));
        if (QString::fromUtf8(c.path) == u"pause")
            iconButton(dialog, QStringLiteral("Pausar"))->click();
        else
            findNamed<QPushButton>(dialog, "dunningAdvance")->click();
        ASSERT_TRUE(noticeShown(QString::fromUtf8(c.notice)));
        // The advance button coming back is the sign that the busy state has ended, after which
        // the panel can be compared with how it began.
        ASSERT_TRUE(waitUntil([&] { return findNamed<QPushButton>(dialog, "dunningAdvance")->isEnabled(); }));
        EXPECT_TRUE(iconButton(dialog, QStringLiteral("Pausar"))->isEnabled());
        EXPECT_TRUE(shows(dialog, QStringLiteral("Próxima ação: Lembrete por WhatsApp em 17/12/26 11:30.")));
        EXPECT_EQ(service().requestsTo("POST", path).size(), 1u);
        closeWithFechar(dialog);
        EXPECT_EQ(result, false) << "a refused advance changed nothing";
        // The pause path is used in two rounds, as is the advance path, so the requests are
        // cleared for each round to count one.
        service().clearRequests();
    }
}

// An action on a charge whose answer was lost (the service did it): the notice says the outcome is unknown,
// never that it failed, the dialog shows what the service now holds, and the callers reload when it may have
// moved money or the collection.
TEST_F(ChargeDialogTest, AChargeActionWhoseAnswerWasLostIsToldAsUnknownAndShowsWhatTheServiceHolds)
{
    // `control` is an object name, a tooltip or a text, whichever the button is known by. A null
    // `thenShown` means that the button itself must be gone, and `changed` is the answer expected
    // from the dialog.
    const struct
    {
        const char* entry;
        const char* path;
        const char* control;
        const char* refusal;
        const char* thenShown;
        bool changed;
    } cases[] = {
        { "fe1", "ch1/dunning/advance", "dunningAdvance", "Não foi possível antecipar a cobrança",
            "Próxima ação: Reemissão do Pix em 20/12/26 11:30.", true },
        { "fe1", "ch1/dunning/pause", "Pausar", "Não foi possível alterar a cobrança",
            "Pausada: a IA não vai cobrar de novo até você retomar.", false },
        { "fe15", "ch3/capture", "Capturar", "Não foi possível capturar", nullptr, true },
    };
    // The rounds share one service that really does the work, so their order matters: fe1 is
    // advanced before it is paused, because a paused collection can't be advanced.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QStringLiteral("/v1/billing/patient-payments/charges/") + QString::fromUtf8(c.path);
        ChargePatientDialog* dialog = open(QString::fromUtf8(c.entry));
        // Set after the dialog has opened and on the action's path alone, so the reload that
        // follows still gets its answer.
        service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork });
        // Every round shows the same text. The newest id so far separates this round's notice from
        // one still showing from the round before.
        const int before = newestNoticeIdOn(window());
        const QString control = QString::fromUtf8(c.control);
        // Tried in turn as an object name, a tooltip and a button text. The order lets one table
        // drive three kinds of button.
        if (QPushButton* named = findNamed<QPushButton>(dialog, control))
            named->click();
        else if (AppIconButton* icon = iconButton(dialog, control))
            icon->click();
        else
            ASSERT_TRUE(click(dialog, control));
        ASSERT_TRUE(waitUntil([&] { return newestNoticeIdOn(window(), ErrorTexts::unconfirmedSave) > before; }));
        EXPECT_EQ(noticeTypeOf(window(), ErrorTexts::unconfirmedSave), AppNoticeType::warning);
        // Looks at the notices of this round alone, and for the opening words of the refusal,
        // whatever reason might follow them.
        EXPECT_FALSE(noticesSinceOn(window(), before).join(u'|').contains(QString::fromUtf8(c.refusal)))
            << "an unknown outcome is no failure";
        // Both busy marks must be cleared, or the buttons would stay off after a lost answer.
        EXPECT_FALSE(dialog->state().dunningBusy);
        EXPECT_FALSE(dialog->state().capturingChargeId.has_value());
        if (c.thenShown)
            EXPECT_TRUE(shows(dialog, QString::fromUtf8(c.thenShown)));
        else
            EXPECT_EQ(button(dialog, control), nullptr) << "the capture was made";
        closeWithFechar(dialog);
        // Advance and capture count as a change although their outcome was reported as unknown;
        // the pause does not.
        EXPECT_EQ(result, c.changed);
        service().clearRequests();
    }
}

// When the reload shows the action not done, the same button sends it again under the keys it had, so the
// service cannot do it twice; once the action shows done, the next one is a new action.
TEST_F(ChargeDialogTest, AnActionSentAgainAfterALostAnswerKeepsItsKey)
{
    const QString path = QStringLiteral("/v1/billing/patient-payments/charges/ch1/dunning/advance");
    // This answer leaves the service's data alone, so the reload shows the step as still to be
    // done. That is the condition under which the key has to be kept.
    service().replace("POST", path, FakeAnswer::json(QJsonObject { { "message", "Lembrete enviado." } }));
    ChargePatientDialog* dialog = open(QStringLiteral("fe1"));
    // Hits the first request; the second one gets the answer above.
    service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork });
    findNamed<QPushButton>(dialog, "dunningAdvance")->click();
    ASSERT_TRUE(noticeShown(ErrorTexts::unconfirmedSave));
    // The button is off until the reload has ended, and a click before then would be lost.
    ASSERT_TRUE(waitUntil([&] { return findNamed<QPushButton>(dialog, "dunningAdvance")->isEnabled(); }));
    findNamed<QPushButton>(dialog, "dunningAdvance")->click();
    ASSERT_TRUE(noticeShown(QStringLiteral("Lembrete enviado.")));
    ASSERT_TRUE(waitUntil([&] { return findNamed<QPushButton>(dialog, "dunningAdvance")->isEnabled(); }));
    // The second request was answered, so this click starts a new action and must draw a new key.
    findNamed<QPushButton>(dialog, "dunningAdvance")->click();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", path).size() == 3u; }));
    // Three requests in the order sent: the first two share a key and the third has its own.
    const auto sent = service().requestsTo("POST", path);
    EXPECT_EQ(sent.at(0).header("Idempotency-Key"), sent.at(1).header("Idempotency-Key"));
    EXPECT_NE(sent.at(1).header("Idempotency-Key"), sent.at(2).header("Idempotency-Key"))
        << "after a definite answer the next advance is another action";
    // Lets the third request finish before the dialog is closed.
    ASSERT_TRUE(waitUntil([&] { return findNamed<QPushButton>(dialog, "dunningAdvance")->isEnabled(); }));
    closeWithFechar(dialog);
}

// The history under a charge's tile keeps the service's order, in its own words, and leaves out a date it
// cannot read.
TEST_F(ChargeDialogTest, AChargesCollectionHistoryKeepsTheServicesOrder)
{
    // The first entry is complete, the second has a date that can't be read and no message, and
    // the third has an action and a status the dialog has no words for.
    const QJsonArray logs {
        QJsonObject { { "created_at", "2026-11-02T13:00:00Z" }, { "action", "reminder" }, { "status", "success" },
            { "message", "Lembrete enviado por e-mail" } },
        QJsonObject { { "created_at", "ontem" }, { "action", "auto_card" }, { "status", "failed" } },
        QJsonObject { { "created_at", "2026-11-04T13:30:00Z" }, { "action", "sms" }, { "status", "queued" } },
    };
    // Written before the dialog is opened, because the history comes with the charges it loads.
    devService().store().update(QStringLiteral("patient_charges"), QStringLiteral("ch2"), { { "dunning_logs", logs } });
    ChargePatientDialog* dialog = open(QStringLiteral("fe31"));
    auto* tile = findNamed<QWidget>(dialog, "chargeTile-ch2");
    ASSERT_TRUE(tile);
    EXPECT_TRUE(shows(tile, QStringLiteral("Histórico de recobrança")));
    const QList<QWidget*> lines = tile->findChildren<QWidget*>("chargeHistoryLine");
    // Stops on another count, since the lines are taken by position below.
    ASSERT_EQ(lines.size(), 3);
    // 13:00Z becomes 10:00 in clinic time. The second line is left with its label alone, and the
    // third shows the service's own "sms".
    const QList<QStringList> expected {
        { "Lembrete", "Lembrete enviado por e-mail", "02/11/2026 10:00" },
        { QString::fromUtf8("Débito no cartão salvo") },
        { "sms", "04/11/2026 10:30" },
    };
    // Known statuses are translated; the unknown "queued" is shown as it came, with the gold tone.
    const QStringList badges { "OK", "Falhou", "queued" };
    const QList<BadgeTone> tones { BadgeTone::success, BadgeTone::danger, BadgeTone::gold };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Whole lists are compared, so an extra text, such as a placeholder for the unreadable
        // date, would fail.
        EXPECT_EQ(shownTexts(lines.at(i)), expected.at(i));
        auto* badge = lines.at(i)->findChild<AppBadge*>();
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->label(), badges.at(i));
        EXPECT_EQ(badge->tone(), tones.at(i));
    }
    closeWithFechar(dialog);
}

// A pause disables only advancing; a change on its way disables both, never "Ver em Recebimentos".
TEST_F(ChargeDialogTest, TheCollectionButtonsFollowAPauseAndAChangeOnItsWay)
{
    // All four combinations of paused and busy. Take paused but not busy: advancing is off, the
    // pause button stays on and offers to resume.
    const struct
    {
        bool paused;
        bool busy;
        bool advance;
        bool pause;
        const char* pauseTip;
    } cases[] = {
        { false, false, true, true, "Pausar" },
        { true, false, false, true, "Retomar" },
        { false, true, false, false, "Pausar" },
        { true, true, false, false, "Retomar" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "paused " << c.paused << ", busy " << c.busy);
        int opened = 0;
        // Built directly from its inputs without a dialog or a service, as its buttons depend on
        // these values alone.
        ChargeDunningActions actions(
            { .paused = c.paused, .busy = c.busy, .onOpenInReceipts = [&opened] { ++opened; } });
        EXPECT_EQ(actions.advanceButton()->isEnabled(), c.advance);
        EXPECT_EQ(actions.pauseButton()->isEnabled(), c.pause);
        // The tooltip follows the pause and not the busy state: it names what the next click would
        // do.
        EXPECT_EQ(actions.pauseButton()->toolTip(), QString::fromUtf8(c.pauseTip));
        EXPECT_TRUE(actions.pauseButton()->isOutlined());
        // Just the ordinary state is captured, at a fixed size because no layout gives the widget
        // one.
        if (!c.paused && !c.busy) {
            actions.resize(360, 48);
            grabToPng(&actions, QStringLiteral("charge_dunning_actions"));
        }
        EXPECT_TRUE(actions.openButton()->isEnabled());
        actions.openButton()->click();
        // Checked in all four states: one click calls back once, even during a pause or a change
        // on its way.
        EXPECT_EQ(opened, 1);
    }
}

TEST_F(ChargeDialogTest, SeeingTheChargeInReceiptsLeavesWithWhatChanged)
{
    ChargePatientDialog* dialog = open(QStringLiteral("fe1"));
    iconButton(dialog, QStringLiteral("Ver em Recebimentos"))->click();
    // The dialog closes by itself on the way to the receipts, without its close button.
    ASSERT_TRUE(waitUntil([this] { return closed; }));
    EXPECT_EQ(result, false);
    // The page opens on the very charge whose panel was left.
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), "/recebimentos?charge=ch1");
}

TEST_F(ChargeDialogTest, AFailedFirstLoadSaysWhyAndOffersNoCharge)
{
    // Set before opening so that the very first reading of the charges fails.
    setSwitch("fail_charge_reads", true);
    ChargePatientDialog* dialog = open(QStringLiteral("fe25"));
    EXPECT_TRUE(
        shows(dialog, QStringLiteral("Não foi possível carregar as cobranças: Erro interno do serviço de cobranças.")));
    EXPECT_FALSE(dialog->mainButton()->isVisible());
    // The form is not there at all: choosing a billing type without knowing the existing charges
    // could lead to a second one.
    EXPECT_FALSE(findNamed<AppTabChip>(dialog, "chargeMethod-pix"));
    // The service must work again before the retry is clicked.
    setSwitch("fail_charge_reads", false);
    ASSERT_TRUE(click(dialog, QStringLiteral("Tentar de novo")));
    ASSERT_TRUE(waitUntil([&] { return dialog->mainButton()->isVisible(); }));
    // After the retry the form opens as a normal first load does, on the receivable's own billing
    // type.
    EXPECT_TRUE(findNamed<AppTabChip>(dialog, "chargeMethod-boleto")->isSelected());
    closeWithFechar(dialog);
}

// fe27 was charged on a saved card in three instalments. The tile gives the summary, and a second
// dialog gives the schedule.
TEST_F(ChargeDialogTest, ACardChargeInInstalmentsShowsEachInstalment)
{
    ChargePatientDialog* dialog = open(QStringLiteral("fe27"));
    ASSERT_TRUE(iconButton(dialog, QStringLiteral("Ver detalhes e parcelas"), "ch4"));
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("R$\u00a0320,00 · 3 parcelas")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Débito no cartão salvo")));
    iconButton(dialog, QStringLiteral("Ver detalhes e parcelas"), "ch4")->click();
    ChargeDetailsDialog* details = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (details = visibleDialog<ChargeDetailsDialog>()) != nullptr; }));
    // The schedule is waited for separately, as it may come after the details dialog is on screen.
    ASSERT_TRUE(waitUntil([&] { return shows(details, QStringLiteral("Cronograma do parcelamento")); }));
    // 320,00 in total and 309,49 net, so 10,51 goes in fees over the three instalments.
    EXPECT_TRUE(shows(details, QString::fromUtf8("3 parcelas · R$\u00a0320,00 no total · R$\u00a0309,49 líquido")));
    EXPECT_TRUE(shows(details, QStringLiteral("Parcela 3")));
    // One tile per instalment, counted so that the last one being shown is not taken for all
    // three.
    EXPECT_EQ(details->findChildren<QWidget*>(QStringLiteral("installmentPaymentTile")).size(), 3);
    EXPECT_TRUE(shows(details, QStringLiteral("Crédito previsto em 10/01/2027")));
    grabToPng(details, "charge_details_installments");
    // The details lie over the charge dialog, so they are closed first.
    ASSERT_TRUE(click(details, QStringLiteral("Fechar")));
    closeWithFechar(dialog);
}

namespace {

// One way of charging whose answer gets lost. `card` is null when no saved card takes part, and
// any one of the texts in `done` counts as success.
struct LostChargeCase
{
    const char* chip;
    const char* card;
    const char* button;
    QStringList done;
};

// Adds the parameter to the dialog's fixture; the helpers and the setup are inherited unchanged.
class ChargeLostAnswerTest : public ChargeDialogTest, public ::testing::WithParamInterface<LostChargeCase>
{
};

} // namespace

// The charge's answer is lost after the service made it (a saved card already charged): the notice says the
// outcome is unknown, never that the charge failed, the list shows what the service holds, and "Tentar de
// novo" sends the same key, which makes no second charge.
TEST_P(ChargeLostAnswerTest, IsToldAsUnknownReloadedAndRetriedUnderTheSameKey)
{
    const LostChargeCase& item = GetParam();
    ChargePatientDialog* dialog = open(QStringLiteral("fe25"));
    chooseChip(dialog, item.chip);
    if (item.card) {
        ASSERT_TRUE(chooseOption(select(dialog, "chargeCard"), QString::fromUtf8(item.card)));
    }
    // The pattern covers the charge path of any receivable; the service makes the charge and then
    // loses its answer.
    service().injectFault("POST", "/v1/financial/entries/{id}/charge", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(dialog, QString::fromUtf8(item.button)));
    QPushButton* retry = nullptr;
    // Goes through the action buttons of all notices and keeps the last visible retry; a button
    // that doesn't match leaves the one already found in place.
    ASSERT_TRUE(waitUntil([&] {
        for (QPushButton* action : window().findChildren<QPushButton*>(QStringLiteral("appNoticeAction")))
            retry = action->isVisible() && action->text() == QStringLiteral("Tentar de novo") ? action : retry;
        return retry != nullptr;
    }));
    EXPECT_TRUE(noticesOn(window()).contains(ErrorTexts::unconfirmedSave));
    EXPECT_FALSE(noticesOn(window()).join(u'|').contains(u"Não foi possível gerar a cobrança"))
        << "an unknown outcome is no failure";
    // The charge was made: the reload lists it, and the callers will reload too.
    EXPECT_TRUE(findNamed<QWidget>(dialog, "chargeList"));
    EXPECT_TRUE(dialog->state().changed);
    EXPECT_FALSE(dialog->state().generating);

    // Pressed on the notice itself, which must still remember the choices and the key of the lost
    // charge.
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        const QStringList shown = noticesOn(window());
        // Which text comes depends on the way of charging, and for a card also on whether it was
        // approved at once.
        return std::any_of(
            item.done.cbegin(), item.done.cend(), [&shown](const QString& done) { return shown.contains(done); });
    }));
    const auto sent = service().requestsTo("POST", "/v1/financial/entries/fe25/charge");
    // Two requests reached the service with one key between them.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.at(0).header("Idempotency-Key"), sent.at(1).header("Idempotency-Key"));
    // Asked of the service directly and not of the dialog: a single charge exists, although two
    // requests were made.
    EXPECT_EQ(waitForTask(api().patientCharges().getFinancialEntryCharges("fe25")).size(), 1)
        << "the retry made no second charge";
    closeWithFechar(dialog);
    EXPECT_EQ(result, true);
}

// The lost charge is sent again with the main button instead of "Tentar de novo": that notice goes away, so
// pressing it later cannot send the charge a third time under keys drawn after the answer.
TEST_F(ChargeDialogTest, ALostChargeSentAgainWithItsButtonPutsAwayItsRetry)
{
    ChargePatientDialog* dialog = open(QStringLiteral("fe25"));
    chooseChip(dialog, "pix");
    service().injectFault("POST", "/v1/financial/entries/{id}/charge", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(dialog, QStringLiteral("Iniciar cobrança")));
    // Guarded because the notice may delete its button when it goes away; the pointer then reads
    // as null.
    QPointer<QPushButton> retry;
    ASSERT_TRUE(waitUntil([&] {
        // The last visible match is kept. data() is needed because both sides of the choice must
        // have one type.
        for (QPushButton* action : window().findChildren<QPushButton*>(QStringLiteral("appNoticeAction")))
            retry = action->isVisible() && action->text() == QStringLiteral("Tentar de novo") ? action : retry.data();
        return retry != nullptr;
    }));
    // The main button does nothing while the first charge is still being settled, so this comes
    // before the second click.
    ASSERT_TRUE(waitUntil([&] { return !dialog->state().generating; }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Iniciar cobrança")));
    ASSERT_TRUE(noticeShown(QStringLiteral("Código Pix copiado para a área de transferência.")));
    // Read from the host with each notice's `visible` mark, because a notice on its way out may
    // still have its card and button for a while.
    const std::vector<AppNoticeHost::Notice> shown = AppNoticeHost::of(*AppOverlay::rootOf(&window())).notices();
    EXPECT_FALSE(std::any_of(shown.cbegin(), shown.cend(), [](const AppNoticeHost::Notice& notice) {
        return notice.visible && notice.message == ErrorTexts::unconfirmedSave;
    })) << "the retry was answered";
    // Pressed while its card is still on its way out, it sends nothing.
    if (retry)
        retry->click();
    QCoreApplication::processEvents();
    // If the late press had started a charge, this lets it end before the requests are counted.
    ASSERT_TRUE(waitUntil([&] { return !dialog->state().generating; }));
    const auto sent = service().requestsTo("POST", "/v1/financial/entries/fe25/charge");
    // Two and not three: the lost charge and the one sent with the main button. The retry pressed
    // afterwards added none.
    ASSERT_EQ(sent.size(), 2u);
    // The main button reuses the key of the lost charge just as the notice's retry would, which is
    // why one charge is stored.
    EXPECT_EQ(sent.at(0).header("Idempotency-Key"), sent.at(1).header("Idempotency-Key"));
    EXPECT_EQ(waitForTask(api().patientCharges().getFinancialEntryCharges("fe25")).size(), 1) << "charged once";
    closeWithFechar(dialog);
}

// Pix without a card, and a saved card, where a second charge would debit the patient twice. The
// card accepts two texts, as the answer may say approved or merely sent.
INSTANTIATE_TEST_SUITE_P(ChargeDialogTest, ChargeLostAnswerTest,
    ::testing::Values(LostChargeCase { "pix", nullptr, "Iniciar cobrança",
                          { QStringLiteral("Código Pix copiado para a área de transferência.") } },
        LostChargeCase { "credit_card", "Visa •••• 1111", "Cobrar no cartão",
            { QStringLiteral("Pagamento aprovado no cartão salvo."),
                QStringLiteral("Cobrança enviada para o cartão salvo.") } }));
