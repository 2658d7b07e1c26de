// The "pagamentos" settings tab as a clinic manager uses it, against the development service: the accounts
// named, made default and removed, an account opened and one connected by its key, routing rules, the
// preferences, the webhook addresses, the readiness looks of an account under review, the statement and its
// refunds, the account's documents and the outflow contacts.

#include "core/api/api_call_log.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/responsive_row.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/services/cep_lookup_service.h"
#include "features/payment_account/outflow_code_dialog.h"
#include "features/payment_settings/widgets/account_name_dialog.h"
#include "features/payment_settings/widgets/api_key_connect_dialog.h"
#include "features/payment_settings/widgets/asaas_documents_dialog.h"
#include "features/payment_settings/widgets/open_account_dialog.h"
#include "features/payment_settings/widgets/outflow_confirmation_card.h"
#include "features/payment_settings/widgets/patient_payments_settings_tab.h"
#include "features/payment_settings/widgets/patient_payments_statement_card.h"
#include "features/payment_settings/widgets/payment_offer_row.h"
#include "features/payment_settings/widgets/refund_dialog.h"
#include "features/payment_settings/widgets/routing_rule_dialog.h"

#include "chosen_file_picker.h"
#include "fake_cameras.h"
#include "lost_answers.h"
#include "lost_save_retry.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Shows the payments settings tab over a development service, works it through its widgets, and
// then checks what was sent, stored, announced and drawn. The usual order is to open the tab,
// prepare a fault or a replaced answer, act, and wait. This address is the tab's main read and the
// common yardstick of those waits: a test counts its requests before acting and passes the count
// to the reload helper, which waits for a newer one. Record ids such as pa1 to pa4 refer to the
// service's demo accounts.
const QString configPath = QStringLiteral("/v1/billing/patient-payments/config");

// The helpers fall into two kinds. Some look at what is there now, such as tileNamed() and
// lastBody(), and some wait, such as reloaded() and noticeShown(). A look taken before the
// matching wait reads the old state, so tests wait first. The service's recorded requests and the
// manual clock are the state the helpers share.
class PatientPaymentsTabTest : public ScreenTest
{
protected:
    // The base set-up runs first because scope() and service() are used right after it. The
    // overrides are in place before a test shows a widget, so the tab starts on the manual clock
    // and on the local postcode addresses.
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        // Both postcode bases are paths on the development service's own origin. That keeps
        // lookups away from a public service and lets tests count, delay or fail them like its
        // other requests. The origin is read when the provider is built, not when the override is
        // registered.
        scope().overrideWith(cepLookupServiceProvider, [this](ProviderScope& s) {
            QUrl primary = service().origin();
            primary.setPath(QStringLiteral("/dev/postcode/primary"));
            QUrl fallback = service().origin();
            fallback.setPath(QStringLiteral("/dev/postcode/fallback"));
            return std::make_unique<CepLookupService>(
                s.read(httpClientProvider), CepServiceBases { primary, fallback });
        });
        resizeWindow(1366, 768);
        session();
    }

    void TearDown() override
    {
        // Dialogs are closed before the base tears down, because a test can end with one still
        // open: a failed ASSERT returns early, and the test with the hanging connect request
        // leaves its dialog busy on purpose.
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // Both conditions matter: a tab can have stopped loading without holding a configuration, and
    // the tests need its cards. The check is an EXPECT because ASSERT cannot be used in a function
    // that returns a value, so after a timeout the failure is recorded and the tab is still
    // returned.
    PatientPaymentsSettingsTab* openTab()
    {
        auto* tab = show(new PatientPaymentsSettingsTab);
        EXPECT_TRUE(waitUntil([tab] { return !tab->isLoading() && !tab->config().isEmpty(); }));
        settleLayouts();
        return tab;
    }

    // The refund dialog of the statement's first refundable row.
    RefundDialog* openRefundDialog()
    {
        PatientPaymentsSettingsTab* tab = openTab();
        auto* card = tab->findChild<PatientPaymentsStatementCard*>();
        // The statement loads on its own after the tab's configuration, so it needs a second wait.
        // A load that ended in an error leaves shown() empty, hence both conditions. On a timeout
        // the result is null, which callers catch with ASSERT_TRUE(dialog).
        if (!waitUntil([card] { return !card->isLoading() && card->shown(); }))
            return nullptr;
        // The row's button and the dialog's own confirm button carry the same caption, so the
        // click is limited to the card. The row it reaches is the charge ch2, whose address the
        // refund tests expect.
        click(card, QStringLiteral("Estornar"));
        return visibleDialog<RefundDialog>();
    }

    // Waits for the next load of the tab to be drawn.
    // The account under review read again once its ten seconds have passed.
    bool lookedAgain(PatientPaymentsSettingsTab* tab)
    {
        // The count is taken before the clock moves, since the move is what makes the next read
        // due. Counted afterwards, a quick read could already be included and the wait would look
        // for one more that never comes.
        const size_t reads = service().requestsTo("GET", configPath).size();
        clock.advance(std::chrono::seconds(10));
        return reloaded(tab, reads);
    }

    // The request count comes first in the condition because a tab that has not yet begun its
    // reload is also neither busy nor loading. With readsBefore at 1, a count of 1 keeps waiting
    // and a count of 2 goes on to wait for the drawing to end. Layouts are settled even after a
    // timeout, and the result tells the caller which it was.
    bool reloaded(PatientPaymentsSettingsTab* tab, size_t readsBefore)
    {
        const bool done = waitUntil([&] {
            return service().requestsTo("GET", configPath).size() > readsBefore && !tab->isBusy() && !tab->isLoading();
        });
        settleLayouts();
        return done;
    }

    // The index counts visible buttons with this tooltip. The increment stands last in the
    // condition, so hidden or differently named buttons do not move it. For index 1 the first
    // match compares 0 with 1 and raises the count, and the second match is returned. When nothing
    // matches, the test is marked failed with the tooltip and null is returned.
    static AppIconButton* iconButton(QWidget* root, const QString& tooltip, int index = 0)
    {
        int seen = 0;
        for (AppIconButton* found : root->findChildren<AppIconButton*>()) {
            if (found->toolTip() == tooltip && found->isVisibleTo(root) && seen++ == index)
                return found;
        }
        ADD_FAILURE() << "no icon button " << tooltip.toStdString();
        return nullptr;
    }

    // A null root is accepted so that a call such as hasBadge(tileNamed(...), ...) turns a missing
    // tile into a failed expectation instead of reading through a null pointer.
    static bool hasBadge(QWidget* root, const QString& label)
    {
        if (!root)
            return false;
        const QList<AppBadge*> badges = root->findChildren<AppBadge*>();
        return std::any_of(
            badges.cbegin(), badges.cend(), [&](const AppBadge* badge) { return badge->label() == label; });
    }

    // A tile is recognised by the account name it displays, since the tiles share one object name.
    // Null means no tile shows that name, and tests rely on that answer to prove an account has
    // left the list.
    static QWidget* tileNamed(QWidget* root, const QString& name)
    {
        for (QWidget* tile : root->findChildren<QWidget*>(QStringLiteral("paymentAccountTile"))) {
            if (shows(tile, name))
                return tile;
        }
        return nullptr;
    }

    // Reads the newest recorded request at the moment of the call and does not wait, so it belongs
    // after a reload or a notice. If nothing was sent the result is an empty object, and a
    // comparison with the expected body then fails cleanly.
    QJsonObject lastBody(const char* method, const QString& path)
    {
        const auto requests = service().requestsTo(method, path);
        return requests.empty() ? QJsonObject() : requests.back().json().toObject();
    }

    // The text has to equal a whole notice, because contains() is asked of the list and not of a
    // joined string. It looks at the main window. Notices placed on a dialog are read in the tests
    // with noticesOn(*dialog).
    bool noticeShown(const QString& text)
    {
        return waitUntil([&] { return noticesOn(window()).contains(text); });
    }

    // The switch is a field of the single demo_switches record, so it acts on the service's side
    // and stays as set until it is written again. A test sets it before the request it should
    // affect.
    void setSwitch(const char* name, bool on)
    {
        devService().store().update(
            QStringLiteral("demo_switches"), QStringLiteral("1"), { { QLatin1String(name), on } });
    }

    // Among these tests only lookedAgain() advances it. With time otherwise standing still, the
    // timed read of the account under review does not slip into the request counts other tests
    // compare.
    ManualClock clock;
};

TEST_F(PatientPaymentsTabTest, WithoutFinancialWriteOnlyTheRestrictedNoticeShows)
{
    // The user holds the reading permission and the settings permission but not financial.write,
    // which shows that neither of the two opens the tab. The change is made before the tab is
    // shown, so the tab is built for this user.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "financial.read", "settings.write" } } });
    // openTab() is not used here, because it also demands a loaded configuration and this user
    // gets a notice in place of the cards.
    auto* tab = show(new PatientPaymentsSettingsTab);
    ASSERT_TRUE(waitUntil([tab] { return !tab->isLoading(); }));
    EXPECT_TRUE(shows(tab, QStringLiteral("Acesso restrito")));
    EXPECT_FALSE(shows(tab, QStringLiteral("Contas conectadas")));
    EXPECT_FALSE(button(tab, QStringLiteral("Conectar minha conta")));
}

