/*
 * Drives the execution flows of a visit against the fixture's service and checks both what the
 * user sees and what was requested. openVisit() starts the multi-service dialog in a coroutine
 * that stores its answer in the shared `result`; a test then works on the service pages and waits
 * for `result` to learn that the dialog ended. Questions asked from that dialog take their answer
 * from answers(), so it is queued before the click that asks. Quick completion gets its
 * confirmation through a callback instead, and the last tests check plain functions on JSON
 * records.
 */
#include "core/api/whatsapp/whatsapp_fallback.h"
#include "core/async/while_alive.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "features/execution/execute_appointment_dialog.h"
#include "features/execution/execution_followups.h"
#include "features/execution/execution_signature.h"
#include "features/execution/multi_service_execution_dialog.h"
#include "features/execution/quick_completion.h"
#include "features/execution/widgets/added_service_form.h"
#include "features/execution/widgets/execution_batch_link_dialog.h"
#include "features/execution/widgets/execution_notes_tab.h"
#include "features/execution/widgets/execution_procedure_picker.h"
#include "features/patient_documents/signature_delivery.h"

#include "lost_answers.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "signing_driver.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace oravela::tests {
namespace {

// Records the addresses instead of opening a browser and reports success, so callers go on as if
// the page had opened.
class FlowsDesktop final : public DesktopService
{
public:
    bool openInBrowser(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

using ServicesResult = std::shared_ptr<std::optional<std::optional<int>>>;

// The outer optional of `result` stays empty while the dialog runs; the inner one is the dialog's
// own answer. `result->has_value()` therefore means "ended", even for a dismissal without a count,
// and `**result` reads the count. The shared pointer is taken by value, so the slot exists for as
// long as the coroutine may write to it.
QCoro::Task<> runServices(QWidget* context, JsonList appointments, ServicesResult result)
{
    auto run = showMultiServiceExecution(context, std::move(appointments), JsonList {});
    auto awaitedResult = co_await std::move(run);
    *result = std::move(awaitedResult);
}

class ExecutionFlowsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        resizeWindow(1366, 768);
        session();
    }

    // Some tests finish with the visit still open, and a failed assertion can leave it so too. The
    // dialog is closed with an empty answer and the coroutine awaited before the base fixture is
    // taken down, so that it does not resume on a window or service that is gone.
    void TearDown() override
    {
        if (auto* dialog = visibleDialog<MultiServiceExecutionDialog>())
            dialog->closeWith(QVariant());
        // Null in tests that never opened a visit; there is no coroutine to wait for then.
        if (result)
            waitUntil([this] { return result->has_value(); });
        ScreenTest::TearDown();
    }

    // Reads the store on each call, so after an execution it returns the record with its new
    // status. The id must exist, as the found record is dereferenced directly. Tests change the
    // returned copy without touching the store.
    QJsonObject appointment(const QString& id)
    {
        QJsonObject record = *devService().store().find("appointments", id);
        record.insert("id", id);
        return record;
    }

    // Patient 30's visit: three services booked one after another in one group.
    MultiServiceExecutionDialog* openVisit(const QStringList& ids = { "47", "95", "96" })
    {
        JsonList visit;
        for (const QString& id : ids)
            visit.append(appointment(id));
        // A new slot for each visit, so an earlier answer cannot pass for the end of this one.
        result = std::make_shared<std::optional<std::optional<int>>>();
        // Not awaited: the coroutine suspends while the dialog is open, and this function goes on
        // to look for it.
        runServices(&window(), visit, result);
        MultiServiceExecutionDialog* dialog = nullptr;
        waitUntil([&dialog] { return (dialog = visibleDialog<MultiServiceExecutionDialog>()) != nullptr; });
        // The pages report their loading one by one, and a test may type into or execute any of
        // them, so the wait ends when the last one is loaded. Without a dialog the function
        // returns null, which is why tests assert on it first.
        if (dialog)
            waitUntil([dialog] {
                for (int index = 0; index < dialog->serviceCount(); ++index)
                    if (!dialog->servicePage(index)->isLoaded())
                        return false;
                return true;
            });
        return dialog;
    }

    // A page can hold several notes tabs of the same type, so the triage one is told apart by its
    // placeholder. A change to that text makes this return null.
    static QPlainTextEdit* triageOf(ExecuteAppointmentDialog* page)
    {
        for (ExecutionNotesTab* tab : page->findChildren<ExecutionNotesTab*>())
            if (tab->editor()->placeholderText().startsWith("Triagem"))
                return tab->editor();
        return nullptr;
    }

    // Polls, since a notice that follows a reply is not there yet when the click returns.
    bool noticeShown(const QString& text)
    {
        return waitUntil([this, text] { return notices().contains(text); });
    }

    // Counts requests, not successes: a refused execution followed by a retry gives two entries.
    // Tests use this to show what was sent again and what was not.
    std::vector<RecordedRequest> executions(const QString& id)
    {
        return service().requestsTo("POST", "/v1/appointments/" + id + "/execute");
    }

