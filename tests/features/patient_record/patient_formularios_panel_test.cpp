// The record's forms tab against the development service: the sends with their status and answers, a
// form sent as a copied personal link, a concierge send, and the status rules.

#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/data_table_metrics.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/patient_record/models/patient_form_sends.h"
#include "features/patient_record/patient_forms_panel.h"
#include "features/patient_record/widgets/patient_formularios_panel.h"
#include "features/patient_record/widgets/send_form_dialog.h"

#include "card_list_driver.h"
#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "table_driver.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the forms panel against a fake service whose answers can be replaced, dropped or spoiled,
// and checks both what is on screen and which requests arrived. The status, date and answer rules
// are tested first on literal JSON, without a window. The fixture's tests replace any answer the
// first load must see, call open(), then click or call sendForm() or load() on the panel. Replies
// arrive asynchronously, so each step waits with waitUntil() before the next one relies on it.
// Window width matters too: a narrow panel lists the sends as cards, a wide one as a table.
class PatientFormulariosPanelTest : public ScreenTest
{
protected:
    // Whether the button wears the registry's icon of that name (both drawn in the accent, 18 px).
    static bool wears(QAbstractButton* button, QStringView icon)
    {
        // The rendered pixels are compared because QIcon has no equality operator. Since the tint
        // is part of the picture, the right shape in another colour fails too. A null button gives
        // false, so a test can pass the result of a lookup straight in and get a failed
        // expectation instead of a crash.
        return button && hasIcon(icon)
            && button->icon().pixmap(18, 18).toImage()
            == themedIcon(icon, currentAccent().primary).pixmap(18, 18).toImage();
    }

    // The clinic has one published form, which the concierge sends by itself.
    void offerOneConciergeForm()
    {
        // Call this before open(), because the panel takes its forms from this answer when it
        // loads. The concierge's "enabled" flag is what makes sendForm() post to form-sends
        // instead of opening the send dialog.
        service().replace("GET", "/v1/marketing/forms",
            FakeAnswer::json(QJsonObject { { "forms",
                QJsonArray { QJsonObject { { "id", "mf1" }, { "name", "Anamnese inicial" }, { "status", "published" },
                    { "concierge", QJsonObject { { "enabled", true } } } } } } }));
    }

    // The default id has to match the "/v1/patients/1/..." paths that the tests look up in the
    // service's requests.
    PatientFormulariosPanel* open(const QString& id = QStringLiteral("1"))
    {
        session();
        auto* panel = show(new PatientFormulariosPanel(id, true));
        // A value alone does not prove that loading has ended, so both conditions are checked.
        // This is an EXPECT because gtest's ASSERT macros return without a value and cannot be
        // used in a function that returns a pointer.
        EXPECT_TRUE(waitUntil([panel] { return panel->state().hasValue() && !panel->state().isLoading(); }));
        return panel;
    }
};

} // namespace

TEST(PatientFormSends, StatusDatesAndAnswers)
{
    // A completion date outranks the status word: the same "abandoned" send reads "Preenchido"
    // with a date and "Abandonado" when the date is null.
    EXPECT_EQ(
        patientFormSendStatus(QJsonObject { { "status", "abandoned" }, { "completed_at", "2026-01-01T10:00:00Z" } })
            .label,
        u"Preenchido");
    EXPECT_EQ(
        patientFormSendStatus(QJsonObject { { "status", "abandoned" }, { "completed_at", QJsonValue::Null } }).label,
        u"Abandonado");
    EXPECT_EQ(patientFormSendStatus(QJsonObject { { "status", "in_progress" } }).tone, BadgeTone::info);
    // An unknown status falls back to "Enviado", so a new word from the service still gets a
    // readable badge.
    EXPECT_EQ(patientFormSendStatus(QJsonObject { { "status", "whatever" } }).label, u"Enviado");
    // A date that cannot be parsed gives an empty text rather than an error or the raw word.
    EXPECT_EQ(patientFormSendDates(QJsonObject { { "sent_at", "nada" } }), QString());
    EXPECT_EQ(patientFormAnswerText(QJsonValue::Null), u"—");
    // A list answer is joined with commas inside brackets. The dialog tests below look for the
    // same form in "[Losartana, AAS]".
    EXPECT_EQ(patientFormAnswerText(QJsonArray { "a", "b" }), u"[a, b]");
}