// Each offer of the add-account card puts its button beside its text from 600 px of its own width, and under
// it across the whole width below that, whatever the window; its icons are the rocket and the key.
TEST_F(PatientPaymentsTabTest, AnOffersButtonStandsBesideItsTextOnlyWithRoomForIt)
{
    PatientPaymentsSettingsTab* tab = openTab();
    EXPECT_EQ(tab->findChildren<PaymentOfferRow*>().size(), 2);
    EXPECT_TRUE(hasIcon(u"rocket_launch"));
    EXPECT_TRUE(hasIcon(u"vpn_key"));
    // A window of its own, so that its width is the test's alone.
    const auto ownWindow = std::make_unique<QWidget>();
    QWidget* host = ownWindow.get();
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    auto* connect = new QPushButton(QStringLiteral("Conectar minha conta"));
    auto* offer = new PaymentOfferRow(connect, QStringLiteral("vpn_key"),
        QStringLiteral("Já tem conta Asaas? conecte a sua pela chave de API."), host);
    column->addWidget(offer);
    column->addStretch(1);
    host->show();
    // The limit belongs to the side-by-side layout: 600 px is beside and 599 px is under, with 900
    // and 360 as plain cases on either side. Sizes are given to a window of the test's own, so the
    // tab's margins do not blur the one-pixel step.
    const struct
    {
        int width;
        bool beside;
    } cases[] = { { 900, true }, { 600, true }, { 599, false }, { 360, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        host->resize(c.width, 400);
        settleLayouts();
        ASSERT_TRUE(connect->isVisible());
        EXPECT_EQ(offer->buttonBeside(), c.beside);
        // The next two checks are written as equivalences, so each works in both directions.
        // Beside the text the button must be narrower than the offer and start at its top; under
        // the text it must fill the width and start lower down.
        EXPECT_EQ(connect->width() == offer->width(), !c.beside) << "under the text it takes the whole width";
        EXPECT_EQ(connect->y() > 0, !c.beside);
        // The row must grow with the stacked button. If its height stayed that of the text alone,
        // the button would be cut off at the bottom.
        EXPECT_LE(connect->geometry().bottom(), offer->height());
        grabToPng(host, QStringLiteral("payment_offer_%1").arg(c.width));
    }
}

TEST_F(PatientPaymentsTabTest, AccountsShowTheirStateAndTheConnectedOnlyCards)
{
    PatientPaymentsSettingsTab* tab = openTab();
    grabToPng(&window(), QStringLiteral("payment_settings_tab_1366"));
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), QStringLiteral("payment_settings_tab_1024"));
    auto* scroll = tab->findChild<QScrollArea*>();
    if (scroll) {
        scroll->verticalScrollBar()->setValue(900);
        settleLayouts();
        grabToPng(&window(), QStringLiteral("payment_settings_tab_1024_lower"));
        scroll->verticalScrollBar()->setValue(1800);
        settleLayouts();
        grabToPng(&window(), QStringLiteral("payment_settings_tab_1024_bottom"));
    }
    QWidget* main = tileNamed(tab, QStringLiteral("Conta da clínica"));
    ASSERT_TRUE(main);
    EXPECT_TRUE(hasBadge(main, QStringLiteral("Padrão")));
    // The buttons are counted instead of looked up by tooltip, because iconButton() records a
    // failure when it finds nothing and so cannot be used to prove an absence.
    EXPECT_TRUE(main->findChildren<AppIconButton*>().size() == 2) << "no \"Tornar padrão\" on the default";
    QWidget* old = tileNamed(tab, QStringLiteral("Conta antiga"));
    ASSERT_TRUE(old);
    EXPECT_TRUE(shows(old, QString::fromUtf8("Asaas · Sandbox (teste) · desconectada")));
    EXPECT_TRUE(shows(tab, QString::fromUtf8("Saldo e extrato")));
    EXPECT_TRUE(shows(tab, QString::fromUtf8("Código para tirar dinheiro da conta")));
    EXPECT_TRUE(shows(tab, QString::fromUtf8("Regras de cobrança")));
    EXPECT_TRUE(hasIcon(u"route")) << "the routing card's title icon";
    // Every card title of the tab is in the small title style.
    QStringList titles;
    for (const QLabel* title : tab->findChildren<QLabel*>(QStringLiteral("paymentCardTitle"))) {
        titles.append(title->text());
        EXPECT_EQ(title->property("textRole").toString(), u"titleSmall") << title->text().toStdString();
    }
    for (const char* expected : { "Contas conectadas", "Receber de pacientes", "Preferências", "Regras de cobrança" })
        EXPECT_TRUE(titles.contains(QString::fromUtf8(expected))) << expected;
    grabToPng(
        tab->findChild<QWidget*>(QStringLiteral("patientPaymentsRouting")), QStringLiteral("payment_routing_card"));
    // The fee of the demo is 1.5 %.
    EXPECT_TRUE(shows(tab,
        QString::fromUtf8("A cobrança sai acrescida da taxa de 1,5% e a clínica recebe o valor "
                          "cheio. Desligado, a taxa é descontada do que a clínica recebe.")));
    // The account under review shows its steps; the Mercado Pago one gets no readiness and no webhook box.
    QWidget* review = tileNamed(tab, QStringLiteral("Filial Centro (nova)"));
    ASSERT_TRUE(review);
    EXPECT_TRUE(shows(review, QStringLiteral("Para começar a receber")));
    auto* webhooks = findNamed<QWidget>(tab, QStringLiteral("patientPaymentsWebhooks"));
    ASSERT_TRUE(webhooks);
    EXPECT_TRUE(hasIcon(u"webhook")) << "the webhook card's header icon";
    // The section is closed at first and its header is a checkable button holding its own labels.
    // The labels must let the press through, which is why the click below is aimed at the middle
    // of the title and the checked state is read afterwards.
    auto* toggle = findNamed<QToolButton>(webhooks, QStringLiteral("paymentWebhooksToggle"));
    EXPECT_TRUE(shows(toggle, QStringLiteral("Webhooks de confirmação")));
    EXPECT_TRUE(shows(toggle, QStringLiteral("Avançado — a conta aberta por aqui já vem configurada.")));
    // A click anywhere on the header opens the section, its labels included.
    QLabel* headerTitle = nullptr;
    for (QLabel* label : toggle->findChildren<QLabel*>()) {
        if (label->text() == u"Webhooks de confirmação")
            headerTitle = label;
    }
    ASSERT_NE(headerTitle, nullptr);
    EXPECT_EQ(headerTitle->property("textRole").toString(), u"titleSmall");
    settleLayouts();
    QTest::mouseClick(toggle, Qt::LeftButton, {}, headerTitle->geometry().center());
    ASSERT_TRUE(toggle->isChecked());
    settleLayouts();
    grabToPng(webhooks, QStringLiteral("payment_webhooks_open"));
    EXPECT_FALSE(shows(webhooks, QStringLiteral("Maquininha da recepção · Mercado Pago")));
    EXPECT_TRUE(shows(webhooks, QStringLiteral("Conta da clínica · Asaas")));
    // Each account over its boxes in the label style; the preferences' headings in the small title style.
    for (const QLabel* account : webhooks->findChildren<QLabel*>(QStringLiteral("paymentWebhookAccount")))
        EXPECT_EQ(account->property("textRole").toString(), u"label");
    const QList<QLabel*> headings = tab->findChildren<QLabel*>(QStringLiteral("paymentPreferenceHeading"));
    ASSERT_EQ(headings.size(), 2);
    for (const QLabel* heading : headings)
        EXPECT_EQ(heading->property("textRole").toString(), u"titleSmall") << heading->text().toStdString();
    // A provider the service names no path for shows no bare origin.
    EXPECT_TRUE(shows(webhooks, QStringLiteral("endereço indisponível")));
    EXPECT_TRUE(shows(webhooks, QStringLiteral("whk-demo-3c9a51f0")));

    // Without connected accounts the four cards leave.
    for (const char* id : { "pa1", "pa2", "pa4", "pa5", "pa6" })
        devService().store().update(
            QStringLiteral("patient_payment_accounts"), QLatin1String(id), { { "status", "off" } });
    // The loop above leaves out pa3, which is the old account and already disconnected. The
    // changes were written straight into the store, so the tab knows nothing of them yet. The
    // count is taken here and the refresh button then makes the tab read the new states.
    const size_t reads = service().requestsTo("GET", configPath).size();
    findNamed<AppIconButton>(tab, QStringLiteral("patientPaymentsRefresh"))->click();
    ASSERT_TRUE(reloaded(tab, reads));
    EXPECT_FALSE(shows(tab, QString::fromUtf8("Saldo e extrato")));
    EXPECT_FALSE(shows(tab, QString::fromUtf8("Regras de cobrança")));
    EXPECT_FALSE(
        shows(tab, QStringLiteral("Webhooks de confirmação\nAvançado — a conta aberta por aqui já vem configurada.")));
}

TEST_F(PatientPaymentsTabTest, ARefusedRenameKeepsTheDialogAndItsText)
{
    // The same dialog goes through a refusal and then a success, so the test shows both that the
    // typed name survives and that saving still works afterwards.
    PatientPaymentsSettingsTab* tab = openTab();
    service().replace("PATCH", "/v1/billing/patient-payments/accounts/{id}",
        FakeAnswer::json(QJsonObject { { "message", QStringLiteral("Nome já usado por outra conta.") } }, 422));
    iconButton(tileNamed(tab, QStringLiteral("Dr. Bruno (repasse)")), QStringLiteral("Renomear"))->click();
    auto* dialog = visibleDialog<AccountNameDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Dr. Bruno (repasse)"));
    retype(dialog->nameField(), QStringLiteral("Repasse do Bruno"));
    click(dialog, QStringLiteral("Salvar"));
    // The notices are joined and searched for a part, so the service's own message is found
    // whether it stands alone or inside a longer text.
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).join("|").contains("Nome já usado por outra conta."); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Repasse do Bruno"));

    // This replaced answer accepts the rename without storing it. The reloaded list therefore
    // still has the old name, and the proof is taken from the request body instead of from the
    // tile.
    service().replace("PATCH", "/v1/billing/patient-payments/accounts/{id}", FakeAnswer::empty());
    const size_t reads = service().requestsTo("GET", configPath).size();
    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<AccountNameDialog>(); }));
    ASSERT_TRUE(reloaded(tab, reads));
    const auto patches = service().requestsTo("PATCH", "/v1/billing/patient-payments/accounts/pa2");
    // Two requests are expected, the refused one and the accepted one. The last body holds the
    // label alone, so a rename cannot disturb the account's other fields, such as its default
    // mark.
    ASSERT_EQ(patches.size(), 2u);
    EXPECT_EQ(patches.back().json().toObject(), QJsonObject({ { "label", "Repasse do Bruno" } }));
}

TEST_F(PatientPaymentsTabTest, ARenameLeftAsItWasWritesNothing)
{
    PatientPaymentsSettingsTab* tab = openTab();
    iconButton(tileNamed(tab, QStringLiteral("Dr. Bruno (repasse)")), QStringLiteral("Renomear"))->click();
    auto* dialog = visibleDialog<AccountNameDialog>();
    ASSERT_TRUE(dialog);
    // Saving without an edit has to close the dialog as a success would. The request list is read
    // after the dialog has gone, when a rename would already have been sent.
    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<AccountNameDialog>(); }));
    EXPECT_TRUE(service().requestsTo("PATCH", "/v1/billing/patient-payments/accounts/pa2").empty());
}

// A rename whose answer was lost may be stored: the dialog says so, and leaving it reads the accounts again.
TEST_F(PatientPaymentsTabTest, ARenameLeftAfterALostAnswerReadsTheAccountsAgain)
{
    PatientPaymentsSettingsTab* tab = openTab();
    // With this kind of fault the service carries out the request and then drops the answer. The
    // client cannot tell that from a request that never arrived, so it may report neither success
    // nor failure.
    service().injectFault(
        "PATCH", QStringLiteral("/v1/billing/patient-payments/accounts/pa2"), { FakeFault::Kind::dropAfterWork });
    iconButton(tileNamed(tab, QStringLiteral("Dr. Bruno (repasse)")), QStringLiteral("Renomear"))->click();
    // Closing may delete the dialog while the test still waits on it. The guarded pointer turns
    // null then, and the waits below test it before each use.
    const QPointer<AccountNameDialog> dialog = visibleDialog<AccountNameDialog>();
    ASSERT_TRUE(dialog);
    retype(dialog->nameField(), QStringLiteral("Repasse do Bruno"));
    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([&] { return dialog && noticesOn(*dialog).contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Repasse do Bruno"));
    const size_t reads = service().requestsTo("GET", configPath).size();
    // The dialog locks its buttons while the save runs, and a click on a disabled button does
    // nothing. Cancel is therefore pressed only once it is enabled again. The read count above is
    // taken before the press, because leaving the dialog starts the reload.
    ASSERT_TRUE(
        waitUntil([&] { return dialog && button(dialog, "Cancelar") && button(dialog, "Cancelar")->isEnabled(); }));
    click(dialog, QStringLiteral("Cancelar"));
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull() || !dialog->isVisible(); }));
    ASSERT_TRUE(reloaded(tab, reads));
    EXPECT_NE(tileNamed(tab, QStringLiteral("Repasse do Bruno")), nullptr) << "the name the service took is shown";
}

