// The terms tab's template editor as a manager uses it: creating a template with its activities and
// automatic sending, editing one twice, a failed save, leaving with typed text, duplicating, the print
// filter and the previews.

#include "core/diagnostics/error_message.h"
#include "core/rich_text/rich_text_content.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "core/widgets/select/multi_chip_select_panel.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/documents/print_templates_manager.h"
#include "features/terms_settings/term_template_editor_dialog.h"
#include "features/terms_settings/term_templates_tab.h"
#include "features/terms_settings/terms_settings_tab.h"
#include "features/terms_settings/widgets/term_auto_dispatch_fields.h"

#include "card_list_driver.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "term_templates_screen.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

using namespace oravela;
using namespace oravela::tests;
using Part = RecordCardDelegate::Part;

namespace {

// Drives the template list and its editor dialog against a fake service seeded with three
// templates, then compares the requests it recorded with what the screen shows. A test opens the
// tab, reaches a template by card position and menu entry, edits in the dialog and waits for a
// notice, a request or the dialog's closing before it checks. Cards are addressed by place in the
// list, so the seeded names and their order matter. Faults, replaced answers and queued replies to
// questions must be set before the step that meets them.
constexpr auto templatesPath = "/v1/settings/term-contract-templates";

// Adds to the base fixture the steps these tests share: finding the cards, choosing a menu entry,
// waiting for the editor and reading back the last body sent.
class TermTemplateEditorTest : public TermTemplatesScreenTest
{
protected:
    static DataCardList* cards(TermTemplatesTab* tab)
    {
        return tab->findChild<DataCardList*>(QStringLiteral("termTemplatesCards"));
    }

    // The card's actions in its menu, counted from the end: delete, copy, duplicate, edit, preview.
    static void clickAction(TermTemplatesTab* tab, int card, int fromEnd)
    {
        // The position is an index into this table, so callers pass 0 for delete up to 4 for
        // preview. The texts hold accented letters and are decoded as UTF-8.
        static const char* const entries[] = { "Excluir", "Copiar conteúdo", "Duplicar", "Editar", "Visualizar" };
        // Empty when the card offers no such spot, for example when the list is shorter than the
        // test expects; the ASSERT then ends this helper but not the calling test.
        const std::optional<QPoint> menu = cardPartPoint(*cards(tab), card, Part::button);
        ASSERT_TRUE(menu);
        ASSERT_TRUE(chooseMenuEntry(cards(tab)->view()->viewport(), *menu, QString::fromUtf8(entries[fromEnd])));
    }

    // Waits for the dialog to become visible and lets its layout settle before it is used. On a
    // timeout it returns null after recording the failure, so callers check the pointer before
    // going on.
    TermTemplateEditorDialog* editor()
    {
        TermTemplateEditorDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<TermTemplateEditorDialog>()) != nullptr; }));
        settleLayouts();
        return dialog;
    }

    static void linkActivity(TermTemplateEditorDialog* dialog, const QString& label)
    {
        AppMultiChipSelect* activities = dialog->activitiesField();
        ASSERT_TRUE(activities);
        // The menu toggles, so it is opened only if no panel is showing; a second toggle would
        // close it. The last one closes it again after the choice.
        if (!activities->openPanel())
            activities->toggleMenu();
        ASSERT_TRUE(activities->openPanel());
        ASSERT_TRUE(clickListed(activities->openPanel()->list(), label));
        activities->toggleMenu();
    }

    // The whitening consent's editor, renamed "Consentimento revisado" and saved.
    TermTemplateEditorDialog* renameWhiteningConsent(TermTemplatesTab* tab)
    {
        // Card 1 with entry 3 is "Editar" on the second card by name.
        clickAction(tab, 1, 3);
        TermTemplateEditorDialog* dialog = editor();
        // A plain test instead of ASSERT, because the function returns a value; the caller asserts
        // on the pointer. It returns right after the click, with the save possibly still under
        // way.
        if (dialog) {
            retype(dialog->nameField(), QStringLiteral("Consentimento revisado"));
            click(dialog, QStringLiteral("Salvar"));
        }
        return dialog;
    }

    // The error text belongs to the frame around an input, not to the input itself.
    static QString fieldError(QWidget* input) { return fieldFrameOf(input)->errorText(); }

    // Gives an empty object when nothing was sent, so comparisons on its values fail with a
    // message and do not crash the test.
    QJsonObject lastBody(const QByteArray& method, const QString& path)
    {
        const auto sent = service().requestsTo(method, path);
        return sent.empty() ? QJsonObject() : sent.back().json().toObject();
    }
};

} // namespace