    ManualClock clock;
    FlowsDesktop desktop;
    ServicesResult result;
};

// Follows one visit from opening to conclusion. The steps build on each other: the triage typed
// and copied in the middle is what the last check expects in the request body.
TEST_F(ExecutionFlowsTest, ExecutesThreeServicesOfOneVisitTogetherWithTheTriageCopied)
{
    MultiServiceExecutionDialog* dialog = openVisit();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("Executar 3 serviços")));
    EXPECT_TRUE(shows(dialog, "1 / 3"));
    EXPECT_NE(button(dialog, "Concluir atendimento (3)"), nullptr);
    // Services join the visit through its own bar: no page offers an add button of its own.
    for (int index = 0; index < dialog->serviceCount(); ++index) {
        for (const QAbstractButton* add : dialog->servicePage(index)->findChildren<QAbstractButton*>())
            EXPECT_FALSE(add->isVisibleTo(dialog) && add->toolTip() == u"Adicionar serviço à execução") << index;
    }

    // Nothing to copy yet.
    ASSERT_TRUE(click(dialog, "Copiar triagem"));
    EXPECT_TRUE(waitUntil(
        [this] { return notices().contains(QString::fromUtf8("Preencha a triagem do serviço atual primeiro.")); }));

    // The second service already has its own triage: copying asks, and appending keeps it.
    dialog->servicePage(0)->goToTab(ExecuteAppointmentDialog::triage);
    // The triage tab picked on the first page carries over when the service changes, so the second
    // page's editor is in view for typing.
    dialog->showService(1);
    type(triageOf(dialog->servicePage(1)), "Pele sensível");
    dialog->showService(0);
    type(triageOf(dialog->servicePage(0)), "PA 12x8, sem alergias");
    // Queued before the click, as the question takes its answer the moment it is asked.
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("append")));
    ASSERT_TRUE(click(dialog, "Copiar triagem"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QString::fromUtf8("Triagem copiada para 2 serviços.")); }))
        << notices().join(" | ").toStdString() << " / " << dialog->servicePage(0)->triageText().toStdString() << " / "
        << dialog->servicePage(1)->triageText().toStdString();
    // Appending puts a blank line between the old text and the copied one. The third page had no
    // triage, so it gets the copied text alone, with no leading blank line.
    EXPECT_EQ(dialog->servicePage(1)->triageText(), "Pele sensível\n\nPA 12x8, sem alergias");
    EXPECT_EQ(dialog->servicePage(2)->triageText(), "PA 12x8, sem alergias");

    // Dismissing the question changes nothing.
    type(triageOf(dialog->servicePage(0)), " e hidratada");
    // An empty answer stands for closing the question without a choice.
    answers().answerNext(AppChoiceDialog::dialogKey, std::nullopt);
    ASSERT_TRUE(click(dialog, "Copiar triagem"));
    // The first page's triage has grown by " e hidratada", so the shorter text here shows that
    // nothing was copied.
    EXPECT_EQ(dialog->servicePage(2)->triageText(), "PA 12x8, sem alergias");

    // The same tab stays open when moving between services.
    dialog->servicePage(0)->goToTab(ExecuteAppointmentDialog::materials);
    dialog->showService(2);
    EXPECT_EQ(dialog->servicePage(2)->currentTabIndex(), ExecuteAppointmentDialog::materials);
    grabToPng(dialog, "multi_service_1366");
    // The open dialog is resized by hand along with the window, and the layouts settle before the
    // picture is taken, so that it shows the narrow arrangement.
    resizeWindow(1024, 700);
    dialog->resize(window().size());
    settleLayouts();
    grabToPng(dialog, "multi_service_1024");

    ASSERT_TRUE(click(dialog, "Concluir atendimento (3)"));
    ASSERT_TRUE(waitUntil([this] { return result->has_value(); }));
    // The answer is the number of services executed, here the whole visit.
    EXPECT_EQ(**result, 3);
    for (const QString id : { "47", "95", "96" }) {
        ASSERT_EQ(executions(id).size(), 1u) << id.toStdString();
        const QJsonObject body = executions(id).front().json().toObject();
        // A joint run sends this flag with each service. Quick completion, tested further down,
        // sends its guide without it.
        EXPECT_EQ(body.value("skip_auto_signature"), true) << id.toStdString();
        EXPECT_EQ(devService().store().find("appointments", id)->value("status"), "completed");
    }
    // The third service's triage was never typed, only copied, so this shows that the copied text
    // reaches the service and not just the editor.
    EXPECT_EQ(executions("96").front().json().toObject().value("triage_notes"), "PA 12x8, sem alergias");
}