TEST_F(PatientFormulariosPanelTest, ListsTheSendsAndShowsTheAnswers)
{
    // The size is set before the panel opens so that it lays itself out as cards; the table test
    // uses 1024.
    resizeWindow(560, 800);
    PatientFormulariosPanel* panel = open();
    auto* list = panel->findChild<DataCardList*>(QStringLiteral("patientFormSendsList"));
    ASSERT_TRUE(list);
    QStringList names;
    // The answered send is found by its content, not by a fixed row, so the order in which the
    // service returns the sends does not matter.
    std::optional<int> answered;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QJsonObject send = list->model()->record(row);
        names.append(send.value(u"form_name").toString());
        if (!send.value(u"answers").toArray().isEmpty())
            answered = row;
    }
    EXPECT_TRUE(names.contains(u"Anamnese inicial"));
    EXPECT_TRUE(names.contains(u"Pesquisa de satisfação"));
    grabToPng(&window(), "patient_record_forms_light");
    // This must stop the test: the optional is dereferenced from here on, which is undefined when
    // it is empty.
    ASSERT_TRUE(answered) << "the filled send has answers";
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        if (row != *answered) {
            // No point is returned for a part the card does not draw, so a false result means the
            // row has no answers button.
            EXPECT_FALSE(cardPartPoint(*list, row, RecordCardDelegate::Part::button))
                << "only the filled send has answers";
        }
    }
    ASSERT_TRUE(clickCardPart(*list, *answered, RecordCardDelegate::Part::button));
    QWidget* dialog = nullptr;
    // The lambda stores the dialog it finds in the outer variable for the checks that follow. The
    // object name is compared as well, because any visible QDialog would match the type.
    ASSERT_TRUE(waitUntil([&] {
        return (dialog = visibleDialog<QDialog>()) != nullptr && dialog->objectName() == u"patientFormAnswersDialog";
    }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("[Losartana, AAS]")));
    // The dash is how a null answer is written, so an unanswered question still has its line.
    EXPECT_TRUE(shows(dialog, QStringLiteral("—")));
    EXPECT_FALSE(button(dialog, QString::fromUtf8("Ir para Formulários"))) << "the panel is the forms tab itself";
    EXPECT_TRUE(wears(button(dialog, QStringLiteral("Salvar ou imprimir")), u"print_outlined"));
    // The scroll ranges below depend on the final size, so they are read only once the dialog has
    // been laid out.
    waitUntilSized(dialog, std::chrono::seconds(2));
    const auto* answersList = dialog->findChild<QScrollArea*>(QStringLiteral("patientFormAnswersList"));
    ASSERT_TRUE(answersList);
    // A maximum of 0 means the content is no taller than the viewport, leaving nothing to scroll.
    EXPECT_EQ(answersList->verticalScrollBar()->maximum(), 0) << "three answers fit without scrolling";
    EXPECT_FALSE(answersList->horizontalScrollBar()->isVisible());
    grabToPng(dialog, "patient_form_answers");
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar ou imprimir")));
    DocumentPrintPreviewDialog* preview = nullptr;
    // The preview can be visible before its document has arrived, so the window and the PDF are
    // waited for separately. The request is looked up only after both.
    ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return preview->hasPdf(); }));
    EXPECT_FALSE(service().requestsTo("GET", "/v1/patients/1/formularios/1/pdf").empty());
    preview->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<DocumentPrintPreviewDialog>() == nullptr; }));
}

