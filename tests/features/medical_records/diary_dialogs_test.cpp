// The diary's quick dialogs against the development service: the documents one sends prescriptions and
// documents to Ana (patient 3, no e-mail on record) and Maria (patient 1).

#include "core/api/error_texts.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/medical_records/models/diary_document_rules.h"
#include "features/medical_records/models/diary_financial_rules.h"
#include "features/medical_records/models/diary_legal_rules.h"
#include "features/medical_records/widgets/diary_check_list.h"
#include "features/medical_records/widgets/diary_documents_dialog.h"
#include "features/medical_records/widgets/diary_financial_dialog.h"
#include "features/medical_records/widgets/diary_legal_dialog.h"
#include "features/patient_documents/ad_hoc_email_dialog.h"
#include "features/patient_documents/in_person_sign_dialog.h"
#include "features/patient_documents/signature_delivery.h"
#include "features/tasks/widgets/quick_task_form_dialog.h"

#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractItemModel>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <limits>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Builds a JSON object from key and value pairs, so a test can write a service record inline. An
// empty list gives an empty object, which the rule tests use as a record with no fields. A key
// given twice keeps its last value, as QJsonObject::insert replaces.
QJsonObject record(std::initializer_list<std::pair<QString, QJsonValue>> keys)
{
    QJsonObject object;
    for (const auto& [key, value] : keys)
        object.insert(key, value);
    return object;
}

// Each row gives a type name and a title, and the tab the pair must land in. The rows fix the
// precedence: letter case is ignored ("EXAMES"), an exam named in the title wins over the type
// "Laudo", the title alone is enough for "dieta", and a pair that matches nothing goes to
// "outros".
TEST(DiaryDocumentRules, ClassifiesEachDocumentIntoOneTab)
{
    const struct
    {
        QString typeName;
        QString title;
        QString tab;
    } cases[] = {
        { "Solicitação de EXAMES", "Pedido", "exames" },
        { "", "Plano nutricional", "dieta" },
        { "", "Dieta pós-operatória", "dieta" },
        { "Laudo", "Laudo de exame de imagem", "exames" },
        { "Laudo", "Avaliação", "laudo" },
        { "Atestado", "Atestado de comparecimento", "outros" },
        { "", "", "outros" },
    };
    for (const auto& c : cases) {
        QJsonObject document { { "title", c.title } };
        // An empty type name is left out of the object, so those rows test a document without the
        // key rather than one with an empty text. The title is written even when it is empty.
        if (!c.typeName.isEmpty())
            document.insert("document_type_name", c.typeName);
        EXPECT_EQ(classifyGeneratedDocument(document), c.tab)
            << c.typeName.toStdString() << " / " << c.title.toStdString();
    }
}

TEST(DiaryDocumentRules, LabelsPrescriptionsAndSumsUpASending)
{
    // Five medications, the second without a name. The label must skip the nameless one before it
    // cuts the list at three: A, B and C are shown and D is dropped. Cutting first would give only
    // A and B.
    QJsonArray five;
    for (const char* name : { "A", "", "B", "C", "D" })
        five.append(QJsonObject { { "name", name } });
    EXPECT_EQ(diaryPrescriptionLabel(record({ { "type", "controlled" }, { "medications", five } })),
        "Receituário controlado: A, B, C");
    // With no type and no medication that has a name, the label falls back to the bare word,
    // without a colon or an empty list after it.
    EXPECT_EQ(diaryPrescriptionLabel(record({ { "medications", QJsonArray { QJsonObject() } } })), "Prescrição");
    // A day alone stays that day; an instant is read on the clinic's clock (UTC−3 in the demo clinic).
    EXPECT_EQ(diaryPrescriptionSubtitle(record(
                  { { "prescription_date", "2026-03-01" }, { "author", QJsonObject { { "name", "Dra. Lia" } } } })),
        "01/03/2026 · Dra. Lia");
    // An unreadable date and a missing author leave an empty subtitle, not a lone separator.
    EXPECT_EQ(diaryDocumentSubtitle(record({ { "created_at", "nada" } })), "");

    const struct
    {
        // Read in order: how many items were sent, the reason of a failure if there was one, and
        // whether an answer was lost. The rows that leave out the third value have no lost answer.
        DiarySendOutcome outcome;
        QString notice;
    } sums[] = {
        { { 1, std::nullopt }, "Documento enviado." },
        { { 3, std::nullopt }, "3 documentos enviados." },
        { { 2, QString("Sem rede") }, "2 enviados; houve falha em pelo menos um: Sem rede" },
        { { 0, QString("Sem rede") }, "Falha ao enviar: Sem rede" },
        // An answer that was lost is neither a send nor a failure.
        { { 0, std::nullopt, true }, ErrorTexts::unconfirmedSave },
        { { 2, std::nullopt, true }, "2 documentos enviados. " + ErrorTexts::unconfirmedSave },
        { { 1, QString("Sem rede"), true },
            "1 enviados; houve falha em pelo menos um: Sem rede " + ErrorTexts::unconfirmedSave },
    };
    // The failure text depends on the count: with 0 sent it is "Falha ao enviar: " and the reason,
    // with 2 sent it starts with the 2 that went out. The sentence on a lost answer is added after
    // whichever text applies, and stands alone when nothing was sent and nothing failed.
    for (const auto& sum : sums)
        EXPECT_EQ(diarySendSummary(sum.outcome), sum.notice);
}

TEST(DiaryLegalRules, MarksPendingContractsAndDraftsFromATemplate)
{
    // The template ids come once as a number and once as text, and both must match the text id
    // asked for. The last contract is pending but names no template, so it must not mark any row.
    const JsonList contracts { record({ { "template_id", 601 }, { "status", "signed" } }),
        record({ { "template_id", "602" }, { "status", "pending" } }), record({ { "status", "pending" } }) };
    // 601 has a contract, but a signed one, so it waits for nothing. 602 has a pending one. 603
    // has none at all.
    EXPECT_FALSE(awaitsPatientSignature(contracts, "601"));
    EXPECT_TRUE(awaitsPatientSignature(contracts, "602"));
    EXPECT_FALSE(awaitsPatientSignature(contracts, "603"));

    // Whole objects are compared, so an extra key fails the test just as a missing one does. The
    // template's id becomes template_id, its name template_name and its content custom_content.
    EXPECT_EQ(contractFromTemplate(record({ { "id", 603 }, { "name", "Termo" }, { "print_template_id", 504 },
                  { "content", QJsonObject { { "body", "Texto" } } } })),
        record({ { "template_id", 603 }, { "print_template_id", 504 }, { "template_name", "Termo" },
            { "custom_content", QJsonObject { { "body", "Texto" } } } }));
    EXPECT_EQ(contractFromTemplate(record({ { "id", 601 }, { "name", "Termo" } })),
        record({ { "template_id", 601 }, { "template_name", "Termo" },
            { "custom_content", QJsonObject { { "body", "" } } } }))
        << "no print layout key without one; an empty body without content";
}