// The first service succeeds and the second fails once. The handler below serves both as the
// failing service and as the observer of the dialog during the request.
TEST_F(ExecutionFlowsTest, AFailedServiceStaysRedAndTheNextRunSendsOnlyIt)
{
    MultiServiceExecutionDialog* dialog = openVisit({ "95", "96" });
    ASSERT_NE(dialog, nullptr);
    // Shared, because the handler is stored by the service and counts across both runs.
    auto calls = std::make_shared<int>(0);
    // What the dialog shows while the second service is being sent: spinners on its chip and on the button.
    const auto spinning = [](const QAbstractButton* button) {
        // A missing button or one without a busy icon counts as not spinning, so the comparison
        // below fails with a readable text instead of a crash.
        const BusyButtonIcon* busy = button ? button->findChild<BusyButtonIcon*>() : nullptr;
        return busy && busy->isBusy();
    };
    // Chips are made again at each change; the ones replaced wait hidden for their deletion.
    const auto chip = [](const QWidget* dialog, const QString& name) -> QPushButton* {
        for (QPushButton* candidate : dialog->findChildren<QPushButton*>(name))
            if (!candidate->isHidden())
                return candidate;
        return nullptr;
    };
    auto whileSending = std::make_shared<QStringList>();
    // The handler runs while the request is out, which is the moment when the spinners can be
    // seen. The dialog is held through a QPointer because the handler stays registered and might
    // be called after the dialog is gone.
    service().replace("POST", "/v1/appointments/96/execute",
        [calls, whileSending, spinning, chip, dialog = QPointer(dialog)](const RecordedRequest&) {
            // Only the first request is observed, so the list keeps exactly three entries although
            // the handler runs again on the retry.
            if (*calls == 0 && dialog) {
                QPushButton* conclude = nullptr;
                for (QPushButton* candidate : dialog->findChildren<QPushButton*>())
                    if (candidate->text() == u"Concluindo...")
                        conclude = candidate;
                whileSending->append(spinning(conclude) ? "button turns" : "button still");
                whileSending->append(spinning(chip(dialog, "service-chip-1")) ? "chip turns" : "chip still");
                whileSending->append(spinning(chip(dialog, "service-chip-0")) ? "done chip turns" : "done chip still");
            }
            // The counter is raised before it is compared: the first request makes it 1 and gets
            // the 500, the second makes it 2 and gets the success.
            return ++*calls == 1 ? FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500)
                                 : FakeAnswer::json(QJsonObject { { "executed", true } });
        });
    ASSERT_TRUE(click(dialog, "Concluir atendimento (2)"));
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(QStringLiteral("1 de 2 falharam. Revise os erros e tente novamente.")); }));
    // Entries come in the order they were appended: the button, the chip of the service being
    // sent, then the chip of the service already done, which must have stopped turning.
    EXPECT_EQ(*whileSending, QStringList({ "button turns", "chip turns", "done chip still" }));
    EXPECT_EQ(dialog->statusOf(0), MultiServiceExecutionDialog::ItemStatus::success);
    EXPECT_EQ(dialog->statusOf(1), MultiServiceExecutionDialog::ItemStatus::error);
    // The button is found by its usual label, so this also needs the "Concluindo..." text to be
    // gone; the separate null check is left to the click that follows.
    EXPECT_FALSE(spinning(button(dialog, "Concluir atendimento (2)")));
    EXPECT_FALSE(result->has_value()) << "the dialog stays open";
    grabToPng(dialog, "multi_service_one_failed");

    ASSERT_TRUE(click(dialog, "Concluir atendimento (2)"));
    ASSERT_TRUE(waitUntil([this] { return result->has_value(); }));
    // The count covers the whole visit: one service from the first run plus one from the second
    // gives 2, although the second run sent a single request.
    EXPECT_EQ(**result, 2);
    EXPECT_EQ(executions("95").size(), 1u);
    EXPECT_EQ(executions("96").size(), 2u);
}

// The same button is pressed twice: first with the delivery question dismissed, then with signing
// on the spot chosen.
TEST_F(ExecutionFlowsTest, ConcludeAndSignAsksForOneLinkCoveringEveryService)
{
    MultiServiceExecutionDialog* dialog = openVisit({ "95", "96" });
    ASSERT_NE(dialog, nullptr);
    // Dismissing the question executes nothing.
    answers().answerNext(AppChoiceDialog::dialogKey, std::nullopt);
    ASSERT_TRUE(click(dialog, "Concluir e assinar"));
    // The question comes before the executions, so a dismissal still leaves the visit untouched.
    EXPECT_TRUE(executions("95").empty());

    // The choice travels as the integer value of the enum, so the queued answer has to have the
    // same form.
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(int(SignatureDelivery::signNow)));
    ASSERT_TRUE(click(dialog, "Concluir e assinar"));
    EXPECT_EQ(openInPersonSigningAndClose(), "https://oravela.dev/assinar/lote-95-96");
    ASSERT_TRUE(waitUntil([this] { return result->has_value(); }));
    EXPECT_EQ(**result, 2);
    // One request covers the visit, with the ids in the order of the services; a request per
    // service would fail the size check.
    const auto batches = service().requestsTo("POST", "/v1/appointments/execution-batch-signature");
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches.front().json().toObject().value("appointment_ids"), QJsonArray({ "95", "96" }));
    EXPECT_EQ(desktop.opened, QList<QUrl>({ QUrl("https://oravela.dev/assinar/lote-95-96") }));
}

