// The clinic's record templates as a manager keeps them: placeholder rows while they load, the built-in
// anamnesis beside the stored ones with the count badge, a new template refused without a name or text and then saved
// for every record type, a deletion that asks first, and row buttons that take one click while their request runs.

#include "core/api/error_texts.h"
#include "core/diagnostics/error_message.h"
#include "core/rich_text/rich_text_content.h"
#include "core/state/provider_scope.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "core/widgets/select/app_select_field.h"
#include "features/clinical_notes/widgets/record_template_form.h"
#include "features/clinical_notes/widgets/record_templates_tab.h"

#include "keyboard_focus.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

class RecordTemplatesTabTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
        tab = show(new RecordTemplatesTab);
        EXPECT_TRUE(waitUntil([this] { return !tab->isLoading() && !tab->templates().isEmpty(); }));
    }

    QString count() const { return tab->findChild<CountBadge*>("recordTemplatesCount")->label(); }
    // The button of the first stored template's row (the built-in anamnesis comes first and has none).
    QAbstractButton* firstStoredRowButton(const QString& tooltip) const
    {
        QWidget* stored = tab->findChildren<QWidget*>("recordTemplateRow").at(1);
        for (QAbstractButton* candidate : stored->findChildren<QAbstractButton*>()) {
            if (candidate->toolTip() == tooltip)
                return candidate;
        }
        return nullptr;
    }

    RecordTemplatesTab* tab = nullptr;
};

} // namespace