TEST_F(PatientFormulariosPanelTest, AWidePanelShowsTheSendsAsATableWithTheirDays)
{
    resizeWindow(1024, 700);
    PatientFormulariosPanel* panel = open();
    auto* table = panel->findChild<DataTable*>(QStringLiteral("patientFormSendsTable"));
    auto* list = panel->findChild<DataCardList*>(QStringLiteral("patientFormSendsList"));
    // Both layouts exist at the same time and the panel only changes which one is visible, so
    // finding a widget says nothing about which is in use.
    ASSERT_TRUE(table && list);
    EXPECT_TRUE(table->isVisible());
    EXPECT_FALSE(list->isVisible()) << "one layout at a time";
    // This is the model the view draws, with its columns and display texts. table->model() gives
    // the JSON records behind the rows, and the loop below compares the two row by row.
    QAbstractItemModel* shown = table->view()->model();
    QStringList titles;
    for (int column = 0; column < shown->columnCount(); ++column)
        titles.append(shown->headerData(column, Qt::Horizontal).toString());
    // Only the first five titles are compared, so further columns may follow them.
    EXPECT_EQ(titles.mid(0, 5), (QStringList { "Status", "Formulário", "Envio", "Cobrança", "Preenchido" }));
    std::optional<int> answered;
    for (int row = 0; row < shown->rowCount(); ++row) {
        const QJsonObject send = table->model()->record(row);
        const QString filled = shown->index(row, 4).data().toString();
        // The equality works both ways: a null date must show a dash, and a dash may stand only
        // for a null date. A key that is absent is undefined in QJsonValue, not null, so the
        // record has to carry an explicit null.
        EXPECT_EQ(filled == u"—", send.value(u"completed_at").isNull()) << "a missing day shows a dash";
        if (!send.value(u"answers").toArray().isEmpty())
            answered = row;
    }
    // Every status badge whole in its column ("Respondendo" was cut to "Responde…").
    QTableView* view = table->view();
    // The delegate is asked for the width it wants, using the view's own font, and that is
    // compared with the real column. Text cut short by an ellipsis would not show up in the
    // model's data.
    for (int row = 0; row < shown->rowCount(); ++row) {
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.font = view->font();
        const QModelIndex status = shown->index(row, 0);
        const int needed = view->itemDelegateForIndex(status)->sizeHint(option, status).width();
        EXPECT_LE(needed, view->columnWidth(0)) << row;
    }
    // The form's name leads its row in semi-bold: wider than the regular weight would draw it.
    {
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.font = view->font();
        const QModelIndex name = shown->index(0, 1);
        // This is the width the name would take in the regular weight: its text advance plus the
        // padding on both sides. The delegate must ask for strictly more.
        const int regular
            = QFontMetrics(view->font()).horizontalAdvance(name.data().toString()) + 2 * dataTableMetrics::cellPaddingX;
        EXPECT_GT(view->itemDelegateForIndex(name)->sizeHint(option, name).width(), regular);
    }
    grabToPng(&window(), "patient_record_forms_wide_light");
    ASSERT_TRUE(answered);
    // The table's action is found by record id rather than by row number, and the id is turned
    // into text whatever its JSON type.
    const QString id = jsonIdAsString(table->model()->record(*answered).value(u"id")).value_or(QString());
    ASSERT_TRUE(clickTableAction(*table, id, QStringLiteral("answers")));
    QWidget* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (dialog = visibleDialog<QDialog>()) != nullptr && dialog->objectName() == u"patientFormAnswersDialog";
    }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("[Losartana, AAS]")));
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<QDialog>() == nullptr; }));

    // The same panel is made narrow while open, which proves that the layout follows a resize and
    // is not fixed when the panel is built.
    resizeWindow(560, 800);
    ASSERT_TRUE(waitUntil([&] { return list->isVisible() && !table->isVisible(); })) << "narrow again: the blocks";
}

TEST_F(PatientFormulariosPanelTest, TheAnswersDialogLeadsToTheFormsTabWhenAskedTo)
{
    open();
    bool wentToForms = false;
    // The question carries markup on purpose: a Qt label left to detect its format would draw it
    // in bold and drop the tags.
    const JsonList answers { QJsonObject { { "question", "<b>Alergias?</b>" }, { "answer", "Nenhuma" } } };
    // The empty optional says there is no send behind these answers, so no PDF is offered. The
    // last callback is what brings up the button to the forms tab. It captures a local by
    // reference, so the test must not end before it has run.
    whileAlive(&window(),
        showFormularioAnswersDialog(&window(), answers, std::nullopt, QStringLiteral("1"), QStringLiteral("Anamnese"),
            [&wentToForms] { wentToForms = true; }),
        [] {});
    QWidget* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (dialog = visibleDialog<QDialog>()) != nullptr && dialog->objectName() == u"patientFormAnswersDialog";
    }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("<b>Alergias?</b>"))) << "a question is shown as it was written";
    EXPECT_FALSE(button(dialog, QStringLiteral("Salvar ou imprimir"))) << "no send, no PDF";
    EXPECT_TRUE(wears(button(dialog, QString::fromUtf8("Ir para Formulários")), u"fact_check_outlined"));
    ASSERT_TRUE(click(dialog, QString::fromUtf8("Ir para Formulários")));
    ASSERT_TRUE(waitUntil([&] { return wentToForms; }));
}

