// The webhooks under the access keys: row and delivery texts, a new webhook checked inside its form and its
// secret shown once (before the reload, never logged), removal asked first, one test call at a time and
// the deliveries.

#include "core/diagnostics/error_message.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "features/api_settings/models/webhook_display.h"
#include "features/api_settings/screens/api_keys_settings_tab.h"
#include "features/api_settings/screens/webhooks_section.h"
#include "features/api_settings/widgets/one_time_secret_dialog.h"
#include "features/api_settings/widgets/webhook_deliveries_dialog.h"
#include "features/api_settings/widgets/webhook_form_dialog.h"

#include "captured_log.h"
#include "lost_save_retry.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Test paths are built by appending an id to this one. Row 0 of the fake service's own list is
// webhook 911 and row 1 is 912, so a test that acts on row 0 looks for its requests under "/911".
const QString hooksPath = QStringLiteral("/v1/settings/webhooks");

// The fixture supplies the opened section, the lookup of menu entries by row and the opened form.
// GoogleTest builds a new fixture object for every test, so m_tab starts out null each time.
class WebhooksTest : public ScreenTest
{
protected:
    // An override replaces the base SetUp, so the base has to be called by hand, and before the
    // window and the session are used.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
    }

    // Returns once the first load has ended with at least one webhook. A test that replaces the
    // list answer must therefore do so before calling this and must supply a non-empty list, or
    // the wait runs out. The wait is an EXPECT, so the section is still returned after a timeout.
    WebhooksSection* openSection()
    {
        auto* tab = show(new ApiKeysSettingsTab);
        m_tab = tab;
        WebhooksSection* section = tab->webhooks();
        EXPECT_TRUE(waitUntil([section] { return !section->isLoading() && !section->webhooks().isEmpty(); }));
        settleLayouts();
        return section;
    }

    // The row's button with this tooltip, for the webhook at `row`.
    // An entry of the "Ações" menu of a shown row.
    static QAction* action(QWidget* section, int row, const QString& label)
    {
        // Looks the entry up afresh on every call and keeps no pointer between calls. Hidden
        // buttons are skipped, so `row` counts shown rows from zero, in the order findChildren
        // yields them. Null means that there is no such row or that its menu has no entry with
        // exactly this label.
        QList<AppIconButton*> menus;
        for (AppIconButton* button : section->findChildren<AppIconButton*>(QStringLiteral("webhookActions"))) {
            if (button->isVisible())
                menus.append(button);
        }
        if (row >= menus.size())
            return nullptr;
        for (QAction* entry : menus.at(row)->findChild<QMenu*>()->actions()) {
            if (entry->text() == label)
                return entry;
        }
        return nullptr;
    }

    // Null comes back, after a recorded failure, if no form appears in time.
    WebhookFormDialog* openForm(WebhooksSection* section)
    {
        section->createButton()->click();
        WebhookFormDialog* form = nullptr;
        // The condition stores what it finds, so the pointer that ends the wait is the one
        // returned.
        EXPECT_TRUE(waitUntil([&form] { return (form = visibleDialog<WebhookFormDialog>()) != nullptr; }));
        return form;
    }

    // Does not own the tab. A QPointer turns null when the tab is destroyed, so a test may delete
    // the tab through it in mid-run without leaving a dangling pointer here.
    QPointer<ApiKeysSettingsTab> m_tab;
};

} // namespace