TEST_F(RecordTemplatesTabTest, NewTemplateNeedsANameAndTextAndServesEveryType)
{
    EXPECT_EQ(count(), "5 modelos"); // the four of the demo clinic and the built-in anamnesis
    EXPECT_TRUE(shows(tab, "Modelo do sistema — não editável"));
    grabToPng(tab, "record_templates_tab");
    QTest::mouseClick(tab->findChild<QPushButton*>("createRecordTemplate"), Qt::LeftButton);
    RecordTemplateForm* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<RecordTemplateForm>()) != nullptr; }));
    form->save();
    EXPECT_TRUE(shows(form, "Informe o nome do modelo."));
    type(form->nameField(), "Pós-operatório");
    type(form->findChild<RichTextEditor*>("recordTemplateBody")->textEdit(), "   ");
    form->save();
    EXPECT_TRUE(waitUntil([this] { return notices().contains("Escreva o texto do modelo."); }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/documents").empty());

    type(form->findChild<RichTextEditor*>("recordTemplateBody")->textEdit(), "Repouso por {{dias}} dias.");
    form->save();
    ASSERT_TRUE(waitUntil([this] { return count() == "6 modelos"; }));
    const auto sent = service().requestsTo("POST", "/v1/documents");
    ASSERT_EQ(sent.size(), 1U);
    const QJsonObject body = sent.front().json().toObject();
    EXPECT_EQ(body.value("title"), "Pós-operatório");
    EXPECT_EQ(body.value("body"), "Repouso por {{dias}} dias.");
    EXPECT_TRUE(body.value("template_type").isNull());
    EXPECT_TRUE(body.value("patient_id").isNull());
    EXPECT_EQ(body.value("document_type"), "other");
    EXPECT_EQ(body.value("status"), "published");
}

// A new template whose answer was lost may be stored: left with "Cancelar", the list is read again and shows it,
// so the user does not write it a second time.
TEST_F(RecordTemplatesTabTest, AFormLeftAfterALostAnswerReadsTheListAgain)
{
    service().injectFault("POST", "/v1/documents", { FakeFault::Kind::dropAfterWork });
    QTest::mouseClick(tab->findChild<QPushButton*>("createRecordTemplate"), Qt::LeftButton);
    RecordTemplateForm* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<RecordTemplateForm>()) != nullptr; }));
    type(form->nameField(), "Retorno");
    type(form->findChild<RichTextEditor*>("recordTemplateBody")->textEdit(), "Retorno em {{dias}} dias.");
    form->save();
    ASSERT_TRUE(waitUntil([form] { return noticesOn(*form).contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_EQ(count(), "5 modelos");
    ASSERT_TRUE(waitUntil([form] { return button(form, "Cancelar") && button(form, "Cancelar")->isEnabled(); }));
    ASSERT_TRUE(click(form, "Cancelar"));
    EXPECT_TRUE(waitUntil([this] { return count() == "6 modelos"; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/documents").size(), 1U);
}

// Placeholder rows while the list loads; a clinic without templates of its own sees the built-in one alone,
// counted in the singular; every card starts with its book and the create button carries its add icon.
TEST_F(RecordTemplatesTabTest, LoadsBehindPlaceholderRowsAndCountsTheBuiltInTemplate)
{
    service().replace("GET", "/v1/documents", FakeAnswer::hanging());
    auto* waiting = show(new RecordTemplatesTab);
    auto* placeholder = waiting->findChild<LoadingState*>("recordTemplatesLoading");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_EQ(placeholder->variant(), LoadingState::Variant::list);

    service().replace("GET", "/v1/documents", FakeAnswer::json(QJsonObject { { "documents", QJsonArray {} } }));
    tab = show(new RecordTemplatesTab);
    ASSERT_TRUE(waitUntil([this] { return !tab->isLoading() && shows(tab, "Anamnese"); }));
    EXPECT_EQ(count(), "1 modelo");
    EXPECT_EQ(tab->findChild<CountBadge*>("recordTemplatesCount")->tone(), BadgeTone::sage);
    const QList<QWidget*> rows = tab->findChildren<QWidget*>("recordTemplateRow");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_NE(qobject_cast<AppSurfaceCard*>(rows.first()), nullptr); // each template is a card
    auto* book = rows.first()->findChild<QLabel*>("recordTemplateIcon");
    ASSERT_NE(book, nullptr);
    EXPECT_FALSE(book->pixmap().isNull());
    EXPECT_TRUE(rows.first()->findChildren<QAbstractButton*>().isEmpty());
    EXPECT_FALSE(tab->findChild<QPushButton*>("createRecordTemplate")->icon().isNull());
    grabToPng(tab, "record_templates_tab_builtin_only");
}

TEST_F(RecordTemplatesTabTest, DeletionAsksFirst)
{
    const QJsonObject first = tab->templates().first();
    answers().answerNext(confirmDialogKey, false);
    waitForTask(tab->remove(first));
    EXPECT_TRUE(service().requestsTo("DELETE", u"/v1/documents/" + first.value("id").toVariant().toString()).empty());
    answers().answerNext(confirmDialogKey, true);
    waitForTask(tab->remove(first));
    EXPECT_EQ(service().requestsTo("DELETE", u"/v1/documents/" + first.value("id").toVariant().toString()).size(), 1U);
    EXPECT_TRUE(waitUntil([this] { return count() == "4 modelos"; }));
}

// A deletion whose answer was lost may be done: told as unconfirmed, and the list read again shows it gone.
TEST_F(RecordTemplatesTabTest, ADeletionWhoseAnswerIsLostIsToldAsUnconfirmedAndTheListIsReadAgain)
{
    const QJsonObject first = tab->templates().first();
    service().injectFault("DELETE", "/v1/documents/{id}", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    waitForTask(tab->remove(first));
    EXPECT_TRUE(notices().contains(ErrorTexts::unconfirmedSave)) << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().contains(QStringLiteral("Operação falhou.")));
    EXPECT_TRUE(waitUntil([this] { return count() == "4 modelos"; }));
}

// A double click on "Editar" or "Excluir" sends its request once; a refusal gives the button back and is told:
// the opening's as an error naming it, the deletion's in the service's own words.
TEST_F(RecordTemplatesTabTest, ARowsButtonTakesOneClickWhileItsRequestRuns)
{
    using namespace std::chrono_literals;
    struct Case
    {
        const char* label;
        QByteArray method;
        const char* notice;
        AppNoticeType kind;
    };
    const QString path = u"/v1/documents/" + tab->templates().first().value("id").toVariant().toString();
    for (const Case& row : { Case { "Editar", "GET", "Erro ao abrir o modelo: Modelo em uso", AppNoticeType::error },
             Case { "Excluir", "DELETE", "Modelo em uso", AppNoticeType::info } }) {
        SCOPED_TRACE(row.label);
        service().clearRequests();
        const int told = newestNotice();
        // Both clicks find the deletion confirmed, as a quick user would.
        if (row.method == "DELETE") {
            answers().answerNext(confirmDialogKey, true);
            answers().answerNext(confirmDialogKey, true);
        }
        service().replace(
            row.method, path, FakeAnswer::json(QJsonObject { { "message", "Modelo em uso" } }, 422).after(3000ms));
        QAbstractButton* action = firstStoredRowButton(QString::fromUtf8(row.label));
        ASSERT_NE(action, nullptr);
        QTest::mouseClick(action, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !service().requestsTo(row.method, path).empty(); }));
        EXPECT_FALSE(action->isEnabled());
        QTest::mouseClick(action, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return newestNotice() > told; }));
        EXPECT_EQ(notices().last(), QString::fromUtf8(row.notice));
        EXPECT_EQ(noticeTypeOf(window(), notices().last()), row.kind);
        EXPECT_EQ(service().requestsTo(row.method, path).size(), 1U);
        EXPECT_TRUE(action->isEnabled());
    }
}

// A stored template whose delta cannot be read opens with its plain text; its save reads "Salvando…" and
// takes no second click until the service answers, then the list is read again.
TEST_F(RecordTemplatesTabTest, EditingATemplateWithoutAReadableDeltaStartsFromItsTextAndSavesOnce)
{
    using namespace std::chrono_literals;
    const QString id = tab->templates().first().value("id").toVariant().toString();
    const QString path = u"/v1/documents/" + id;
    service().replace("GET", path,
        FakeAnswer::json(QJsonObject { { "document",
            QJsonObject { { "id", id }, { "title", "Retorno" }, { "template_type", "note" },
                { "body", "Retorno em 30 dias." }, { "body_delta", "não é um delta" } } } }));
    service().replace("PUT", path, FakeAnswer::json(QJsonObject { { "document", QJsonObject() } }).after(3000ms));
    const std::size_t listed = service().requestsTo("GET", "/v1/documents").size();
    QAbstractButton* edit = firstStoredRowButton(QStringLiteral("Editar"));
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    RecordTemplateForm* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<RecordTemplateForm>()) != nullptr; }));
    EXPECT_EQ(RichTextContent::plainTextFromController(*form->body()).trimmed(), "Retorno em 30 dias.");
    EXPECT_EQ(form->typeField()->value(), QVariant("note"));
    auto* save = form->findChild<QPushButton*>("recordTemplateSave");
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", path).empty(); }));
    EXPECT_EQ(save->text(), QStringLiteral("Salvando…"));
    EXPECT_FALSE(save->isEnabled());
    grabToPng(form, "record_template_form_saving");
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/documents").size() > listed; }));
    EXPECT_EQ(service().requestsTo("PUT", path).size(), 1U);
    const QJsonObject body = service().requestsTo("PUT", path).front().json().toObject();
    EXPECT_EQ(body.value("title"), "Retorno");
    EXPECT_EQ(body.value("body"), "Retorno em 30 dias.");
    EXPECT_EQ(body.value("template_type"), "note");
}

