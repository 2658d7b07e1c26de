/*
 * Drives the dialog that narrows who may see a document folder, from opening through saving to the
 * FormDialogEnd its caller receives. The fixture starts the dialog's coroutine and keeps the task
 * in pending, so a test can work on the visible dialog while the caller's side still waits, and
 * read the result afterwards with waitForTask. Answers come from a fake service whose routes are
 * replaced or given faults before the request that should meet them. The recorded PUT requests
 * then show what was sent and under which key.
 */
#include "core/api/error_texts.h"
#include "core/diagnostics/error_message.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "features/patient_documents/document_viewers_dialog.h"

#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

class DocumentViewersDialogTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1024, 700);
        session();
    }

    // Starts show() without awaiting it, then waits for the dialog to appear and for its team to
    // have loaded or failed. The expectations do not end the test, so a dialog that never appeared
    // comes back as null and callers assert on it first.
    DocumentViewersDialog* open()
    {
        // Kept in the fixture because the result is read only after the test has closed the
        // dialog.
        pending = std::make_unique<QCoro::Task<FormDialogEnd>>(
            DocumentViewersDialog::show(&window(), QStringLiteral("f-exames"), QStringLiteral("Pedidos de exame")));
        DocumentViewersDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<DocumentViewersDialog>()) != nullptr; }));
        EXPECT_TRUE(waitUntil([&] { return dialog && !dialog->isLoading(); }));
        return dialog;
    }

    // Empty until a test starts the dialog. waitForTask moves the task out at the end, so it can
    // be awaited once.
    std::unique_ptr<QCoro::Task<FormDialogEnd>> pending;
};

// Salvar is pressed three times: one press meets a 500, two lose their answers after the service
// did the work. The dialog must stay open with 2 and 3 marked throughout, and reject() must then
// report unconfirmed, since the folder may already be narrowed.
TEST_F(DocumentViewersDialogTest, MarkingPeopleNarrowsTheFolderAndTheDialogClosesOnlyAfterTheSave)
{
    DocumentViewersDialog* dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Quem pode ver Pedidos de exame")));
    EXPECT_TRUE(dialog->hint()->text().startsWith(QStringLiteral("Todo mundo da clínica está vendo.")));
    dialog->setMarked({ 2, 3 });
    EXPECT_EQ(
        dialog->hint()->text(), QStringLiteral("Só quem está marcado vê, além de quem criou e da direção da clínica."));
    settleLayouts();
    grabToPng(dialog, "document_viewers_1024");

    service().replace("PUT", "/v1/document-folders/{id}/viewers", FakeAnswer::json(QJsonObject {}, 500));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Não consegui salvar. Tente de novo.")); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->marked(), (QList<qint64> { 2, 3 }));
    const auto puts = service().requestsTo("PUT", "/v1/document-folders/f-exames/viewers");
    // Asserted, because front() below needs at least one request.
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts.front().json().toObject().value(u"user_ids").toArray(), (QJsonArray { 2, 3 }));

    // The folder may have been narrowed although no answer came back: not told as a failure, and the retry goes
    // under the lost write's key. Left then, the caller hears the folder may have changed.
    service().replace("PUT", "/v1/document-folders/{id}/viewers", FakeAnswer::json(QJsonObject {}));
    // Two faults for the two presses of the loop, so neither gets an answer.
    service().injectFault("PUT", "/v1/document-folders/{id}/viewers", { FakeFault::Kind::dropAfterWork }, 2);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Read before the press: 1 in the first pass, 2 in the second. The wait below therefore
        // ends on the new request and not on an old one.
        const qsizetype sent = service().requestsTo("PUT", "/v1/document-folders/f-exames/viewers").size();
        ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Salvar")));
        ASSERT_TRUE(waitUntil([&] {
            return service().requestsTo("PUT", "/v1/document-folders/f-exames/viewers").size() > size_t(sent)
                && !dialog->isSaving();
        }));
    }
    EXPECT_TRUE(notices().contains(ErrorTexts::unconfirmedSave));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->marked(), (QList<qint64> { 2, 3 }));
    // Key 0 belongs to the 500, key 1 to the first lost answer, key 2 to its retry. The repeated
    // key lets the service recognise the same save.
    const QList<QByteArray> keys
        = idempotencyKeys(service().requestsTo("PUT", "/v1/document-folders/f-exames/viewers"));
    ASSERT_EQ(keys.size(), 3);
    EXPECT_NE(keys.at(1), keys.at(0)) << "a refusal ends the action";
    EXPECT_EQ(keys.at(2), keys.at(1)) << "the retry after the lost answer keeps its key";
    dialog->reject();
    EXPECT_EQ(waitForTask(std::move(*pending)), FormDialogEnd::unconfirmed);
}

// While the team travels the dialog shows a turning ring, neither a text nor the chooser; the chooser then
// carries the person mark.
TEST_F(DocumentViewersDialogTest, ARingShowsWhileTheTeamLoads)
{
    using namespace std::chrono_literals;
    // The delay holds the team request open long enough to look at the loading state.
    service().injectFault("GET", "/v1/access/members", { FakeFault::Kind::late, 3000ms });
    // Started here and not through open(), which would wait until loading is over.
    pending = std::make_unique<QCoro::Task<FormDialogEnd>>(
        DocumentViewersDialog::show(&window(), QStringLiteral("f-exames"), QStringLiteral("Pedidos de exame")));
    DocumentViewersDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<DocumentViewersDialog>()) != nullptr; }));
    ASSERT_TRUE(dialog->isLoading());
    EXPECT_TRUE(dialog->spinner()->isVisible());
    EXPECT_FALSE(dialog->hint()->isVisible());
    EXPECT_FALSE(shows(dialog, QStringLiteral("Carregando…")));
    EXPECT_FALSE(dialog->chooser()->isVisible());
    EXPECT_FALSE(button(dialog, QStringLiteral("Salvar"))->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !dialog->isLoading(); }));
    EXPECT_FALSE(dialog->spinner()->isVisible());
    EXPECT_TRUE(dialog->hint()->isVisible());
    EXPECT_TRUE(dialog->chooser()->isVisible());
    // Drawn the same once the person mark is set again: it was the mark already.
    const QImage shown = dialog->chooser()->grab().toImage();
    dialog->chooser()->setIcon(AppIconKind::person);
    EXPECT_EQ(dialog->chooser()->grab().toImage(), shown) << "the chooser's mark is a person";
    dialog->reject();
    EXPECT_EQ(waitForTask(std::move(*pending)), FormDialogEnd::left);
}

// A failed load ends the loading state too, so open() returns as usual. Salvar stays disabled
// because without the team there is nobody to choose from.
TEST_F(DocumentViewersDialogTest, ATeamThatDoesNotLoadLeavesOnlyCancel)
{
    service().replace("GET", "/v1/access/members", FakeAnswer::json(QJsonObject {}, 500));
    DocumentViewersDialog* dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->hint()->text(), QStringLiteral("Não consegui carregar a equipe. Tente de novo."));
    EXPECT_FALSE(dialog->chooser()->isVisible());
    EXPECT_FALSE(dialog->spinner()->isVisible());
    EXPECT_FALSE(button(dialog, QStringLiteral("Salvar"))->isEnabled());
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    EXPECT_EQ(waitForTask(std::move(*pending)), FormDialogEnd::left);
}

} // namespace