// Calls the display functions directly with literal JSON, so it needs neither a window nor the
// fake service and is a plain TEST.
TEST(WebhookTexts, BadgesSubtitlesAddressesAndDeliveries)
{
    // The active flag is decided before the last delivery: "failed" gives "Falhando" on an active
    // webhook but "Inativo" on an inactive one. "pending" is not a failure, so the webhook stays
    // "Ativo".
    const struct
    {
        QJsonObject webhook;
        const char* badge;
        BadgeTone tone;
    } badges[] = {
        { { { "is_active", true }, { "last_delivery_status", "failed" } }, "Falhando", BadgeTone::danger },
        { { { "is_active", true }, { "last_delivery_status", "pending" } }, "Ativo", BadgeTone::success },
        // An inactive webhook's old failure is not shown; only the value true counts as active.
        { { { "is_active", false }, { "last_delivery_status", "failed" } }, "Inativo", BadgeTone::neutral },
        { { { "is_active", "yes" } }, "Inativo", BadgeTone::neutral },
    };
    // Streaming the expected label names the failing case, although two of the cases share
    // "Inativo".
    for (const auto& c : badges) {
        const WebhookDisplay::Badge badge = WebhookDisplay::badge(c.webhook);
        EXPECT_EQ(badge.label, QString::fromUtf8(c.badge)) << c.badge;
        EXPECT_EQ(badge.tone, c.tone) << c.badge;
    }
    EXPECT_EQ(WebhookDisplay::subtitle({ { "url", "https://a.example/h" }, { "events", QJsonArray { "a", "b" } } }),
        QString::fromUtf8("https://a.example/h · 2 avisos"));
    // An empty record still gives a text: the missing address adds nothing before the separator
    // and the missing events count as zero.
    EXPECT_EQ(WebhookDisplay::subtitle({}), QString::fromUtf8(" · 0 avisos"));

    const struct
    {
        const char* address;
        bool accepted;
    } addresses[] = { { "https://crm.example/webhooks/oravela", true }, { " http://10.0.0.2:8080/h ", true },
        { "ftp://crm.example/h", false }, { "https://", false }, { "crm.example/h", false },
        { "javascript:alert(1)", false } };
    for (const auto& c : addresses)
        EXPECT_EQ(WebhookDisplay::isReceivingAddress(QString::fromUtf8(c.address)), c.accepted) << c.address;

    // The offset of -180 minutes puts the clinic three hours behind UTC: 01:30 on 17/12 minus 3:00
    // is 22:30 on 16/12, the time the first delivery line expects.
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    // The second event has no label and "stock.moved" is not in the list at all. Both cases fall
    // back to the raw key.
    const JsonList events { { { "key", "patient.created" }, { "label", "Paciente cadastrado" } },
        { { "key", "payment.received" } } };
    // Any status other than "success" reads "não recebido", which covers "retrying" too. A missing
    // date and one that cannot be parsed ("ontem") both become a dash, missing attempts count as
    // 0, and the parts for the response status and the error are left out when the delivery has
    // none.
    const struct
    {
        QJsonObject delivery;
        const char* event;
        const char* line;
    } deliveries[] = {
        // 01:30 UTC is the evening before at the clinic. A received call hides its status but keeps the error.
        { { { "event", "patient.created" }, { "status", "success" }, { "created_at", "2026-12-17T01:30:00Z" },
              { "attempts", 2 }, { "response_status", 200 }, { "error", "lento" } },
            "Paciente cadastrado", "16/12 22:30 · recebido · 2 tentativas · lento" },
        { { { "event", "payment.received" }, { "status", "failed" }, { "response_status", 502 } }, "payment.received",
            "— · não recebido · 0 tentativas · resposta 502" },
        { { { "event", "stock.moved" }, { "status", "retrying" }, { "created_at", "ontem" } }, "stock.moved",
            "— · não recebido · 0 tentativas" },
    };
    for (const auto& c : deliveries) {
        EXPECT_EQ(WebhookDisplay::deliveryEvent(c.delivery, events), QString::fromUtf8(c.event));
        EXPECT_EQ(WebhookDisplay::deliveryLine(c.delivery, clock), QString::fromUtf8(c.line));
    }
}