// The collection task tells the overdue debt, else what is still to fall due, and never a value the service hid.
TEST(DiaryFinancialRules, TheCollectionTaskTellsTheDebtItCanSee)
{
    // The day is passed in rather than read from the clock, so the due dates below stay on the
    // same side of it whenever the test runs.
    const QDate today(2026, 12, 28);
    // Open amount: 15000 - 5000 = 10000 cents, due 27 days before today.
    const QJsonObject overdue = record({ { "id", "a" }, { "status", "pending" }, { "due_date", "2026-12-01" },
        { "amount_cents", 15000 }, { "paid_amount_cents", 5000 } });
    const QJsonObject later
        = record({ { "id", "b" }, { "status", "pending" }, { "due_date", "2027-01-10" }, { "amount_cents", 8000 } });
    // The same entry with its amount taken out, which is how a value the service hides reaches the
    // rule.
    QJsonObject hidden = later;
    hidden.remove(QStringLiteral("amount_cents"));
    // No amount here either, and the entry is both paid and past its due date. It adds nothing to
    // the debt, yet it must still turn the text into "em aberto".
    const QJsonObject paidHidden = record({ { "id", "c" }, { "status", "paid" }, { "due_date", "2026-11-01" } });
    // The first case expects 10000 and not 18000, since what falls due later is left out while
    // something is overdue. The third has a readable overdue amount, but one hidden entry is
    // enough to keep any number out of the text. Its empty author is told as "responsável".
    const struct
    {
        const char* name;
        JsonList entries;
        QString author;
        QString debt;
        QString who;
    } cases[] = {
        { "overdue first", { overdue, later }, "Ana", "de " + formatCents(10000), "Ana" },
        { "else what falls due", { later }, "Ana", "de " + formatCents(8000), "Ana" },
        { "a hidden value", { overdue, hidden }, "", "em aberto", "responsável" },
        { "nothing open", {}, "Ana", "de " + formatCents(0), "Ana" },
        // A settled entry whose value is hidden still hides what the patient owes.
        { "a hidden value on a paid entry", { overdue, paidHidden }, "Ana", "em aberto", "Ana" },
    };
    for (const auto& c : cases) {
        // Names the case in the output when one of the expectations below fails.
        SCOPED_TRACE(c.name);
        const CollectionTaskText text = collectionTaskText(c.entries, today, QStringLiteral("Maria"), c.author);
        EXPECT_EQ(text.title, "Cobrança: Maria");
        EXPECT_EQ(text.description,
            "O médico " + c.who + " solicitou realizar a cobrança do paciente Maria referente ao débito " + c.debt
                + ".");
    }
}

TEST(DiaryFinancialRules, SplitsOpenIncomeIntoNotYetDueAndOverdue)
{
    // The entries are given out of date order on purpose of the comparison below, which checks the
    // order of each list as well as its members.
    const QDate today(2026, 12, 28);
    const QJsonObject expense { { "category", QJsonObject { { "type", "expense" } } } };
    const JsonList entries {
        record({ { "id", "expense" }, { "status", "pending" }, { "due_date", "2026-12-01" },
            { "category", QJsonObject { { "type", "expense" } } } }),
        record({ { "id", "paid" }, { "status", "paid" }, { "due_date", "2026-12-01" } }),
        record({ { "id", "cancelled" }, { "status", "cancelled" }, { "due_date", "2026-12-01" } }),
        record({ { "id", "undated" }, { "status", "pending" } }),
        record({ { "id", "marked" }, { "status", "overdue" }, { "due_date", "2027-02-01" } }),
        record({ { "id", "today" }, { "status", "pending" }, { "due_date", "2026-12-28" } }),
        // A due day written as a UTC midnight stays that day.
        record({ { "id", "yesterday" }, { "status", "partial" }, { "due_date", "2026-12-27T00:00:00Z" } }),
    };
    // The expense, the paid and the cancelled entry must appear in neither list. What is left is
    // open income, and a partly paid entry counts as open.
    const OpenIncomeEntries split = splitOpenIncomeEntries(entries, today);
    // Reduces a list to its ids and keeps their order, so one comparison covers both which entries
    // are there and how they are sorted.
    const auto ids = [](const JsonList& list) {
        QStringList found;
        for (const QJsonObject& entry : list)
            found.append(readText(entry, u"id"));
        return found;
    };
    // An entry due today is not overdue yet, and an undated one can't be, so it goes last in this
    // list.
    EXPECT_EQ(ids(split.notYetDue), QStringList({ "today", "undated" }));
    // "marked" is due in February 2027 but counts as overdue because its status says so. The list
    // runs by due date, which puts 2026-12-27 ahead of 2027-02-01.
    EXPECT_EQ(ids(split.overdue), QStringList({ "yesterday", "marked" }));

    // 30000 - 10000 = 20000, plus 25000 with nothing paid, plus 0 for the entry without amounts:
    // 45000.
    EXPECT_EQ(openBalanceCents({ record({ { "amount_cents", 30000 }, { "paid_amount_cents", 10000 } }),
                  record({ { "amount_cents", 25000 } }), record({}) }),
        45000);
    // A debt at the end of the range stays the largest one.
    const QJsonValue most(qint64(std::numeric_limits<qint64>::max()));
    // The first entry alone goes one past the range (the largest value minus -1), and adding the
    // second would pass it again. Signed overflow is undefined in C++, so the subtraction and the
    // sum must both stop at the limit.
    EXPECT_EQ(openBalanceCents({ record({ { "amount_cents", most }, { "paid_amount_cents", -1 } }),
                  record({ { "amount_cents", most } }) }),
        std::numeric_limits<qint64>::max());
    // The budget's id is a number and the entry's budget_id is text, so 7 and "7" must be taken as
    // the same budget.
    const JsonList budgets { record({ { "id", 7 }, { "budget_name", "Implante" } }) };
    EXPECT_EQ(diaryEntryReference(record({ { "budget_id", "7" }, { "installment_number", 2 } }), budgets),
        "Implante - Parcela 2");
    // Budget 8 is not in the list, so the entry's own description is used. With neither a known
    // budget nor a description, the next check expects the generic "Lançamento".
    EXPECT_EQ(diaryEntryReference(record({ { "budget_id", 8 }, { "description", "Avulso" } }), budgets), "Avulso");
    EXPECT_EQ(diaryEntryReference(record({}), budgets), "Lançamento");
}