// The executions come before the link is requested, so a bad reply to the link cannot undo them:
// the dialog still ends with 2, and the failure is told in a notice.
TEST_F(ExecutionFlowsTest, ABatchReplyWithoutAnAddressIsAFailureAndTheServicesStayExecuted)
{
    // The reply is a success by its status and is missing just the address, so a check of the
    // status alone would not catch it.
    service().replace("POST", "/v1/appointments/execution-batch-signature",
        FakeAnswer::json(QJsonObject { { "signatures", QJsonArray {} } }));
    MultiServiceExecutionDialog* dialog = openVisit({ "95", "96" });
    ASSERT_NE(dialog, nullptr);
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(int(SignatureDelivery::send)));
    ASSERT_TRUE(click(dialog, "Concluir e assinar"));
    ASSERT_TRUE(waitUntil([this] { return result->has_value(); }));
    EXPECT_EQ(**result, 2);
    EXPECT_TRUE(noticeShown(QString::fromUtf8("Falha ao gerar o link de assinatura: o serviço não devolveu o link.")));
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(ExecutionFlowsTest, TheLinkDialogCopiesTheAddressAndSendsOnlyDigitsToWhatsApp)
{
    // The list is counted whole, hence "2 documentos", and the entry without a title is shown
    // under the name "Termo".
    const JsonList signatures { QJsonObject { { "title", "Guia A" } }, QJsonObject {} };
    // The phone is given as a person would write it. Its digits alone, 5511988887777, are what the
    // address below must contain.
    auto* dialog = new ExecutionBatchLinkDialog(
        &window(), "https://oravela.dev/assinar/lote-1", signatures, "+55 (11) 98888-7777");
    dialog->show();
    EXPECT_TRUE(shows(dialog, "O paciente assina os 2 documentos neste link:"));
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("• Termo")));
    ASSERT_TRUE(click(dialog, "Copiar link"));
    EXPECT_TRUE(waitUntil([dialog] { return noticesOn(*dialog).contains("Link copiado."); }));
    ASSERT_TRUE(click(dialog, "Enviar no WhatsApp"));
    ASSERT_EQ(desktop.opened.size(), 1);
    // Compared in fully encoded form, since the default text form of a QUrl may show escapes
    // decoded. The signing address is itself a query value here, so its colon and slashes must be
    // escaped too.
    EXPECT_EQ(desktop.opened.front().toString(QUrl::FullyEncoded).toStdString(),
        "https://wa.me/5511988887777?text=Ol%C3%A1%21%20Seguem%20os%20documentos%20do%20seu%20atendimento%20para%"
        "20assinatura%3A%20https%3A%2F%2Foravela.dev%2Fassinar%2Flote-1");
    delete dialog;

    // With no phone there is nobody to write to, so the button is absent rather than disabled.
    auto* without = new ExecutionBatchLinkDialog(&window(), "https://oravela.dev/x", {}, QString());
    without->show();
    EXPECT_EQ(button(without, "Enviar no WhatsApp"), nullptr);
    delete without;
    // A text without digits leaves no number, and the result is an empty address.
    EXPECT_EQ(whatsappChatUrl("sem número"), QString());
}

// Books a service from inside the visit. The booking is a normal appointment request, and its
// fields are derived from the last service of the visit plus the activity chosen in the form.
TEST_F(ExecutionFlowsTest, AServiceAddedToTheVisitStartsWhenTheVisitEndsAndJoinsTheRun)
{
    MultiServiceExecutionDialog* dialog = openVisit({ "95", "96" });
    ASSERT_NE(dialog, nullptr);
    // The queued object stands for what the form would return, so the form itself is not shown in
    // this test.
    answers().answerNext(AddedServiceForm::dialogKey,
        QVariant(QJsonObject { { "id", 112 }, { "label", "Peeling" }, { "duration_minutes", 20 } }));
    dialog->findChild<QAbstractButton*>("multiServiceAdd")->click();
    ASSERT_TRUE(waitUntil([dialog] { return dialog->serviceCount() == 3; }));
    const QJsonObject body = service().requestsTo("POST", "/v1/appointments").back().json().toObject();
    // Service 96 is the last of the visit, so its patient, group and end time are the ones the new
    // booking must follow.
    const QJsonObject last = appointment("96");
    EXPECT_EQ(body.value("service"), "Peeling");
    EXPECT_EQ(body.value("patient_id"), last.value("patient_id"));
    EXPECT_EQ(body.value("status"), "scheduled");
    // The same group keeps the new service in the same visit.
    EXPECT_EQ(body.value("service_group_id"), last.value("service_group_id"));
    const QDateTime end = QDateTime::fromString(last.value("ends_at").toString(), Qt::ISODate);
    EXPECT_EQ(QDateTime::fromString(body.value("starts_at").toString(), Qt::ISODate), end);
    // The duration is in minutes: 20 gives 20 * 60 = 1200 seconds after the end of the last
    // service.
    EXPECT_EQ(QDateTime::fromString(body.value("ends_at").toString(), Qt::ISODate), end.addSecs(20 * 60));
    // The visit moves to the added service, the third one, at index 2.
    EXPECT_EQ(dialog->currentIndex(), 2);
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("Executar 3 serviços")));

    // A failed booking adds nothing and says why.
    service().replace("POST", "/v1/appointments", FakeAnswer::json(QJsonObject { { "message", "Sala ocupada" } }, 422));
    // This choice has a name but no label or duration; the refused request comes before a page
    // could be added.
    answers().answerNext(AddedServiceForm::dialogKey, QVariant(QJsonObject { { "id", 110 }, { "name", "Outro" } }));
    dialog->findChild<QAbstractButton*>("multiServiceAdd")->click();
    EXPECT_TRUE(noticeShown(QString::fromUtf8("Erro ao adicionar serviço: Sala ocupada")));
    // The service added earlier stays, and the refused one leaves no page behind.
    EXPECT_EQ(dialog->serviceCount(), 3);
}