TEST_F(PatientPaymentsTabTest, AnAccountIsMadeDefaultAndRemoved)
{
    PatientPaymentsSettingsTab* tab = openTab();
    size_t reads = service().requestsTo("GET", configPath).size();
    iconButton(tileNamed(tab, QStringLiteral("Dr. Bruno (repasse)")), QStringLiteral("Tornar padrão"))->click();
    // Checked straight after the click, before events are processed again: the tab must be busy at
    // once, so that a second press cannot start another change in between.
    EXPECT_TRUE(tab->isBusy());
    ASSERT_TRUE(reloaded(tab, reads));
    EXPECT_EQ(lastBody("PATCH", "/v1/billing/patient-payments/accounts/pa2"), QJsonObject({ { "is_default", true } }));
    EXPECT_TRUE(hasBadge(tileNamed(tab, QStringLiteral("Dr. Bruno (repasse)")), QStringLiteral("Padrão")));

    // The confirmation is answered from a queue and not through its buttons. The answer has to be
    // queued before the click, since the dialog asks for it as soon as it opens.
    answers().answerNext(confirmDialogKey, QVariant(true));
    reads = service().requestsTo("GET", configPath).size();
    iconButton(tileNamed(tab, QStringLiteral("Conta antiga")), QStringLiteral("Remover"))->click();
    ASSERT_TRUE(noticeShown(QStringLiteral("Conta removida.")));
    ASSERT_TRUE(reloaded(tab, reads));
    EXPECT_FALSE(tileNamed(tab, QStringLiteral("Conta antiga")));
}

// Once removed, an account offers nothing more while the list is read again: a second "Remover" would ask the
// service to remove what is gone.
TEST_F(PatientPaymentsTabTest, ARemovedAccountLeavesTheListBeforeTheReloadAnswers)
{
    PatientPaymentsSettingsTab* tab = openTab();
    const size_t reads = service().requestsTo("GET", configPath).size();
    // The next configuration read is held back for 1500 ms. That opens a gap between the finished
    // removal and the new list, which is the moment this test is about.
    service().injectFault("GET", configPath, { FakeFault::Kind::late, std::chrono::milliseconds(1500) });
    answers().answerNext(confirmDialogKey, QVariant(true));
    iconButton(tileNamed(tab, QStringLiteral("Conta antiga")), QStringLiteral("Remover"))->click();
    ASSERT_TRUE(noticeShown(QStringLiteral("Conta removida.")));
    // Confirms that the reload is still on its way. Without this the check below could be looking
    // at the new list, where the account is missing anyway, and would prove nothing.
    ASSERT_TRUE(tab->isLoading());
    QWidget* removed = tileNamed(tab, QStringLiteral("Conta antiga"));
    // Either outcome is accepted: the tile is gone, or it still exists but is hidden. What counts
    // is that the user can no longer reach its buttons.
    EXPECT_TRUE(!removed || !removed->isVisibleTo(tab));
    ASSERT_TRUE(reloaded(tab, reads));
    EXPECT_FALSE(tileNamed(tab, QStringLiteral("Conta antiga")));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/billing/patient-payments/accounts/pa3").size(), 1u);
}

// A removal whose answer was lost may have been made: it says so and the list is read again to show it.
TEST_F(PatientPaymentsTabTest, ARemovalWhoseAnswerWasLostReadsTheAccountsAgain)
{
    PatientPaymentsSettingsTab* tab = openTab();
    service().injectFault(
        "DELETE", QStringLiteral("/v1/billing/patient-payments/accounts/pa3"), { FakeFault::Kind::dropAfterWork });
    const size_t reads = service().requestsTo("GET", configPath).size();
    answers().answerNext(confirmDialogKey, QVariant(true));
    iconButton(tileNamed(tab, QStringLiteral("Conta antiga")), QStringLiteral("Remover"))->click();
    ASSERT_TRUE(noticeShown(ErrorTexts::unconfirmedSave));
    // A lost answer must not be told as a failed removal, since the account is in fact gone. The
    // notices are searched for a part of the text, so the wording is caught with any detail after
    // it.
    EXPECT_FALSE(noticesOn(window()).join(u'|').contains(QStringLiteral("Erro ao remover")));
    ASSERT_TRUE(reloaded(tab, reads));
    EXPECT_FALSE(tileNamed(tab, QStringLiteral("Conta antiga")));
}

// The service's prefilled income is reais, sent as a number or as its text; one that reads as neither leaves
// the field empty rather than showing zero.
TEST_F(PatientPaymentsTabTest, APrefilledIncomeArrivesInReaisWhetherANumberOrAText)
{
    // The number 50000 stands for fifty thousand reais and not for cents, so both it and the text
    // "50000.00" are shown as the same amount. Spaces around a numeric text are ignored, as in "
    // 1234.5 ". The word "muito" gives an empty field, which the user can tell apart from a real
    // zero.
    const struct
    {
        QJsonValue income;
        QString shown;
    } cases[] = { { 50000, AppMasks::formatCurrency(50000.0) }, { "50000.00", AppMasks::formatCurrency(50000.0) },
        { " 1234.5 ", AppMasks::formatCurrency(1234.5) }, { "muito", QString() } };
    for (const auto& each : cases) {
        OpenAccountDialog dialog(&window(), QJsonObject { { "income_value", each.income } });
        EXPECT_EQ(dialog.field("income_value")->text(), each.shown) << each.income.toVariant().toString().toStdString();
    }
}

// A postcode typed again looks nothing more up; one whose lookup failed is tried again on the next change.
TEST_F(PatientPaymentsTabTest, APostcodeIsLookedUpOnceUnlessItsLookupFailed)
{
    PatientPaymentsSettingsTab* tab = openTab();
    click(tab, QStringLiteral("Abrir conta"));
    auto* dialog = visibleDialog<OpenAccountDialog>();
    ASSERT_TRUE(dialog);
    QLineEdit* cep = dialog->field("postal_code");
    auto* spinner = dialog->findChild<QWidget*>("openAccountCepLookup");
    ASSERT_TRUE(cep && spinner);
    // Counts the requests to the primary address for one postcode. Because the digits are part of
    // the path, lookups of the two postcodes are counted apart.
    const auto lookups = [this](const QString& digits) {
        return service().requestsTo("GET", QStringLiteral("/dev/postcode/primary/ws/%1/json").arg(digits)).size();
    };
    // Deletes the last digit and types it again, so the field passes through an incomplete
    // postcode and returns to the same one: 01310100, then 0131010, then 01310100. The field
    // reports a change although the final value is old. The expected number is the total so far,
    // not the number of new lookups.
    const auto typeAgain = [&](const QString& digits, size_t expected) {
        QTest::keyClick(cep, Qt::Key_Backspace);
        QTest::keyClicks(cep, digits.right(1));
        return waitUntil([&] { return lookups(digits) == expected && !spinner->isVisible(); });
    };
    retype(cep, QStringLiteral("01310100"));
    ASSERT_TRUE(waitUntil([&] { return lookups(QStringLiteral("01310100")) == 1 && !spinner->isVisible(); }));
    ASSERT_TRUE(typeAgain(QStringLiteral("01310100"), 1));
    retype(cep, QStringLiteral("99999999"));
    ASSERT_TRUE(waitUntil([&] { return lookups(QStringLiteral("99999999")) == 1 && !spinner->isVisible(); }));
    ASSERT_TRUE(typeAgain(QStringLiteral("99999999"), 2)) << "a failed lookup is tried again";
    settleLayouts();
    // The first postcode is counted once more at the very end. A needless repeat would take a
    // moment to reach the service, and by now the later lookups have given it that time.
    EXPECT_EQ(lookups(QStringLiteral("01310100")), 1u);
}

TEST_F(PatientPaymentsTabTest, OpeningAnAccountChecksThePostcodeAndAKnownDocument)
{
    PatientPaymentsSettingsTab* tab = openTab();
    click(tab, QStringLiteral("Abrir conta"));
    auto* dialog = visibleDialog<OpenAccountDialog>();
    ASSERT_TRUE(dialog);
    settleLayouts();
    grabToPng(dialog, QStringLiteral("payment_settings_open_account"));
    // The prefill arrives as the masks show it.
    EXPECT_EQ(dialog->field("document")->text(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(dialog->field("mobile_phone")->text(), QStringLiteral("(27) 99999-0000"));
    EXPECT_TRUE(dialog->companyTypeField()->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->birthDateFrame()->isVisibleTo(dialog));
    // On a wide window the company type, or the birth date for a CPF, shares its row with the e-mail.
    const auto rowOf = [dialog](const QWidget* widget) { return widget->mapTo(dialog, QPoint()).y(); };
    const QWidget* email = fieldFrameOf(dialog->field("email"));
    ASSERT_TRUE(email);
    EXPECT_EQ(rowOf(dialog->companyTypeField()), rowOf(email));
    // The company type ends before the e-mail begins, which shows that the two really share the
    // row side by side and do not overlap.
    EXPECT_LT(dialog->companyTypeField()->width(), email->mapTo(dialog, QPoint()).x());
    const QString company = dialog->field("document")->text();
    // Eleven digits make this a CPF, a person's document. The birth date must then take the place
    // of the company type in the same spot beside the e-mail.
    retype(dialog->field("document"), QStringLiteral("52998224725"));
    settleLayouts();
    ASSERT_TRUE(dialog->birthDateFrame()->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->companyTypeField()->isVisibleTo(dialog));
    EXPECT_EQ(rowOf(dialog->birthDateFrame()), rowOf(email));
    // The document goes back to the company's for the steps that follow. It is stripped first
    // because retyping means entering digits while the mask adds the punctuation:
    // 11.222.333/0001-81 is typed as 11222333000181.
    retype(dialog->field("document"), AppMasks::strip(company));
    settleLayouts();

    // A postcode nobody knows keeps what was typed and says so.
    dialog->field("address")->setText(QStringLiteral("Rua digitada"));
    retype(dialog->field("postal_code"), QStringLiteral("99999999"));
    ASSERT_TRUE(waitUntil([&] { return !noticesOn(*dialog).isEmpty(); }));
    EXPECT_EQ(dialog->field("address")->text(), QStringLiteral("Rua digitada"));
    // A known one fills what is empty; the street the user typed stays. A spinner turns at the field's end
    // while the address is looked up.
    auto* lookup = dialog->findChild<QWidget*>("openAccountCepLookup");
    ASSERT_TRUE(lookup);
    EXPECT_FALSE(lookup->isVisible());
    // The answer is held back for three seconds so that the spinner can be seen and pictured.
    // Without the delay a local lookup could be over before the first check of its visibility.
    service().injectFault("GET", "/dev/postcode/primary/ws/{cep}/json", { FakeFault::Kind::late, 3000ms });
    retype(dialog->field("postal_code"), QStringLiteral("01310100"));
    EXPECT_TRUE(waitUntil([&] { return lookup->isVisible(); }));
    grabToPng(dialog, QStringLiteral("payment_settings_open_account_cep_lookup"));
    // The district was empty and is filled by the lookup, so it marks the moment the address has
    // arrived. Only then does it mean something that the typed street is still there.
    ASSERT_TRUE(waitUntil([&] { return dialog->field("province")->text() == QStringLiteral("Bela Vista"); }));
    EXPECT_EQ(dialog->field("address")->text(), QStringLiteral("Rua digitada"));
    EXPECT_FALSE(lookup->isVisible());

    // A CPF: the birth date comes back, strictly checked.
    retype(dialog->field("document"), QStringLiteral("12345678909"));
    EXPECT_TRUE(dialog->birthDateFrame()->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->companyTypeField()->isVisibleTo(dialog));
    type(dialog->field("income_value"), QStringLiteral("1250000"));
    type(dialog->field("address_number"), QStringLiteral("1000"));
    // These are eight digits in the right form but name the 31st of February. A check of the
    // length or the pattern alone would let them through, and the empty request list below shows
    // that the date is refused before anything is sent.
    type(dialog->field("birth_date"), QStringLiteral("31021990"));
    click(dialog, QStringLiteral("Abrir conta"));
    ASSERT_TRUE(waitUntil(
        [&] { return noticesOn(*dialog).contains(QStringLiteral("Data de nascimento inválida — use DD/MM/AAAA.")); }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/billing/patient-payments/onboard").empty());
    retype(dialog->field("birth_date"), QStringLiteral("15031990"));
    click(dialog, QStringLiteral("Abrir conta"));
    // Now the form is valid and the service refuses it, as this document already has an account
    // there. The dialog stays open and points to the other way in, connecting by key.
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(*dialog).contains(
            QStringLiteral("Esse CPF/CNPJ já tem conta no Asaas. Feche esta janela e use "
                           "\"Conectar minha conta\" com a chave de API dela."));
    }));
    EXPECT_TRUE(dialog->isVisible());
    const QJsonObject refused = lastBody("POST", "/v1/billing/patient-payments/onboard");
    // The values are converted on the way out. The date typed as day, month and year is sent year
    // first, and the income typed as 1250000 stands for 12.500,00 and is sent as 12500 reais. The
    // company type is left out for a person, even though the dialog held one for the earlier
    // document.
    EXPECT_EQ(refused.value("birth_date"), "1990-03-15");
    EXPECT_EQ(refused.value("income_value").toDouble(), 12500.0);
    EXPECT_FALSE(refused.contains("company_type"));

    // This CPF has no account at the service yet, so the same form, otherwise unchanged, now goes
    // through. The dialog closes, the tab tells what comes next and the new account appears after
    // the reload.
    retype(dialog->field("document"), QStringLiteral("52998224725"));
    const size_t reads = service().requestsTo("GET", configPath).size();
    click(dialog, QStringLiteral("Abrir conta"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<OpenAccountDialog>(); }));
    ASSERT_TRUE(noticeShown(QStringLiteral(
        "Conta aberta. Falta o Asaas conferir os documentos do titular — o passo a passo está no cartão da conta.")));
    ASSERT_TRUE(reloaded(tab, reads));
    EXPECT_TRUE(tileNamed(tab, QStringLiteral("Clínica Demo Oravela")));
}