TEST_F(PatientFormulariosPanelTest, AFormWithoutTheConciergeIsSentFromTheSendFormDialog)
{
    PatientFormulariosPanel* panel = open();
    // The choice is queued before the click, because the picker takes it when it is asked for.
    // Index 0 picks the first form without a picker dialog having to be driven.
    answers().answerNext(QStringLiteral("patientFormPicker"), QVariant(qlonglong(0)));
    ASSERT_TRUE(click(panel, QStringLiteral("Enviar formulário")));
    SendFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<SendFormDialog>()) != nullptr; }));
    // The link is made by a request of its own, so copying has to wait until the link is there and
    // neither flag is set.
    ASSERT_TRUE(waitUntil([&] { return dialog->link() && !dialog->generating() && !dialog->loading(); }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Copiar link")));
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/patients/1/form-deliveries").empty(); }));
    // Two requests make up this send: form-links creates the link when the dialog opens, and
    // form-deliveries records the copy with the channel "link".
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/form-links").back().json().toObject(),
        (QJsonObject { { "form_id", "mf1" } }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/form-deliveries").back().json().toObject(),
        (QJsonObject { { "form_id", "mf1" }, { "channel", "link" } }));
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(u"https://app.example.com/f/"));
    // The value is tested before its list is read, as it may be missing while the panel loads. The
    // new send must show up without the test asking for a reload.
    ASSERT_TRUE(waitUntil([&] { return panel->state().value() && panel->state().value()->sends.size() == 3; }));
}

// Many published forms scroll inside the picker, whose "Cancelar" stays on screen; a name is shown as written.
TEST_F(PatientFormulariosPanelTest, ThePickerOfManyFormsScrollsAndShowsTheirNamesAsWritten)
{
    // None of these forms has a concierge, so each is sent by hand. Only the last has markup in
    // its name, and it is also the one clicked later.
    QJsonArray forms;
    for (int n = 1; n <= 30; ++n)
        forms.append(QJsonObject { { "id", QStringLiteral("mf%1").arg(n) },
            { "name", n == 30 ? QStringLiteral("<b>Última</b>") : QStringLiteral("Formulário %1").arg(n) },
            { "status", "published" } });
    service().replace("GET", "/v1/marketing/forms", FakeAnswer::json(QJsonObject { { "forms", forms } }));
    resizeWindow(1024, 700);
    PatientFormulariosPanel* panel = open();
    ASSERT_TRUE(click(panel, QStringLiteral("Enviar formulário")));
    QDialog* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (picker = visibleDialog<QDialog>()) != nullptr && picker->objectName() == u"patientFormPickerDialog";
    }));
    waitUntilSized(picker, std::chrono::seconds(2));
    // The frame geometry includes the title bar and borders, so the whole dialog must fit the
    // window and not just its content.
    EXPECT_LE(picker->frameGeometry().height(), window().height());
    QAbstractButton* cancel = button(picker, QStringLiteral("Cancelar"));
    ASSERT_TRUE(cancel);
    // The button's corner is converted to the picker's coordinates, so a button pushed past the
    // bottom edge by the long list would fail here.
    EXPECT_TRUE(picker->rect().contains(QRect(cancel->mapTo(picker, QPoint(0, 0)), cancel->size())))
        << "Cancelar is within the dialog";
    EXPECT_TRUE(shows(picker, QStringLiteral("<b>Última</b>")));
    grabDialogToPng(picker, "patient_form_picker_many_light");
    QList<QPushButton*> sends;
    // findChildren() also returns buttons that are scrolled out of sight, so the count covers all
    // thirty forms.
    for (QPushButton* send : picker->findChildren<QPushButton*>()) {
        if (send->text() == u"Enviar")
            sends.append(send);
    }
    ASSERT_EQ(sends.size(), 30);
    EXPECT_TRUE(wears(sends.first(), u"send_outlined")) << "a form sent by hand wears the outlined send";
    auto* scroll = picker->findChild<QScrollArea*>(QStringLiteral("patientFormPickerList"));
    ASSERT_TRUE(scroll);
    // The last row starts outside the viewport. It is scrolled into view and the layout settled
    // first, so the click lands where a user could make it.
    scroll->ensureWidgetVisible(sends.last());
    settleLayouts();
    QTest::mouseClick(sends.last(), Qt::LeftButton);
    SendFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<SendFormDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/patients/1/form-links").empty(); }));
    // The id "mf30" shows that the last button sends its own form and not, say, the first in the
    // list.
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/form-links").back().json().toObject(),
        (QJsonObject { { "form_id", "mf30" } }));
    dialog->reject();
}