// Shared ground for the dialog tests. An open method shows one dialog and waits for its data, the
// test then ticks rows and clicks buttons, and the outcome is read from the notices and from the
// requests the service recorded. Answers to nested dialogs are queued before the click that leads
// to them.
class DiaryDialogsTest : public ScreenTest
{
protected:
    // The window gets a fixed size before any dialog opens, so that wrapped rows and screenshots
    // do not depend on a default size.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1024, 700);
        session();
    }

    // Shows the documents dialog and returns it once it has loaded. If the wait runs out, the
    // failed expectation does not stop the test and the pointer may be null, so callers assert it
    // before use. The patient's name is the same for each id; the id is what picks the data.
    DiaryDocumentsDialog* openDocuments(const QString& patientId)
    {
        // The dialog's own result goes to an empty handler, because the test works on the open
        // dialog and not on what it returns when closed.
        whileAlive(&window(), showDiaryDocumentsDialog(&window(), patientId, "Ana Beatriz Souza"), [] {});
        DiaryDocumentsDialog* dialog = nullptr;
        // The dialog is looked up again on each try, since it need not be there yet on the first
        // one. The null check has to come before isLoading().
        EXPECT_TRUE(waitUntil([&] {
            dialog = visibleDialog<DiaryDocumentsDialog>();
            return dialog && !dialog->isLoading();
        }));
        return dialog;
    }

    // Works as openDocuments does, for the contracts dialog: it returns when the templates are
    // loaded, and callers must assert the pointer.
    DiaryLegalDialog* openLegal(const QString& patientId)
    {
        whileAlive(&window(), showDiaryLegalDialog(&window(), patientId, "Maria Aparecida da Silva"), [] {});
        DiaryLegalDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            dialog = visibleDialog<DiaryLegalDialog>();
            return dialog && !dialog->isLoading();
        }));
        return dialog;
    }

    // Works as openDocuments does, for the financial dialog. A failed load also ends the loading,
    // so the tests of load errors can use it too.
    DiaryFinancialDialog* openFinancial(const QString& patientId)
    {
        whileAlive(&window(), showDiaryFinancialDialog(&window(), patientId, "Maria Aparecida da Silva"), [] {});
        DiaryFinancialDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            dialog = visibleDialog<DiaryFinancialDialog>();
            return dialog && !dialog->isLoading();
        }));
        return dialog;
    }

    // The display text of each row in order. A row's text can span several lines, so callers
    // compare its start or its end, or split on the line break. The list must have a model.
    static QStringList rows(const QListView* list)
    {
        QStringList found;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            found.append(list->model()->index(row, 0).data().toString());
        return found;
    }

    // Ticks the first row whose text starts with the title; a prefix is enough because the row's
    // text goes on with further lines. The box is set directly, without a mouse click. A title
    // that isn't found is recorded as a failure, but the test goes on.
    static void tick(DiaryCheckList* list, const QString& title)
    {
        for (int row = 0; row < list->rowCount(); ++row) {
            if (list->textAt(row).startsWith(title)) {
                list->setChecked(row, true);
                return;
            }
        }
        ADD_FAILURE() << "no row " << title.toStdString();
    }

    // The first line of each row's text, which is the title without the subtitle below it.
    static QStringList titles(DiaryCheckList* list)
    {
        QStringList rows;
        for (int row = 0; row < list->rowCount(); ++row)
            rows.append(list->textAt(row).section(u'\n', 0, 0));
        return rows;
    }

    // Waits for a notice that starts with the text. It looks through all that notices() holds, so
    // a notice from an earlier step with the same start satisfies it too; a test that repeats a
    // step also waits on the dialog's state. On a timeout the notices present are printed.
    void waitForNotice(const QString& start)
    {
        EXPECT_TRUE(waitUntil([&] {
            for (const QString& notice : notices()) {
                if (notice.startsWith(start))
                    return true;
            }
            return false;
        })) << notices().join(" | ").toStdString();
    }
};

TEST_F(DiaryDialogsTest, DocumentsAsksForAMissingAddressOnceAndStoresItOnce)
{
    // Patient 3 has no address on record, so a send by e-mail is refused until one is given. The
    // list numbers are the tab positions: 0 holds the prescriptions, and this patient has nothing
    // in tab 1.
    DiaryDocumentsDialog* dialog = openDocuments("3");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(titles(dialog->list(0)), QStringList { "Prescrição: Paracetamol" });
    EXPECT_EQ(titles(dialog->list(2)), QStringList { "Plano alimentar (rascunho)" });
    EXPECT_EQ(titles(dialog->list(3)), QStringList { "Laudo de avaliação dermatológica" });
    EXPECT_TRUE(titles(dialog->list(4)).contains("Atestado de aptidão física"));
    dialog->tabs()->setCurrentIndex(1);
    EXPECT_TRUE(shows(dialog, "Nenhum documento desta categoria para este paciente."));
    // Nothing is ticked yet, so there is nothing to send.
    EXPECT_FALSE(dialog->sendButton()->isEnabled());

    // The two ticks are in different tabs, and the button counts them together.
    tick(dialog->list(0), "Prescrição: Paracetamol");
    tick(dialog->list(3), "Laudo de avaliação");
    EXPECT_EQ(dialog->sendButton()->text(), "Enviar (2)");
    // The answers are queued before the click, because the questions come up while the sending
    // runs: first the channel, then the address. One address is queued for two items, so the
    // second item has to reuse it.
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("email")));
    answers().answerNext(
        AdHocEmailDialog::dialogKey, QVariant::fromValue(AdHocEmail { .email = "ana@exemplo.com", .save = true }));
    ASSERT_TRUE(click(dialog, "Enviar (2)"));
    waitForNotice("2 documentos enviados.");

    // The prescription is posted twice. The first try carries no address and is refused; the
    // second carries the typed address and asks for it to be stored.
    const auto prescriptionSends = service().requestsTo("POST", "/v1/patients/3/prescriptions/2/send");
    ASSERT_EQ(prescriptionSends.size(), 2u);
    EXPECT_FALSE(prescriptionSends[0].json().toObject().contains("email"));
    EXPECT_EQ(prescriptionSends[1].json().toObject().value("email"), "ana@exemplo.com");
    EXPECT_TRUE(prescriptionSends[1].json().toObject().value("save_email").toBool());
    // An idempotency key stands for one write. The second request has a different body, so under
    // the old key it could be taken for a repeat of the refused one.
    EXPECT_NE(prescriptionSends[0].header("Idempotency-Key"), prescriptionSends[1].header("Idempotency-Key"))
        << "the refused send's key is not reused for the send with the address";
    // By the time the document's turn comes the address is known, so there is no refused first
    // try. It does not ask to store the address again, as the prescription already did.
    const auto documentSends = service().requestsTo("POST", "/v1/documents/7/send");
    ASSERT_EQ(documentSends.size(), 1u) << "goes straight with the address";
    EXPECT_EQ(documentSends[0].json().toObject().value("email"), "ana@exemplo.com");
    EXPECT_FALSE(documentSends[0].json().toObject().value("save_email").toBool());
    // Both went out, so both ticks are gone, the count leaves the button's text and the button is
    // disabled again.
    EXPECT_EQ(dialog->selectedCount(), 0);
    EXPECT_EQ(dialog->sendButton()->text(), "Enviar");
    EXPECT_FALSE(dialog->sendButton()->isEnabled());
    EXPECT_FALSE(dialog->list(0)->isChecked(0));
}