namespace {

// Records what would open in the system browser.
class BrowserDesktop final : public DesktopService
{
public:
    // Answers true, as if the browser had opened, so the calling code continues on its normal path
    // while no real browser is started by the test.
    bool openInBrowser(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

} // namespace

TEST_F(PatientPaymentsTabTest, AShortKeyIsRefusedAndTheKeyNeverReachesTheCallLog)
{
    // Outlives the scope's teardown, which may still reach the desktop.
    static BrowserDesktop desktop;
    // The object is static and keeps its list for the whole process. Emptying it lets the count of
    // one opened address hold even when the test is run again in the same process.
    desktop.opened.clear();
    scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
    PatientPaymentsSettingsTab* tab = openTab();
    click(tab, QStringLiteral("Conectar minha conta"));
    auto* dialog = visibleDialog<ApiKeyConnectDialog>();
    ASSERT_TRUE(dialog);
    settleLayouts();
    grabToPng(dialog, QStringLiteral("payment_settings_api_key"));
    // The provider's help on making a key opens in the browser, over https.
    ASSERT_TRUE(click(dialog, QStringLiteral("Onde pegar a chave do Asaas →")));
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.front().scheme(), u"https");
    EXPECT_EQ(dialog->keyField()->echoMode(), QLineEdit::Password);
    // Showing the key is a Tab stop right after the key and Space presses it, back and forth.
    dialog->keyField()->setFocus(Qt::TabFocusReason);
    // Focus is moved with a real Tab key press, so the order of the controls is tested along with
    // the button. The focused widget is then cast to an icon button, which fails if anything else
    // comes next after the key.
    QTest::keyClick(dialog->keyField(), Qt::Key_Tab);
    auto* reveal = qobject_cast<AppIconButton*>(dialog->focusWidget());
    ASSERT_TRUE(reveal);
    EXPECT_EQ(reveal->toolTip(), QStringLiteral("Mostrar ou ocultar chave"));
    QTest::keyClick(reveal, Qt::Key_Space);
    EXPECT_EQ(dialog->keyField()->echoMode(), QLineEdit::Normal);
    QTest::keyClick(reveal, Qt::Key_Space);
    EXPECT_EQ(dialog->keyField()->echoMode(), QLineEdit::Password);
    // Blanks alone count as no key. The notice must appear without a request, which the empty list
    // of connect requests confirms.
    type(dialog->keyField(), QStringLiteral("   "));
    click(dialog, QStringLiteral("Conectar"));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(QStringLiteral("Informe a API key do Asaas.")); }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/billing/patient-payments/connect").empty());

    retype(dialog->keyField(), QStringLiteral("k-123"));
    click(dialog, QStringLiteral("Conectar"));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(QStringLiteral("Chave de API inválida.")); }));
    EXPECT_TRUE(dialog->isVisible());

    retype(dialog->keyField(), QStringLiteral("secret-key-0042"));
    type(dialog->tokenField(), QStringLiteral("token-secreto-77"));
    const size_t reads = service().requestsTo("GET", configPath).size();
    click(dialog, QStringLiteral("Conectar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<ApiKeyConnectDialog>(); }));
    ASSERT_TRUE(reloaded(tab, reads));
    // The whole body is compared, so an extra field would fail the test as much as a missing one.
    // The account name was left empty and is therefore not sent at all.
    EXPECT_EQ(lastBody("POST", "/v1/billing/patient-payments/connect"),
        QJsonObject({ { "provider", "asaas" }, { "api_key", "secret-key-0042" },
            { "webhook_token", "token-secreto-77" }, { "environment", "sandbox" } }));
    // The log is searched for the beginning of the key and of the token and not for the full
    // values, so that an entry holding a shortened copy would be found too. The notices are
    // searched in the same way, as an error text could also repeat what was typed.
    const QString log = readProvider(apiCallLogProvider).entries().join("\n");
    EXPECT_FALSE(log.contains("secret-key")) << log.toStdString();
    EXPECT_FALSE(log.contains("token-secreto")) << log.toStdString();
    EXPECT_FALSE(noticesOn(window()).join("|").contains("secret-key"));
}

// A connection whose answer was lost may be made: left afterwards, the tab reads its accounts again and shows it.
TEST_F(PatientPaymentsTabTest, LeavingTheKeyDialogAfterALostAnswerReadsTheAccountsAgain)
{
    PatientPaymentsSettingsTab* tab = openTab();
    // The service makes the connection and the dialog does not learn of it. Naming the account in
    // the dialog gives the test a tile to look for after the reload.
    service().injectFault("POST", "/v1/billing/patient-payments/connect", { FakeFault::Kind::dropAfterWork });
    click(tab, QStringLiteral("Conectar minha conta"));
    auto* dialog = visibleDialog<ApiKeyConnectDialog>();
    ASSERT_TRUE(dialog);
    type(dialog->keyField(), QStringLiteral("secret-key-0042"));
    type(dialog->nameField(), QStringLiteral("Conta da recepção"));
    click(dialog, QStringLiteral("Conectar"));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).join(u'|').contains(ErrorTexts::unconfirmed); }))
        << noticesOn(*dialog).join(u'|').toStdString();
    ASSERT_TRUE(dialog->isVisible());
    // Counted only now, after the lost answer and before Cancel. The reload that follows is
    // thereby known to come from leaving the dialog.
    const size_t reads = service().requestsTo("GET", configPath).size();
    click(dialog, QStringLiteral("Cancelar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<ApiKeyConnectDialog>(); }));
    ASSERT_TRUE(reloaded(tab, reads));
    EXPECT_TRUE(tileNamed(tab, QStringLiteral("Conta da recepção")));
}

// While the key is checked the dialog's "Conectar" keeps its width with a ring in place of its text, nothing
// else takes a press, and a second press sends nothing more.
TEST_F(PatientPaymentsTabTest, TheConnectButtonHoldsARingWhileTheKeyIsChecked)
{
    PatientPaymentsSettingsTab* tab = openTab();
    click(tab, QStringLiteral("Conectar minha conta"));
    auto* dialog = visibleDialog<ApiKeyConnectDialog>();
    ASSERT_TRUE(dialog);
    type(dialog->keyField(), QStringLiteral("secret-key-0042"));
    // The request is taken and never answered, so the dialog stays in its checking state for as
    // long as the test needs. The answer has to be replaced before the press.
    service().replace("POST", "/v1/billing/patient-payments/connect", FakeAnswer::hanging());
    settleLayouts();
    QAbstractButton* connect = button(dialog, QStringLiteral("Conectar"));
    QAbstractButton* cancel = button(dialog, QStringLiteral("Cancelar"));
    ASSERT_TRUE(connect && cancel);
    // Both positions are remembered while the caption is still there. Once the text is replaced by
    // the ring, a button sized by its content would shrink and pull its neighbour along, and these
    // two rectangles reveal that.
    const QRect before = connect->geometry();
    const QRect cancelBefore = cancel->geometry();
    connect->click();
    ASSERT_TRUE(
        waitUntil([this] { return !service().requestsTo("POST", "/v1/billing/patient-payments/connect").empty(); }));
    settleLayouts();
    EXPECT_FALSE(connect->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_FALSE(dialog->keyField()->isEnabled());
    EXPECT_TRUE(connect->text().isEmpty());
    EXPECT_EQ(connect->geometry(), before);
    EXPECT_EQ(cancel->geometry(), cancelBefore) << "the button beside it stays put";
    auto* ring = connect->findChild<BusySpinner*>();
    ASSERT_TRUE(ring && ring->isVisible());
    // One pixel of tolerance allows for rounding when the button and the ring have sizes of which
    // one is even and the other odd.
    EXPECT_NEAR(ring->geometry().center().x(), connect->rect().center().x(), 1);
    grabToPng(dialog, QStringLiteral("payment_settings_api_key_connecting"));
    // A disabled button ignores click(), so this press must have no effect. Events are processed
    // afterwards to give a second request the chance to go out before the requests are counted.
    connect->click();
    QApplication::processEvents();
    EXPECT_EQ(service().requestsTo("POST", "/v1/billing/patient-payments/connect").size(), 1u);
}

TEST_F(PatientPaymentsTabTest, RulesAreAddedAndRemoved)
{
    PatientPaymentsSettingsTab* tab = openTab();
    EXPECT_TRUE(shows(tab, QString::fromUtf8("→ conta removida")));
    EXPECT_TRUE(shows(tab, QString::fromUtf8("Paciente · Ana Beatriz Souza")));
    click(tab, QStringLiteral("Adicionar"));
    auto* dialog = visibleDialog<RoutingRuleDialog>();
    ASSERT_TRUE(dialog);
    // The dialog starts with the default account already chosen, so what is missing in the first
    // attempt to save is the target. The refusal names both fields because either may be empty.
    EXPECT_EQ(dialog->accountField()->value().toString(), "pa1");
    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(QStringLiteral("Selecione o alvo e a conta.")); }));

    // A failed procedures load says so and retries.
    service().replace("GET", "/v1/settings/procedures", FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    // Choosing the procedure scope is what loads the list of procedures. The failing answer was
    // therefore put in place before this choice.
    ASSERT_TRUE(chooseOption(dialog->scopeField(), QStringLiteral("Procedimento")));
    ASSERT_TRUE(waitUntil([&] { return dialog->proceduresFailure()->isVisibleTo(dialog); }));
    // The working answer replaces the failing one before the retry is pressed. The two options
    // that then appear prove that the retry really asked again, and the failure message must leave
    // with it.
    service().replace("GET", "/v1/settings/procedures",
        FakeAnswer::json(QJsonObject { { "procedures",
            QJsonArray { QJsonObject { { "id", 105 }, { "name", "Clareamento" } },
                QJsonObject { { "id", 106 }, { "name", "Limpeza" } } } } }));
    click(dialog, QStringLiteral("Tentar novamente"));
    ASSERT_TRUE(waitUntil([&] { return dialog->procedureField()->options().size() == 2; }));
    EXPECT_FALSE(dialog->proceduresFailure()->isVisibleTo(dialog));
    ASSERT_TRUE(chooseOption(dialog->procedureField(), QStringLiteral("Limpeza")));
    ASSERT_TRUE(chooseOption(dialog->accountField(), QStringLiteral("Dr. Bruno (repasse)")));
    const size_t reads = service().requestsTo("GET", configPath).size();
    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<RoutingRuleDialog>(); }));
    ASSERT_TRUE(reloaded(tab, reads));
    // The procedure's id arrived as the number 106 and is sent as the text "106". The label
    // travels along, so the rule can name its target without looking the procedure up.
    EXPECT_EQ(lastBody("POST", "/v1/billing/patient-payments/routing-rules"),
        QJsonObject({ { "scope_type", "procedure" }, { "scope_id", "106" }, { "payment_account_id", "pa2" },
            { "scope_label", "Limpeza" } }));
    EXPECT_TRUE(shows(tab, QString::fromUtf8("Procedimento · Limpeza")));

    const size_t before = service().requestsTo("GET", configPath).size();
    // Index 0 picks the first rule of the list, which is rr1, the one for Clareamento. The rule
    // just added stands elsewhere and must not be the one deleted.
    iconButton(tab, QStringLiteral("Remover regra"), 0)->click();
    ASSERT_TRUE(reloaded(tab, before));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/billing/patient-payments/routing-rules/rr1").size(), 1u);
    EXPECT_FALSE(shows(tab, QString::fromUtf8("Procedimento · Clareamento")));
}