TEST_F(WebhooksTest, NewWebhookIsCheckedInsideAndItsSecretIsShownOnceBeforeTheReload)
{
    // Held in a QPointer because this test deletes the tab, and the section with it, before it
    // ends.
    QPointer<WebhooksSection> section = openSection();
    ASSERT_EQ(section->webhooks().size(), 2);
    QStringList badges;
    // The badges are collected in row order, so the first label belongs to webhook 911 and the
    // second to 912.
    for (StatusBadge* badge : section->findChildren<StatusBadge*>())
        badges.append(badge->label());
    EXPECT_EQ(badges, (QStringList { QStringLiteral("Ativo"), QStringLiteral("Falhando") }));
    EXPECT_TRUE(shows(section, QString::fromUtf8("https://erp.clinica.example/webhooks/oravela · 2 avisos")));
    grabToPng(&window(), "webhooks_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "webhooks_1024");

    WebhookFormDialog* form = openForm(section);
    // The ticks follow the catalogue's order. Those used below are 0 for appointment.created, 2
    // for patient.created and 3 for payment.received.
    ASSERT_EQ(form->eventTicks().size(), 4);
    EXPECT_EQ(form->eventTicks().at(2)->text(), QStringLiteral("Paciente cadastrado"));
    // No event ticked: nothing is sent and what was typed stays.
    type(form->nameField(), QStringLiteral("  CRM  "));
    type(form->urlField(), QStringLiteral("ftp://crm.example/h"));
    ASSERT_TRUE(click(form, QStringLiteral("Criar")));
    // Notices on the window and on the form are joined, so the check holds whichever of the two
    // shows the message.
    EXPECT_TRUE(waitUntil([this, form] {
        return (notices() + noticesOn(*form))
            .contains(QStringLiteral("Informe o sistema, o endereço e ao menos um aviso."));
    }));
    // An address that is not http(s) with a host is refused too.
    form->eventTicks().at(3)->click();
    // Ticked after number 3, against the catalogue's order. The body expected below can then tell
    // the order of ticking from the order of the list: payment.received has to come before
    // appointment.created.
    form->eventTicks().at(0)->click();
    ASSERT_TRUE(click(form, QStringLiteral("Criar")));
    // Covers both refused attempts, since no requests have been cleared since the section was
    // opened.
    EXPECT_TRUE(service().requestsTo("POST", hooksPath).empty());
    // The same form object must still be open. A form closed and built again could show the same
    // texts and yet have lost its state.
    ASSERT_EQ(visibleDialog<WebhookFormDialog>(), form);
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("  CRM  "));

    // The list never answers again: the secret must not wait for it.
    service().replace("GET", hooksPath, FakeAnswer::hanging());
    // Installed before the save that brings the secret, so messages logged while the answer is
    // handled are caught as well. It takes the place of the current message handler until the test
    // ends.
    CapturedLog log;
    // The spaces around the address and the name are there to be trimmed: the request must carry
    // "CRM" and the bare address, while the fields keep what was typed.
    retype(form->urlField(), QStringLiteral(" https://crm.example/webhooks/oravela "));
    ASSERT_TRUE(click(form, QStringLiteral("Criar")));
    OneTimeSecretDialog* secret = nullptr;
    ASSERT_TRUE(waitUntil([&secret] { return (secret = visibleDialog<OneTimeSecretDialog>()) != nullptr; }));
    ASSERT_EQ(service().requestsTo("POST", hooksPath).size(), 1U);
    const QJsonObject body = service().requestsTo("POST", hooksPath).front().json().toObject();
    EXPECT_EQ(body.value(u"name").toString(), QStringLiteral("CRM"));
    EXPECT_EQ(body.value(u"url").toString(), QStringLiteral("https://crm.example/webhooks/oravela"));
    // In the order they were ticked.
    EXPECT_EQ(body.value(u"events").toArray(), (QJsonArray { "payment.received", "appointment.created" }));
    // A new webhook is sent without the active flag. An edit does send it.
    EXPECT_FALSE(body.contains(u"is_active"));
    // Copied while the dialog is open, to be compared after the tab is gone and searched for in
    // the log. The prefix check also proves that it is not empty, which matters because every line
    // contains an empty string.
    const QString key = secret->secretText();
    EXPECT_TRUE(key.startsWith(QStringLiteral("whsec_")));
    // The reload has begun, and with the list answer hanging it cannot end. The dialog seen above
    // therefore did not wait for it.
    EXPECT_TRUE(waitUntil([section] { return section->isLoading(); }));
    grabDialogToPng(secret, "webhooks_secret");

    // Leaving the page rebuilds it; the secret stays on screen and never reached the log.
    delete m_tab.data();
    settleLayouts();
    // Deleting a widget deletes its children, so the dialog survives here only if it is not a
    // child of the tab or of anything inside it.
    ASSERT_EQ(visibleDialog<OneTimeSecretDialog>(), secret);
    EXPECT_EQ(secret->secretText(), key);
    for (const QString& line : CapturedLog::texts())
        EXPECT_FALSE(line.contains(key)) << line.toStdString();
    ASSERT_TRUE(click(secret, QStringLiteral("Concluir")));
    EXPECT_TRUE(waitUntil([] { return visibleDialog<OneTimeSecretDialog>() == nullptr; }));
}