TEST_F(TermTemplateEditorTest, ANewTemplateIsRefusedUntilNamedAndLinkedThenSentWithItsActivities)
{
    TermTemplatesTab* tab = openTab();
    click(tab, QStringLiteral("Novo documento"));
    TermTemplateEditorDialog* dialog = editor();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isExisting());
    EXPECT_TRUE(dialog->isSheetView());
    grabToPng(dialog, "term_template_editor_new");

    TermAutoDispatchFields* dispatch = dialog->dispatchFields();
    ASSERT_TRUE(dispatch);
    // Automatic sending is switched on with no activity linked, so the save below breaks two rules
    // at once.
    dispatch->enabledSwitch()->click();
    click(dialog, QStringLiteral("Salvar"));
    // Both refusals show after a single click: checking does not stop at the first problem found.
    EXPECT_EQ(fieldError(dialog->nameField()), u"Informe o nome do documento.");
    EXPECT_EQ(dispatch->summaryFrame()->errorText(), u"Vincule ao menos uma atividade ou desligue o envio automático.");
    EXPECT_TRUE(service().requestsTo("POST", templatesPath).empty());

    // The blanks around the name are typed on purpose; the body sent further down holds it
    // trimmed.
    type(dialog->nameField(), QStringLiteral("  Termo de implante "));
    RichTextEdit* text = dialog->currentEditor()->textEdit();
    text->setFocus();
    type(text, QStringLiteral("Autorizo o implante."));
    linkActivity(dialog, QStringLiteral("Consulta de avaliação"));
    EXPECT_TRUE(dispatch->summaryFrame()->errorText().isEmpty()) << "linking clears the refusal";
    settleLayouts();
    // Compares the real width with the wished one, so a name cut short by the layout is caught
    // without looking at the picture.
    EXPECT_EQ(dialog->activitiesField()->width(), dialog->activitiesField()->sizeHint().width())
        << "the chosen activity's name shows whole";
    EXPECT_EQ(dialog->activitiesField()->leadingIcon(), AppIconKind::link) << "the activities wear the link mark";
    EXPECT_EQ(dialog->activitiesField()->style(), AppCreateButtonStyle::tonal);
    grabToPng(dialog, "term_template_editor_filled");
    resizeWindow(1024, 700);
    settleLayouts();
    // The vertical margin of 400 pixels scrolls further than the toggle itself, so the picture
    // also takes in what lies around it.
    dialog->scrollArea()->ensureWidgetVisible(
        dialog->findChild<QPushButton*>(QStringLiteral("termTemplateSheetToggle")), 0, 400);
    settleLayouts();
    grabToPng(dialog, "term_template_editor_small");
    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Modelo criado.")); }));

    const QJsonObject sent = lastBody("POST", templatesPath);
    EXPECT_EQ(sent.value(u"name").toString(), u"Termo de implante");
    EXPECT_EQ(sent.value(u"content").toObject().value(u"body").toString().trimmed(), u"Autorizo o implante.");
    EXPECT_TRUE(sent.value(u"content").toObject().value(u"body_delta").toString().contains(u"Autorizo"));
    // The activity chosen by its label goes out as its id, written as text.
    EXPECT_EQ(sent.value(u"procedure_ids").toArray(), QJsonArray { "101" });
    EXPECT_FALSE(sent.contains(u"print_template_id")) << "a new template on the clinic's default leaves it out";
    // This flag is separate from auto_dispatch: it is true here although the test did not touch
    // it, while auto_dispatch follows the switch clicked above.
    EXPECT_EQ(sent.value(u"auto_send"), QJsonValue(true));
    EXPECT_EQ(sent.value(u"create_task"), QJsonValue(false));
    EXPECT_TRUE(sent.value(u"task_assignee_user_id").isNull());
    EXPECT_TRUE(sent.value(u"task_title").isNull());
    EXPECT_EQ(sent.value(u"auto_dispatch"), QJsonValue(true));
    EXPECT_EQ(sent.value(u"auto_dispatch_moment").toString(), u"scheduled");
    // The resend rule was left at its default, so the days go as null.
    EXPECT_TRUE(sent.value(u"auto_dispatch_resend_days").isNull());
    // Three seeded templates and the new one make four, shown once the list has been read again.
    ASSERT_TRUE(waitUntil([tab] { return tab->filteredTemplates().size() == 4; }));
}