// Two changes in a row read the list twice: the answer of the older read, arriving last, does not put back
// a template the newer one no longer lists.
TEST_F(RecordTemplatesTabTest, AnOlderListArrivingLateDoesNotReplaceTheNewerOne)
{
    using namespace std::chrono_literals;
    const QJsonObject older { { "id", "t-old" }, { "title", "Antigo" } };
    const QJsonObject kept { { "id", "t-kept" }, { "title", "Mantido" } };
    auto reads = std::make_shared<int>(0);
    service().replace("GET", "/v1/documents", [reads, older, kept](const RecordedRequest&) {
        if (++*reads == 1)
            return FakeAnswer::json(QJsonObject { { "documents", QJsonArray { older, kept } } }).after(2000ms);
        return FakeAnswer::json(QJsonObject { { "documents", QJsonArray { kept } } });
    });
    service().replace("DELETE", "/v1/documents/{id}", FakeAnswer::json(QJsonObject()));
    answers().answerNext(confirmDialogKey, true);
    answers().answerNext(confirmDialogKey, true);
    QCoro::Task<> first = tab->remove(tab->templates().at(0));
    ASSERT_TRUE(waitUntil([&] { return *reads == 1; }));
    QCoro::Task<> second = tab->remove(tab->templates().at(1));
    waitForTask(std::move(second));
    waitForTask(std::move(first));
    EXPECT_EQ(*reads, 2);
    EXPECT_EQ(count(), "2 modelos");
    EXPECT_FALSE(shows(tab, "Antigo"));
    EXPECT_FALSE(tab->isLoading());
}