// A rule line names its target by label, else by id, else a dash, and its account by label.
TEST_F(PatientPaymentsTabTest, ARuleLineNamesWhatItHas)
{
    // The cases walk down the fallbacks. A label is preferred; an empty label gives way to the id,
    // which may be a number such as 77; without either the target is a dash. An account that is
    // absent or an empty object reads as removed. The package type is worded as a procedure.
    const QJsonObject withAccount { { "label", "Dr. Bruno (repasse)" } };
    const struct
    {
        QJsonObject rule;
        QString scope;
        QString account;
    } cases[] = {
        { { { "id", "r1" }, { "scope_type", "patient" }, { "scope_id", "p9" }, { "scope_label", "Ana" },
              { "account", withAccount } },
            QStringLiteral("Paciente · Ana"), QStringLiteral("→ Dr. Bruno (repasse)") },
        { { { "id", "r2" }, { "scope_type", "patient" }, { "scope_id", 77 }, { "scope_label", "" } },
            QStringLiteral("Paciente · 77"), QStringLiteral("→ conta removida") },
        { { { "id", "r3" }, { "scope_type", "package" }, { "scope_id", "" }, { "account", QJsonObject {} } },
            QStringLiteral("Procedimento · —"), QStringLiteral("→ conta removida") },
        { { { "id", "r4" }, { "scope_type", "procedure" } }, QStringLiteral("Procedimento · —"),
            QStringLiteral("→ conta removida") },
    };
    for (const auto& c : cases) {
        service().replace("GET", "/v1/billing/patient-payments/routing-rules",
            FakeAnswer::json(QJsonObject { { "rules", QJsonArray { c.rule } } }));
        PatientPaymentsSettingsTab* tab = openTab();
        // The rules come from a request of their own, which openTab() does not wait for. The
        // account text belongs to the same line and can be checked at once when the target is
        // there.
        ASSERT_TRUE(waitUntil([&] { return shows(tab, c.scope); })) << c.scope.toStdString();
        EXPECT_TRUE(shows(tab, c.account)) << c.scope.toStdString();
        // The tab is deleted so that the next round builds a new one and reads the replaced rules
        // from the start, with no older tab still showing lines of the previous case.
        delete tab;
    }
}

// The rule's answer is lost after the service stored it; sent again it keeps its key, and when the dialog is
// then left the card reads the rules again and lists the new one.
TEST_F(PatientPaymentsTabTest, ARuleLeftAfterLostAnswersHasTheRulesReadAgain)
{
    PatientPaymentsSettingsTab* tab = openTab();
    click(tab, QStringLiteral("Adicionar"));
    auto* dialog = visibleDialog<RoutingRuleDialog>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(chooseOption(dialog->scopeField(), QStringLiteral("Procedimento")));
    ASSERT_TRUE(waitUntil([&] { return !dialog->procedureField()->options().isEmpty(); }));
    // The procedure is taken from what the service offers instead of being fixed here, so the test
    // does not depend on the demo's list beyond its having an entry.
    const QString procedure = dialog->procedureField()->options().first().label;
    ASSERT_TRUE(chooseOption(dialog->procedureField(), procedure));
    const QString path = QStringLiteral("/v1/billing/patient-payments/routing-rules");
    // Two losses are prepared because the save is pressed twice. The rule may be stored by the
    // first, so the second must carry the same key; with a new one the service could store the
    // rule again.
    service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork }, 2);
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, QStringLiteral("Salvar"), "POST", path));
    const size_t reads = service().requestsTo("GET", configPath).size();
    click(dialog, QStringLiteral("Cancelar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<RoutingRuleDialog>(); }));
    ASSERT_TRUE(reloaded(tab, reads));
    EXPECT_TRUE(shows(tab, QStringLiteral("Procedimento · ") + procedure));
}

TEST_F(PatientPaymentsTabTest, TheLastMethodStaysAndARefusedHourGoesBack)
{
    // The store is changed before the tab opens, so Pix is the single accepted method from the
    // first drawing on.
    devService().store().update(QStringLiteral("patient_payment_settings"), QStringLiteral("1"),
        { { "accepted_methods", QJsonArray { "pix" } } });
    PatientPaymentsSettingsTab* tab = openTab();
    QCheckBox* pix = nullptr;
    for (QCheckBox* box : tab->findChildren<QCheckBox*>())
        pix = box->text() == QStringLiteral("Pix") ? box : pix;
    ASSERT_TRUE(pix);
    // The press unticks the last remaining method. The tab has to tick it again and explain why,
    // and the empty request list shows that the choice was turned down without asking the service.
    pix->click();
    ASSERT_TRUE(noticeShown(QStringLiteral("Mantenha pelo menos um meio de pagamento aceito.")));
    EXPECT_TRUE(pix->isChecked());
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/billing/patient-payments/settings").empty());
    // With Pix alone there is no card payment, so the limit of card instalments has nothing to
    // apply to and is not offered.
    EXPECT_FALSE(shows(tab, QStringLiteral("Parcelamento máximo no cartão")));

    service().replace("PUT", "/v1/billing/patient-payments/settings",
        FakeAnswer::json(QJsonObject { { "message", QStringLiteral("Horário indisponível.") } }, 422));
    AppSelectField* hour = nullptr;
    for (AppSelectField* select : tab->findChildren<AppSelectField*>())
        hour = select->frame()->label() == QStringLiteral("Horário da cobrança") ? select : hour;
    ASSERT_TRUE(hour);
    EXPECT_EQ(hour->value().toLongLong(), 9);
    ASSERT_TRUE(chooseOption(hour, QStringLiteral("14:00")));
    ASSERT_TRUE(noticeShown(QStringLiteral("Erro: Horário indisponível.")));
    // The hour is sent together with the automatic charge setting, as the two are saved as a pair.
    // The refused body is still worth checking, because it shows that the other half kept its
    // stored value.
    EXPECT_EQ(lastBody("PUT", "/v1/billing/patient-payments/settings"),
        QJsonObject({ { "auto_charge_plans", true }, { "charge_hour", 14 } }));
    ASSERT_TRUE(waitUntil([tab] { return !tab->isBusy(); }));
    // The select is searched for again instead of reusing the earlier pointer, since going back to
    // the stored hour may have drawn the preferences anew. The hour shown must be 9, as it was
    // before the refused choice.
    AppSelectField* shown = nullptr;
    for (AppSelectField* select : tab->findChildren<AppSelectField*>())
        shown = select->frame()->label() == QStringLiteral("Horário da cobrança") ? select : shown;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->value().toLongLong(), 9);
}

TEST_F(PatientPaymentsTabTest, ChangesMadeBeforeTheReloadAnswersKeepEachOther)
{
    // The starting values are written out because the test follows how they change: automatic
    // charging on, and the methods Pix, boleto and credit card.
    devService().store().update(QStringLiteral("patient_payment_settings"), QStringLiteral("1"),
        { { "auto_charge_plans", true }, { "accepted_methods", QJsonArray { "pix", "boleto", "credit_card" } } });
    PatientPaymentsSettingsTab* tab = openTab();
    const QString settingsPath = QStringLiteral("/v1/billing/patient-payments/settings");
    // Each first change's reload answers late, so the second change is made while it is on its way.
    const auto changeTwice = [&](const std::function<void()>& first, const std::function<void()>& second) {
        const size_t reads = service().requestsTo("GET", configPath).size();
        // Only the reload is slow; the save itself answers normally. That leaves the tab idle with
        // the values it read before the first change, which is when the second change could undo
        // it.
        service().injectFault("GET", configPath, { FakeFault::Kind::late, std::chrono::milliseconds(1500) });
        first();
        // Waiting for the tab to stop being busy makes sure that the first save is over. The
        // higher count shows that its reload has been sent, and the check after it that the answer
        // is still missing.
        ASSERT_TRUE(
            waitUntil([&] { return service().requestsTo("GET", configPath).size() > reads && !tab->isBusy(); }));
        ASSERT_TRUE(tab->isLoading());
        second();
        // The first change's own reload already accounts for one read, so the second must exceed
        // reads + 1. Starting from 1, the first reload brings the count to 2 and the wait goes on
        // until a third request has been made.
        ASSERT_TRUE(reloaded(tab, reads + 1));
    };
    // The boxes are searched for at every call, as a reload in between may replace them and a kept
    // pointer would then be stale.
    const auto box = [tab](const QString& label) {
        QCheckBox* found = nullptr;
        for (QCheckBox* candidate : tab->findChildren<QCheckBox*>())
            found = candidate->text() == label ? candidate : found;
        return found;
    };

    changeTwice(
        [&] {
            for (AppSwitchRow* row : tab->findChildren<AppSwitchRow*>()) {
                if (row->title() == QStringLiteral("Cobrar automaticamente vendas de plano"))
                    row->toggle()->click();
            }
        },
        [&] {
            AppSelectField* hour = nullptr;
            for (AppSelectField* select : tab->findChildren<AppSelectField*>())
                hour = select->frame()->label() == QStringLiteral("Horário da cobrança") ? select : hour;
            ASSERT_TRUE(hour);
            ASSERT_TRUE(chooseOption(hour, QStringLiteral("14:00")));
        });
    // The second save must carry the value false from the first, though no reload has confirmed
    // it. Built from the last configuration read, it would send true and silently switch automatic
    // charging on again. The store is checked as well, since that is where such a loss would
    // remain.
    EXPECT_EQ(lastBody("PUT", settingsPath), QJsonObject({ { "auto_charge_plans", false }, { "charge_hour", 14 } }));
    const auto stored = [this] { return *devService().store().find("patient_payment_settings", "1"); };
    EXPECT_EQ(stored().value(u"auto_charge_plans"), false);
    EXPECT_EQ(stored().value(u"charge_hour"), 14);

    // The list shrinks step by step: Pix leaves boleto and credit card, then boleto leaves the
    // credit card. If the second press started from the old list of three, it would send Pix back
    // in.
    changeTwice([&] { box(QStringLiteral("Pix"))->click(); }, [&] { box(QStringLiteral("Boleto"))->click(); });
    EXPECT_EQ(lastBody("PUT", settingsPath).value(u"accepted_methods"), QJsonArray { "credit_card" });
    EXPECT_EQ(stored().value(u"accepted_methods"), QJsonArray { "credit_card" });
    EXPECT_FALSE(box(QStringLiteral("Pix"))->isChecked());
    EXPECT_FALSE(box(QStringLiteral("Boleto"))->isChecked());
}