TEST_F(TermTemplateEditorTest, EditingTwiceUpdatesTheSameRecordAndTheClinicDefaultGoesAsNull)
{
    TermTemplatesTab* tab = openTab();
    // By name the image-use term, stored with the print template 504, is the third card.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        clickAction(tab, 2, 3);
        TermTemplateEditorDialog* dialog = editor();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isExisting());
        if (round == 0) {
            EXPECT_EQ(dialog->printTemplateField()->value().toString(), u"504");
            ASSERT_TRUE(chooseOption(dialog->printTemplateField(), QStringLiteral("Padrão da clínica")));
        }
        click(dialog, QStringLiteral("Salvar"));
        ASSERT_TRUE(waitUntil([&] {
            // Requests add up over the rounds, so the first waits for one PUT and the second for
            // two.
            return service().requestsTo("PUT", "/v1/settings/term-contract-templates/603").size() == size_t(round + 1);
        }));
        // The old dialog has to be gone before the next round, or the search for a visible editor
        // could return it.
        ASSERT_TRUE(waitUntil([&] { return !visibleDialog<TermTemplateEditorDialog>(); }));
        const QJsonObject sent = lastBody("PUT", "/v1/settings/term-contract-templates/603");
        // For an existing template the clinic's default is an explicit null, which clears the
        // stored 504. Leaving the key out, as a new template does, would not say that the value
        // changed.
        EXPECT_TRUE(sent.contains(u"print_template_id") && sent.value(u"print_template_id").isNull());
        EXPECT_EQ(sent.value(u"auto_send"), QJsonValue(false)) << "written back as read";
        ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Modelo atualizado.")); }));
        // The tab reads its list again after a save; the next round must click on cards that are
        // no longer being replaced.
        ASSERT_TRUE(waitUntil([tab] { return !tab->state().isLoading(); }));
        settleLayouts();
    }
    EXPECT_TRUE(service().requestsTo("POST", templatesPath).empty()) << "an edit never makes a copy";
    EXPECT_EQ(shownNames(tab).size(), 3);
}

TEST_F(TermTemplateEditorTest, AFailedSaveKeepsTheDialogAndWhatWasTyped)
{
    // The refusal carries a message of the service, and the PUT is still recorded, so its body can
    // be checked below.
    service().replace("PUT", "/v1/settings/term-contract-templates/601",
        FakeAnswer::json(QJsonObject { { "message", "modelo bloqueado" } }, 422));
    TermTemplatesTab* tab = openTab();
    TermTemplateEditorDialog* dialog = renameWhiteningConsent(tab);
    ASSERT_TRUE(dialog);
    // The notice is looked for on the dialog, which stays open over the tab. The texts are joined
    // because only part of the notice is known here.
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).join(u'|').contains(u"Erro ao salvar"); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->nameField()->text(), u"Consentimento revisado");
    const QJsonObject sent = lastBody("PUT", "/v1/settings/term-contract-templates/601");
    // One id is a number and the other a text, just as stored. Turning both into one type would
    // change activities the user did not touch.
    EXPECT_EQ(sent.value(u"procedure_ids").toArray(), (QJsonArray { 101, "102" }))
        << "activities left alone go back as read";
    EXPECT_EQ(sent.value(u"auto_dispatch_resend_days"), QJsonValue(30));
    EXPECT_EQ(sent.value(u"task_assignee_user_id"), QJsonValue(1));
}