TEST_F(PatientFormulariosPanelTest, AConciergeFormIsSentByTheServiceOnce)
{
    offerOneConciergeForm();
    PatientFormulariosPanel* panel = open();
    // The form is copied out of the state, so it stays valid when a reload replaces the panel's
    // value.
    const QJsonObject form = panel->state().value()->forms.first();
    panel->sendForm(form);
    // The flag is set before sendForm() returns. That is why the second call, made with no wait
    // between, is already turned away.
    EXPECT_TRUE(panel->isSending());
    panel->sendForm(form);
    ASSERT_TRUE(waitUntil([&] { return !panel->isSending(); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/form-sends").size(), 1u)
        << "a second send waits for the first";
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"Formulário enviado pelo WhatsApp."); }));
}

// A send whose answer was lost may have reached the patient: told as unconfirmed, the sends read again, and
// sending the same form again uses the first key.
TEST_F(PatientFormulariosPanelTest, AConciergeSendWhoseAnswerIsLostIsSentAgainUnderItsKey)
{
    offerOneConciergeForm();
    PatientFormulariosPanel* panel = open();
    const QJsonObject form = panel->state().value()->forms.first();
    // The service does the work and then loses the reply, so from the panel's side success and
    // failure look the same.
    service().injectFault("POST", "/v1/patients/{id}/form-sends", { FakeFault::Kind::dropAfterWork });
    panel->sendForm(form);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().contains(QStringLiteral("Não foi possível enviar agora.")));
    // Both conditions are needed before sending again: a call made while isSending() is true adds
    // no request, and the list has to be read again first.
    ASSERT_TRUE(waitUntil([&] { return !panel->isSending() && panel->state().status() == LoadStatus::ready; }));
    panel->sendForm(form);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"Formulário enviado pelo WhatsApp."); }));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", "/v1/patients/1/form-sends"));
    ASSERT_EQ(keys.size(), 2);
    // Without this check, two requests that both lacked a key would compare equal and pass.
    EXPECT_FALSE(keys.front().isEmpty());
    EXPECT_EQ(keys.back(), keys.front());
}

// The service declines the concierge's send: the user is told why and sends the form by hand; the automatic send
// lasts until that dialog closes, and the list is read again after it.
TEST_F(PatientFormulariosPanelTest, ADeclinedConciergeSendHandsTheFormToTheSendDialog)
{
    offerOneConciergeForm();
    // The refusal is an ordinary JSON answer with the status "skipped", not a failed request, so
    // the panel has to read the body to notice it.
    service().replace("POST", "/v1/patients/1/form-sends",
        FakeAnswer::json(QJsonObject { { "status", "skipped" }, { "message", "WhatsApp desconectado." } }));
    PatientFormulariosPanel* panel = open();
    // The reads are counted after open(), so a higher number later can only come from a new read.
    const std::size_t reads = service().requestsTo("GET", "/v1/patients/1/formularios").size();
    panel->sendForm(panel->state().value()->forms.first());
    SendFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<SendFormDialog>()) != nullptr; }));
    EXPECT_TRUE(notices().contains(u"WhatsApp desconectado."));
    // The service has already answered, yet the panel still counts as sending while the dialog is
    // open. This keeps a second send from starting beside it.
    EXPECT_TRUE(panel->isSending());
    EXPECT_FALSE(button(panel, QString::fromUtf8("Enviar formulário"))->isEnabled());
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return !panel->isSending(); }));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/patients/1/formularios").size() > reads; }));
    EXPECT_TRUE(button(panel, QString::fromUtf8("Enviar formulário"))->isEnabled());
}

// A reload that fails shows the error state over the rows it had, and "Tentar novamente" reads them again.
TEST_F(PatientFormulariosPanelTest, AFailedReloadSaysSoAndRetries)
{
    PatientFormulariosPanel* panel = open();
    EXPECT_TRUE(shows(panel, QString::fromUtf8("FORMULÁRIOS")));
    // Reads are tried again on their own: every try is spoiled.
    service().injectFault("GET", "/v1/patients/1/formularios", { FakeFault::Kind::truncatedJson }, 10);
    panel->load();
    ASSERT_TRUE(
        waitUntil([&] { return shows(panel, QString::fromUtf8("Não foi possível carregar. Tente novamente.")); }));
    // Faults that were not used up would spoil the retry as well, so they are cleared before the
    // click.
    service().clearFaults();
    ASSERT_TRUE(click(panel, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(
        waitUntil([&] { return !shows(panel, QString::fromUtf8("Não foi possível carregar. Tente novamente.")); }));
    // This test sets no window width, so either layout is accepted as long as the sends are
    // visible again.
    EXPECT_TRUE(panel->findChild<DataCardList*>(QStringLiteral("patientFormSendsList"))->isVisible()
        || panel->findChild<DataTable*>(QStringLiteral("patientFormSendsTable"))->isVisible());
}