TEST_F(PatientPaymentsTabTest, AnAccountUnderReviewIsReadAgainUntilApproved)
{
    PatientPaymentsSettingsTab* tab = openTab();
    // The demo account asks to be read again in 10 s and is approved on the third read.
    EXPECT_EQ(tab->pollDelaySeconds(), 10);
    // Opening the tab is already the first read of the account under review, so the approval needs
    // two more looks. The loop allows three and ends early once the tab asks for no further read.
    EXPECT_EQ(tab->pollCount(), 1);
    for (int look = 0; look < 3 && tab->pollDelaySeconds(); ++look) {
        ASSERT_TRUE(lookedAgain(tab));
    }
    // No delay means that the tab has stopped asking. An approved account must not keep the timer
    // going.
    EXPECT_EQ(tab->pollDelaySeconds(), std::nullopt);
    EXPECT_FALSE(
        shows(tileNamed(tab, QStringLiteral("Filial Centro (nova)")), QStringLiteral("Para começar a receber")));
}

TEST_F(PatientPaymentsTabTest, AReadinessLookThatBringsNothingNewKeepsTheCardsTheUserIsOn)
{
    // The account under review stays so for the first two looks.
    const QString accounts = QStringLiteral("patient_payment_accounts");
    // The readiness object is read, one value is changed and the whole is written back, so the
    // account's other steps stay as they were. With the approval due on the fourth read, opening
    // is the first, the two quiet looks are the second and third, and the last look brings it.
    QJsonObject readiness = devService().store().find(accounts, QStringLiteral("pa4"))->value(u"readiness").toObject();
    readiness.insert(QStringLiteral("approve_after_reads"), 4);
    devService().store().update(accounts, QStringLiteral("pa4"), { { "readiness", readiness } });
    PatientPaymentsSettingsTab* tab = openTab();
    const auto hourSelect = [tab] {
        AppSelectField* found = nullptr;
        for (AppSelectField* select : tab->findChildren<AppSelectField*>())
            found = select->frame()->label() == QStringLiteral("Horário da cobrança") ? select : found;
        return found;
    };
    // The guarded pointer tells whether this very widget survives. If a look redrew the cards, the
    // pointer would turn null or differ from the select found on the page, even though the page
    // looked the same.
    const QPointer<AppSelectField> hour = hourSelect();
    ASSERT_TRUE(hour);
    // Focus stands for a user in the middle of something. A redraw would drop it, and an open
    // choice with it, every ten seconds.
    hour->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([hour] { return hour && hour->hasFocus(); }));

    // Still under review on the next looks: nothing on the page changed.
    for (int look = 0; look < 2; ++look) {
        ASSERT_TRUE(lookedAgain(tab));
        ASSERT_TRUE(hour);
        EXPECT_EQ(hourSelect(), hour.data());
        EXPECT_TRUE(hour->hasFocus());
    }

    // The look that brings the approval draws the account again.
    ASSERT_TRUE(lookedAgain(tab));
    EXPECT_EQ(tab->pollDelaySeconds(), std::nullopt);
    EXPECT_FALSE(
        shows(tileNamed(tab, QStringLiteral("Filial Centro (nova)")), QStringLiteral("Para começar a receber")));
}

TEST_F(PatientPaymentsTabTest, TheNewestPeriodWinsOnASlowService)
{
    PatientPaymentsSettingsTab* tab = openTab();
    auto* card = tab->findChild<PatientPaymentsStatementCard*>();
    ASSERT_TRUE(card);
    ASSERT_TRUE(waitUntil([card] { return !card->isLoading() && card->shown(); }));
    EXPECT_TRUE(shows(card, QStringLiteral("Carla Mendes")));
    grabToPng(card, QStringLiteral("payment_settings_statement"));
    // Each period answers with its own row; the older choices answer first, the newest last.
    service().replace("GET", "/v1/billing/patient-payments/statement", [](const RecordedRequest& r) {
        const QDate start = QDate::fromString(r.queryValue("start_date"), Qt::ISODate);
        const QDate end = QDate::fromString(r.queryValue("end_date"), Qt::ISODate);
        // The row names the length of the period that was asked for, so the text on the card tells
        // which request it came from.
        const qint64 days = start.daysTo(end);
        const QJsonObject row { { "value_cents", days * 100 },
            { "patient_name", QStringLiteral("Período de %1 dias").arg(days) }, { "balance_cents", 0 } };
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "items", QJsonArray { row } } });
        // The period chosen last is the slowest by 400 ms, so both older answers are back before
        // it. A card that drew whatever arrived would show one of them in the meantime.
        return days == 30 ? answer.after(std::chrono::milliseconds(400)) : answer;
    });
    bool otherShown = false;
    ASSERT_TRUE(chooseOption(card->periodField(), QStringLiteral("Últimos 7 dias")));
    ASSERT_TRUE(chooseOption(card->periodField(), QStringLiteral("Últimos 90 dias")));
    ASSERT_TRUE(chooseOption(card->periodField(), QStringLiteral("Últimos 30 dias")));
    ASSERT_TRUE(waitUntil([&] {
        // The flag is gathered on every poll and never reset, so an older period that appears for
        // a moment counts as well. Looking at the end alone would miss it, since the right period
        // is shown by then.
        otherShown = otherShown || shows(card, QStringLiteral("Período de 90 dias"))
            || shows(card, QStringLiteral("Período de 7 dias"));
        return !card->isLoading() && shows(card, QStringLiteral("Período de 30 dias"));
    }));
    EXPECT_FALSE(otherShown);
    // The period is also read from the card's data, because text alone would not reveal figures
    // filed under the wrong choice.
    EXPECT_EQ(card->shown()->period, 30);
    // The clinic's day: the demo's today and 30 days before it.
    const auto asked = service().requestsTo("GET", "/v1/billing/patient-payments/statement");
    EXPECT_EQ(asked.back().queryValue("end_date"), "2026-12-16");
    EXPECT_EQ(asked.back().queryValue("start_date"), "2026-11-16");
}

// The three split totals share one line in equal boxes; on a narrow card they and the header's controls go one
// under another, each box across the panel.
TEST_F(PatientPaymentsTabTest, TheStatementStacksOnANarrowCard)
{
    PatientPaymentsSettingsTab* tab = openTab();
    auto* card = tab->findChild<PatientPaymentsStatementCard*>();
    ASSERT_TRUE(waitUntil([card] { return !card->isLoading() && card->shown(); }));
    settleLayouts();
    // The rows and boxes are fetched through small functions and not kept, so the same checks can
    // run again after the window has changed its size.
    const auto header = [card] { return card->findChild<ResponsiveRow*>(QStringLiteral("statementHeader")); };
    const auto metrics = [card] { return card->findChild<ResponsiveRow*>(QStringLiteral("splitMetrics")); };
    const auto boxes = [&] { return metrics()->findChildren<QWidget*>(QStringLiteral("splitMetric")); };
    ASSERT_TRUE(header() && metrics());
    ASSERT_EQ(boxes().size(), 3);
    EXPECT_FALSE(header()->isStacked());
    EXPECT_FALSE(metrics()->isStacked());
    for (const QWidget* box : boxes()) {
        EXPECT_EQ(box->y(), boxes().first()->y());
        // The 16 px taken off are the gaps between three boxes, and the rest is shared equally. A
        // row of 916 px gives 300 px to each. The tolerance of one covers widths that do not
        // divide by three.
        EXPECT_NEAR(box->width(), (metrics()->width() - 16) / 3, 1);
    }
    grabToPng(card, QStringLiteral("payment_settings_statement_wide"));

    resizeWindow(560, 900);
    settleLayouts();
    EXPECT_TRUE(header()->isStacked());
    EXPECT_TRUE(metrics()->isStacked());
    for (const QWidget* box : boxes())
        EXPECT_EQ(box->width(), metrics()->width());
    grabToPng(card, QStringLiteral("payment_settings_statement_narrow"));
}