// A booking whose answer was lost is told as unknown; choosing the same activity again books it once, and a
// later choice after the answer came is a new booking.
TEST_F(ExecutionFlowsTest, TheSameActivityChosenAfterALostBookingJoinsTheVisitOnce)
{
    // The helper stores the booking but loses the answer of a request, and `stored` counts what
    // was really stored. The replies carry ids from 800 up, one per stored booking.
    const std::shared_ptr<int> stored
        = storeLosingAnswers(service(), "POST", "/v1/appointments", [](const RecordedRequest&, int count) {
              return QJsonObject { { "appointment", QJsonObject { { "id", QString::number(800 + count) } } } };
          });
    MultiServiceExecutionDialog* dialog = openVisit({ "95", "96" });
    ASSERT_NE(dialog, nullptr);
    // The same activity is queued for each press, so the three presses differ only in what
    // happened to the answer before them.
    const auto add = [this, dialog] {
        answers().answerNext(
            AddedServiceForm::dialogKey, QVariant(QJsonObject { { "id", 112 }, { "label", "Peeling" } }));
        dialog->findChild<QAbstractButton*>("multiServiceAdd")->click();
    };
    add();
    EXPECT_TRUE(noticeShown(ErrorTexts::unconfirmedSave));
    // The booking exists on the service, but the visit cannot know that yet, so it keeps its two
    // pages.
    EXPECT_EQ(dialog->serviceCount(), 2);
    add();
    ASSERT_TRUE(waitUntil([dialog] { return dialog->serviceCount() == 3; }));
    EXPECT_EQ(*stored, 1) << "the retry is not booked twice";
    // The outcome of the previous press is known by now, so the same activity is a new wish: a
    // second booking and a fourth page.
    add();
    ASSERT_TRUE(waitUntil([dialog] { return dialog->serviceCount() == 4; }));
    EXPECT_EQ(*stored, 2);
    // The idempotency key is what lets the service recognise the retry. The second press repeats
    // the first key, and the third, made after an answer, must bring a new one.
    EXPECT_TRUE(retriedUnderFirstKeyThenRenewed(idempotencyKeys(service().requestsTo("POST", "/v1/appointments"))));
}

// The form names the activity from the catalogue; cancelling or adding without a choice adds nothing.
TEST_F(ExecutionFlowsTest, AddedServiceIsChosenAsAnActivityOfTheCatalogue)
{
    // One entry has a label and the other just a name, so both ways of naming an activity in the
    // list are covered.
    const JsonList catalogue { QJsonObject { { "id", 112 }, { "label", "Peeling" } },
        QJsonObject { { "name", "Massagem" }, { "duration_minutes", 40 } } };
    struct Case
    {
        const char* name;
        const char* activity; // nullptr: none chosen
        const char* button;
        std::optional<QJsonObject> expected;
    };
    const Case cases[] = { { "chosen by label", "Peeling", "Adicionar", catalogue.at(0) },
        { "chosen by name", "Massagem", "Adicionar", catalogue.at(1) },
        { "nothing chosen", nullptr, "Adicionar", std::nullopt },
        { "cancelled", "Peeling", "Cancelar", std::nullopt } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outer optional tells that the form has ended and the inner one holds the choice.
        // With a single optional, a cancelled form would look the same as one still open.
        std::optional<std::optional<QJsonObject>> answer;
        // The task runs beside the test, which has to work the form before there is an answer.
        whileAlive(&window(), chooseAddedService(&window(), catalogue, {}),
            [&answer](std::optional<QJsonObject> chosen) { answer = std::move(chosen); });
        AddedServiceForm* form = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<AddedServiceForm>()) != nullptr; }));
        EXPECT_TRUE(shows(form, "Adicionar serviço"));
        EXPECT_TRUE(shows(form, "Atividade"));
        if (c.activity) {
            ASSERT_TRUE(chooseOption(form->activity(), QString::fromUtf8(c.activity)));
        }
        // The loop variable is a reference into `cases`, so comparing addresses picks the first
        // case and the picture is taken once.
        if (&c == &cases[0])
            grabDialogToPng(form, "added_service_form");
        ASSERT_TRUE(click(form, QString::fromUtf8(c.button)));
        ASSERT_TRUE(waitUntil([&answer] { return answer.has_value(); }));
        // The chosen entry comes back whole, with its id or duration, and not just as the text
        // that was picked. Without a choice, "Adicionar" gives the same empty answer as
        // cancelling.
        EXPECT_EQ(*answer, c.expected);
    }
}