TEST_F(DiaryDialogsTest, DocumentsDeclinedAddressFailsEveryItemAndKeepsThemTicked)
{
    DiaryDocumentsDialog* dialog = openDocuments("3");
    ASSERT_TRUE(dialog);
    tick(dialog->list(0), "Prescrição: Paracetamol");
    tick(dialog->list(2), "Plano alimentar");
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("email")));
    // An empty answer stands for closing the address question without giving one.
    answers().answerNext(AdHocEmailDialog::dialogKey, std::nullopt);
    ASSERT_TRUE(click(dialog, "Enviar (2)"));
    waitForNotice("Falha ao enviar: ");
    EXPECT_EQ(visibleDialog<AdHocEmailDialog>(), nullptr) << "asked once";
    // The document is tried once, and after the refusal there is no second request, since there is
    // no address to add.
    EXPECT_EQ(service().requestsTo("POST", "/v1/documents/5/send").size(), 1u);
    // Neither item went out, so both stay ticked and can be sent again without picking them anew.
    EXPECT_EQ(dialog->selectedCount(), 2);
    EXPECT_TRUE(dialog->sendButton()->isEnabled());
}

TEST_F(DiaryDialogsTest, DocumentsTellsWhatWasSentWhenOneFails)
{
    DiaryDocumentsDialog* dialog = openDocuments("1");
    ASSERT_TRUE(dialog);
    // Replaces the answer for documents alone. Prescriptions go out by another route and still
    // succeed, so of the three items ticked below two are sent and one fails.
    service().replace(
        "POST", "/v1/documents/{id}/send", FakeAnswer::json(QJsonObject { { "message", "Documento bloqueado" } }, 422));
    tick(dialog->list(0), "Prescrição: Paracetamol, Omeprazol");
    tick(dialog->list(0), "Prescrição: Colírio");
    tick(dialog->list(4), "Atestado de repouso");
    // The channel question is a narrow list that can be cancelled, and cancelling it sends nothing.
    const std::size_t requestsBefore = service().requests().size();
    // No answer is queued this time, so the real channel dialog opens and can be examined.
    ASSERT_TRUE(click(dialog, "Enviar (3)"));
    AppChoiceDialog* channel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (channel = visibleDialog<AppChoiceDialog>()) != nullptr; }));
    // The expected width comes from the same metrics function, with 380 as the wanted width, so
    // the check holds where that function gives less than 380.
    EXPECT_EQ(channel->width(), int(DialogMetrics::dialogWidth(dialog, 380)));
    ASSERT_EQ(channel->cards().size(), 2);
    EXPECT_EQ(channel->cards()[0]->text(), "WhatsApp");
    EXPECT_EQ(channel->cards()[0]->icon(), AppIconKind::chat);
    EXPECT_EQ(channel->cards()[1]->text(), "E-mail");
    EXPECT_EQ(channel->cards()[1]->icon(), AppIconKind::mail);
    settleLayouts();
    grabToPng(channel, "diary_documents_channel");
    ASSERT_TRUE(click(channel, "Cancelar"));
    // The old question must be gone before the next click, which is answered from the queue.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppChoiceDialog>() == nullptr; }));
    EXPECT_EQ(service().requests().size(), requestsBefore);
    EXPECT_EQ(dialog->selectedCount(), 3);
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("email")));
    ASSERT_TRUE(click(dialog, "Enviar (3)"));
    // Two sent and one refused. The notice gives the count and the service's own message.
    waitForNotice("2 enviados; houve falha em pelo menos um: Documento bloqueado");
    // What went out is unticked, so pressing the button again does not send the two prescriptions
    // twice.
    EXPECT_EQ(dialog->selectedCount(), 1);
    EXPECT_EQ(dialog->sendButton()->text(), "Enviar (1)");
    settleLayouts();
    grabToPng(dialog, "diary_documents_dialog");
}

// A send whose answer was lost may have reached the patient: it is told as not known (not as a failure), the
// item stays ticked, and sending it again goes under its first key, so the patient gets it once.
TEST_F(DiaryDialogsTest, DocumentsSendWhoseAnswerWasLostGoesAgainUnderItsKey)
{
    DiaryDocumentsDialog* dialog = openDocuments("1");
    ASSERT_TRUE(dialog);
    tick(dialog->list(0), "Prescrição: Colírio");
    tick(dialog->list(4), "Atestado de repouso");
    // The service does the work and the answer is then dropped. The fault is on the documents
    // route, so the prescription is confirmed while the document is unknown, which gives the
    // combined notice below. The retry further down does get its answer.
    service().injectFault("POST", "/v1/documents/{id}/send", FakeFault { FakeFault::Kind::dropAfterWork });
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("email")));
    ASSERT_TRUE(click(dialog, "Enviar (2)"));
    waitForNotice("Documento enviado. " + ErrorTexts::unconfirmedSave);
    // Looks over all the notices, since a lost answer must not be told as a failure anywhere.
    EXPECT_FALSE(notices().join(u'|').contains(u"Falha ao enviar"));
    EXPECT_EQ(dialog->selectedCount(), 1);

    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("email")));
    ASSERT_TRUE(click(dialog, "Enviar (1)"));
    waitForNotice("Documento enviado.");
    // The notice of the first round begins with the same words, so the empty selection and the end
    // of the sending are what show that the second round is done.
    ASSERT_TRUE(waitUntil([&] { return dialog->selectedCount() == 0 && !dialog->isSending(); }));
    // The test does not name the document's id, so the sends are picked out by the start and the
    // end of their path.
    std::vector<RecordedRequest> sends;
    for (const RecordedRequest& request : service().requests()) {
        if (request.method == "POST" && request.path.startsWith(u"/v1/documents/") && request.path.endsWith(u"/send"))
            sends.push_back(request);
    }
    // Asserted rather than expected, because the lines below index both entries.
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[0].path, sends[1].path);
    // Without this check, two requests with no key at all would pass the comparison that follows.
    EXPECT_FALSE(sends[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sends[0].header("Idempotency-Key"), sends[1].header("Idempotency-Key"));
}