TEST_F(PatientPaymentsTabTest, APartialRefundIsTypedAsMoneyAndSentInCents)
{
    RefundDialog* dialog = openRefundDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("Devolve o valor cheio: R$\u00a01.000,00.")));
    dialog->partialSwitch()->toggle()->click();
    // An amount of zero is as good as none. The message belongs to the amount field itself, and
    // the dialog stays open for the next try.
    type(dialog->amountField(), QStringLiteral("0"));
    click(dialog, QStringLiteral("Estornar"));
    EXPECT_EQ(dialog->amountFrame()->errorText(), QStringLiteral("Informe o valor a estornar."));
    // The digits fill up from the cents: 1250 is shown as 12,50 and sent as 1250 cents. The
    // comparison includes the no-break space after the currency sign, which the formatted text
    // contains.
    retype(dialog->amountField(), QStringLiteral("1250"));
    EXPECT_EQ(dialog->amountField()->text(), QString::fromUtf8("R$\u00a012,50")) << "typed as cents";
    // A reason made of blanks is treated as not given. The exact comparison of the body below
    // proves it, as the amount is the only field in it.
    type(dialog->reasonField(), QStringLiteral("   "));
    click(dialog, QStringLiteral("Estornar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<RefundDialog>(); }));
    ASSERT_TRUE(noticeShown(QStringLiteral("Estorno solicitado.")));
    EXPECT_EQ(
        lastBody("POST", "/v1/billing/patient-payments/charges/ch2/refund"), QJsonObject({ { "amount_cents", 1250 } }));
}

// Money may have left: a refund whose answer was lost says so, keeps the dialog, and asked again it is the
// same request, which the service does not carry out twice.
TEST_F(PatientPaymentsTabTest, ARefundWhoseAnswerWasLostIsAskedAgainUnderItsKey)
{
    const QString refundPath = QStringLiteral("/v1/billing/patient-payments/charges/ch2/refund");
    // The counter is shared with the replaced handler and grows when a refund is really stored,
    // not when one is requested. That difference is what the last line of the test checks. The
    // handler is installed before the dialog opens, so the first attempt already meets it.
    const std::shared_ptr<int> stored
        = storeLosingAnswers(service(), "POST", refundPath, [](const RecordedRequest&, int) { return QJsonObject(); });
    RefundDialog* dialog = openRefundDialog();
    ASSERT_TRUE(dialog);
    type(dialog->reasonField(), QStringLiteral("procedimento cancelado"));
    click(dialog, QStringLiteral("Estornar"));
    ASSERT_TRUE(noticeShown(ErrorTexts::unconfirmedSave));
    EXPECT_FALSE(noticesOn(window()).contains(QStringLiteral("Não foi possível estornar.")));
    // The fields unlock a little after the notice appears, so the second attempt waits for them.
    // The typed reason must still be there, as the repeated request has to be the same as the
    // first.
    ASSERT_TRUE(waitUntil([dialog] { return dialog->reasonField()->isEnabled(); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->reasonField()->text(), QStringLiteral("procedimento cancelado"));

    click(dialog, QStringLiteral("Estornar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<RefundDialog>(); }));
    ASSERT_TRUE(noticeShown(QStringLiteral("Estorno solicitado.")));
    const auto refunds = service().requestsTo("POST", refundPath);
    ASSERT_EQ(refunds.size(), 2u);
    // The key must not be empty: two requests without a key would also compare as equal, and the
    // service would have nothing to recognise the second by.
    EXPECT_FALSE(idempotencyKeys(refunds).first().isEmpty());
    EXPECT_EQ(idempotencyKeys(refunds).first(), idempotencyKeys(refunds).last());
    EXPECT_EQ(*stored, 1) << "refunded once";
}

// Left after lost answers, the refund may have been made: the statement is read again rather than offering the
// same row for a second refund, and no success is told.
TEST_F(PatientPaymentsTabTest, ARefundLeftAfterLostAnswersHasTheStatementReadAgain)
{
    const QString refundPath = QStringLiteral("/v1/billing/patient-payments/charges/ch2/refund");
    RefundDialog* dialog = openRefundDialog();
    ASSERT_TRUE(dialog);
    service().injectFault("POST", refundPath, { FakeFault::Kind::dropAfterWork }, 2);
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, QStringLiteral("Estornar"), "POST", refundPath));
    // Taken after both failed attempts and before Cancel, so that the next statement request is
    // known to come from leaving the dialog.
    const size_t reads = service().requestsTo("GET", "/v1/billing/patient-payments/statement").size();
    click(dialog, QStringLiteral("Cancelar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<RefundDialog>(); }));
    ASSERT_TRUE(waitUntil(
        [&] { return service().requestsTo("GET", "/v1/billing/patient-payments/statement").size() > reads; }));
    settleLayouts();
    // The user left without a confirmed answer, so the tab may refresh the list but must not
    // announce a refund it does not know of.
    EXPECT_FALSE(noticesOn(window()).contains(QStringLiteral("Estorno solicitado.")));
}

TEST_F(PatientPaymentsTabTest, DocumentsAreAddedWithinTheSizeLimit)
{
    QTemporaryDir folder;
    const QString big = folder.filePath(QStringLiteral("grande.pdf"));
    const QString small = folder.filePath(QStringLiteral("contrato.pdf"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is made one byte larger than the limit, the smallest size that has to be
        // refused. Resizing gives it that length without writing ten megabytes of content.
        file.resize(maxAccountDocumentBytes + 1);
        QFile smallFile(small);
        ASSERT_TRUE(smallFile.open(QIODevice::WriteOnly));
        smallFile.write("%PDF-1.4 demo");
    }
    QStringList next;
    // The test puts a different file in the list before each pick, which stands for what the user
    // would select. The system's own file dialog never opens.
    scope().overrideWith(filePickerProvider, [&next](ProviderScope&) {
        return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(next));
    });
    PatientPaymentsSettingsTab* tab = openTab();
    QWidget* review = tileNamed(tab, QStringLiteral("Filial Centro (nova)"));
    click(review, QStringLiteral("Gerenciar documentos"));
    auto* dialog = visibleDialog<AsaasDocumentsDialog>();
    ASSERT_TRUE(dialog);
    settleLayouts();
    grabToPng(dialog, QStringLiteral("payment_settings_documents"));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Contrato social ilegível: envie uma cópia mais nítida.")));
    ASSERT_TRUE(button(dialog, QStringLiteral("Abrir envio seguro")));
    EXPECT_EQ(button(dialog, QStringLiteral("Abrir envio seguro"))->property("variant").toString(), u"tonal");
    EXPECT_TRUE(shows(dialog,
        QString::fromUtf8("Este item é enviado pelo próprio Asaas, no link que chega para o "
                          "titular por e-mail — não sobe por aqui.")));

    answers().answerNext(QStringLiteral("choice"), QVariant(QStringLiteral("pdf")));
    next = { big };
    // Two of the groups can take files here. The first button belongs to the second group, which
    // is why the checks below press the first button and read groups().at(1).
    QList<QPushButton*> adds = dialog->findChildren<QPushButton*>(QStringLiteral("documentAdd"));
    ASSERT_EQ(adds.size(), 2);
    adds.first()->click();
    ASSERT_TRUE(
        waitUntil([&] { return noticesOn(*dialog).contains(QStringLiteral("O arquivo deve ter no máximo 10 MB.")); }));
    EXPECT_TRUE(
        service().requestsTo("POST", "/v1/billing/patient-payments/accounts/pa4/documents/SOCIAL_CONTRACT").empty());

    answers().answerNext(QStringLiteral("choice"), QVariant(QStringLiteral("pdf")));
    next = { small };
    // The button is looked up again because the dialog may have redrawn its groups since the
    // refusal.
    dialog->findChildren<QPushButton*>(QStringLiteral("documentAdd")).first()->click();
    ASSERT_TRUE(
        waitUntil([&] { return noticesOn(*dialog).contains(QStringLiteral("Documento enviado para análise.")); }));
    // The group held one file before and now counts two, without a reload of the tab behind the
    // dialog.
    EXPECT_EQ(readInt(dialog->groups().at(1), u"file_count"), 2);
    const auto sent
        = service().requestsTo("POST", "/v1/billing/patient-payments/accounts/pa4/documents/SOCIAL_CONTRACT");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().parts.first().fileName, QStringLiteral("contrato.pdf"));

    // A file replaced keeps the group's count; one removed takes it down, and the group waits for review again.
    const QString filesPath = QStringLiteral("/v1/billing/patient-payments/accounts/pa4/document-files/{id}");
    // The replaced answers carry a new file id and nothing about the group. The count and the
    // status checked below must therefore be worked out by the dialog itself.
    service().replace("POST", filesPath,
        FakeAnswer::json(QJsonObject { { "document", QJsonObject { { "id", "novo" }, { "status", "pending" } } } }));
    service().replace("DELETE", filesPath, FakeAnswer::empty());
    // Finds a tool on the first file of the group that has exactly two, which is the one just
    // added to. After the removal the group has a single file, so this lookup is of use only up to
    // that point.
    const auto fileButton = [&](const QString& text) -> QAbstractButton* {
        for (QWidget* group : dialog->findChildren<QWidget*>(QStringLiteral("documentGroup"))) {
            const QList<QWidget*> rows = group->findChildren<QWidget*>(QStringLiteral("documentFile"));
            if (rows.size() != 2)
                continue;
            for (AppIconButton* tool : rows.first()->findChildren<AppIconButton*>()) {
                if (tool->toolTip() == text)
                    return tool;
            }
        }
        return nullptr;
    };
    answers().answerNext(QStringLiteral("choice"), QVariant(QStringLiteral("pdf")));
    next = { small };
    ASSERT_NE(fileButton(QStringLiteral("Substituir arquivo")), nullptr);
    EXPECT_EQ(static_cast<AppIconButton*>(fileButton(QStringLiteral("Substituir arquivo")))->iconName(),
        u"drive_file_rename_outline");
    fileButton(QStringLiteral("Substituir arquivo"))->click();
    ASSERT_TRUE(
        waitUntil([&] { return noticesOn(*dialog).contains(QStringLiteral("Documento substituído e reenviado.")); }));
    // The count stays at two while the first file's id becomes the new one. This shows that the
    // entry was exchanged in its place and not added after the others.
    EXPECT_EQ(readInt(dialog->groups().at(1), u"file_count"), 2);
    EXPECT_EQ(readText(readArray(dialog->groups().at(1), u"files").first().toObject(), u"id"), u"novo");
    answers().answerNext(confirmDialogKey, true);
    ASSERT_NE(fileButton(QStringLiteral("Remover arquivo")), nullptr);
    fileButton(QStringLiteral("Remover arquivo"))->click();
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(QStringLiteral("Documento removido.")); }));
    EXPECT_EQ(readInt(dialog->groups().at(1), u"file_count"), 1);
    EXPECT_EQ(readText(dialog->groups().at(1), u"status"), u"pending");

    // Closing the dialog after changes makes the tab read its accounts again, as the steps shown
    // on the account's tile depend on these documents. The count is taken before the button is
    // pressed.
    const size_t reads = service().requestsTo("GET", configPath).size();
    click(dialog, QStringLiteral("Fechar"));
    ASSERT_TRUE(reloaded(tab, reads));
}

// The file may have reached the provider: an add whose answer was lost says so instead of a refusal.
TEST_F(PatientPaymentsTabTest, ADocumentWhoseAnswerWasLostIsToldAsUnconfirmed)
{
    QTemporaryDir folder;
    const QString small = folder.filePath(QStringLiteral("contrato.pdf"));
    {
        QFile file(small);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 demo");
    }
    QStringList next { small };
    scope().overrideWith(filePickerProvider, [&next](ProviderScope&) {
        return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(next));
    });
    const QString uploadPath = QStringLiteral("/v1/billing/patient-payments/accounts/pa4/documents/SOCIAL_CONTRACT");
    service().injectFault("POST", uploadPath, { FakeFault::Kind::dropAfterWork });
    PatientPaymentsSettingsTab* tab = openTab();
    click(tileNamed(tab, QStringLiteral("Filial Centro (nova)")), QStringLiteral("Gerenciar documentos"));
    auto* dialog = visibleDialog<AsaasDocumentsDialog>();
    ASSERT_TRUE(dialog);
    // The count is remembered because the outcome is unknown after the lost answer. The dialog
    // must not count a file it has no confirmation for, even though the service did take it.
    const qint64 count = readInt(dialog->groups().at(1), u"file_count");
    answers().answerNext(QStringLiteral("choice"), QVariant(QStringLiteral("pdf")));
    dialog->findChildren<QPushButton*>(QStringLiteral("documentAdd")).first()->click();
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_FALSE(noticesOn(*dialog).contains(QStringLiteral("Não foi possível enviar o documento.")));
    EXPECT_EQ(service().requestsTo("POST", uploadPath).size(), 1u);
    ASSERT_TRUE(waitUntil([&] { return button(dialog, QStringLiteral("Fechar"))->isEnabled(); }));
    EXPECT_EQ(readInt(dialog->groups().at(1), u"file_count"), count);

    // The same file sent again is the retry: under the first key, so the provider gets it once. Sent again
    // after that definite answer, it is a new action.
    for (int press = 0; press < 2; ++press) {
        answers().answerNext(QStringLiteral("choice"), QVariant(QStringLiteral("pdf")));
        next = { small };
        // A press while an upload is still running would not start another. An empty busy key says
        // that the dialog is free again.
        ASSERT_TRUE(waitUntil([&] { return dialog->busyKey().isEmpty(); }));
        dialog->findChildren<QPushButton*>(QStringLiteral("documentAdd")).first()->click();
        // The lost attempt was the first request, so press 0 makes the total 2 and press 1 makes
        // it 3. Waiting for the exact total keeps the two presses apart.
        ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", uploadPath).size() == size_t(press) + 2; }));
        ASSERT_TRUE(waitUntil([&] { return dialog->busyKey().isEmpty(); }));
    }
    // Of the three keys the first two must match, as the second request repeats an unconfirmed
    // one. The third must differ, as the second was answered; under the old key the service would
    // take a wanted new upload for a repeat.
    EXPECT_TRUE(retriedUnderFirstKeyThenRenewed(idempotencyKeys(service().requestsTo("POST", uploadPath))));
}