TEST_F(ExecutionFlowsTest, OneSignatureAddressForAVisitWithAddedServicesAndWhatsAppNeedsAPatient)
{
    // The first argument is the executed service and the list holds the added ones. Their order is
    // kept in the batch: 95 with 96 and 47 gives 95-96-47.
    const std::optional<QString> batch = waitForTask(ensureExecutionSignUrlWithExtras("95", { "96", "47" }));
    EXPECT_EQ(batch, QString("https://oravela.dev/assinar/lote-95-96-47"));
    // With added services the batch request takes the place of the single term request; sending
    // both would produce two addresses for one visit.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/appointments/95/execution-term-signature").empty());

    // The patient id is the empty argument. The message cannot be addressed without it, and the
    // failure is thrown to the caller instead of being dropped.
    EXPECT_THROW(waitForTask(deliverExecutionSignature(&window(), ExecutionSignatureDelivery::whatsapp, QString(),
                     "Ana", "Limpeza", "https://oravela.dev/assinar/guia-95")),
        std::exception);
    // In person needs no patient; only the service's own addresses open.
    waitForTask(deliverExecutionSignature(
        &window(), ExecutionSignatureDelivery::inPerson, QString(), QString(), "Limpeza", "file:///etc/passwd"));
    // The address with the file scheme ended without an exception and without reaching the
    // desktop.
    EXPECT_TRUE(desktop.opened.isEmpty());
    bool delivered = false;
    // Started beside the test, because the signing must be opened and closed while the delivery
    // runs; waiting for the task here would leave nobody to close it.
    whileAlive(&window(),
        deliverExecutionSignature(&window(), ExecutionSignatureDelivery::inPerson, QString(), QString(), "Limpeza",
            "https://oravela.dev/assinar/guia-95"),
        [&delivered] { delivered = true; });
    EXPECT_EQ(openInPersonSigningAndClose(), "https://oravela.dev/assinar/guia-95");
    ASSERT_TRUE(waitUntil([&delivered] { return delivered; }));
    // One entry in total: the earlier file address has left no trace in the list.
    EXPECT_EQ(desktop.opened, QList<QUrl>({ QUrl("https://oravela.dev/assinar/guia-95") }));
}

// Quick completion against the demo service; `confirm` answers the question.
class QuickCompletionTest : public ExecutionFlowsTest
{
protected:
    // Runs one completion to its end and returns the text for the user, or nothing when the
    // question was declined. Failures come out as exceptions, which the tests below rely on.
    std::optional<QString> complete(const QJsonObject& record, bool confirmAnswer = true)
    {
        // Reset here, so `asked` tells how often the latest call put the question.
        asked = 0;
        return waitForTask(completeWithGuide(record, [this, confirmAnswer]() -> QCoro::Task<bool> {
            ++asked;
            co_return confirmAnswer;
        }));
    }

    // Holds the status updates of one appointment in the order they were sent, refused ones
    // included.
    std::vector<RecordedRequest> puts(const QString& id)
    {
        return service().requestsTo("PUT", "/v1/appointments/" + id);
    }

    int asked = 0;
};

// One appointment goes through three completions: declined, executed, and tried again when already
// done. The later request counts depend on the earlier steps.
TEST_F(QuickCompletionTest, PostsTheGuideWithTheDefaultsAndMovesToInProgressFirst)
{
    // Declining sends nothing.
    EXPECT_EQ(complete(appointment("95"), false), std::nullopt);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(puts("95").empty());
    EXPECT_TRUE(executions("95").empty());

    // The text tells the user that a guide was posted, unlike the texts for a visit that is merely
    // marked.
    EXPECT_EQ(complete(appointment("95")), QString("Realizado: a guia de execução foi lançada"));
    // A single update: it moves the appointment to in progress, and a successful execution needs
    // no closing update after it.
    ASSERT_EQ(puts("95").size(), 1u);
    EXPECT_EQ(puts("95").front().json().toObject(), QJsonObject({ { "status", "in_progress" } }));
    ASSERT_EQ(executions("95").size(), 1u);
    const QJsonObject body = executions("95").front().json().toObject();
    // The supplies are sent as a list even though nothing was chosen by hand.
    EXPECT_TRUE(body.value("supplies").isArray());
    EXPECT_FALSE(body.contains("skip_auto_signature"));

    // Done already: the service's refusal ends as completed with its own text.
    EXPECT_EQ(complete(appointment("95")),
        QString("Atendimento marcado como realizado (a execução já estava no prontuário)"));
    // After the refusal the closing status is sent as a separate update, which makes it the last
    // one.
    EXPECT_EQ(puts("95").back().json().toObject(), QJsonObject({ { "status", "completed" } }));
}