// Closing the dialog while it sends does not stop the sending: the items still waiting go too.
TEST_F(DiaryDialogsTest, DocumentsClosedWhileSendingStillSendsTheRest)
{
    DiaryDocumentsDialog* dialog = openDocuments("1");
    ASSERT_TRUE(dialog);
    // The replaced answer below counts in this variable by reference, so the test waits for the
    // second send before it ends.
    int sends = 0;
    // The counter goes up before the delay is chosen: the first request sees 1 and is answered
    // after 300 ms, the second sees 2 and is answered at once.
    service().replace("POST", "/v1/patients/1/prescriptions/{id}/send", [&sends](const RecordedRequest&) {
        ++sends;
        // The first answer comes once the dialog is closed.
        return FakeAnswer::json(QJsonObject {}).after(std::chrono::milliseconds(sends == 1 ? 300 : 0));
    });
    tick(dialog->list(0), "Prescrição: Paracetamol, Omeprazol");
    tick(dialog->list(0), "Prescrição: Colírio");
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("whatsapp")));
    ASSERT_TRUE(click(dialog, "Enviar (2)"));
    // Closes only after the first request has arrived. Its answer is still held back, so the
    // second item has not been sent yet.
    ASSERT_TRUE(waitUntil([&sends] { return sends == 1; }));
    const QPointer<DiaryDocumentsDialog> closing(dialog);
    dialog->reject();
    // Carries out pending deferred deletions now instead of in a later pass of the event loop. If
    // closing has scheduled the dialog for deletion, the rest of the sending has to do without it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(waitUntil([&sends] { return sends == 2; }));
    EXPECT_TRUE(notices().isEmpty()) << notices().join(" | ").toStdString();
}

TEST_F(DiaryDialogsTest, DocumentsPreviewTheChosenItemsPdf)
{
    DiaryDocumentsDialog* dialog = openDocuments("3");
    ASSERT_TRUE(dialog);
    // The eye at the end of the row previews it and leaves its tick alone.
    DiaryCheckList* list = dialog->list(0);
    // The click below aims at a rectangle computed from the layout, so the rows must have their
    // final place first.
    settleLayouts();
    // Mouse events of an item view go to its viewport, and its item rectangles are in viewport
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->previewRect(0).center());
    EXPECT_FALSE(list->isChecked(0));
    DocumentPrintPreviewDialog* shown = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (shown = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
    // Waits for either outcome, so a failed load ends the wait early and the next check reports
    // it.
    ASSERT_TRUE(waitUntil([shown] { return shown->hasPdf() || shown->errorText(); }));
    EXPECT_TRUE(shown->hasPdf());
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/3/prescriptions/2/pdf").size(), 1u);
    shown->reject();
    // The first preview must be gone, or the next search for a visible preview would find it
    // again.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<DocumentPrintPreviewDialog>() == nullptr; }));

    // From the keyboard: Space ticks the current row, Enter previews it.
    list->setFocus(Qt::TabFocusReason);
    // Space and Enter act on the current row, so one is set before the keys are sent.
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(list->isChecked(0));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return (shown = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
    // The second preview fetches the PDF again, which makes two requests in all. It is waited for
    // because the request may come after the dialog is visible.
    EXPECT_TRUE(
        waitUntil([this] { return service().requestsTo("GET", "/v1/patients/3/prescriptions/2/pdf").size() == 2u; }));
    shown->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<DocumentPrintPreviewDialog>() == nullptr; }));
    // A QDialog normally takes Enter as a press of its default button, so the list has to use the
    // key up before it gets there.
    EXPECT_TRUE(dialog->isVisible()) << "Enter previewed rather than leaving the dialog";
}

TEST_F(DiaryDialogsTest, DocumentsLoadFailureShowsItsReason)
{
    service().replace("GET", "/v1/patients/{id}/prescriptions",
        FakeAnswer::json(QJsonObject { { "message", "Prescrições indisponíveis" } }, 422));
    // The answer was replaced before opening because the lists load when the dialog opens. A
    // failed load also ends the loading state, so this returns as usual.
    DiaryDocumentsDialog* dialog = openDocuments("1");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->errorLabel()->isVisible());
    // Checks just the fixed opening of the text; the reason comes after it.
    EXPECT_TRUE(dialog->errorLabel()->text().startsWith("Erro ao carregar os documentos: "))
        << dialog->errorLabel()->text().toStdString();
    EXPECT_FALSE(dialog->sendButton()->isEnabled());
}