// "Tirar foto" leads the choices while a camera is plugged in; its photo goes as documento.jpg.
TEST_F(PatientPaymentsTabTest, ADocumentIsPhotographedWithTheCamera)
{
    FakeCameraDevices cameras(scope(), FakeCameraDevices::fakeCameraPicture(QSize(3200, 2400)));
    PatientPaymentsSettingsTab* tab = openTab();
    click(tileNamed(tab, QStringLiteral("Filial Centro (nova)")), QStringLiteral("Gerenciar documentos"));
    auto* dialog = visibleDialog<AsaasDocumentsDialog>();
    ASSERT_TRUE(dialog);
    dialog->findChildren<QPushButton*>(QStringLiteral("documentAdd")).first()->click();
    AppChoiceDialog* choice = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (choice = visibleDialog<AppChoiceDialog>({ dialog })) != nullptr; }));
    // With a camera there are three ways: the photo, an image file and a PDF.
    ASSERT_EQ(choice->cards().size(), 3);
    ASSERT_TRUE(click(choice, QStringLiteral("Tirar foto")));
    ASSERT_TRUE(takePictureInCameraDialog());
    ASSERT_TRUE(
        waitUntil([&] { return noticesOn(*dialog).contains(QStringLiteral("Documento enviado para análise.")); }));
    const auto sent
        = service().requestsTo("POST", "/v1/billing/patient-payments/accounts/pa4/documents/SOCIAL_CONTRACT");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().parts.first().fileName, QStringLiteral("documento.jpg"));
    // The picture is scaled so that its longer side becomes 2400: 3200 by 2400 shrinks by a
    // quarter to 2400 by 1800 and keeps its proportions.
    EXPECT_EQ(QImage::fromData(sent.front().parts.first().body, "JPEG").size(), QSize(2400, 1800));

    // The choices are put together anew at each press, so a camera pulled out while the documents
    // dialog is open is noticed the next time.
    cameras.unplugAll();
    dialog->findChildren<QPushButton*>(QStringLiteral("documentAdd")).first()->click();
    ASSERT_TRUE(waitUntil([&] { return (choice = visibleDialog<AppChoiceDialog>({ dialog })) != nullptr; }));
    EXPECT_EQ(choice->cards().size(), 2) << "without a camera, the image and the PDF";
    choice->reject();
}

TEST_F(PatientPaymentsTabTest, OutflowContactsAreNotSavedBeforeTheyWereReadAndSaveWithTheCode)
{
    // The switch is set before the tab opens, so the card's very first read fails.
    setSwitch("fail_outflow_reads", true);
    PatientPaymentsSettingsTab* tab = openTab();
    auto* card = tab->findChild<OutflowConfirmationCard*>();
    ASSERT_TRUE(card);
    ASSERT_TRUE(waitUntil([card] { return !card->isLoading(); }));
    // After a failed read the fields are empty without the contacts being so. Saving then would
    // overwrite the stored ones with nothing, so the button stays disabled until a read has
    // succeeded.
    EXPECT_FALSE(card->saveButton()->isEnabled());
    EXPECT_TRUE(shows(card, QStringLiteral("Não foi possível carregar os contatos.")));

    setSwitch("fail_outflow_reads", false);
    click(card, QStringLiteral("Tentar novamente"));
    ASSERT_TRUE(waitUntil([card] { return card->isLoaded(); }));
    EXPECT_EQ(card->emailField(0)->text(), QStringLiteral("financeiro@clinicademo.com.br"));
    EXPECT_TRUE(card->saveButton()->isEnabled());
    type(card->phoneField(0), QStringLiteral("27999990000"));
    answers().answerNext(outflowCodeDialogKey, QVariant(QStringLiteral("123456")));
    card->saveButton()->click();
    // The fields are locked as soon as the save starts, so what is on the screen stays equal to
    // what is being sent, also while the code is asked for.
    EXPECT_FALSE(card->emailField(0)->isEnabled());
    ASSERT_TRUE(noticeShown(QStringLiteral("Contatos salvos.")));
    const auto puts = service().requestsTo("PUT", "/v1/financial/outflow-confirmation");
    // One press leads to two requests: the first has the service ask for a code, and the second
    // repeats the contacts with it.
    ASSERT_EQ(puts.size(), 2u);
    const QJsonObject confirmed = puts.back().json().toObject();
    EXPECT_EQ(confirmed.value("confirmation_code"), "123456");
    EXPECT_EQ(confirmed.value("phones"), QJsonArray({ "27999990000" })) << "the digits typed";
    // The e-mail was not touched and is sent all the same. The lists are saved as a whole, so a
    // missing entry would mean that it is to be removed.
    EXPECT_EQ(confirmed.value("emails"), QJsonArray({ "financeiro@clinicademo.com.br" }));
    EXPECT_TRUE(card->emailField(0)->isEnabled());

    // Contacts sent without an answer back may be saved: told as unconfirmed, not as not saved.
    retype(card->phoneField(0), QStringLiteral("27988880000"));
    service().injectFault("PUT", "/v1/financial/outflow-confirmation", { FakeFault::Kind::dropAfterWork });
    card->saveButton()->click();
    ASSERT_TRUE(noticeShown(ErrorTexts::unconfirmedSave));
    EXPECT_FALSE(noticesOn(window()).contains(QStringLiteral("Não foi possível salvar os contatos.")));
    ASSERT_TRUE(waitUntil([card] { return card->emailField(0)->isEnabled(); }));
}

} // namespace

namespace {

TEST_F(PatientPaymentsTabTest, AFailedPeriodLeavesNoFiguresOfAnotherPeriod)
{
    PatientPaymentsSettingsTab* tab = openTab();
    auto* card = tab->findChild<PatientPaymentsStatementCard*>();
    ASSERT_TRUE(waitUntil([card] { return !card->isLoading() && card->shown(); }));
    EXPECT_TRUE(shows(card, QStringLiteral("Conciliação de repasses")));
    // Only the splits fail; the statement request still answers. The card shows a period as one
    // piece, so a failure of either part has to clear both, which is why the statement's row for
    // Carla Mendes must go too.
    service().replace("GET", "/v1/billing/patient-payments/splits",
        FakeAnswer::json(QJsonObject { { "message", QStringLiteral("Serviço indisponível.") } }, 503));
    // Choosing another period starts a new load. The wait then asks for an error text, because the
    // end of loading alone would also be true before the load began.
    ASSERT_TRUE(chooseOption(card->periodField(), QStringLiteral("Últimos 90 dias")));
    ASSERT_TRUE(waitUntil([card] { return !card->isLoading() && !card->error().isEmpty(); }));
    settleLayouts();
    EXPECT_FALSE(card->shown());
    EXPECT_FALSE(shows(card, QStringLiteral("Conciliação de repasses")));
    EXPECT_FALSE(shows(card, QStringLiteral("Carla Mendes")));
    // The balance is the account's, not the period's: it stays.
    EXPECT_TRUE(shows(card, QString::fromUtf8("R$\u00a018.453,20")));
}

// The reconciliation panel is light gold: its gold pills ("Em processamento", the local mismatches) are drawn in
// a tinted fill that stands out of it, not in the panel's own colour.
TEST_F(PatientPaymentsTabTest, TheSplitPanelsGoldPillsStandOutOfIt)
{
    PatientPaymentsSettingsTab* tab = openTab();
    auto* card = tab->findChild<PatientPaymentsStatementCard*>();
    ASSERT_TRUE(waitUntil([card] { return !card->isLoading() && card->shown(); }));
    auto* panel = card->findChild<QWidget*>(QStringLiteral("splitReconciliation"));
    ASSERT_TRUE(panel);
    settleLayouts();
    QList<AppBadge*> gold;
    // The pills are picked by tone and then checked by label. The label checks make sure that the
    // loop below does not pass simply because no gold pill was found.
    for (AppBadge* badge : panel->findChildren<AppBadge*>()) {
        if (badge->tone() == BadgeTone::gold)
            gold.append(badge);
    }
    QStringList labels;
    for (const AppBadge* badge : gold)
        labels.append(badge->label());
    EXPECT_TRUE(labels.contains(QStringLiteral("Em processamento"))) << labels.join(u',').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("1 divergência local"))) << labels.join(u',').toStdString();
    const QColor panelColor = appColors().gold50;
    const QImage picture = panel->grab().toImage();
    for (const AppBadge* badge : gold) {
        SCOPED_TRACE(badge->label().toStdString());
        // The colours a pill declares and the pixels it paints are checked separately. The first
        // shows that the right pair was chosen, and the second that it really reaches the screen.
        EXPECT_NE(badge->colors().fill.rgb(), panelColor.rgb());
        EXPECT_EQ(badge->colors().text, appColors().gold700);
        // What is painted inside the pill, beside its rounded end, is not the panel's colour.
        const QPoint inside = badge->mapTo(panel, QPoint(badge->width() / 2, 3)) * picture.devicePixelRatio();
        // The grabbed picture is in device pixels while the widget counts in logical ones, so the
        // point was multiplied by the ratio: at a ratio of 2 the point 40, 3 is read at 80, 6.
        // Three pixels below the top edge it lies above the text and still inside the fill.
        EXPECT_NE(picture.pixelColor(inside).rgb(), panelColor.rgb());
    }
    grabToPng(panel, QStringLiteral("payment_split_panel_gold_pills"));
}

TEST_F(PatientPaymentsTabTest, AnImageIsSentAsAJpegNamedSo)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("rg frente.png"));
    QImage image(3000, 1500, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(path, "PNG"));
    // The last argument says whether the file is taken as an image. If so it is decoded, scaled
    // and written as a JPEG, and the name changes its ending to match: "rg frente.png" becomes "rg
    // frente.jpg".
    const std::optional<PickedFile> picked = accountDocumentFromPath(&window(), path, true);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->fileName, QStringLiteral("rg frente.jpg"));
    QImage sent;
    ASSERT_TRUE(sent.loadFromData(picked->bytes, "JPEG"));
    // The longer side of 3000 is brought down to 2400, a factor of 0.8, so the height of 1500
    // becomes 1200.
    EXPECT_EQ(sent.size(), QSize(2400, 1200));
    // What counts is the size sent: an image file over 10 MB that re-encodes under it goes, a PDF does not.
    const QString large = folder.filePath(QStringLiteral("selfie.png"));
    {
        ASSERT_TRUE(image.save(large, "PNG"));
        QFile padded(large);
        ASSERT_TRUE(padded.open(QIODevice::Append));
        // Zero bytes are appended behind a complete PNG. The picture still decodes, since a reader
        // stops at the image's end mark, while the file on disk is now larger than the limit.
        padded.write(QByteArray(int(maxAccountDocumentBytes), '\0'));
    }
    ASSERT_GT(QFileInfo(large).size(), maxAccountDocumentBytes);
    const std::optional<PickedFile> shrunk = accountDocumentFromPath(&window(), large, true);
    ASSERT_TRUE(shrunk);
    EXPECT_LE(shrunk->bytes.size(), maxAccountDocumentBytes);
    EXPECT_EQ(shrunk->fileName, QStringLiteral("selfie.jpg"));
    // The same file, taken as a document and not as an image, is not re-encoded. Its size on disk
    // is then the size that would be sent, and that is over the limit.
    EXPECT_FALSE(accountDocumentFromPath(&window(), large, false));
    EXPECT_TRUE(noticeShown(QStringLiteral("O arquivo deve ter no máximo 10 MB.")));
    // An empty file is refused before anything is read.
    const QString empty = folder.filePath(QStringLiteral("vazio.pdf"));
    // Opening the file for writing is enough to create it with no bytes. The temporary object
    // closes it at the end of the statement, before the file is offered.
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_FALSE(accountDocumentFromPath(&window(), empty, false));
    EXPECT_TRUE(noticeShown(QStringLiteral("Não foi possível ler o arquivo escolhido.")));
}

} // namespace