// Covers the ways a completion can end without a guide, and the refusals that must not be taken
// for one of them.
TEST_F(QuickCompletionTest, AnActivityThatOpensTheRecordIsOnlyMarkedAndNoRightToExecuteStillEndsDone)
{
    // The composition is read before anything is asked or sent, so this reply alone decides that
    // the activity is just marked.
    service().replace("GET", "/v1/appointments/96/execution-composition",
        FakeAnswer::json(QJsonObject { { "procedure", QJsonObject { { "post_booking_action", "open_record" } } } }));
    EXPECT_EQ(complete(appointment("96")), QString("Atendimento marcado como realizado"));
    // With no guide to post there is nothing to confirm, so the callback is never called.
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(puts("96").size(), 1u);
    EXPECT_EQ(puts("96").front().json().toObject(), QJsonObject({ { "status", "completed" } }));
    EXPECT_TRUE(executions("96").empty());

    // No right to execute: no guide, yet the visit ends completed and the text says why.
    QJsonObject inProgress = appointment("95");
    // Set on the local copy, from which the completion reads the status. Already in progress, the
    // record needs no opening update.
    inProgress.insert("status", "in_progress");
    service().replace(
        "POST", "/v1/appointments/95/execute", FakeAnswer::json(QJsonObject { { "message", "Sem permissão" } }, 403));
    // A 403 on the execution is the one refusal in this test that still closes the visit; the text
    // names the missing permission so that the user knows why there is no guide.
    EXPECT_EQ(complete(inProgress),
        QString("Atendimento marcado como realizado (sem a guia: falta a permissão Executar agendamentos)"));
    ASSERT_EQ(puts("95").size(), 1u) << "already in progress: only the closing update";
    EXPECT_EQ(puts("95").front().json().toObject(), QJsonObject({ { "status", "completed" } }));

    // Another refusal, even a 422, reaches the caller and nothing marks the visit completed.
    service().replace("POST", "/v1/appointments/95/execute",
        FakeAnswer::json(QJsonObject { { "message", "Estoque insuficiente" } }, 422));
    EXPECT_THROW(complete(inProgress), std::exception);
    // Still the one closing update from the 403 case: the 422 added none.
    EXPECT_EQ(puts("95").size(), 1u);

    // A refused move to "in_progress" is not the execution's refusal: nothing is executed or completed.
    service().replace(
        "PUT", "/v1/appointments/95", FakeAnswer::json(QJsonObject { { "message", "Sem permissão" } }, 403));
    // Earlier steps already sent executions for this appointment, so the comparison is with the
    // count at this point and not with zero.
    const size_t executed = executions("95").size();
    QJsonObject scheduled = appointment("95");
    // The record has to start outside "in_progress", or the opening update under test would be
    // skipped.
    scheduled.insert("status", "scheduled");
    EXPECT_THROW(complete(scheduled), std::exception);
    EXPECT_EQ(executions("95").size(), executed);
    // One update from the 403 case plus the refused opening one makes 2. A third would mean that
    // the refusal was taken for the execution's own 403 and the visit was closed.
    ASSERT_EQ(puts("95").size(), 2u);
    EXPECT_EQ(puts("95").back().json().toObject(), QJsonObject({ { "status", "in_progress" } }));
}

// The question as the user meets it: both paragraphs whole at either window size, only the filled
// "Marcar realizado" answers yes.
TEST_F(ExecutionFlowsTest, QuickCompletionQuestionAnswersYesOnlyForItsFilledButton)
{
    struct Answer
    {
        const char* name;
        int width;
        int height;
        // Null means that no button is pressed and the dialog is rejected instead.
        const char* click;
        bool expected;
    };
    const Answer answers[] { { "confirmed", 1366, 768, "Marcar realizado", true },
        { "back", 1024, 700, "Voltar", false }, { "dismissed", 1024, 700, nullptr, false } };
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.name);
        resizeWindow(answer.width, answer.height);
        // The task is kept and awaited at the end of the round, after the dialog has been
        // answered; awaiting it here would block before any click.
        auto asked = confirmQuickCompletion(&window());
        AppDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppDialog>()) != nullptr; }));
        grabDialogToPng(dialog, QStringLiteral("quick_completion_question_%1").arg(answer.width));
        EXPECT_TRUE(shows(dialog, "Marcar como realizado?"));
        const QString text = shownTexts(dialog).join('\n');
        // The texts are joined by single line breaks, so this blank line has to come from the
        // message itself, with both paragraphs in one text.
        EXPECT_TRUE(text.contains(QString::fromUtf8("prontuário.\n\nSai sem triagem"))) << text.toStdString();
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            // For a wrapped label, heightForWidth() is the height its text needs at the current
            // width. A label lower than that would cut off its last lines, which is likelier at
            // 1024 than at 1366.
            if (label->isVisible() && label->wordWrap())
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
        }
        EXPECT_EQ(button(dialog, "Marcar realizado")->property("variant").toString(), "filled");
        if (answer.click)
            ASSERT_TRUE(click(dialog, answer.click));
        else
            dialog->reject();
        EXPECT_EQ(waitForTask(std::move(asked)), answer.expected);
    }
}