// A new or edited webhook whose answers are lost after the service stored it: sent again it keeps its key, and
// when the form is then left the list is read again, so a webhook calling out unseen can still be removed.
TEST_F(WebhooksTest, AFormLeftAfterLostAnswersHasTheListReadAgain)
{
    WebhooksSection* section = openSection();
    for (const bool editing : { false, true }) {
        SCOPED_TRACE(editing ? "edit" : "new");
        // Taken anew in each round, because the first one adds a webhook: starting from two, the
        // new one makes three, and the edit must then leave three.
        const qsizetype before = section->webhooks().size();
        WebhookFormDialog* form = nullptr;
        if (editing) {
            QAction* edit = action(section, 0, QStringLiteral("Editar"));
            ASSERT_TRUE(edit);
            edit->trigger();
            ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<WebhookFormDialog>()) != nullptr; }));
            retype(form->nameField(), QStringLiteral("ERP novo"));
        } else {
            form = openForm(section);
            ASSERT_TRUE(form);
            type(form->nameField(), QStringLiteral("CRM"));
            type(form->urlField(), QStringLiteral("https://crm.example/webhooks/oravela"));
            form->eventTicks().at(0)->click();
        }
        const QByteArray method = editing ? "PUT" : "POST";
        // The id is read from the list because the round before has changed it; row 0 and the
        // first record must be the same webhook. Going through QVariant turns a numeric id into
        // text, where QJsonValue::toString alone would give an empty string.
        const QString path = editing
            ? hooksPath + QLatin1Char('/') + section->webhooks().first().value(u"id").toVariant().toString()
            : hooksPath;
        // Two faults, one for the first save and one for its repeat. The work is done both times
        // but neither answer arrives, so the form cannot learn that its save succeeded. They must
        // be in place before the button is clicked.
        service().injectFault(method, path, { FakeFault::Kind::dropAfterWork }, 2);
        ASSERT_TRUE(savedTwiceUnderOneKey(
            service(), form, editing ? QStringLiteral("Salvar") : QStringLiteral("Criar"), method, path));
        // Counted just before the form is left, so that the read caused by leaving it can be told
        // from earlier ones.
        const size_t reads = service().requestsTo("GET", hooksPath).size();
        ASSERT_TRUE(click(form, QStringLiteral("Cancelar")));
        ASSERT_TRUE(waitUntil([] { return visibleDialog<WebhookFormDialog>() == nullptr; }));
        // The new read has to be seen before waiting for the section to be idle. In the other
        // order the idle check could pass at once on the old list.
        ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", hooksPath).size() > reads; }));
        ASSERT_TRUE(waitUntil([section] { return !section->isLoading() && !section->isBusy(); }));
        settleLayouts();
        // One more and not two, although the new webhook was sent twice: the repeat carries the
        // same key, so the service stores a single record.
        EXPECT_EQ(section->webhooks().size(), editing ? before : before + 1);
        if (editing)
            EXPECT_TRUE(shows(section, QStringLiteral("ERP novo")));
        EXPECT_FALSE(visibleDialog<OneTimeSecretDialog>()) << "no secret came back to show";
        // No save was confirmed, so the success notice must be absent even though the change was
        // stored.
        EXPECT_FALSE(notices().contains(QStringLiteral("Aviso atualizado.")));
        // The second round counts requests again, and those of the first must not be among them.
        service().clearRequests();
    }
}

