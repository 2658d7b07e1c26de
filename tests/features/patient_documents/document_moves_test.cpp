// Moving a document between the record's tabs and deciding deletion requests, against the demo clinic.

#include "core/diagnostics/error_message.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "features/patient_documents/document_deletion_requests.h"
#include "features/patient_documents/models/document_tab_types.h"
#include "features/patient_documents/move_document_to_tab.h"
#include "features/patient_documents/widgets/deletion_reason_dialog.h"
#include "features/patient_documents/widgets/move_document_dialog.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Lets the tests write document types as JSON text. Malformed text gives an empty list and not an
// error, so a typo in a literal shows up as missing tabs.
QList<QJsonObject> typesOf(const char* json)
{
    QList<QJsonObject> types;
    for (const QJsonValue& value : QJsonDocument::fromJson(json).array())
        types.append(value.toObject());
    return types;
}

// Reduces types to their ids so that order and membership are compared together; a type without an
// id would appear as an empty string.
QStringList idsOf(const QList<QJsonObject>& types)
{
    QStringList ids;
    for (const QJsonObject& type : types)
        ids.append(type.value("id").toString());
    return ids;
}

TEST(DocumentTabTypesTest, OffersEveryOtherTabInTabOrder)
{
    // The order is scrambled on purpose: "outros" comes first here but is expected last, and
    // "exames" stands before "prescricao" but is expected after it. "modelos" is not a tab and is
    // never offered, and the two "laudo" types show that one tab slug can hold several types.
    const auto types = typesOf(R"([
        {"id": "o", "slug": "outros", "name": "Outros"}, {"id": "x", "slug": "exames", "name": "Exames"},
        {"id": "p", "slug": "prescricao", "name": "Receitas"}, {"id": "z", "slug": "modelos", "name": "Modelos"},
        {"id": "l1", "slug": "laudo", "name": "Laudos"}, {"id": "l2", "slug": "laudo", "name": "Laudos B"}])");
    // Each row gives the document's current type id, the name expected for it and the ids expected
    // on offer. A null currentName means that no current tab is expected.
    const struct
    {
        const char* current;
        const char* currentName;
        QStringList offered;
    } cases[] = {
        { "x", "Exames", { "p", "l1", "l2", "o" } },
        { "l2", "Laudos B", { "p", "x", "l1", "o" } },
        // A type outside the tabs is no tab at all: everything is offered.
        { "z", nullptr, { "p", "x", "l1", "l2", "o" } },
        { "", nullptr, { "p", "x", "l1", "l2", "o" } },
    };
    for (const auto& c : cases) {
        const DocumentTabChoice choice = documentTabChoice(types, QString::fromLatin1(c.current));
        // The current type is left out by its id, not by its slug: for l2 the other "laudo" type,
        // l1, is still offered.
        EXPECT_EQ(idsOf(choice.offered), c.offered) << c.current;
        // A missing current type and a null expected name both turn into an empty string, so one
        // comparison serves both kinds of case.
        EXPECT_EQ(choice.current ? choice.current->value("name").toString() : QString(),
            c.currentName ? QString::fromUtf8(c.currentName) : QString())
            << c.current;
    }
    // The question has two wordings, one naming the current tab and one for a document that is in
    // no tab, which is passed as nullopt.
    EXPECT_EQ(documentTabQuestion("Hemograma", documentTabChoice(types, "x").current),
        "\"Hemograma\" está em Exames. Escolha a aba certa:");
    EXPECT_EQ(documentTabQuestion("Hemograma", std::nullopt),
        "\"Hemograma\" não está em nenhuma aba. Escolha onde ele fica:");
}

// Runs the moves and decisions in a 1024 by 700 window; tests about tight space shrink it further.
class DocumentMovesTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1024, 700);
        session();
    }
};

// An exam request warns that its open request goes along; the chosen tab's type is what is saved.
TEST_F(DocumentMovesTest, AnExamRequestMovesWithItsNoteShown)
{
    // The document's own type has the "exames" slug, which brings up the note about the open
    // request. The "laudo" type has no name, so its row has to fall back to "Aba".
    const auto types = typesOf(R"([{"id": "dt-exames", "slug": "exames", "name": "Pedido de exames"},
        {"id": "dt-dieta", "slug": "dieta", "name": "Dieta"}, {"id": "dt-laudo", "slug": "laudo"}])");
    // Built directly and not through moveDocumentToTab, so its texts and rows can be inspected
    // without a running task.
    auto* dialog
        = new MoveDocumentDialog(&window(), QStringLiteral("Hemograma"), documentTabChoice(types, "dt-exames"));
    dialog->show();
    EXPECT_TRUE(shows(dialog, "O pedido de exame em aberto deste documento sai junto."));
    EXPECT_TRUE(shows(dialog, "\"Hemograma\" está em Pedido de exames. Escolha a aba certa:"));
    QStringList labels;
    for (QPushButton* row : dialog->typeButtons())
        labels.append(row->text());
    EXPECT_EQ(labels, (QStringList { "Dieta", "Aba" }));
    for (QPushButton* row : dialog->typeButtons())
        EXPECT_EQ(row->property("iconName").toString(), "drive_file_move") << row->text().toStdString();
    grabToPng(dialog, "move_document_1024");
    dialog->close();

    // The moved document is given the exam type, so that tab is left out of the rows and the row
    // numbers are predictable.
    service().replace("GET", "/v1/documents/{id}",
        FakeAnswer::json(QJsonObject { { "document",
            QJsonObject { { "id", 1 }, { "title", "Hemograma" }, { "document_type_id", "dt-exames" } } } }));
    // The demo's tabs but "Pedido de exames": Prescrição, Dieta, ...
    answers().answerNext(MoveDocumentDialog::dialogKey, QVariant(1));
    // The queued answer is a row index, not an id. With the exam tab left out, row 0 is Prescrição
    // and row 1 is Dieta, so the saved type has to be dt-dieta.
    EXPECT_TRUE(waitForTask(moveDocumentToTab(&window(), QStringLiteral("1"))));
    const auto sent = service().requestsTo("PUT", "/v1/documents/1");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().json().toObject().value("document_type_id").toString(), "dt-dieta");
    EXPECT_TRUE(notices().contains("Documento movido para Dieta."));
}