// Two compositions with the same supplies: the first has no draft and gets the defaults, the
// second lets the draft decide. A third has a dose and no supplies.
TEST(QuickExecutionPayload, TakesTheDraftOverTheDefaults)
{
    // The last item has no stock id, so it cannot be posted and is left out. The other two lack a
    // unit or a name, which go out as empty texts.
    const QJsonArray supplies { QJsonObject { { "stock_item_id", "a" }, { "item_name", "Luva" }, { "quantity", 2 } },
        QJsonObject { { "stock_item_id", "b" }, { "quantity", 1 }, { "unit", "ml" } },
        QJsonObject { { "item_name", "sem id" }, { "quantity", 1 } } };
    EXPECT_EQ(quickExecutionPayload(QJsonObject { { "supplies", supplies } }),
        QJsonObject({ { "supplies",
            QJsonArray {
                QJsonObject { { "stock_item_id", "a" }, { "item_name", "Luva" }, { "quantity", 2 }, { "unit", "" } },
                QJsonObject {
                    { "stock_item_id", "b" }, { "item_name", "" }, { "quantity", 1 }, { "unit", "ml" } } } } }));

    // Covers the values that count as not given: a quantity of 0 removes item "a", notes of blanks
    // are left out, and a dose of 0 drops the dosage. Item "b" goes from its default of 1 to 2.5,
    // and the triage loses its outer blanks.
    const QJsonObject draft { { "quantities", QJsonObject { { "a", 0 }, { "b", 2.5 } } }, { "triage", "  PA ok " },
        { "notes", "  " }, { "dosage_amount", 0 }, { "dosage_unit", "UI" } };
    const QJsonObject body = quickExecutionPayload(
        QJsonObject { { "supplies", supplies }, { "execution_draft", QJsonObject { { "payload", draft } } } });
    EXPECT_EQ(body.value("triage_notes"), "PA ok");
    EXPECT_FALSE(body.contains("notes"));
    EXPECT_FALSE(body.contains("dosage_amount"));
    // Only "b" is left: "a" was set to 0 in the draft, and the third item has no stock id.
    ASSERT_EQ(body.value("supplies").toArray().size(), 1);
    EXPECT_EQ(body.value("supplies").toArray().at(0).toObject().value("quantity"), 2.5);

    QJsonObject dosed = draft;
    // The same draft with a dose above 0, so the amount and its unit now appear together.
    dosed.insert("dosage_amount", 30);
    const QJsonObject withDose
        = quickExecutionPayload(QJsonObject { { "execution_draft", QJsonObject { { "payload", dosed } } } });
    EXPECT_EQ(withDose.value("dosage_amount"), 30);
    EXPECT_EQ(withDose.value("dosage_unit"), "UI");
    // The draft has no justification, so the key is missing altogether and not sent as an empty
    // text.
    EXPECT_FALSE(withDose.contains("dosage_justification"));
}

// First checks how much of an entry is still open, then which entry is offered for an appointment;
// the second part depends on the first.
TEST(ReceivableAfterExecution, OffersWhatIsStillOpenOnTheAppointment)
{
    struct Case
    {
        const char* name;
        QJsonObject entry;
        qint64 remaining;
    };
    // A remaining amount given by the service wins even when it is 0 beside an amount of 500.
    // Otherwise the paid part is subtracted, 15000 - 5000 = 10000, with `paid_cents` read when the
    // other paid key is absent.
    const std::vector<Case> cases {
        { "remaining wins", QJsonObject { { "remaining_amount_cents", 0 }, { "amount_cents", 500 } }, 0 },
        { "partly paid", QJsonObject { { "amount_cents", 15000 }, { "paid_amount_cents", 5000 } }, 10000 },
        { "fractions cut", QJsonObject { { "amount_cents", 100.9 }, { "paid_amount_cents", 0.5 } }, 100 },
        { "older paid key", QJsonObject { { "amount_cents", 15000 }, { "paid_cents", 5000 } }, 10000 },
        { "nothing", QJsonObject {}, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(remainingCentsOf(c.entry), c.remaining) << c.name;

    // Each entry before "open" fails for a different reason: the first is closed by its status
    // despite its 900, the second has 900 - 900 = 0 left. "open" still has 120000 - 40000 = 80000.
    // "later" would also qualify, so the order of the list decides between the two.
    const JsonList entries { QJsonObject { { "id", "paid" }, { "appointment_id", 42 }, { "status", "paid" },
                                 { "amount_cents", 900 } },
        QJsonObject { { "id", "empty" }, { "appointment_id", 42 }, { "status", "partial" }, { "amount_cents", 900 },
            { "paid_amount_cents", 900 } },
        QJsonObject { { "id", "open" }, { "appointment_id", 42 }, { "status", "partial" }, { "amount_cents", 120000 },
            { "paid_amount_cents", 40000 } },
        QJsonObject { { "id", "later" }, { "appointment_id", "42" }, { "status", "overdue" }, { "amount_cents", 1 } } };
    ASSERT_TRUE(receivableForAppointment(entries, "42"));
    EXPECT_EQ(receivableForAppointment(entries, "42")->value("id"), "open");
    // Ids must match whole: "4" is the start of "42" and still finds nothing. A numeric 42 in an
    // entry does match the text "42" above.
    EXPECT_FALSE(receivableForAppointment(entries, "4"));
}

} // namespace
} // namespace oravela::tests