TEST_F(DiaryDialogsTest, FinancialListsWhatIsOwedAndStartsTheCollectionOnce)
{
    DiaryFinancialDialog* dialog = openFinancial("1");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->tabs()->currentIndex(), 1) << "opens on the overdue ones";
    EXPECT_EQ(dialog->tabs()->tabBar()->tabText(1), "Vencido (3)");
    EXPECT_EQ(dialog->tabs()->tabBar()->tabText(0), "A vencer (5)");
    EXPECT_EQ(dialog->tabs()->tabIconKind(0), AppIconKind::clock);
    EXPECT_EQ(dialog->tabs()->tabIconName(1), "warning");
    // QIcon has no equality operator, so the icons are drawn at one size and their pixels
    // compared. The colour is part of the picture, so a wrong tint fails as well.
    const auto drawn = [](const QIcon& icon) { return icon.pixmap(18, 18).toImage(); };
    EXPECT_EQ(drawn(dialog->startButton()->icon()), drawn(themedIcon(u"autorenew", appColors().surface)));
    const QAbstractButton* taskButton = button(dialog, "Criar tarefa");
    // Asserted because the pointer is used on the next line.
    ASSERT_TRUE(taskButton);
    EXPECT_EQ(drawn(taskButton->icon()), drawn(themedIcon(u"add_task", appColors().sage700)));
    const QStringList overdue = rows(dialog->list(1));
    ASSERT_EQ(overdue.size(), 3);
    // The row's text holds the budget with the instalment on its first line and the due date on
    // its last.
    EXPECT_TRUE(overdue[2].startsWith("Plano Reabilitação — parcela 3/5\n")) << overdue[2].toStdString();
    EXPECT_TRUE(overdue[2].endsWith("\nVence em 11/12/2026")) << overdue[2].toStdString();
    // The open amount and the pill stand at the row's end, the pill only on the partial one.
    const QAbstractItemModel* overdueModel = dialog->list(1)->model();
    // The pill and the amount are separate roles on the model, not part of the row's text. Row 2
    // is partly paid and shows what is still open; row 0 has had no payment, so it has an amount
    // and no pill.
    EXPECT_EQ(overdueModel->index(2, 0).data(DiaryFinancialDialog::badgeRole).toString(), "Parcial");
    EXPECT_EQ(overdueModel->index(2, 0).data(DiaryFinancialDialog::amountRole).toString(), formatCents(20800));
    EXPECT_TRUE(overdueModel->index(0, 0).data(DiaryFinancialDialog::badgeRole).toString().isEmpty());
    EXPECT_EQ(overdueModel->index(0, 0).data(DiaryFinancialDialog::amountRole).toString(), formatCents(25000));
    // An entry without a due date comes last among those not yet due, in line with the order
    // splitOpenIncomeEntries gives.
    EXPECT_TRUE(rows(dialog->list(0)).last().startsWith("Avaliação de retorno\nSem vencimento"));
    EXPECT_FALSE(dialog->automationLine()->isVisible());

    ASSERT_TRUE(click(dialog, "Iniciar cobrança automatizada"));
    // Read right after the click with no wait in between, so the dialog must mark itself as
    // starting while it handles the click. The disabled button keeps a second press from starting
    // the collection twice.
    EXPECT_TRUE(dialog->isStarting());
    EXPECT_FALSE(dialog->startButton()->isEnabled());
    EXPECT_EQ(dialog->startButton()->text(), "Iniciar cobrança automatizada") << "a spinner takes the icon's place";
    waitForNotice("Cobrança automatizada ativada para Maria Aparecida da Silva.");
    EXPECT_TRUE(dialog->automationLine()->isVisible());
    // The date in the middle depends on the day of the run, so only the two ends of the line are
    // compared.
    EXPECT_TRUE(dialog->automationLine()->text().startsWith("Cobrança automatizada em funcionamento. Ativado em "));
    EXPECT_TRUE(dialog->automationLine()->text().endsWith(", tentativa 1/4."));
    settleLayouts();
    grabToPng(dialog, "diary_financial_dialog");

    // Started again: the service says it runs already, and the dialog says so.
    answers().answerNext(DiaryFinancialDialog::runningKey, QVariant(true));
    ASSERT_TRUE(click(dialog, "Iniciar cobrança automatizada"));
    // The queued answer is used up when the dialog asks its question, so nothing pending means
    // that it was asked.
    ASSERT_TRUE(waitUntil([&] { return !answers().hasPending(DiaryFinancialDialog::runningKey); }));
    // The second press reaches the service as well: it is the service's reply that tells the
    // collection is running, not a check made before sending.
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/automations").size(), 2u);
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isStarting(); }));
    EXPECT_TRUE(dialog->startButton()->isEnabled());

    // A collection task about the patient, made from the quick task dialog; this dialog stays open.
    ASSERT_TRUE(click(dialog, "Criar tarefa"));
    QuickTaskFormDialog* task = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (task = visibleDialog<QuickTaskFormDialog>()) != nullptr; }));
    // Nothing is typed in the form, so the title and the description sent must be the ones this
    // dialog filled in.
    ASSERT_TRUE(click(task, "Criar"));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/tasks").empty(); }));
    // Takes the latest request, which the wait above has made sure exists.
    const QJsonObject sent = service().requestsTo("POST", "/v1/tasks").back().json().toObject();
    EXPECT_EQ(sent.value(u"title"), "Cobrança: Maria Aparecida da Silva");
    // The amount and the author depend on the data and the user, so only the fixed middle of the
    // text is checked here; DiaryFinancialRules covers the full sentence.
    EXPECT_TRUE(sent.value(u"description").toString().contains(" referente ao débito "))
        << sent.value(u"description").toString().toStdString();
    // The task keeps the way back to where it came from: this patient's record, on the financial
    // tab.
    EXPECT_EQ(sent.value(u"origin").toObject().value(u"route"), "/pacientes/1/prontuario?tab=financeiro");
    EXPECT_TRUE(dialog->isVisible());
}

// A start whose answer was lost is told as unknown; pressed again it goes under its first key, so the service
// answers the start it did.
TEST_F(DiaryDialogsTest, FinancialStartPressedAgainAfterALostAnswerKeepsItsKey)
{
    DiaryFinancialDialog* dialog = openFinancial("1");
    ASSERT_TRUE(dialog);
    service().injectFault("POST", "/v1/patients/{id}/automations", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(dialog, "Iniciar cobrança automatizada"));
    waitForNotice(ErrorTexts::unconfirmedSave);
    // The button is disabled while a start runs, so the second click has to wait until it is
    // enabled again.
    ASSERT_TRUE(waitUntil([dialog] { return dialog->startButton()->isEnabled(); }));
    ASSERT_TRUE(click(dialog, "Iniciar cobrança automatizada"));
    waitForNotice("Cobrança automatizada ativada para Maria Aparecida da Silva.");
    // One key for each request, in the order they were sent.
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", "/v1/patients/1/automations"));
    ASSERT_EQ(keys.size(), 2);
    // Two requests without a key would compare equal, so the first key must not be empty.
    EXPECT_FALSE(keys.front().isEmpty());
    EXPECT_EQ(keys.back(), keys.front()) << "the retry drew a new key";
}

TEST_F(DiaryDialogsTest, FinancialFailuresAreTold)
{
    // An unreadable collection is no collection; an unreadable list is an error in its place.
    service().replace("GET", "/v1/patients/{id}/automations", FakeAnswer::json(QJsonObject(), 500));
    // The start is refused with a message, which has to show up in the notice after the fixed
    // words.
    service().replace("POST", "/v1/patients/{id}/automations",
        FakeAnswer::json(QJsonObject { { "message", "Cobrança indisponível" } }, 422));
    DiaryFinancialDialog* dialog = openFinancial("1");
    ASSERT_TRUE(dialog);
    // The status of the collection could not be read, yet the dialog opened and its start button
    // still works.
    EXPECT_FALSE(dialog->automationLine()->isVisible());
    ASSERT_TRUE(click(dialog, "Iniciar cobrança automatizada"));
    waitForNotice("Erro ao ativar a cobrança: Cobrança indisponível");
    ASSERT_TRUE(waitUntil([dialog] { return dialog->startButton()->isEnabled(); }));
    dialog->reject();
    // openFinancial searches for a visible dialog of this type, so the first one must be gone
    // before the second is opened.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<DiaryFinancialDialog>() == nullptr; }));

    service().replace(
        "GET", "/v1/financial/entries", FakeAnswer::json(QJsonObject { { "message", "Financeiro fora do ar" } }, 422));
    dialog = openFinancial("1");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->errorLabel()->isVisible());
    EXPECT_EQ(dialog->errorLabel()->text(), "Erro ao carregar o financeiro: Financeiro fora do ar");
    EXPECT_FALSE(button(dialog, "Criar tarefa")->isEnabled()) << "no task about a debt that could not be read";
    // Starting the collection does not need the list of entries, so it stays possible while the
    // task button is disabled.
    EXPECT_TRUE(dialog->startButton()->isEnabled());
}