TEST_F(WebhooksTest, RemovalIsAskedFirstAndAFailedReloadShowsTheError)
{
    WebhooksSection* section = openSection();
    // The answer is queued before the entry is triggered, because the question comes up as part of
    // that action.
    answers().answerNext(confirmDialogKey, false);
    action(section, 0, QStringLiteral("Remover"))->trigger();
    ASSERT_TRUE(waitUntil([section] { return !section->isBusy(); }));
    EXPECT_TRUE(service().requestsTo("DELETE", hooksPath + QStringLiteral("/911")).empty());

    // Replaced after the first load and before the removal, so the list opens normally and only
    // the reload that follows the removal fails.
    service().replace("GET", hooksPath, FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    answers().answerNext(confirmDialogKey, true);
    action(section, 0, QStringLiteral("Remover"))->trigger();
    // The removal is reported as done although the reload after it fails. The two results are told
    // separately.
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Aviso removido.")); }));
    EXPECT_EQ(service().requestsTo("DELETE", hooksPath + QStringLiteral("/911")).size(), 1U);
    ASSERT_TRUE(waitUntil([section] { return section->hasFailed(); }));
    settleLayouts();
    EXPECT_TRUE(shows(section, QString::fromUtf8("Não foi possível carregar os avisos.")));
    // With the list in its failed state, no webhook can be created from here.
    EXPECT_FALSE(section->createButton()->isEnabled());
}

// A removal whose answer was lost is told as unconfirmed, and the list read again shows whether it is gone.
TEST_F(WebhooksTest, ARemovalWhoseAnswerWasLostReadsTheListAgain)
{
    WebhooksSection* section = openSection();
    const qsizetype before = section->webhooks().size();
    // The service removes the webhook and then drops the answer, so the list read afterwards must
    // be one shorter.
    service().injectFault("DELETE", hooksPath + QStringLiteral("/911"), { FakeFault::Kind::dropAfterWork });
    const size_t reads = service().requestsTo("GET", hooksPath).size();
    answers().answerNext(confirmDialogKey, true);
    action(section, 0, QStringLiteral("Remover"))->trigger();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    // Joining the notices allows a search for part of a text. QStringList::contains would match
    // only a whole notice and miss one with a reason after these words.
    EXPECT_FALSE(notices().join(u'|').contains(QStringLiteral("Erro ao remover")));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", hooksPath).size() > reads; }));
    ASSERT_TRUE(
        waitUntil([section, before] { return !section->isBusy() && section->webhooks().size() == before - 1; }));
}

TEST_F(WebhooksTest, OneTestCallAtATimeAndTheDeliveriesMeanwhile)
{
    WebhooksSection* section = openSection();
    const QString testPath = hooksPath + QStringLiteral("/911/test");
    // The answer hangs for the rest of the test, so the first call is still running during all the
    // checks below.
    service().replace("POST", testPath, FakeAnswer::hanging());
    action(section, 0, QStringLiteral("Enviar um teste"))->trigger();
    ASSERT_TRUE(waitUntil([this, testPath] { return service().requestsTo("POST", testPath).size() == 1U; }));
    settleLayouts();
    // A second click while the first runs sends nothing; the other webhook can still be tested.
    QAction* again = action(section, 0, QStringLiteral("Enviar um teste"));
    // Triggering a disabled QAction does nothing, so the count of one further down also holds
    // after the second trigger.
    EXPECT_FALSE(again->isEnabled());
    again->trigger();
    // The lock belongs to one webhook and not to the section, unlike an open edit form, which
    // disables entries on other rows too.
    EXPECT_TRUE(action(section, 1, QStringLiteral("Enviar um teste"))->isEnabled());
    EXPECT_EQ(service().requestsTo("POST", testPath).size(), 1U);

    // Deliveries open meanwhile; the demo's failed one shows its answer and error.
    action(section, 1, QStringLiteral("Ver envios"))->trigger();
    WebhookDeliveriesDialog* deliveries = nullptr;
    ASSERT_TRUE(
        waitUntil([&deliveries] { return (deliveries = visibleDialog<WebhookDeliveriesDialog>()) != nullptr; }));
    // The dialog appears before its rows do, so they need a wait of their own.
    ASSERT_TRUE(waitUntil(
        [deliveries] { return !deliveries->findChildren<QWidget*>(QStringLiteral("webhookDeliveryRow")).isEmpty(); }));
    EXPECT_TRUE(shows(deliveries, QStringLiteral("Paciente cadastrado")));
    grabDialogToPng(deliveries, "webhooks_deliveries");
    ASSERT_TRUE(click(deliveries, QStringLiteral("Fechar")));
    // The closed dialog must be gone before the next one is opened. Otherwise the next wait could
    // find this one and check the wrong dialog.
    EXPECT_TRUE(waitUntil([] { return visibleDialog<WebhookDeliveriesDialog>() == nullptr; }));

    // While the deliveries are asked for, a spinner turns and no text shows.
    service().replace("GET", hooksPath + QStringLiteral("/912/deliveries"), FakeAnswer::hanging());
    action(section, 1, QStringLiteral("Ver envios"))->trigger();
    ASSERT_TRUE(
        waitUntil([&deliveries] { return (deliveries = visibleDialog<WebhookDeliveriesDialog>()) != nullptr; }));
    EXPECT_TRUE(deliveries->spinner()->isTurning());
    EXPECT_FALSE(deliveries->stateLabel()->isVisible());
    ASSERT_TRUE(click(deliveries, QStringLiteral("Fechar")));
    EXPECT_TRUE(waitUntil([] { return visibleDialog<WebhookDeliveriesDialog>() == nullptr; }));

    // Takes the place of the hanging answer. Opening the dialog again asks again, so this time it
    // gets the error.
    service().replace("GET", hooksPath + QStringLiteral("/912/deliveries"),
        FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    action(section, 1, QStringLiteral("Ver envios"))->trigger();
    ASSERT_TRUE(
        waitUntil([&deliveries] { return (deliveries = visibleDialog<WebhookDeliveriesDialog>()) != nullptr; }));
    EXPECT_TRUE(waitUntil([deliveries] {
        return deliveries->stateLabel()->text() == QString::fromUtf8("Não foi possível carregar os envios.");
    }));
    // Spinner and text take turns: the spinner alone while the answer is awaited, the text alone
    // once it has failed.
    EXPECT_FALSE(deliveries->spinner()->isVisible());
    EXPECT_TRUE(deliveries->stateLabel()->isVisible());
    ASSERT_TRUE(click(deliveries, QStringLiteral("Fechar")));
}

TEST_F(WebhooksTest, SecretRollIsAskedFirstAndAReplyWithoutSecretShowsNoDialog)
{
    WebhooksSection* section = openSection();
    const QString rollPath = hooksPath + QStringLiteral("/912/roll");
    answers().answerNext(confirmDialogKey, false);
    action(section, 1, QStringLiteral("Gerar nova senha"))->trigger();
    ASSERT_TRUE(waitUntil([section] { return !section->isBusy(); }));
    // Refusing the question leaves the current secret in force, as no request goes out.
    EXPECT_TRUE(service().requestsTo("POST", rollPath).empty());

    answers().answerNext(confirmDialogKey, true);
    action(section, 1, QStringLiteral("Gerar nova senha"))->trigger();
    OneTimeSecretDialog* secret = nullptr;
    ASSERT_TRUE(waitUntil([&secret] { return (secret = visibleDialog<OneTimeSecretDialog>()) != nullptr; }));
    EXPECT_TRUE(secret->secretText().startsWith(QStringLiteral("whsec_")));
    ASSERT_TRUE(click(secret, QStringLiteral("Concluir")));
    // The section has to be idle again before the next roll is triggered.
    ASSERT_TRUE(waitUntil([section] { return !section->isBusy(); }));

    service().replace("POST", rollPath, FakeAnswer::json(QJsonObject { { "secret", "" } }));
    answers().answerNext(confirmDialogKey, true);
    action(section, 1, QStringLiteral("Gerar nova senha"))->trigger();
    // Two in all, the accepted roll above and this one. The refused one sent nothing.
    ASSERT_TRUE(waitUntil([this, rollPath] { return service().requestsTo("POST", rollPath).size() == 2U; }));
    // Waiting until the reply has been dealt with gives the next check its meaning: before that, a
    // missing dialog would prove nothing.
    ASSERT_TRUE(waitUntil([section] { return !section->isBusy(); }));
    EXPECT_FALSE(visibleDialog<OneTimeSecretDialog>());
}

TEST_F(WebhooksTest, EditingStartsFromTheRecordAndSendsTheActiveFlagAndUnlistedEvents)
{
    WebhooksSection* section = openSection();
    action(section, 0, QStringLiteral("Editar"))->trigger();
    WebhookFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<WebhookFormDialog>()) != nullptr; }));
    // The section counts as busy for as long as the form is open, which also blocks editing on the
    // other rows.
    EXPECT_TRUE(section->isBusy());
    EXPECT_FALSE(action(section, 1, QStringLiteral("Editar"))->isEnabled());
    // The button itself is needed here, and action() returns only a menu entry, so the shown
    // buttons are gathered again.
    QList<AppIconButton*> menus;
    for (AppIconButton* button : section->findChildren<AppIconButton*>(QStringLiteral("webhookActions"))) {
        if (button->isVisible())
            menus.append(button);
    }
    ASSERT_FALSE(menus.isEmpty());
    EXPECT_EQ(menus.first()->toolTip(), QStringLiteral("Ações"));
    EXPECT_FALSE(menus.first()->isEnabled()) << "the menu waits while the form is open";
    QStringList entries;
    for (const QAction* entry : menus.first()->findChild<QMenu*>()->actions())
        entries.append(entry->text());
    EXPECT_EQ(entries, QStringList({ "Editar", "Enviar um teste", "Ver envios", "Gerar nova senha", "Remover" }));
    EXPECT_TRUE(shows(form, QStringLiteral("Editar aviso")));
    EXPECT_EQ(form->nameField()->text(), QString::fromUtf8("ERP da clínica"));
    EXPECT_EQ(form->urlField()->text(), QStringLiteral("https://erp.clinica.example/webhooks/oravela"));
    QList<bool> ticked;
    for (QCheckBox* tick : form->eventTicks())
        ticked.append(tick->isChecked());
    // The first and last ticks are the two events stored with this webhook.
    EXPECT_EQ(ticked, (QList<bool> { true, false, false, true }));
    ASSERT_TRUE(form->activeSwitch());
    EXPECT_TRUE(form->activeSwitch()->isChecked());
    grabDialogToPng(form, "webhooks_edit");

    // A cleared name is refused inside; a failed save keeps the form and what was typed.
    const QString hookPath = hooksPath + QStringLiteral("/911");
    retype(form->nameField(), QStringLiteral("  "));
    ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
    EXPECT_TRUE(waitUntil([this, form] {
        return (notices() + noticesOn(*form))
            .contains(QStringLiteral("Informe o sistema, o endereço e ao menos um aviso."));
    }));
    EXPECT_TRUE(service().requestsTo("PUT", hookPath).empty());
    // The first save fails, the next one is stored as the service would.
    int saves = 0;
    // The counter is a local of this test, captured by reference: the first save sees 0 and fails,
    // the second sees 1 and is stored. Writing to the store lets the next list read return the
    // change. The reply holds an empty webhook, so the inactive state awaited below cannot come
    // from it.
    service().replace("PUT", hookPath, [this, &saves](const RecordedRequest& request) {
        if (saves++ == 0)
            return FakeAnswer::json(QJsonObject { { "message", "x" } }, 500);
        devService().store().update(QStringLiteral("webhooks"), QStringLiteral("911"), request.json().toObject());
        return FakeAnswer::json(QJsonObject { { "webhook", QJsonObject {} } });
    });
    retype(form->nameField(), QStringLiteral(" ERP novo "));
    // Removes appointment.created, and the next click adds patient.created. What remains is
    // payment.received followed by the new one, the order the request must have.
    form->eventTicks().at(0)->click();
    form->eventTicks().at(2)->click();
    form->activeSwitch()->click();
    ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
    // Matched by its beginning, since the text after the colon depends on the error.
    ASSERT_TRUE(waitUntil([this, form] {
        const QStringList shown = notices() + noticesOn(*form);
        return std::any_of(shown.cbegin(), shown.cend(),
            [](const QString& text) { return text.startsWith(QStringLiteral("Erro ao salvar: ")); });
    }));
    ASSERT_EQ(visibleDialog<WebhookFormDialog>(), form);
    // The spaces are still there after the failed save: trimming applies to what is sent and not
    // to the field.
    EXPECT_EQ(form->nameField()->text(), QStringLiteral(" ERP novo "));

    // Drops the failed save from the record, so the count of one below means the second save
    // alone. The handler's own counter is not affected.
    service().clearRequests();
    ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Aviso atualizado.")); }));
    EXPECT_FALSE(visibleDialog<WebhookFormDialog>());
    ASSERT_EQ(service().requestsTo("PUT", hookPath).size(), 1U);
    EXPECT_EQ(service().requestsTo("PUT", hookPath).front().json().toObject(),
        (QJsonObject { { "name", "ERP novo" }, { "url", "https://erp.clinica.example/webhooks/oravela" },
            { "events", QJsonArray { "payment.received", "patient.created" } }, { "is_active", false } }));
    // Waits for the reloaded list. A missing flag would not pass, because an undefined JSON value
    // is not equal to false.
    ASSERT_TRUE(waitUntil([section] {
        return !section->isBusy() && !section->webhooks().isEmpty()
            && section->webhooks().front().value(u"is_active") == false;
    }));
    settleLayouts();
    QStringList badges;
    for (StatusBadge* badge : section->findChildren<StatusBadge*>()) {
        if (badge->isVisible())
            badges.append(badge->label());
    }
    // value(0) gives an empty string for an empty list, so missing badges fail the check instead
    // of ending the run.
    EXPECT_EQ(badges.value(0), QStringLiteral("Inativo"));
}