// A tab whose type has no name is offered as "Aba", and the move is told with that name too.
TEST_F(DocumentMovesTest, AMoveToATabWithoutANameIsToldAsTheRowShowedIt)
{
    // With just two types and the document in the first, a single row remains, the nameless
    // "laudo" one.
    service().replace("GET", "/v1/document-types",
        FakeAnswer::json(QJsonObject { { "document_types",
            QJsonArray { QJsonObject { { "id", "dt-exames" }, { "slug", "exames" }, { "name", "Pedido de exames" } },
                QJsonObject { { "id", "dt-laudo" }, { "slug", "laudo" } } } } }));
    service().replace("GET", "/v1/documents/{id}",
        FakeAnswer::json(QJsonObject { { "document",
            QJsonObject { { "id", 1 }, { "title", "Hemograma" }, { "document_type_id", "dt-exames" } } } }));
    // Row 0 is that nameless tab; the saved id and the notice below both have to come from it.
    answers().answerNext(MoveDocumentDialog::dialogKey, QVariant(0));
    EXPECT_TRUE(waitForTask(moveDocumentToTab(&window(), QStringLiteral("1"))));
    const auto sent = service().requestsTo("PUT", "/v1/documents/1");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().json().toObject().value("document_type_id").toString(), "dt-laudo");
    EXPECT_TRUE(notices().contains("Documento movido para Aba.")) << notices().join(u'|').toStdString();
}

TEST_F(DocumentMovesTest, OnALowWindowTheRowsScrollAndCancelStays)
{
    resizeWindow(1024, 380);
    // Six types with t0 as the current one leave five rows, too many for a window 380 pixels high.
    // "Outros" is placed before "Pedido de exames" so that the last row tells tab order from input
    // order.
    const auto types = typesOf(R"([{"id": "t0", "slug": "receita", "name": "Receita"},
        {"id": "t1", "slug": "dieta", "name": "Dieta"}, {"id": "t2", "slug": "laudo", "name": "Laudo"},
        {"id": "t3", "slug": "atestado", "name": "Atestado"}, {"id": "t4", "slug": "outros", "name": "Outros"},
        {"id": "t5", "slug": "exames", "name": "Pedido de exames"}])");
    auto* dialog = new MoveDocumentDialog(&window(), QStringLiteral("Hemograma"), documentTabChoice(types, "t0"));
    // Closing the dialog at the end of the test also deletes it, so it must not be touched after
    // close().
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    // Sizes and scroll ranges mean little until the dialog has its real size, so the geometry
    // checks wait for it.
    waitUntilSized(dialog, std::chrono::seconds(2));
    EXPECT_LE(dialog->frameGeometry().height(), 380);
    QScrollBar* bar = dialog->scrollArea()->verticalScrollBar();
    // A maximum above zero means the rows are taller than the visible part, so there really is
    // something to scroll.
    EXPECT_GT(bar->maximum(), 0);
    const QAbstractButton* cancel = button(dialog, QStringLiteral("Cancelar"));
    ASSERT_TRUE(cancel);
    // Maps the button's bottom edge into dialog coordinates: "Cancelar" must be visible without
    // scrolling, however many rows there are.
    EXPECT_LE(cancel->mapTo(dialog, QPoint(0, cancel->height())).y(), dialog->height());
    grabToPng(dialog, "move_document_low_window");
    bar->setValue(bar->maximum());
    QPushButton* last = dialog->typeButtons().constLast();
    const QWidget* viewport = dialog->scrollArea()->viewport();
    // After scrolling to the end the whole last row must lie inside the viewport, not just its
    // upper part.
    EXPECT_TRUE(viewport->rect().contains(QRect(last->mapTo(viewport, QPoint(0, 0)), last->size())));
    EXPECT_EQ(last->text().toStdString(), "Outros") << "the tabs in their order, others last";
    dialog->close();
}