TEST_F(DiaryDialogsTest, AutomationSummaryOnTheClinicClock)
{
    // 02:30 UTC on the 16th is 23:30 of the 15th at the clinic.
    EXPECT_EQ(
        automationSummary(record({ { "started_at", "2026-12-16T02:30:00Z" },
            { "started_by", QJsonObject { { "name", "Ana" } } }, { "attempt_number", 2 }, { "max_attempts", 5 } })),
        "Ativado em 15/12/2026 23:30 por Ana, tentativa 2/5.");
    // A record without fields still gives a full sentence: an unknown date, nobody named as the
    // starter, and attempt 1 of 4.
    EXPECT_EQ(automationSummary(record({})), "Ativado em data desconhecida por automaticamente, tentativa 1/4.");
}

TEST_F(DiaryDialogsTest, LegalRetryAfterAFailedSendReusesTheContractsItMade)
{
    DiaryLegalDialog* dialog = openLegal("1");
    ASSERT_TRUE(dialog);
    // The rows follow the order in which the service lists the templates. The creation order
    // checked further down is this one.
    EXPECT_EQ(titles(dialog->list()),
        QStringList({ "Termo de consentimento para clareamento", "Contrato de tratamento ortodôntico",
            "Termo de uso de imagem" }));
    EXPECT_FALSE(dialog->sendButton()->isEnabled());
    tick(dialog->list(), "Termo de uso de imagem");
    tick(dialog->list(), "Termo de consentimento");
    EXPECT_EQ(dialog->sendButton()->text(), "Enviar (2)");

    // The second single send is refused.
    int sends = 0;
    bool turningWhileSent = false;
    // The busy icon is a child object of the button, found by its type. It is asserted because the
    // replaced answer reads it on each send.
    const auto* busy = dialog->sendButton()->findChild<BusyButtonIcon*>();
    ASSERT_TRUE(busy);
    // Samples the icon at the moment a send arrives. The counter goes up with each one, so the
    // first and the third succeed and the second is refused.
    service().replace("POST", "/v1/patients/{id}/contracts/{contractId}/send",
        [&sends, &turningWhileSent, busy](const RecordedRequest&) {
            turningWhileSent = busy->isBusy();
            return ++sends == 2 ? FakeAnswer::json(QJsonObject { { "message", "WhatsApp desconectado" } }, 422)
                                : FakeAnswer::json(QJsonObject { { "message", "ok" } });
        });
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(int(SignatureDelivery::send)));
    ASSERT_TRUE(click(dialog, "Enviar (2)"));
    waitForNotice("Erro ao enviar: WhatsApp desconectado");
    // The notice can appear before the round is over, and the state below is only settled once it
    // is.
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isSending(); }));
    EXPECT_TRUE(turningWhileSent) << "the send icon turns while the documents go out";
    EXPECT_FALSE(busy->isBusy());
    // One contract for each ticked template was made before the refusal.
    const auto created = service().requestsTo("POST", "/v1/patients/1/contracts");
    ASSERT_EQ(created.size(), 2u);
    // In the templates' order, whatever the order of ticking.
    EXPECT_EQ(created[0].json().toObject().value("template_id").toInt(), 601);
    // The layout number is the one that belongs to template 603, so the second contract is that
    // template's, although it was ticked first.
    EXPECT_EQ(created[1].json().toObject().value("print_template_id").toInt(), 504);
    EXPECT_EQ(dialog->ticked(), QStringList { "603" }) << "what went out is unticked";

    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(int(SignatureDelivery::send)));
    ASSERT_TRUE(click(dialog, "Enviar (1)"));
    waitForNotice("Documento enviado para assinatura.");
    // The count is still 2: the contract made for 603 in the first round is sent again instead of
    // being made anew.
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/contracts").size(), 2u) << "no duplicate contract";
    // 601 accepted, 603 refused, 603 accepted.
    EXPECT_EQ(sends, 3);
    EXPECT_TRUE(dialog->ticked().isEmpty());
}

// A contract or a send whose answer was lost may be done: it is told as not known, and the retry goes under
// the same key, so the patient has one contract and one message of it.
TEST_F(DiaryDialogsTest, LegalWriteWhoseAnswerWasLostIsRetriedUnderItsKey)
{
    DiaryLegalDialog* dialog = openLegal("1");
    ASSERT_TRUE(dialog);
    tick(dialog->list(), "Termo de uso de imagem");
    // The first round loses the answer to the contract's creation. The second repeats the creation
    // under its key, gets the answer, and then loses the one to the send. The press after the loop
    // sends again without creating, which makes two requests of each kind in all.
    for (const QString& path : { QStringLiteral("/v1/patients/{id}/contracts"),
             QStringLiteral("/v1/patients/{id}/contracts/{contractId}/send") }) {
        SCOPED_TRACE(path.toStdString());
        service().injectFault("POST", path, FakeFault { FakeFault::Kind::dropAfterWork });
        // Counted before the click, so the check below sees exactly one fresh read for this round.
        const size_t reads = service().requestsTo("GET", "/v1/patients/1/contracts").size();
        answers().answerNext(AppChoiceDialog::dialogKey, QVariant(int(SignatureDelivery::send)));
        ASSERT_TRUE(click(dialog, "Enviar (1)"));
        waitForNotice(ErrorTexts::unconfirmedSave);
        ASSERT_TRUE(waitUntil([dialog] { return !dialog->isSending(); }));
        EXPECT_EQ(dialog->ticked(), QStringList { "603" });
        EXPECT_EQ(service().requestsTo("GET", "/v1/patients/1/contracts").size(), reads + 1)
            << "the contracts are read again, the marks as the service holds them";
    }
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(int(SignatureDelivery::send)));
    ASSERT_TRUE(click(dialog, "Enviar (1)"));
    waitForNotice("Documento enviado para assinatura.");
    // True for exactly two requests with the same key, when that key is not empty. The size is
    // tested first, so the indexing after it is valid.
    const auto sameKey = [](const std::vector<RecordedRequest>& sent) {
        return sent.size() == 2 && !sent[0].header("Idempotency-Key").isEmpty()
            && sent[0].header("Idempotency-Key") == sent[1].header("Idempotency-Key");
    };
    EXPECT_TRUE(sameKey(service().requestsTo("POST", "/v1/patients/1/contracts")));
    // A send's path contains the id the service gave the new contract, which the test does not
    // know, so the requests are filtered by the shape of the path.
    std::vector<RecordedRequest> sends;
    for (const RecordedRequest& request : service().requests()) {
        if (request.method == "POST" && request.path.endsWith(u"/send") && request.path.contains(u"/contracts/"))
            sends.push_back(request);
    }
    EXPECT_TRUE(sameKey(sends));
}