// A save whose answer was lost may be stored: left afterwards, the editor's list is read again and shows it.
TEST_F(TermTemplateEditorTest, LeavingAfterALostAnswerReadsTheListAgain)
{
    // The service stores the new name and then drops the answer, so the editor cannot tell whether
    // the save worked.
    service().injectFault("PUT", "/v1/settings/term-contract-templates/601", { FakeFault::Kind::dropAfterWork });
    TermTemplatesTab* tab = openTab();
    TermTemplateEditorDialog* dialog = renameWhiteningConsent(tab);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(ErrorTexts::unconfirmedSave); }))
        << noticesOn(*dialog).join(u'|').toStdString();
    ASSERT_TRUE(dialog->isVisible());
    // The reply is queued before the click, because the question comes up while "Cancelar" is
    // being handled. True means leaving.
    answers().answerNext(UnsavedChangesPopScope::dialogKey, true);
    click(dialog, QStringLiteral("Cancelar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<TermTemplateEditorDialog>(); }));
    // The new name can come only from the service, since the editor was left without a confirmed
    // save.
    ASSERT_TRUE(waitUntil([&] { return shownNames(tab).contains(QStringLiteral("Consentimento revisado")); }))
        << shownNames(tab).join(u'|').toStdString();
    EXPECT_FALSE(notices().contains(QStringLiteral("Modelo atualizado.")));
}

// The template goes out as it stood at "Salvar": what is typed or switched while it travels would be closed
// away unsent, so the editor takes nothing until the service answered.
TEST_F(TermTemplateEditorTest, TheEditorTakesNoEditsWhileItIsSaving)
{
    using namespace std::chrono_literals;
    // Three seconds of delay keep the save travelling long enough for the attempts to edit below.
    service().injectFault("PUT", "/v1/settings/term-contract-templates/601", { FakeFault::Kind::late, 3000ms });
    TermTemplatesTab* tab = openTab();
    clickAction(tab, 1, 3); // the whitening consent
    TermTemplateEditorDialog* dialog = editor();
    ASSERT_TRUE(dialog);
    // Name and text are copied before the save, to be compared after the typing that must have no
    // effect.
    const QString name = dialog->nameField()->text();
    RichTextEdit* text = dialog->currentEditor()->textEdit();
    const QString body = text->toPlainText();
    // The pointer is kept because the label changes to "Salvando…" during the save, so the button
    // could no longer be found by its first text.
    QAbstractButton* saveButton = button(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(saveButton);
    saveButton->click();
    // Once the request has arrived the editor is surely in its saving state, and the late answer
    // is still to come.
    ASSERT_TRUE(
        waitUntil([&] { return !service().requestsTo("PUT", "/v1/settings/term-contract-templates/601").empty(); }));
    EXPECT_EQ(saveButton->text(), QStringLiteral("Salvando…"));
    EXPECT_FALSE(saveButton->isEnabled());

    // Typing goes to the widgets as a user's would, so the comparisons below test the result and
    // not merely an enabled flag.
    type(dialog->nameField(), QStringLiteral(" revisado"));
    type(text, QStringLiteral("Cláusula nova."));
    EXPECT_EQ(dialog->nameField()->text().toStdString(), name.toStdString());
    EXPECT_EQ(text->toPlainText().toStdString(), body.toStdString());
    EXPECT_FALSE(dialog->createTaskSwitch()->isEnabled());
    EXPECT_FALSE(dialog->assigneeField()->isEnabled());
    EXPECT_FALSE(dialog->activitiesField()->isEnabled());

    // The dialog may be deleted when it closes, so a guarded pointer is watched; a plain one could
    // dangle. Waiting here also lets the delayed answer arrive before the test ends.
    QPointer<TermTemplateEditorDialog> alive(dialog);
    EXPECT_TRUE(waitUntil([alive] { return alive.isNull() || !alive->isVisible(); }));
}

TEST_F(TermTemplateEditorTest, LeavingWithTypedTextAsksAndDiscardingSavesNothing)
{
    TermTemplatesTab* tab = openTab();
    click(tab, QStringLiteral("Novo documento"));
    TermTemplateEditorDialog* dialog = editor();
    ASSERT_TRUE(dialog);
    RichTextEdit* text = dialog->currentEditor()->textEdit();
    text->setFocus();
    type(text, QStringLiteral("Rascunho"));
    // False means staying in the editor.
    answers().answerNext(UnsavedChangesPopScope::dialogKey, false);
    click(dialog, QStringLiteral("Cancelar"));
    // A queued reply is used up when its question is asked, so none pending shows that the
    // question came up.
    EXPECT_FALSE(answers().hasPending(UnsavedChangesPopScope::dialogKey)) << "the question was asked";
    EXPECT_TRUE(dialog->isVisible());

    // The second try answers yes: the dialog closes and the draft is dropped without a request.
    answers().answerNext(UnsavedChangesPopScope::dialogKey, true);
    click(dialog, QStringLiteral("Cancelar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<TermTemplateEditorDialog>(); }));
    EXPECT_TRUE(service().requestsTo("POST", templatesPath).empty());
    EXPECT_FALSE(notices().contains(QStringLiteral("Modelo criado.")));
}

TEST_F(TermTemplateEditorTest, DuplicatingCopiesTheTextButNeitherActivitiesNorSending)
{
    TermTemplatesTab* tab = openTab();
    // Entry 2 is "Duplicar", which sends the copy at once without opening the editor.
    clickAction(tab, 1, 2); // the whitening consent, sent automatically for two activities
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Modelo duplicado.")); }));
    const QJsonObject sent = lastBody("POST", templatesPath);
    EXPECT_EQ(sent.value(u"name").toString(), u"Termo de consentimento para clareamento (cópia)");
    // The keys are missing altogether, not sent as an empty list or false, while the task title is
    // copied along with the text.
    EXPECT_FALSE(sent.contains(u"procedure_ids"));
    EXPECT_FALSE(sent.contains(u"auto_dispatch"));
    EXPECT_EQ(sent.value(u"task_title").toString(), u"Contrato assinado: {paciente}");
    EXPECT_TRUE(sent.value(u"content").toObject().value(u"body").toString().startsWith(u"Declaro"));
    ASSERT_TRUE(waitUntil([tab] { return tab->filteredTemplates().size() == 4; }));
}

TEST_F(TermTemplateEditorTest, ThePrintFilterAndTheSearchNarrowTheListAndClearTogether)
{
    TermTemplatesTab* tab = openTab();
    auto* filter = tab->findChild<AppSelectField*>(QStringLiteral("termTemplatesPrintFilter"));
    auto* search = tab->findChild<QLineEdit*>(QStringLiteral("termTemplatesSearch"));
    auto* clear = tab->findChild<QPushButton*>(QStringLiteral("termTemplatesClearFilters"));
    auto* count = tab->findChild<AppBadge*>(QStringLiteral("termTemplatesCount"));
    EXPECT_FALSE(clear->isVisible());
    // Shown templates out of the total, so the second number stays while filters change the first.
    EXPECT_EQ(count->label(), u"3 de 3");
    const struct
    {
        const char* option;
        // Names in the order shown. "Sem impressão" picks the two templates without a print
        // template of their own, and a print template that none of them uses gives an empty list.
        // The last case puts the filter back to everything before the search is tested.
        QStringList expected;
    } cases[] = {
        { "Sem impressão", { "Contrato de tratamento ortodôntico", "Termo de consentimento para clareamento" } },
        { "Papel timbrado", { "Termo de uso de imagem" } },
        { "Receituário padrão", {} },
        { "Todos",
            { "Contrato de tratamento ortodôntico", "Termo de consentimento para clareamento",
                "Termo de uso de imagem" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        ASSERT_TRUE(chooseOption(filter, QString::fromUtf8(c.option)));
        settleLayouts();
        EXPECT_EQ(shownNames(tab), c.expected);
    }
    // A single blank hides no template but still counts as text in the field, so the clear button
    // has to appear.
    type(search, QStringLiteral(" "));
    settleLayouts();
    EXPECT_TRUE(clear->isVisible()) << "blanks in the search are a filter to clear";
    // The word is not in the remaining template's name but in that of its print template, so the
    // search looks further than the names. Filter and search hold together here.
    retype(search, QStringLiteral("timbrado"));
    ASSERT_TRUE(chooseOption(filter, QStringLiteral("Papel timbrado")));
    settleLayouts();
    EXPECT_EQ(count->label(), u"1 de 3");
    // One click resets both the search text and the print filter; with either left over, the list
    // would not be back at three.
    clear->click();
    settleLayouts();
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(shownNames(tab).size(), 3);
    EXPECT_FALSE(clear->isVisible());
}

TEST_F(TermTemplateEditorTest, PreviewsSendTheStoredTextAndAnEmptyEditorOpensNothing)
{
    TermTemplatesTab* tab = openTab();
    // Entry 4 is "Visualizar", which previews straight from the list.
    clickAction(tab, 1, 4); // preview of the whitening consent
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/documents/preview-pdf").empty(); }));
    const QJsonObject sent = lastBody("POST", "/v1/documents/preview-pdf");
    EXPECT_EQ(sent.value(u"title").toString(), u"Termo de consentimento para clareamento");
    EXPECT_TRUE(sent.value(u"body").toString().startsWith(u"Declaro que fui informado(a)"));
    EXPECT_TRUE(sent.value(u"body_delta").isArray()) << "the stored delta goes as operations";
    // The preview is closed first, so that the later check for no visible preview dialog cannot
    // meet this one.
    closeDialogsAndWait(&window());

    click(tab, QStringLiteral("Novo documento"));
    TermTemplateEditorDialog* dialog = editor();
    ASSERT_TRUE(dialog);
    // The first preview is already recorded, so later checks compare with this count instead of
    // zero.
    const size_t before = service().requestsTo("POST", "/v1/documents/preview-pdf").size();
    // Icons are compared as rendered pixels, because QIcon offers no comparison of its own. Size
    // and colour must be the same on both sides.
    const QImage pdfMark = themedIcon(u"picture_as_pdf", appColors().ink).pixmap(18).toImage();
    EXPECT_EQ(button(dialog, QStringLiteral("Ver impresso"))->icon().pixmap(18).toImage(), pdfMark);
    click(dialog, QStringLiteral("Ver impresso"));
    // An empty text is refused in the editor: a notice shows, no dialog opens and the request
    // count does not move.
    EXPECT_TRUE(noticesOn(*dialog).contains(QStringLiteral("Escreva o conteúdo antes de ver como fica impresso.")));
    EXPECT_FALSE(visibleDialog<DocumentPrintPreviewDialog>());
    EXPECT_EQ(service().requestsTo("POST", "/v1/documents/preview-pdf").size(), before);

    // The sheet toggle wears the crop-free mark while the sheet shows, the document mark while it does not.
    const QImage cropFree = themedIcon(u"crop_free", appColors().ink).pixmap(18).toImage();
    // Two empty images would compare equal, so a missing icon must fail here and not pass the next
    // line.
    ASSERT_FALSE(cropFree.isNull());
    EXPECT_EQ(button(dialog, QStringLiteral("Largura total"))->icon().pixmap(18).toImage(), cropFree);
    // The button names the view it switches to, so after the click it has to be looked up as "Ver
    // folha".
    click(dialog, QStringLiteral("Largura total"));
    EXPECT_FALSE(dialog->isSheetView());
    ASSERT_TRUE(button(dialog, QStringLiteral("Ver folha")));
    EXPECT_EQ(button(dialog, QStringLiteral("Ver folha"))->icon().pixmap(18).toImage(),
        themedIcon(u"description", appColors().ink).pixmap(18).toImage());
    RichTextEdit* text = dialog->currentEditor()->textEdit();
    text->setFocus();
    type(text, QStringLiteral("Cláusula única."));
    click(dialog, QStringLiteral("Ver impresso"));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", "/v1/documents/preview-pdf").size() > before; }));
    const QJsonObject typed = lastBody("POST", "/v1/documents/preview-pdf");
    // The preview of an unnamed template needs a title, so a general word stands in for the name;
    // an empty name does not block it as it blocks a save.
    EXPECT_EQ(typed.value(u"title").toString(), u"Documento") << "an unnamed template";
    EXPECT_EQ(typed.value(u"body").toString().trimmed(), u"Cláusula única.");
    EXPECT_TRUE(typed.value(u"body_delta").isArray());
}

// "Gerenciar modelos de impressão" opens the print settings handed in by their feature; once they close, the
// editor offers the print templates as read again and the tab reads its lists again.
TEST_F(TermTemplateEditorTest, TheEditorManagesThePrintTemplates)
{
    // The print settings come from another feature, which hands in a factory for their content. A
    // simple label is enough here, but it has to be set before the menu entry is used.
    scope().read(printTemplatesManagerProvider).setContentFactory([] { return new QLabel(QStringLiteral("Modelos")); });
    TermTemplatesTab* tab = openTab();
    click(tab, QStringLiteral("Novo documento"));
    TermTemplateEditorDialog* dialog = editor();
    ASSERT_TRUE(dialog);
    // Added after the editor has loaded its options, so the new name can show up only if they are
    // read again.
    devService().store().create(QStringLiteral("print_templates"),
        QJsonObject { { "name", "Timbrado novo" }, { "template_type", "document" } });
    // Counted before the dialog is managed, as opening the tab and the editor has already caused
    // reads.
    const size_t reads = service().requestsTo("GET", "/v1/settings/print-templates").size();
    dialog->printTemplateField()->open();
    AppSelectSearchMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    // Closes the management dialog without a result. The lists must be read again all the same,
    // since changes made in there are not reported back.
    answers().answerNext(QStringLiteral("manage_dialog"), std::nullopt);
    ASSERT_TRUE(click(menu, QStringLiteral("Gerenciar modelos de impressão")));
    ASSERT_TRUE(waitUntil([&] {
        const QList<AppSelectOption>& offered = dialog->printTemplateField()->options();
        return std::any_of(offered.cbegin(), offered.cend(),
            [](const AppSelectOption& option) { return option.label == u"Timbrado novo"; });
    }));
    EXPECT_GE(service().requestsTo("GET", "/v1/settings/print-templates").size(), reads + 2)
        << "the editor and the tab both read again";
    // Rejecting lets the dialog be deleted, so the guarded pointer turning null marks its end, and
    // the test does not finish before that.
    QPointer<TermTemplateEditorDialog> open(dialog);
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return !open; }));
}

TEST_F(TermTemplateEditorTest, AClinicWithoutProceduresGetsNoActivitiesButTheDefaultSending)
{
    // Set before the tab opens, so that no activities are known by the time the editor is built.
    service().replace(
        "GET", "/v1/settings/procedures", FakeAnswer::json(QJsonObject { { "procedures", QJsonArray {} } }));
    TermTemplatesTab* tab = openTab();
    click(tab, QStringLiteral("Novo documento"));
    TermTemplateEditorDialog* dialog = editor();
    ASSERT_TRUE(dialog);
    // Both sections are missing as widgets, not hidden, so code using these getters has to expect
    // null.
    EXPECT_FALSE(dialog->activitiesField());
    EXPECT_FALSE(dialog->dispatchFields());
    EXPECT_FALSE(shows(dialog, QStringLiteral("Vincular a atividades")));
    type(dialog->nameField(), QStringLiteral("Termo simples"));
    // Asks the dialog for what it would send, without saving. The payload must be complete even
    // though the fields that normally supply these values do not exist.
    const QJsonObject sent = dialog->payload();
    EXPECT_EQ(sent.value(u"procedure_ids").toArray(), QJsonArray {});
    // With no procedures to link, sending is off and the remaining keys carry their defaults, the
    // same ones a template without stored values reads.
    const QJsonObject defaults { { "auto_dispatch", false }, { "auto_dispatch_moment", "scheduled" },
        { "auto_dispatch_dedupe", "term" }, { "auto_dispatch_resend", "edited" },
        { "auto_dispatch_resend_days", QJsonValue::Null } };
    for (auto key = defaults.begin(); key != defaults.end(); ++key)
        EXPECT_EQ(sent.value(key.key()), key.value()) << key.key().toStdString();
}

TEST_F(TermTemplateEditorTest, ResendingAfterDaysNeedsAWholeNumberOfDaysAboveZero)
{
    TermTemplatesTab* tab = openTab();
    // Card 0 with entry 3 opens the editor of the first template by name.
    clickAction(tab, 0, 3); // the orthodontic contract: sent automatically, resent with each plan
    TermTemplateEditorDialog* dialog = editor();
    ASSERT_TRUE(dialog);
    TermAutoDispatchFields* dispatch = dialog->dispatchFields();
    EXPECT_EQ(dispatch->momentField()->value().toString(), u"checked_in_later") << "an unknown moment stays";
    // Choosing this rule brings up the days field, which is needed for the cases below.
    ASSERT_TRUE(chooseOption(dispatch->resendField(), QStringLiteral("Depois de um prazo")));
    settleLayouts();
    ASSERT_TRUE(dispatch->daysField()->isVisible());
    const struct
    {
        const char* typed;
        bool accepted;
    } cases[] = { { "", false }, { "0", false }, { "15", true } };
    // The rounds share one open dialog: the first two are refused and leave it open, and the third
    // is accepted and sends. The accepted case has to come last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        retype(dispatch->daysField(), QString::fromLatin1(c.typed));
        if (!c.accepted) {
            // Tests the first character for the end of the string, so an empty input expects a
            // question mark and "0" expects the typed zero. The summary follows the field even
            // while its value is not valid for a save.
            EXPECT_TRUE(dispatch->summaryLabel()->text().contains(c.typed[0] ? u"após 0 dias" : u"após ? dias"));
        }
        click(dialog, QStringLiteral("Salvar"));
        settleLayouts();
        // An accepted number must also clear the error left by the round before, hence the check
        // for an empty text.
        EXPECT_EQ(fieldFrameOf(dispatch->daysField())->errorText(),
            c.accepted ? QString() : QStringLiteral("Informe em quantos dias o termo volta a ser enviado."));
    }
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Modelo atualizado.")); }));
    const QJsonObject sent = lastBody("PUT", "/v1/settings/term-contract-templates/602");
    EXPECT_EQ(sent.value(u"auto_dispatch_resend").toString(), u"days");
    EXPECT_EQ(sent.value(u"auto_dispatch_resend_days"), QJsonValue(15));
    // The unknown moment went through reading, editing another field and saving without being
    // replaced by one from the list.
    EXPECT_EQ(sent.value(u"auto_dispatch_moment").toString(), u"checked_in_later");
    // Three clicks on "Salvar" gave one request, so the two refused ones sent nothing.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/settings/term-contract-templates/602").size(), 1u);
}