TEST_F(DocumentMovesTest, AFailedLoadOrSaveMovesNothing)
{
    // The types cannot be loaded, so the flow has to stop before asking: it answers false, tells
    // the error and leaves no move dialog pending.
    service().replace("GET", "/v1/document-types", FakeAnswer::json(QJsonObject {}, 500));
    EXPECT_FALSE(waitForTask(moveDocumentToTab(&window(), QStringLiteral("1"))));
    EXPECT_TRUE(notices().contains("Erro ao abrir o documento."));
    EXPECT_FALSE(answers().hasPending(MoveDocumentDialog::dialogKey));

    service().replace("GET", "/v1/document-types",
        FakeAnswer::json(QJsonObject { { "document_types",
            QJsonArray { QJsonObject { { "id", "dt-laudo" }, { "slug", "laudo" }, { "name", "Laudo" } } } } }));
    // The service refuses the save with a message of its own, and that message is what the user is
    // shown.
    service().replace(
        "PUT", "/v1/documents/{id}", FakeAnswer::json(QJsonObject { { "message", "Documento bloqueado." } }, 409));
    answers().answerNext(MoveDocumentDialog::dialogKey, QVariant(0));
    EXPECT_FALSE(waitForTask(moveDocumentToTab(&window(), QStringLiteral("1"))));
    // Exactly one PUT, so a refused save is not sent again behind the user's back.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/documents/1").size(), 1u);
    EXPECT_TRUE(notices().contains("Documento bloqueado.")) << notices().join(" | ").toStdString();

    // A move whose answer was lost may have been done: told as unconfirmed, and the caller reads again.
    service().injectFault("PUT", "/v1/documents/{id}", { FakeFault::Kind::dropAfterWork });
    service().replace("PUT", "/v1/documents/{id}", FakeAnswer::json(QJsonObject { { "document", QJsonObject {} } }));
    answers().answerNext(MoveDocumentDialog::dialogKey, QVariant(0));
    // True here means that the caller should reload, not that the move is known to have worked;
    // the refusal above, which surely changed nothing, gives false.
    EXPECT_TRUE(waitForTask(moveDocumentToTab(&window(), QStringLiteral("1"))));
    EXPECT_TRUE(notices().contains(ErrorTexts::unconfirmedSave)) << notices().join(" | ").toStdString();
}

// The reason dialog fits a small window with its button on screen, and answers the reason trimmed.
TEST_F(DocumentMovesTest, TheReasonDialogFitsAndAnswersTheReasonTrimmed)
{
    // Created without a coroutine around it; its answer is read from resultValue() after the
    // button is clicked.
    auto* dialog = new DeletionReasonDialog(&window(), QStringLiteral("Solicitar exclusão do documento"),
        QStringLiteral("Passadas 24 horas, o documento só sai do prontuário com aprovação."));
    dialog->show();
    settleLayouts();
    grabToPng(dialog, "deletion_reason_1024");
    EXPECT_TRUE(window().geometry().contains(dialog->frameGeometry()));
    // Spaces at both ends and a line break: all of it has to go, while the space between the two
    // words stays.
    dialog->reasonField()->setPlainText(QStringLiteral("  Paciente errado \n"));
    dialog->requestButton()->click();
    EXPECT_EQ(dialog->resultValue().toString(), "Paciente errado");
    // The click accepts the dialog but does not delete it, so its result can still be read above
    // and it is freed here.
    delete dialog;
}

// The last argument picks the decision: false posts to the deny address, true to the approve
// address. The returned value tells the caller whether the data may have changed.
TEST_F(DocumentMovesTest, DecidingARequestTellsTheOutcome)
{
    // The demo has no request 77: the refusal is told, nothing changed.
    EXPECT_FALSE(waitForTask(decideDocumentDeletion(&window(), QStringLiteral("77"), false)));
    // The request did reach the service, so the false answer comes from its refusal and not from a
    // check made beforehand.
    EXPECT_EQ(service().requestsTo("POST", "/v1/document-deletion-requests/77/deny").size(), 1u);
    EXPECT_FALSE(notices().isEmpty());

    // An empty 204 is enough for success; the notice does not depend on a body.
    service().replace("POST", "/v1/document-deletion-requests/{id}/deny", FakeAnswer::empty(204));
    EXPECT_TRUE(waitForTask(decideDocumentDeletion(&window(), QStringLiteral("5"), false)));
    EXPECT_TRUE(notices().contains("Solicitação negada."));

    // An approval whose answer is lost may have moved the document: told as unconfirmed, and read again.
    service().replace("POST", "/v1/document-deletion-requests/{id}/approve", FakeAnswer::empty(204));
    service().injectFault("POST", "/v1/document-deletion-requests/{id}/approve", { FakeFault::Kind::dropAfterWork });
    EXPECT_TRUE(waitForTask(decideDocumentDeletion(&window(), QStringLiteral("5"), true)));
    EXPECT_TRUE(notices().contains(ErrorTexts::unconfirmedSave));
    // The lost answer must not be told as a success as well, since the document may or may not be
    // in the bin.
    EXPECT_FALSE(notices().contains("Exclusão aprovada. O documento foi para a lixeira."));
}

} // namespace
