// The clinic's record templates as a manager keeps them: the built-in anamnesis beside the stored ones, a
// new template refused without a name or text and then saved for every record type, and a deletion that
// asks first.

#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "features/clinical_notes/widgets/record_template_form.h"
#include "features/clinical_notes/widgets/record_templates_tab.h"

#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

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

    QString count() const { return tab->findChild<QLabel*>("recordTemplatesCount")->text(); }

    RecordTemplatesTab* tab = nullptr;
};

} // namespace

TEST_F(RecordTemplatesTabTest, NewTemplateNeedsANameAndTextAndServesEveryType)
{
    EXPECT_EQ(count(), "5 modelos"); // the four of the demo clinic and the built-in anamnesis
    EXPECT_TRUE(shows(tab, "Modelo do sistema — não editável"));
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