TEST_F(WebhooksTest, AnUntouchedEditSendsBackWhatTheFormCannotShow)
{
    // A key the catalogue no longer lists, and no stored active flag.
    service().replace("GET", hooksPath,
        FakeAnswer::json(QJsonObject { { "webhooks",
            QJsonArray { QJsonObject { { "id", 930 }, { "name", "Legado" }, { "url", "https://legado.example/h" },
                { "events", QJsonArray { "legacy.sent", "patient.created" } } } } } }));
    // Opened after the answer is replaced, because the list is read on opening.
    WebhooksSection* section = openSection();
    const QString hookPath = hooksPath + QStringLiteral("/930");
    service().replace("PUT", hookPath, FakeAnswer::json(QJsonObject { { "webhook", QJsonObject {} } }));
    action(section, 0, QStringLiteral("Editar"))->trigger();
    WebhookFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<WebhookFormDialog>()) != nullptr; }));
    // A record without the flag opens with the switch on, and saving it untouched sends true.
    EXPECT_TRUE(form->activeSwitch()->isChecked());
    ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this, hookPath] { return service().requestsTo("PUT", hookPath).size() == 1U; }));
    const QJsonObject body = service().requestsTo("PUT", hookPath).front().json().toObject();
    // The key without a tick of its own is kept, and in its old place ahead of patient.created, so
    // saving an untouched form does not drop or reorder events.
    EXPECT_EQ(body.value(u"events").toArray(), (QJsonArray { "legacy.sent", "patient.created" }));
    EXPECT_EQ(body.value(u"is_active"), QJsonValue(true));
}