// Opened in the manage dialog, the rows made once the list arrives (and again after a deletion) come between
// "Criar modelo" and the dialog's "Fechar" as Tab walks them.
TEST_F(RecordTemplatesTabTest, TabReachesTheRowsBeforeTheManageDialogsClose)
{
    auto* page = new RecordTemplatesTab;
    QCoro::Task<> shown = showAppManageDialog(tab, page);
    ASSERT_TRUE(waitUntil([page] { return page->isVisible() && !page->isLoading() && !page->templates().isEmpty(); }));
    const auto rowButton = [page](int row, const QString& tip) {
        return buttonWithTip(page->findChildren<QWidget*>("recordTemplateRow").at(row), tip);
    };
    for (const bool afterDeletion : { false, true }) {
        SCOPED_TRACE(afterDeletion ? "after a deletion" : "first load");
        if (afterDeletion) {
            answers().answerNext(confirmDialogKey, true);
            waitForTask(page->remove(page->templates().first()));
            ASSERT_TRUE(waitUntil([page] { return !page->isLoading() && page->templates().size() == 3; }));
        }
        QWidget* create = page->findChild<QPushButton*>("createRecordTemplate");
        QWidget* close = buttonWithTip(page->window(), QStringLiteral("Fechar"));
        ASSERT_TRUE(waitUntil([&] { return rowButton(1, QStringLiteral("Editar")) != nullptr; }));
        ASSERT_NE(close, nullptr);
        const QList<QWidget*> stops = tabStopsFrom(create);
        EXPECT_EQ(outOfTabOrder(stops,
                      { create, rowButton(1, QStringLiteral("Editar")), rowButton(1, QStringLiteral("Excluir")),
                          rowButton(2, QStringLiteral("Editar")), close }),
            QString());
    }
    QTest::mouseClick(buttonWithTip(page->window(), QStringLiteral("Fechar")), Qt::LeftButton);
    waitForTask(std::move(shown));
}

// A read that failed after a change leaves the list stored on the page: "Tentar novamente" puts it back on
// screen while the list is read again, and the error goes away.
TEST_F(RecordTemplatesTabTest, RetryingAFailedReadShowsTheListWhileItIsReadAgain)
{
    using namespace std::chrono_literals;
    service().replace("GET", "/v1/documents", FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 500));
    answers().answerNext(confirmDialogKey, true);
    waitForTask(tab->remove(tab->templates().first()));
    auto* error = tab->findChild<ErrorState*>();
    ASSERT_TRUE(waitUntil([error] { return error->isVisible(); }));
    EXPECT_TRUE(error->message().startsWith(QStringLiteral("Erro ao carregar modelos")))
        << error->message().toStdString();

    service().replace("GET", "/v1/documents",
        FakeAnswer::json(QJsonObject { { "documents", QJsonArray { tab->templates().at(1) } } }).after(3500ms));
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return !service().requestsTo("GET", "/v1/documents").empty() && !error->isVisible(); }));
    EXPECT_TRUE(shows(tab, readText(tab->templates().first(), u"title")));
    EXPECT_TRUE(tab->isLoading());
    EXPECT_TRUE(waitUntil([this] { return !tab->isLoading() && count() == "2 modelos"; }));
}

// The edit of a listed template stays an edit when the fetched copy does not name its id: saved with PUT to
// the listed id, never stored again as a new one.
TEST_F(RecordTemplatesTabTest, AFetchedCopyWithoutItsIdIsSavedOverTheListedTemplate)
{
    const QString id = tab->templates().first().value("id").toVariant().toString();
    const QString path = u"/v1/documents/" + id;
    service().replace("GET", path,
        FakeAnswer::json(
            QJsonObject { { "document", QJsonObject { { "title", "Retorno" }, { "body", "Retorno em 30 dias." } } } }));
    QAbstractButton* edit = firstStoredRowButton(QStringLiteral("Editar"));
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    RecordTemplateForm* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<RecordTemplateForm>()) != nullptr; }));
    EXPECT_TRUE(shows(form, "Editar modelo"));
    form->save();
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", path).empty(); }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/documents").empty());
}