// The demo's switch refuses the sending itself: the contract made stays for the retry once it is off.
TEST_F(DiaryDialogsTest, LegalDemoSwitchRefusesTheSending)
{
    // Asserted, because if the switch were not stored the send would succeed and the test would
    // not reach the case it is about.
    ASSERT_TRUE(devService().store().update("contract_demo_switches", "contracts", { { "fail_send", true } }));
    DiaryLegalDialog* dialog = openLegal("1");
    ASSERT_TRUE(dialog);
    tick(dialog->list(), "Termo de uso de imagem");
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(int(SignatureDelivery::send)));
    ASSERT_TRUE(click(dialog, "Enviar (1)"));
    waitForNotice(QString::fromUtf8("Erro ao enviar: Envio recusado pela demonstração."));
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isSending(); }));
    // The refusal concerns the sending alone: the contract had already been made.
    ASSERT_EQ(service().requestsTo("POST", "/v1/patients/1/contracts").size(), 1u);

    ASSERT_TRUE(devService().store().update("contract_demo_switches", "contracts", { { "fail_send", false } }));
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(int(SignatureDelivery::send)));
    ASSERT_TRUE(click(dialog, "Enviar (1)"));
    waitForNotice("Documento enviado para assinatura.");
    // Still the one creation from before the refusal, so the retry sent the contract it already
    // had.
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/contracts").size(), 1u) << "no duplicate contract";
}

TEST_F(DiaryDialogsTest, LegalBundlesSignsHereAndMarksWhatWaits)
{
    // Set before the dialog opens. With bundling on, the two documents below go out together under
    // one link and in one batch request.
    devService().store().update("contract_messages", "1", { { "bundle_documents", true } });
    DiaryLegalDialog* dialog = openLegal("5");
    ASSERT_TRUE(dialog);
    // This patient starts with a contract waiting on the third template and none waiting on the
    // first, which is the row that changes later.
    EXPECT_EQ(dialog->list()->badgeAt(2), "Aguardando assinatura");
    EXPECT_TRUE(dialog->list()->badgeAt(0).isEmpty());
    tick(dialog->list(), "Termo de consentimento");
    tick(dialog->list(), "Contrato de tratamento");
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(int(SignatureDelivery::send)));
    ASSERT_TRUE(click(dialog, "Enviar (2)"));
    waitForNotice("Documentos enviados em um único link.");
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/5/contracts/batch-send").size(), 1u);

    // Signed here: the in-person page opens and the marks are read again.
    const size_t reads = service().requestsTo("GET", "/v1/patients/5/contracts").size();
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isSending(); }));
    tick(dialog->list(), "Termo de consentimento");
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(int(SignatureDelivery::signNow)));
    // An empty answer closes the signing page without a signature.
    answers().answerNext(InPersonSignDialog::dialogKey, std::nullopt);
    ASSERT_TRUE(click(dialog, "Enviar (1)"));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/patients/5/contracts").size() > reads; }));
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isSending(); }));
    // One document alone does not go by the batch route.
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/5/contracts/batch-sign-in-person").size(), 0u);
    // The contract exists and nobody has signed it, so the first row, unmarked at the start, now
    // shows the pill.
    EXPECT_EQ(dialog->list()->badgeAt(0), "Aguardando assinatura");
    settleLayouts();
    grabToPng(dialog, "diary_legal_dialog");
}

TEST_F(DiaryDialogsTest, LegalTemplateNamesWrapBesideTheirMark)
{
    // A name longer than the row, beside the pill of a contract waiting for the patient.
    devService().store().update("term_contract_templates", "601",
        { { "name", "Termo de consentimento livre e esclarecido para clareamento dental de consultório" } });
    DiaryLegalDialog* dialog = openLegal("1");
    ASSERT_TRUE(dialog);
    DiaryCheckList* list = dialog->list();
    // -1 stands for a row that was not found; the assertions after the loop stop the test before
    // it could be used as an index.
    int longRow = -1;
    int shortRow = -1;
    for (int row = 0; row < list->rowCount(); ++row) {
        if (list->textAt(row).startsWith("Termo de consentimento"))
            longRow = row;
        // Compares the whole text, so this row has a single line and can serve as the height to
        // measure against.
        if (list->textAt(row) == "Termo de uso de imagem")
            shortRow = row;
    }
    ASSERT_GE(longRow, 0);
    ASSERT_GE(shortRow, 0);
    settleLayouts();
    // visualRect gives the row's height as laid out, so it is read after the layouts have settled.
    // Comparing two rows avoids a fixed pixel height, which would change with the font.
    const int longHeight = list->visualRect(list->model()->index(longRow, 0)).height();
    const int shortHeight = list->visualRect(list->model()->index(shortRow, 0)).height();
    EXPECT_GT(longHeight, shortHeight) << "the whole name on two lines rather than cut";
    grabToPng(dialog, QStringLiteral("diary_legal_dialog_names"));
}

TEST_F(DiaryDialogsTest, LegalWithoutTheSigningRightOnlyTicks)
{
    // The user is changed before the dialog opens. The only permission left is to read medical
    // records.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "medical_records.read" } } });
    DiaryLegalDialog* dialog = openLegal("1");
    ASSERT_TRUE(dialog);
    tick(dialog->list(), "Termo de uso de imagem");
    EXPECT_EQ(dialog->sendButton()->text(), "Enviar (1)");
    // One row is ticked and counted, so it is the missing right that keeps the button disabled,
    // not an empty selection.
    EXPECT_FALSE(dialog->sendButton()->isEnabled());
}

} // namespace
