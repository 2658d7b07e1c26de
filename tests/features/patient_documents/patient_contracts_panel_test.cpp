/*
 * Runs a patient's contracts page against a fake service, from listing and filtering through
 * drafting, sending and signing to deletion. The fixture swaps the desktop and the file picker for
 * doubles a test can steer, and open() builds the panel from a patient in the demo store. Flows
 * through several dialogs are driven by clicking them in turn or by queuing their answers before
 * the flow starts. Results are read from the panel's rows, the user's notices, and the requests
 * and records on the service's side. The panel works asynchronously, so most steps wait for a
 * condition before the next one.
 */
#include "core/api/error_texts.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/documents/local_a1_sign_dialog.h"
#include "features/documents/print_templates_manager.h"
#include "features/documents/term_editor_kit.h"
#include "features/patient_documents/configure_send_dialog.h"
#include "features/patient_documents/in_person_sign_dialog.h"
#include "features/patient_documents/patient_contracts_panel.h"
#include "features/patient_documents/signature_delivery.h"
#include "features/patient_documents/widgets/contract_send_picker_dialog.h"
#include "features/patient_documents/widgets/contract_terms_editor_dialog.h"
#include "features/patient_documents/widgets/signed_document_dialog.h"

#include "chosen_file_picker.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Stands in for the system's browser call. It keeps the addresses it was given and answers with
// opens, so a test can see what would have left the program and can play a system that refuses.
class LinkDesktop final : public DesktopService
{
public:
    bool openInBrowser(const QUrl& url) override
    {
        // Recorded before the answer is given, so a refused address counts as having reached the
        // system too.
        opened.append(url);
        return opens;
    }
    QList<QUrl> opened;
    bool opens = true;
};

// Holds the doubles beside the helpers that find rows, menus and dialogs. The helpers search the
// widgets afresh on each call, because the panel may draw its rows again: a row pointer kept
// across a reload or a busy phase may no longer be the one on screen.
class PatientContractsPanelTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Both overrides are in place before a panel exists. The provider has to hand out this
        // very member, since the tests read desktop.opened afterwards.
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        // The lambda reads pickedPath when a picker is made, not now, when it is still empty.
        // Tests set the path after opening the panel and before the click that picks. The double
        // sits inside a real SafeFilePicker, so the chosen path still passes through that class.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ChosenFilePicker>(pickedPath));
        });
        resizeWindow(1366, 768);
        session();
    }

    // Builds the panel from the stored patient and waits until loading has ended. The id must
    // belong to a patient in the store, because the result of find is dereferenced. A test whose
    // load is meant to hang has to build its panel itself.
    PatientContractsPanel* open(const QString& patientId, std::optional<QString> highlight = std::nullopt)
    {
        const QJsonObject patient = *devService().store().find(QStringLiteral("patients"), patientId);
        // A missing key and an empty text both become nullopt, so a patient stored with the email
        // "" reaches the panel as one without an address.
        const auto contact = [&patient](QStringView key) {
            const QString value = patient.value(key).toString();
            return value.isEmpty() ? std::nullopt : std::optional(value);
        };
        auto* panel = show(new PatientContractsPanel(
            { patientId, patient.value(u"full_name").toString(), contact(u"phone"), contact(u"email"), highlight }));
        EXPECT_TRUE(waitUntil([panel] { return !panel->isLoading(); }));
        return panel;
    }

    // The names in the order shown, after the filters; comparing the list checks content and order
    // together.
    static QStringList rowNames(PatientContractsPanel* panel)
    {
        QStringList names;
        for (const QJsonObject& contract : panel->shownContracts())
            names.append(contract.value(u"template_name").toString());
        return names;
    }

    // Null when no row carries this id, which tests also use to tell that a row has gone.
    static QWidget* rowOf(PatientContractsPanel* panel, const QString& id)
    {
        for (QWidget* row : panel->findChildren<QWidget*>(QStringLiteral("contractRow"))) {
            if (row->property("contractId").toString() == id)
                return row;
        }
        return nullptr;
    }

    // The row's "Mais ações" menu button.
    static AppIconButton* moreOf(PatientContractsPanel* panel, const QString& id)
    {
        // The row must exist, since the result of rowOf is dereferenced. A row without such a
        // button gives null.
        AppIconButton* more = nullptr;
        for (AppIconButton* candidate : rowOf(panel, id)->findChildren<AppIconButton*>()) {
            if (candidate->toolTip() == u"Mais ações")
                more = candidate;
        }
        return more;
    }

    // Empty when the badge is missing and also when it is hidden, so a match with "4 de 4" proves
    // that it is on screen.
    static QString countOf(PatientContractsPanel* panel)
    {
        auto* count = panel->findChild<AppBadge*>(QStringLiteral("contractsCount"));
        return count && count->isVisible() ? count->label() : QString();
    }

    // Takes null so that it can be called on rowOf inside a wait: a row that is not drawn yet
    // reads as an empty label and the wait goes on.
    static QString badgeOf(QWidget* row)
    {
        auto* badge = row ? row->findChild<StatusBadge*>() : nullptr;
        return badge ? badge->label() : QString();
    }

    // Clicks the first visible button with this tooltip and skips hidden ones. A miss is reported
    // with the tooltip's text, and the false it returns lets an ASSERT_TRUE at the call end the
    // test.
    static bool clickTip(QWidget* root, const QString& tip)
    {
        for (AppIconButton* candidate : root->findChildren<AppIconButton*>()) {
            if (candidate->toolTip() == tip && candidate->isVisible()) {
                QTest::mouseClick(candidate, Qt::LeftButton);
                return true;
            }
        }
        ADD_FAILURE() << "no button " << tip.toStdString();
        return false;
    }

    // Gives null if no visible dialog of this type came in time. The expectation does not end the
    // test, so callers assert on the pointer before using it.
    template <typename T> T* waitDialog()
    {
        T* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<T>()) != nullptr; }));
        return dialog;
    }

    // "Editar" in the row's "Mais ações" menu, then the editor it opens.
    ContractTermsEditorDialog* editDraft(PatientContractsPanel* panel, const QString& id)
    {
        EXPECT_TRUE(chooseMenuEntry(moreOf(panel, id), QStringLiteral("Editar")));
        return waitDialog<ContractTermsEditorDialog>();
    }

    // Writes into the fixture's temporary folder, which QTemporaryDir removes with the fixture,
    // and returns the path to use as pickedPath. The QFile closes in its destructor, so the bytes
    // are written out by the time the caller has the path.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // The body of the latest matching request. With no request it is an empty object, so the
    // comparisons at the call fail instead of reading past an empty list.
    QJsonObject lastBody(const QByteArray& method, const QString& path)
    {
        const auto requests = service().requestsTo(method, path);
        return requests.empty() ? QJsonObject() : requests.back().json().toObject();
    }

    LinkDesktop desktop;
    QTemporaryDir folder;
    QString pickedPath;
};

// Patient 1 has four demo contracts, one for each stage.
TEST_F(PatientContractsPanelTest, TheListShowsEachStageNewestFirstAndNarrowsByFilters)
{
    PatientContractsPanel* panel = open(QStringLiteral("1"));
    EXPECT_EQ(rowNames(panel),
        (QStringList { "Termo de uso de imagem (rascunho)", "Contrato de tratamento ortodôntico",
            "Termo de consentimento para clareamento", "Contrato de tratamento ortodôntico (antigo)" }));
    EXPECT_EQ(countOf(panel), u"4 de 4");
    // The other tests rely on the same stages: 5401 is signed, 5402 sent, 5403 a draft and 5404
    // refused.
    for (const auto& [id, badge] : { std::pair { "5401", "Assinado" }, std::pair { "5402", "Pendente de juntada" },
             std::pair { "5403", "Rascunho" }, std::pair { "5404", "Recusado" } }) {
        SCOPED_TRACE(id);
        QWidget* row = rowOf(panel, QString::fromLatin1(id));
        ASSERT_TRUE(row);
        EXPECT_EQ(badgeOf(row), QString::fromUtf8(badge));
    }
    grabToPng(panel, "contracts_panel_1366");

    // Neither name left over contains the typed word, so the match must look beyond the name, and
    // it must disregard case, as the word is typed in capitals.
    type(panel->filterBar()->searchField(), QStringLiteral("SERVIÇOS"));
    EXPECT_EQ(rowNames(panel),
        (QStringList { "Contrato de tratamento ortodôntico", "Contrato de tratamento ortodôntico (antigo)" }))
        << "the category's label is searched";
    EXPECT_EQ(countOf(panel), u"2 de 4");
    retype(panel->filterBar()->searchField(), QString());
    ASSERT_TRUE(waitUntil([&] { return panel->shownContracts().size() == 4; }));

    // The signing link and the PDFs open only through the service-link check.
    QWidget* sent = rowOf(panel, QStringLiteral("5402"));
    ASSERT_TRUE(clickTip(sent, QStringLiteral("Abrir PDF original")));
    // Comparing the whole list shows that one click opened one address and nothing else.
    EXPECT_EQ(desktop.opened, QList<QUrl> { QUrl(QStringLiteral("https://arquivos.oravela.dev/contratos/5402.pdf")) });
}

// No contract at all and none left by the filters are told apart, each with its own mark.
TEST_F(PatientContractsPanelTest, TheEmptyListsSayWhetherThePatientHasContracts)
{
    // The panel may hold more than one EmptyState, so the visible one is looked for; null means
    // that none shows.
    const auto shownEmpty = [](PatientContractsPanel* panel) {
        EmptyState* shown = nullptr;
        for (EmptyState* state : panel->findChildren<EmptyState*>()) {
            if (state->isVisible())
                shown = state;
        }
        return shown;
    };
    PatientContractsPanel* none = open(QStringLiteral("2"));
    EmptyState* state = shownEmpty(none);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->title(), QStringLiteral("Nenhum termo enviado"));
    EXPECT_EQ(state->iconName(), QStringLiteral("description_outline"));
    EXPECT_TRUE(qobject_cast<AppSurfaceCard*>(state->parentWidget())) << "shown in a card";
    grabToPng(none, "contracts_none_1366");

    PatientContractsPanel* some = open(QStringLiteral("1"));
    // This text matches no contract, so the list is empty through the filter alone. Title and icon
    // must then differ from those of a patient without contracts.
    type(some->filterBar()->searchField(), QStringLiteral("nada com isto"));
    ASSERT_TRUE(waitUntil([&] { return some->shownContracts().isEmpty(); }));
    state = shownEmpty(some);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->title(), QStringLiteral("Nenhum contrato encontrado"));
    EXPECT_EQ(state->iconName(), QStringLiteral("filter_alt_off"));
    EXPECT_TRUE(qobject_cast<AppSurfaceCard*>(state->parentWidget()));
    grabToPng(some, "contracts_filtered_1366");
}

// Where the whole table fits the list the contracts are a table whose "Termo" column takes what the others
// leave (at least 220 px); narrower lists, where a table would scroll its term or its actions out of sight, and
// compact windows show compact rows. A click on a row opens its preview.
TEST_F(PatientContractsPanelTest, WideListsShowTheContractsAsATable)
{
    // At 1400 px the other columns take 1020 and leave 380 for the term. 700 px is less than those
    // columns need by themselves, so the minimum of 220 applies.
    EXPECT_EQ(contract_table::termWidth(700), 220);
    EXPECT_EQ(contract_table::termWidth(1400), 380);
    // Too long for the table's column and for the compact row, so the ellipsis is put to the test
    // in both layouts.
    const QString longName
        = QStringLiteral("Termo de consentimento livre e esclarecido para tratamento ortodôntico "
                         "com aparelho fixo, contenção e manutenções mensais ao longo de dois anos, "
                         "com revisões semestrais, radiografias de controle e orientações de higiene");
    // Stored before the panel opens, as the name reaches it with the first load.
    devService().store().update(
        QStringLiteral("patient_contracts"), QStringLiteral("5401"), { { "template_name", longName } });
    PatientContractsPanel* panel = open(QStringLiteral("1"));
    settleLayouts();
    // A term width above 0 tells that the table is shown; compact rows report 0. The waits after
    // the resizes below rely on this.
    ASSERT_GT(panel->shownTermWidth(), 0);
    auto* header = panel->findChild<QWidget*>(QStringLiteral("contractsTableHeader"));
    ASSERT_NE(header, nullptr);
    for (const char* title : { "Status", "Termo", "Forma de envio", "Envio", "Recebimento", "Assinatura" })
        EXPECT_TRUE(shows(header, QString::fromUtf8(title))) << title;
    QWidget* signedRow = rowOf(panel, QStringLiteral("5401"));
    ASSERT_NE(signedRow, nullptr);
    EXPECT_EQ(badgeOf(signedRow), "Assinado");
    // A cell's text stays on one line: what does not fit its column is cut with an ellipsis and shows whole
    // as the tooltip; each stage's badge shows its whole label.
    const auto everyRowWhole = [panel] {
        // The ASSERT lines leave the lambda and not the test, which is possible because the lambda
        // returns nothing.
        for (const QJsonObject& contract : panel->shownContracts()) {
            // toVariant().toString() gives the id as text whether the JSON holds a number or a
            // string, and rowOf compares text.
            QWidget* row = rowOf(panel, contract.value(u"id").toVariant().toString());
            ASSERT_NE(row, nullptr);
            const QString name = contract.value(u"template_name").toString();
            const QList<QLabel*> lines = row->findChildren<QLabel*>();
            // One label is enough: it carries the full name itself or, when cut, has it as its
            // tooltip.
            EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [&name](const QLabel* line) {
                return line->text() == name || line->toolTip() == name;
            })) << name.toStdString();
            for (const QLabel* line : lines) {
                SCOPED_TRACE(line->text().toStdString());
                EXPECT_FALSE(line->wordWrap());
                // The uncut text: the tooltip where there is one, otherwise what the label shows.
                const QString whole = line->toolTip().isEmpty() ? line->text() : line->toolTip();
                // 12 px of the parent's width do not count as room for the text. A text 180 px
                // wide in a parent of 190 px does not fit, since 180 is more than 178.
                const bool fits = line->fontMetrics().horizontalAdvance(whole) <= line->parentWidget()->width() - 12;
                // Checks both directions: a text that fits must not be cut, and one that does not
                // fit must be.
                EXPECT_EQ(line->text() == whole, fits);
                if (!fits) {
                    // U+2026 is the single ellipsis character, so three separate dots would not
                    // pass.
                    EXPECT_TRUE(line->text().endsWith(QChar(0x2026)));
                }
            }
            const auto* badge = row->findChild<StatusBadge*>();
            ASSERT_NE(badge, nullptr);
            // A badge narrower than its size hint would cut its label.
            EXPECT_GE(badge->width(), badge->sizeHint().width()) << badge->label().toStdString();
            for (const QAbstractButton* action : row->findChildren<QAbstractButton*>()) {
                // Mapped to the row, because a button may sit inside nested containers.
                // QRect::right() is the last pixel inside the rectangle, x + width - 1.
                const QRect shown(action->mapTo(row, QPoint()), action->size());
                EXPECT_LE(shown.right(), 12 + contract_table::fixedWidth + panel->shownTermWidth())
                    << "inside the actions column";
            }
        }
    };
    everyRowWhole();
    grabToPng(&window(), "contracts_table_1366");

    // Narrower than the table: compact rows, each with its name and every action in view.
    resizeWindow(1024, 700);
    // The change to compact rows may come after the resize call has returned, so it is waited for;
    // a missing table header means something only then.
    ASSERT_TRUE(waitUntil([panel] { return panel->shownTermWidth() == 0; }));
    EXPECT_EQ(panel->findChild<QWidget*>(QStringLiteral("contractsTableHeader")), nullptr);
    settleLayouts();
    for (const QJsonObject& contract : panel->shownContracts()) {
        QWidget* row = rowOf(panel, contract.value(u"id").toVariant().toString());
        ASSERT_NE(row, nullptr);
        // The list and the buttons are compared in global coordinates, so the nesting between them
        // does not matter. Hidden buttons are passed over below.
        const QRect list(panel->mapToGlobal(QPoint()), panel->size());
        for (const QAbstractButton* action : row->findChildren<QAbstractButton*>()) {
            if (action->isVisible()) {
                EXPECT_TRUE(list.contains(QRect(action->mapToGlobal(QPoint()), action->size())))
                    << action->toolTip().toStdString();
            }
        }
    }
    grabToPng(&window(), "contracts_compact_1024");
    // The term width was 0 before this resize as well, so settleLayouts() and not the wait after
    // it is what lets the new width take effect.
    resizeWindow(680, 700);
    settleLayouts();
    ASSERT_TRUE(waitUntil([panel] { return panel->shownTermWidth() == 0; }));
    EXPECT_EQ(panel->findChild<QWidget*>(QStringLiteral("contractsTableHeader")), nullptr);
    ASSERT_NE(rowOf(panel, QStringLiteral("5401")), nullptr);
    EXPECT_EQ(badgeOf(rowOf(panel, QStringLiteral("5401"))), "Assinado");

    // A compact row's name takes at most two lines, the second cut with an ellipsis.
    settleLayouts();
    auto* cutName
        = rowOf(panel, QStringLiteral("5401"))->findChild<ElidedLabel*>(QStringLiteral("contractCompactName"));
    ASSERT_NE(cutName, nullptr);
    // Two line heights and 4 px to spare: with a line spacing of 18 px the name may be 40 px high.
    EXPECT_LE(cutName->height(), 2 * cutName->fontMetrics().lineSpacing() + 4);
    EXPECT_EQ(cutName->toolTip(), longName);
    grabToPng(&window(), "contracts_compact_680");

    // The point lies near the row's top left corner, where the click must meet the row itself and
    // none of its buttons, which have actions of their own.
    QTest::mouseClick(rowOf(panel, QStringLiteral("5403")), Qt::LeftButton, {}, QPoint(20, 12));
    DocumentPrintPreviewDialog* preview = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
    // The preview is deleted after it closes, and the QPointer turns null then. Waiting for that
    // lets the flow behind the dialog end before the test does.
    QPointer<DocumentPrintPreviewDialog> open(preview);
    preview->reject();
    ASSERT_TRUE(waitUntil([&] { return !open; }));
}

// Follows a new document all the way: pick a template, edit, preview, choose the delivery, type an
// address, send. The draft is created between the editor and the preview, so its POST is checked
// there, while the typed address travels with the send.
TEST_F(PatientContractsPanelTest, ADraftFromATemplateGoesByTheTypedEmailAndTheRecordKeepsIt)
{
    // open() turns this empty text into no address, so the send form has to offer a field for one.
    devService().store().update(QStringLiteral("patients"), QStringLiteral("2"), { { "email", "" } });
    PatientContractsPanel* panel = open(QStringLiteral("2"));
    EXPECT_TRUE(shows(panel, QStringLiteral("Nenhum termo enviado")));

    ASSERT_TRUE(click(panel, QStringLiteral("Enviar novo")));
    auto* picker = waitDialog<ContractSendPickerDialog>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sendButton()->text(), QStringLiteral("Marque os termos"));
    EXPECT_FALSE(picker->sendButton()->icon().isNull());
    EXPECT_FALSE(picker->sendButton()->isEnabled());
    // The boxes stand in the order of the template list: index 1 is template 602, as the payload
    // below confirms.
    QList<QCheckBox*> ticks = picker->findChildren<QCheckBox*>();
    ASSERT_EQ(ticks.size(), 3);
    ticks.at(1)->click();
    EXPECT_EQ(picker->sendButton()->text(), QStringLiteral("Enviar selecionados (1)"));
    // Reached through sendButton() because its text changes with the number of ticks.
    picker->sendButton()->click();

    auto* editor = waitDialog<ContractTermsEditorDialog>();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(shows(editor, QStringLiteral("Contrato de tratamento ortodôntico")));
    settleLayouts();
    grabToPng(editor, "contract_editor_1366");
    ASSERT_TRUE(click(editor, QStringLiteral("Continuar para envio")));

    auto* preview = waitDialog<DocumentPrintPreviewDialog>();
    ASSERT_TRUE(preview);
    // Once the preview holds its PDF the draft has been stored, so the POST can be counted.
    ASSERT_TRUE(waitUntil([&] { return preview->hasPdf(); }));
    const auto created = service().requestsTo("POST", "/v1/patients/2/contracts");
    ASSERT_EQ(created.size(), 1u);
    const QJsonObject payload = created.front().json().toObject();
    EXPECT_EQ(payload.value(u"template_id").toString(), QStringLiteral("602"));
    // A missing key would read as undefined, for which isNull() is false. The key must therefore
    // be present and hold null.
    EXPECT_TRUE(payload.value(u"print_template_id").isNull()) << "the clinic's default goes as null";
    // Nothing was typed in the editor, yet the body must carry the template's text.
    EXPECT_TRUE(payload.value(u"custom_content").toObject().value(u"body").toString().contains("Contratante"));
    ASSERT_TRUE(click(preview, QStringLiteral("Continuar para envio")));

    auto* delivery = waitDialog<AppChoiceDialog>();
    ASSERT_TRUE(delivery);
    EXPECT_TRUE(shows(delivery, QStringLiteral("Como o paciente vai assinar?")));
    ASSERT_TRUE(click(delivery, QStringLiteral("Enviar para o paciente")));

    auto* send = waitDialog<ConfigureSendDialog>();
    ASSERT_TRUE(send);
    // Rules out one combination: a button ready to send while the note about the channels is still
    // blank. Either of the two alone passes.
    EXPECT_FALSE(send->sendButton()->isEnabled() && send->channelsNote()->text().isEmpty());
    ASSERT_TRUE(send->emailField());
    // type adds to the field, so its text grows over the next steps: two spaces, then
    // joana@exemplo, then .com. The address sent at the end must be free of those spaces.
    type(send->emailField(), QStringLiteral("  "));
    EXPECT_FALSE(send->saveEmailBox()->isVisible()) << "spaces are no address to store";
    type(send->emailField(), QStringLiteral("joana@exemplo"));
    // A domain without a dot is refused, and the error must go as soon as ".com" completes it.
    EXPECT_EQ(fieldFrameOf(send->emailField())->errorText(), QStringLiteral("Digite um e-mail válido"));
    type(send->emailField(), QStringLiteral(".com"));
    EXPECT_TRUE(fieldFrameOf(send->emailField())->errorText().isEmpty());
    EXPECT_TRUE(send->saveEmailBox()->isVisible());
    // The mark inside a QLineEdit is one of its actions, so an empty list would mean that there is
    // none.
    EXPECT_FALSE(send->findChild<QLineEdit*>(QStringLiteral("configureSendPhone"))->actions().isEmpty())
        << "the patient's WhatsApp field leads with a chat mark";
    EXPECT_EQ(send->channelsNote()->text(),
        QStringLiteral("O link de assinatura sai pelos canais configurados em Jurídico → Ajustes."));
    settleLayouts();
    // The form, frame included, must fit the 768 px of the window's height.
    EXPECT_LE(send->frameGeometry().height(), 768);
    grabToPng(send, "configure_send_1366");
    ASSERT_TRUE(click(send, QStringLiteral("Enviar para assinatura")));

    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Contrato enviado para assinatura.")); }));
    // The notice does not tell that the list has been read again. The new id can be taken only
    // when contracts() is filled and the panel is idle.
    ASSERT_TRUE(waitUntil([&] { return !panel->contracts().isEmpty() && !panel->isBusy(); }));
    // The patient had no contracts, so the first entry is the new one. A missing id becomes an
    // empty text and makes the checks below fail.
    const QString newId = jsonIdAsString(panel->contracts().first().value(u"id")).value_or(QString());
    const QJsonObject sentBody = lastBody("POST", "/v1/patients/2/contracts/" + newId + "/send");
    EXPECT_EQ(sentBody.value(u"email").toString(), QStringLiteral("joana@exemplo.com"));
    EXPECT_TRUE(sentBody.value(u"save_email").toBool());
    // Looks at the patient's record in the store, which must hold the address because save_email
    // went out as true.
    EXPECT_EQ(devService().store().find(QStringLiteral("patients"), QStringLiteral("2"))->value(u"email").toString(),
        QStringLiteral("joana@exemplo.com"));
    ASSERT_TRUE(waitUntil([&] { return badgeOf(rowOf(panel, newId)) == u"Pendente de juntada"; }));
}

// The panel is destroyed in the middle of its own flow, and the rest of the flow has to do without
// it. The draft is stored by then, so the user hears where to find it and no send may follow.
TEST_F(PatientContractsPanelTest, APageClosedDuringThePreviewLeavesTheDraftAndSaysWhereToSendIt)
{
    // A QPointer, because the panel is deleted during the test and a later check asks whether it
    // is gone.
    QPointer<PatientContractsPanel> panel = open(QStringLiteral("4"));
    // The picker's answer is a map with an action and the template ids. The other tests that skip
    // this dialog queue the same shape.
    answers().answerNext(ContractSendPickerDialog::dialogKey,
        QVariantMap {
            { QStringLiteral("action"), QStringLiteral("send") }, { QStringLiteral("ids"), QStringList { "602" } } });
    ASSERT_TRUE(click(panel, QStringLiteral("Enviar novo")));
    auto* editor = waitDialog<ContractTermsEditorDialog>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(click(editor, QStringLiteral("Continuar para envio")));
    auto* preview = waitDialog<DocumentPrintPreviewDialog>();
    ASSERT_TRUE(preview);
    // The page goes away as the preview closes, before the flow goes on.
    QObject::connect(preview, &QDialog::finished, preview, [panel] { delete panel.data(); });
    ASSERT_TRUE(click(preview, QStringLiteral("Continuar para envio")));

    ASSERT_TRUE(waitUntil([&] {
        return notices().contains(QStringLiteral(
            "Documento salvo como rascunho. Abra o Compliance do paciente para enviar para assinatura."));
    }));
    // Makes sure that the page is really gone; the checks after it would prove little otherwise.
    EXPECT_FALSE(panel);
    EXPECT_EQ(visibleDialog<AppChoiceDialog>(), nullptr) << "no delivery question without the page";
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/4/contracts").size(), 1u);
    // The draft's id is not known here, so a send is recognised by the end of its path.
    for (const RecordedRequest& request : service().requests())
        EXPECT_FALSE(request.path.endsWith(u"/send")) << "nothing is sent";
}

// With bundling on, several ticked templates go out in one link, in the order of the template list; a single
// one still goes by its own send.
TEST_F(PatientContractsPanelTest, BundledDocumentsGoInOneLinkInTheListsOrder)
{
    // Replaced before open(), because the panel reads this setting on its own. The wait on
    // sendsInOneLink() below makes sure it has arrived before the flow starts.
    service().replace("GET", "/v1/settings/contract-messages",
        FakeAnswer::json(QJsonObject { { "settings", QJsonObject { { "bundle_documents", true } } } }));
    service().replace(
        "POST", "/v1/patients/{id}/contracts/batch-send", FakeAnswer::json(QJsonObject { { "message", "" } }));
    // The answers for the delivery question and the send form are queued under their dialogs'
    // keys, so the flow passes both without a click. A default ConfigureSendResult is enough to go
    // on.
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(int(SignatureDelivery::send)));
    answers().answerNext(ConfigureSendDialog::dialogKey, QVariant::fromValue(ConfigureSendResult {}));
    PatientContractsPanel* panel = open(QStringLiteral("4"));
    ASSERT_TRUE(waitUntil([&] { return panel->sendsInOneLink(); }));
    ASSERT_TRUE(click(panel, QStringLiteral("Enviar novo")));
    auto* picker = waitDialog<ContractSendPickerDialog>();
    ASSERT_TRUE(picker);
    QList<QCheckBox*> ticks = picker->findChildren<QCheckBox*>();
    ASSERT_EQ(ticks.size(), 3);
    // Ticked in the order 2, 0, 1, so the ticking differs from the template order 601, 602, 603
    // that the requests must follow. With a single tick the button still speaks of an ordinary
    // send.
    ticks.at(2)->click();
    EXPECT_EQ(picker->sendButton()->text(), QStringLiteral("Enviar selecionados (1)"));
    ticks.at(0)->click();
    ticks.at(1)->click();
    EXPECT_EQ(picker->sendButton()->text(), QStringLiteral("Enviar em um link (3)"));
    picker->sendButton()->click();

    auto* editor = waitDialog<ContractTermsEditorDialog>();
    ASSERT_TRUE(editor);
    // The three documents share one editor with a tab for each, so a single press carries them all
    // on.
    EXPECT_EQ(editor->findChildren<AppTabChip*>().size(), 3);
    EXPECT_TRUE(shows(editor, QStringLiteral("Enviar 3 documentos")));
    ASSERT_TRUE(click(editor, QStringLiteral("Continuar para envio")));

    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Documentos enviados em um único link.")); }))
        << "an empty reply message gives the program's own words";
    EXPECT_EQ(visibleDialog<DocumentPrintPreviewDialog>(), nullptr) << "no preview for several documents";
    const auto created = service().requestsTo("POST", "/v1/patients/4/contracts");
    ASSERT_EQ(created.size(), 3u);
    QStringList templateOrder;
    for (const RecordedRequest& request : created)
        templateOrder.append(request.json().toObject().value(u"template_id").toString());
    EXPECT_EQ(templateOrder, (QStringList { "601", "602", "603" })) << "the template list's order, not the ticking";
    const auto batches = service().requestsTo("POST", "/v1/patients/4/contracts/batch-send");
    ASSERT_EQ(batches.size(), 1u);
    // One batch request names the three contracts, which were created singly just before.
    EXPECT_EQ(batches.front().json().toObject().value(u"contract_ids").toArray().size(), 3);
    for (const RecordedRequest& request : service().requests())
        EXPECT_FALSE(request.path.endsWith(u"/send") && !request.path.endsWith(u"batch-send"));
    ASSERT_TRUE(waitUntil([&] { return !panel->isBusy(); }));
    // A send that went through clears the ticks; after a failure they stay, as the next test of
    // the flow shows.
    EXPECT_TRUE(panel->selectedTemplateIds().isEmpty());
}

// The name proposed for a signed paper: the picked file's name without its last extension.
TEST(SignedDocumentName, DropsOnlyTheLastExtension)
{
    // "Termo." keeps its dot because nothing follows it, and ".pdf" is nothing but an extension
    // and leaves an empty name. In " Termo assinado .jpeg" the extension goes first and the spaces
    // at both ends after it, which also takes the one that stood before the dot.
    const std::pair<QString, QString> cases[] = {
        { "TCLE.assinado.pdf", "TCLE.assinado" },
        { "Termo", "Termo" },
        { "Termo.", "Termo." },
        { " Termo assinado .jpeg", "Termo assinado" },
        { ".pdf", "" },
    };
    for (const auto& [fileName, proposed] : cases)
        EXPECT_EQ(nameWithoutExtension(fileName), proposed) << fileName.toStdString();
}

// Without bundling the documents go out one after another. The second send meets a 503, so one is
// out, one has failed and the third must not be tried. The user gets the service's own words and
// the count "1 de 3".
TEST_F(PatientContractsPanelTest, ASendFailingMidwaySaysWhatAlreadyWentOutAndShowsIt)
{
    PatientContractsPanel* panel = open(QStringLiteral("4"));
    int sends = 0;
    // The handler counts in a local of the test, held by reference, and fails the second call
    // alone, which a fixed answer could not do.
    service().replace("POST", "/v1/patients/{id}/contracts/{contractId}/send", [&sends](const RecordedRequest&) {
        ++sends;
        if (sends == 2)
            return FakeAnswer::json(QJsonObject { { "message", "WhatsApp da clínica fora do ar." } }, 503);
        return FakeAnswer::json(QJsonObject { { "message", "ok" } });
    });
    // The ids are queued in an order that differs from the template list; the selection checked at
    // the end must still have this order.
    answers().answerNext(ContractSendPickerDialog::dialogKey,
        QVariantMap { { QStringLiteral("action"), QStringLiteral("send") },
            { QStringLiteral("ids"), QStringList { "603", "601", "602" } } });
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(int(SignatureDelivery::send)));
    answers().answerNext(ConfigureSendDialog::dialogKey, QVariant::fromValue(ConfigureSendResult {}));
    ASSERT_TRUE(click(panel, QStringLiteral("Enviar novo")));
    auto* editor = waitDialog<ContractTermsEditorDialog>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(click(editor, QStringLiteral("Continuar para envio")));

    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("WhatsApp da clínica fora do ar.")); }));
    EXPECT_TRUE(waitUntil(
        [&] { return notices().contains(QStringLiteral("1 de 3 documentos já foram enviados antes do erro.")); }));
    EXPECT_EQ(sends, 2) << "the third is not sent after the failure";
    ASSERT_TRUE(waitUntil([&] { return panel->contracts().size() == 3 && !panel->isBusy(); }))
        << "the list shows the saved drafts and the one that went out";
    // The three drafts are created before the first send goes out, which is why three creates
    // stand against two sends.
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/4/contracts").size(), 3u);
    EXPECT_EQ(panel->selectedTemplateIds(), (QStringList { "603", "601", "602" })) << "the ticks stay for a retry";
}

// Two new documents, the second's create answered lost: the retry updates the first and sends the second's
// create under its own key again, so the service keeps one of each and both go out.
TEST_F(PatientContractsPanelTest, ASecondDocumentWhoseCreateWasLostIsStoredOnceAndSentOnRetry)
{
    PatientContractsPanel* panel = open(QStringLiteral("4"));
    int creates = 0;
    // The && stops at the first false part, so creates counts the POSTs to this path alone. The
    // fault is set when the first of them comes in; set ahead of the flow, it would strike the
    // first create and not the second.
    QObject::connect(&service(), &FakeService::requestReceived, &service(), [this, &creates](const QString& path) {
        if (path == u"/v1/patients/4/contracts" && service().requests().back().method == "POST" && ++creates == 1)
            service().injectFault("POST", "/v1/patients/4/contracts", { FakeFault::Kind::dropAfterWork });
    });
    answers().answerNext(ContractSendPickerDialog::dialogKey,
        QVariantMap { { QStringLiteral("action"), QStringLiteral("send") },
            { QStringLiteral("ids"), QStringList { "601", "602" } } });
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(int(SignatureDelivery::send)));
    answers().answerNext(ConfigureSendDialog::dialogKey, QVariant::fromValue(ConfigureSendResult {}));
    // A baseline, so the last check is about growth by two and not about a fixed number.
    const qsizetype before = panel->contracts().size();
    ASSERT_TRUE(click(panel, QStringLiteral("Enviar novo")));
    auto* editor = waitDialog<ContractTermsEditorDialog>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(click(editor, QStringLiteral("Continuar para envio")));
    ASSERT_TRUE(waitUntil([&] {
        // The editor can carry notices of its own, so the text is looked for on the page and on
        // the editor.
        return notices().contains(ErrorTexts::unconfirmedSave)
            || noticesOn(*editor).contains(ErrorTexts::unconfirmedSave);
    })) << notices().join(" | ").toStdString();
    // The button may still be disabled while the first run winds up, hence the click that waits
    // for it.
    ASSERT_TRUE(clickOnceEnabled(editor, QStringLiteral("Continuar para envio")));

    // Gives the requests in the order they came, as text for the failure message below. The part
    // after << is evaluated only if the assertion fails.
    const auto seen = [this] {
        QStringList lines;
        for (const RecordedRequest& request : service().requests())
            lines.append(QString::fromLatin1(request.method) + u' ' + request.path);
        return lines.join(u' ').toStdString();
    };
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("2 documentos enviados para assinatura.")); }))
        << notices().join(" | ").toStdString() << seen();
    QStringList sent;
    // The ids of the new contracts are not known here, so sends are picked out by method and by
    // the end of the path.
    for (const RecordedRequest& request : service().requests()) {
        if (request.method == "POST" && request.path.endsWith(u"/send"))
            sent.append(request.path);
    }
    ASSERT_EQ(sent.size(), 2);
    EXPECT_NE(sent.at(0), sent.at(1)) << "each document goes out once";
    ASSERT_TRUE(waitUntil([&] { return !panel->isBusy(); }));
    // The first document was updated on the retry and the second create was recognised as a
    // repeat, so two drafts have been added although the creates were sent more than twice.
    EXPECT_EQ(panel->contracts().size(), before + 2) << "the lost create is not made twice";
}

// Through the form itself: a refusal midway keeps it open with the service's words, and pressing again sends only
// the documents the service did not take yet; the form then closes with the page's notice.
TEST_F(PatientContractsPanelTest, TheSendFormStaysOpenThroughARefusalAndTheRetrySendsOnlyTheRest)
{
    PatientContractsPanel* panel = open(QStringLiteral("4"));
    int sends = 0;
    QStringList taken;
    // Refuses the second call and notes the path of those it accepts. The run to expect is: call 1
    // taken, call 2 refused, then calls 3 and 4 taken on the retry, which makes sends 4 and taken
    // 3.
    service().replace(
        "POST", "/v1/patients/{id}/contracts/{contractId}/send", [&sends, &taken](const RecordedRequest& request) {
            ++sends;
            if (sends == 2)
                return FakeAnswer::json(QJsonObject { { "message", "WhatsApp da clínica fora do ar." } }, 422);
            taken.append(request.path);
            return FakeAnswer::json(QJsonObject { { "message", "ok" } });
        });
    answers().answerNext(ContractSendPickerDialog::dialogKey,
        QVariantMap { { QStringLiteral("action"), QStringLiteral("send") },
            { QStringLiteral("ids"), QStringList { "603", "601", "602" } } });
    // Just the delivery question is answered ahead. The send form gets no queued answer, because
    // it has to open and be pressed for real.
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(int(SignatureDelivery::send)));
    ASSERT_TRUE(click(panel, QStringLiteral("Enviar novo")));
    auto* editor = waitDialog<ContractTermsEditorDialog>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(click(editor, QStringLiteral("Continuar para envio")));
    // A QPointer, since the form may be deleted once the retry has gone through; the waits below
    // test it before each use.
    const QPointer<ConfigureSendDialog> send(waitDialog<ConfigureSendDialog>());
    ASSERT_TRUE(send);

    ASSERT_TRUE(click(send, QStringLiteral("Enviar para assinatura")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("WhatsApp da clínica fora do ar.")); }));
    // The button is enabled again when the refused run has ended. A press before that could be
    // lost.
    ASSERT_TRUE(waitUntil([&] { return send && send->sendButton()->isEnabled(); }));
    EXPECT_TRUE(send->isVisible());
    EXPECT_EQ(sends, 2);

    ASSERT_TRUE(click(send, QStringLiteral("Enviar para assinatura")));
    // Takes either end as closed: the form deleted or merely hidden.
    ASSERT_TRUE(waitUntil([&] { return !send || !send->isVisible(); }));
    ASSERT_TRUE(
        waitUntil([&] { return notices().contains(QStringLiteral("3 documentos enviados para assinatura.")); }));
    EXPECT_EQ(sends, 4) << "the one taken before the refusal is not sent again";
    EXPECT_EQ(taken.size(), 3);
    // removeDuplicates() returns how many entries it took out, so 0 means that no document was
    // accepted twice.
    EXPECT_EQ(taken.removeDuplicates(), 0);
    ASSERT_TRUE(waitUntil([&] { return !panel->isBusy(); }));
    EXPECT_TRUE(panel->selectedTemplateIds().isEmpty());
}

TEST_F(PatientContractsPanelTest, SigningWithTheA1CertificateNamesTheSignerAndMarksTheContract)
{
    PatientContractsPanel* panel = open(QStringLiteral("1"));
    // The menu offers this signing once its configuration has been read, which may come after the
    // list has loaded, so the wait in open() is not enough.
    ASSERT_TRUE(waitUntil([&] { return panel->signsWithLocalA1(); }));
    AppIconButton* more = moreOf(panel, QStringLiteral("5403"));
    // Queued, so the dialog does not have to be filled in and the signing goes straight on.
    answers().answerNext(LocalA1SignDialog::dialogKey, QVariant(true));
    ASSERT_TRUE(chooseMenuEntry(more, QStringLiteral("Assinar com certificado A1")));
    ASSERT_TRUE(waitUntil([&] {
        return notices().contains(QStringLiteral("Contrato assinado com certificado A1 · Ana Souza · URL copiada"));
    }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/contracts/5403/sign-local").size(), 1u);
    // The notice may come before the row is drawn again, so the badge is waited for.
    ASSERT_TRUE(waitUntil([&] { return badgeOf(rowOf(panel, QStringLiteral("5403"))) == u"Assinado"; }));
    EXPECT_TRUE(shows(rowOf(panel, QStringLiteral("5403")), QStringLiteral("ICP: Ana Souza")));
}

// VIDaaS signs with the session the service holds for the user and says whether the structure was checked;
// BirdID stops at its authorization step and sends nothing; without a configuration neither is offered.
TEST_F(PatientContractsPanelTest, CloudCertificatesSignWithVidaasAndStopAtBirdId)
{
    PatientContractsPanel* panel = open(QStringLiteral("1"));
    // The flag chooses the service: false asks about VIDaaS, as the end of this test shows, and
    // true about BirdID.
    ASSERT_TRUE(waitUntil([&] { return panel->signsWithCloud(false) && panel->signsWithCloud(true); }));
    ASSERT_TRUE(
        chooseMenuEntry(moreOf(panel, QStringLiteral("5403")), QStringLiteral("Assinar com BirdID (ICP-Brasil)")));
    // last() needs a list that is not empty, so isEmpty() is asked first.
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty() && notices().last().contains("versão web"); }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/patients/1/contracts/5403/sign-birdid").empty());

    // The button is looked up again, because the row may have been drawn anew since the first
    // choice.
    ASSERT_TRUE(
        chooseMenuEntry(moreOf(panel, QStringLiteral("5403")), QStringLiteral("Assinar com VIDaaS (ICP-Brasil)")));
    ASSERT_TRUE(waitUntil([&] {
        return notices().contains(
            QStringLiteral("Contrato assinado com VIDaaS · Ana Souza · estrutura PAdES ok · URL copiada"));
    }));
    const auto signing = service().requestsTo("POST", "/v1/patients/1/contracts/5403/sign-vidaas");
    ASSERT_EQ(signing.size(), 1u);
    // The whole object is compared, so a further field in the body would fail the test.
    EXPECT_EQ(
        signing.front().json().toObject(), (QJsonObject { { "code", "session" }, { "code_verifier", "session" } }));
    ASSERT_TRUE(waitUntil([&] { return badgeOf(rowOf(panel, QStringLiteral("5403"))) == u"Assinado"; }));

    // The change reaches only panels opened from here on; the first one has already read its
    // configuration, so a second is opened.
    service().replace("GET", "/v1/vidaas/config", FakeAnswer::json(QJsonObject { { "message", "Indisponível" } }, 503));
    PatientContractsPanel* again = open(QStringLiteral("1"));
    // The local certificate's configuration is asked after the one for VIDaaS. Once it is known,
    // the false below is a real answer and not one that is still pending.
    ASSERT_TRUE(waitUntil([&] { return again->signsWithLocalA1(); }));
    EXPECT_FALSE(again->signsWithCloud(false));
    EXPECT_FALSE(again->cloudConfig(false));
}

// The editor's "Gerenciar modelos de impressão" opens the print settings the print-templates feature hands
// in; once they close the templates are read again for the editor and the panel.
// The draft is saved from inside the editor: a refused save leaves it open with what was typed, and
// only a save that went through closes it.
TEST_F(PatientContractsPanelTest, AFailedDraftSaveKeepsTheEditorOpenWithTheTypedText)
{
    // A switch held by reference lets one handler refuse first and save later. Replacing the route
    // also takes the service's own saving out of the way, so the handler writes to the store
    // itself.
    bool refusing = true;
    service().replace(
        "PUT", "/v1/patients/{id}/contracts/{contractId}", [this, &refusing](const RecordedRequest& request) {
            if (refusing)
                return FakeAnswer::json(QJsonObject { { "message", "Serviço indisponível." } }, 503);
            // update gives back the changed record, which becomes the answer. It is dereferenced,
            // so 5403 must be in the store.
            return FakeAnswer::json(*devService().store().update(
                QStringLiteral("patient_contracts"), QStringLiteral("5403"), request.json().toObject()));
        });
    PatientContractsPanel* panel = open(QStringLiteral("1"));
    auto* editor = editDraft(panel, QStringLiteral("5403"));
    ASSERT_TRUE(editor);
    // The editor is deleted after the save that goes through. The QPointer follows this, and the
    // plain pointer must not be used once it has turned null.
    QPointer<ContractTermsEditorDialog> alive(editor);
    type(editor->editorAt(0)->textEdit(), QStringLiteral("Cláusula acrescentada"));
    ASSERT_TRUE(click(editor, QStringLiteral("Salvar rascunho")));

    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Erro ao salvar: Serviço indisponível.")); }));
    // Asserted before editor is touched again, since the plain pointer would dangle if the refused
    // save had closed it.
    ASSERT_TRUE(alive) << "the editor stays open after the failure";
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->editorAt(0)->controller()->plainText().contains(u"Cláusula acrescentada"));
    auto* confirm = editor->findChild<QPushButton*>(QStringLiteral("contractEditorConfirm"));
    // The button is locked while a save runs; without this wait the second press could be lost.
    ASSERT_TRUE(waitUntil([&] { return confirm->isEnabled(); }));
    EXPECT_FALSE(confirm->icon().isNull());

    refusing = false;
    ASSERT_TRUE(click(editor, QStringLiteral("Salvar rascunho")));
    ASSERT_TRUE(waitUntil([&] { return !alive; }));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Rascunho salvo.")); }));
    // Read from the store and not from the request, so it proves that the second save was really
    // stored.
    const QJsonObject stored = *devService().store().find(QStringLiteral("patient_contracts"), QStringLiteral("5403"));
    EXPECT_TRUE(
        stored.value(u"custom_content").toObject().value(u"body").toString().contains(u"Cláusula acrescentada"));
}

// A print template added while the editor is open must reach both the panel and the editor's field
// once the manager has closed.
TEST_F(PatientContractsPanelTest, TheEditorManagesThePrintTemplates)
{
    // The manager gets its content from a factory; a plain label is enough, since the test does
    // not use what it shows.
    scope().read(printTemplatesManagerProvider).setContentFactory([] { return new QLabel(QStringLiteral("Modelos")); });
    PatientContractsPanel* panel = open(QStringLiteral("1"));
    auto* editor = editDraft(panel, QStringLiteral("5403"));
    ASSERT_TRUE(editor);
    // Created after the editor has opened, so the name can turn up only through a second reading
    // of the templates.
    devService().store().create(QStringLiteral("print_templates"), QJsonObject { { "name", "Timbrado novo" } });
    editor->printTemplateField()->open();
    AppSelectSearchMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    // nullopt closes the manager without a result. The templates must be read again even then.
    answers().answerNext(QStringLiteral("manage_dialog"), std::nullopt);
    ASSERT_TRUE(click(menu, QStringLiteral("Gerenciar modelos de impressão")));
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(panel->printTemplates().cbegin(), panel->printTemplates().cend(),
            [](const QJsonObject& print) { return print.value(u"name").toString() == u"Timbrado novo"; });
    }));
    QStringList offered;
    // The wait above looks at the panel's list alone. The field's options are read without a wait
    // of their own, so they have to be up to date as soon as that list is.
    for (const AppSelectOption& option : editor->printTemplateField()->options())
        offered.append(option.label);
    EXPECT_TRUE(offered.contains("Timbrado novo"));
    // The flow behind the editor ends with it, so the test closes the editor and waits for its
    // deletion before finishing.
    QPointer<ContractTermsEditorDialog> open(editor);
    editor->reject();
    ASSERT_TRUE(waitUntil([&] { return !open; }));
}

TEST_F(PatientContractsPanelTest, TheContractNamedInTheAddressIsMarked)
{
    // With a height of 330 px the four rows do not fit the list, so there is something to scroll.
    resizeWindow(1366, 330);
    PatientContractsPanel* panel = open(QStringLiteral("1"), QStringLiteral("5404"));
    ASSERT_TRUE(panel->highlightedRow());
    EXPECT_EQ(panel->highlightedRow()->property("contractId").toString(), QStringLiteral("5404"));
    // The marked row glides up to a tenth of the list's height from its top.
    auto* scroll = panel->highlightedRow()->parentWidget()->parentWidget()->parentWidget();
    // The row's parent is the area's content widget, that widget's parent is the viewport, and the
    // viewport's parent is the QScrollArea. A further layer in between would make the cast give
    // null and the assertion fail.
    auto* area = qobject_cast<QScrollArea*>(scroll);
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "a list taller than its room";
    // Worked out anew on each call, because layouts may still move. A tenth of the viewport stays
    // free above the row, within the bar's range: with the row at 300, a viewport of 200 and a
    // maximum of 250, 300 - 20 = 280 is cut to 250.
    const auto expected = [&] {
        const int rowTop = panel->highlightedRow()->mapTo(area->widget(), QPoint(0, 0)).y();
        return std::clamp(rowTop - area->viewport()->height() / 10, 0, bar->maximum());
    };
    // An expected value of 0 would be met without any scrolling.
    ASSERT_GT(expected(), 0);
    EXPECT_TRUE(waitUntil([&] { return bar->value() == expected(); })) << bar->value() << " " << expected();
}

// Signs the same draft twice: first the service returns a link, then an empty one. The second run
// must end in a notice, with no dialog and with the panel free for the next action.
TEST_F(PatientContractsPanelTest, SigningADraftInPersonShowsTheQrOfTheServicesLink)
{
    PatientContractsPanel* panel = open(QStringLiteral("1"));
    QWidget* draft = rowOf(panel, QStringLiteral("5403"));
    ASSERT_TRUE(draft);
    ASSERT_TRUE(clickTip(draft, QStringLiteral("Assinar na hora ou anexar assinado")));
    auto* choice = waitDialog<AppChoiceDialog>();
    ASSERT_TRUE(choice);
    EXPECT_TRUE(shows(choice, QStringLiteral("Juntar assinatura")));
    // The scanned paper goes up with the upload mark, signing there and then with the pen.
    QList<AppIconKind> marks;
    for (const AppChoiceCard* card : choice->findChildren<AppChoiceCard*>())
        marks.append(card->icon());
    // The order counts as well: attaching stands before signing.
    EXPECT_EQ(marks, (QList<AppIconKind> { AppIconKind::upload, AppIconKind::draw }));
    grabToPng(choice, "contracts_juntar_choice");
    ASSERT_TRUE(click(choice, QStringLiteral("Assinar na hora")));

    auto* dialog = waitDialog<InPersonSignDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->signUrl(), QStringLiteral("https://assinar.oravela.dev/s/presencial-5403"));
    EXPECT_FALSE(dialog->qrCode()->pixmap().isNull());
    // expiryLine() is null when there is no readable expiry, so it is asserted before its text is
    // read.
    ASSERT_TRUE(dialog->expiryLine());
    // The test clock stands at 11:30 at the clinic; the link lasts half an hour.
    EXPECT_EQ(dialog->expiryLine()->text().toStdString(), "O código vale até 12:00. Depois disso é só abrir de novo.");
    // The panel counts as busy for as long as the dialog is open and is free again only after it
    // has closed.
    EXPECT_TRUE(panel->isBusy());
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
    ASSERT_TRUE(waitUntil([&] { return !panel->isBusy(); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/contracts/5403/sign-in-person").size(), 1u);

    // A preparation without a link is a failure, never an empty code.
    service().replace("POST", "/v1/patients/{id}/contracts/{contractId}/sign-in-person",
        FakeAnswer::json(QJsonObject { { "sign_url", "" } }));
    // This question is answered with the text "sign", while the same dialog in the sending flow
    // takes an int made from SignatureDelivery. The form of the answer belongs to the question
    // asked and not to the dialog's key.
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("sign")));
    ASSERT_TRUE(clickTip(rowOf(panel, QStringLiteral("5403")), QStringLiteral("Assinar na hora ou anexar assinado")));
    ASSERT_TRUE(waitUntil([&] {
        return notices().contains(QStringLiteral("Erro ao preparar a assinatura: o serviço não devolveu o link."));
    }));
    EXPECT_FALSE(visibleDialog<InPersonSignDialog>());
    EXPECT_FALSE(panel->isBusy());
}

// Three new drafts are signed on the spot through one link. The expiry in the reply is the word
// "amanhã", which is no time, so the dialog has to leave that line out and still show the link.
TEST_F(PatientContractsPanelTest, SigningSeveralNowPreparesOneLinkForAll)
{
    service().replace("POST", "/v1/patients/{id}/contracts/batch-sign-in-person",
        FakeAnswer::json(
            QJsonObject { { "sign_url", "https://assinar.oravela.dev/s/lote" }, { "expires_at", "amanhã" } }));
    answers().answerNext(ContractSendPickerDialog::dialogKey,
        QVariantMap { { QStringLiteral("action"), QStringLiteral("send") },
            { QStringLiteral("ids"), QStringList { "603", "601", "602" } } });
    // Signing now does not pass through the send form, so no ConfigureSendResult is queued.
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(int(SignatureDelivery::signNow)));
    PatientContractsPanel* panel = open(QStringLiteral("4"));
    ASSERT_TRUE(click(panel, QStringLiteral("Enviar novo")));
    auto* editor = waitDialog<ContractTermsEditorDialog>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(click(editor, QStringLiteral("Continuar para envio")));

    auto* dialog = waitDialog<InPersonSignDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, QStringLiteral("3 documentos")));
    EXPECT_EQ(dialog->signUrl(), QStringLiteral("https://assinar.oravela.dev/s/lote"));
    EXPECT_EQ(dialog->expiryLine(), nullptr) << "an unreadable expiry is none";
    // One request with three contract ids shows that the documents are prepared together and not
    // one by one.
    const auto batches = service().requestsTo("POST", "/v1/patients/4/contracts/batch-sign-in-person");
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches.front().json().toObject().value(u"contract_ids").toArray().size(), 3);
    // The ticks are gone while the dialog is still open: the preparation has succeeded and nothing
    // is left to try again.
    EXPECT_TRUE(panel->selectedTemplateIds().isEmpty());
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
    ASSERT_TRUE(waitUntil([&] { return !panel->isBusy(); }));
}

// The contract is created first and the file is uploaded to it afterwards. When the service
// refuses the file, the panel has to delete that contract, or one without a document would stay in
// the list.
TEST_F(PatientContractsPanelTest, AttachingASignedPaperLeavesNoEmptyContractWhenTheUploadFails)
{
    PatientContractsPanel* panel = open(QStringLiteral("3"));
    // Set before the click that picks the file. Of the two dots in the name only the last one
    // starts the extension, so the proposal keeps ".assinado".
    pickedPath = writeFile(QStringLiteral("TCLE.assinado.pdf"), QByteArray("%PDF-1.4 assinado"));
    service().replace("POST", "/v1/patients/{id}/contracts/{contractId}/upload-signed",
        FakeAnswer::json(QJsonObject { { "message", "Arquivo recusado." } }, 422));
    ASSERT_TRUE(click(panel, QStringLiteral("Anexar documento assinado")));
    auto* details = waitDialog<SignedDocumentDialog>();
    ASSERT_TRUE(details);
    EXPECT_EQ(details->nameField()->text(), QStringLiteral("TCLE.assinado"));
    // Clearing the proposal brings up the error for a missing name, and the dialog must then stay
    // open for another try.
    details->nameField()->clear();
    ASSERT_TRUE(click(details, QStringLiteral("Anexar")));
    EXPECT_EQ(fieldFrameOf(details->nameField())->errorText(), QStringLiteral("Informe o nome do termo"));
    EXPECT_TRUE(details->isVisible());
    type(details->nameField(), QStringLiteral("TCLE implantes"));
    ASSERT_TRUE(click(details, QStringLiteral("Anexar")));

    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Arquivo recusado.")); }));
    const auto created = service().requestsTo("POST", "/v1/patients/3/contracts");
    ASSERT_EQ(created.size(), 1u);
    // The name typed in the dialog counts, not the one proposed from the file.
    EXPECT_EQ(created.front().json().toObject().value(u"template_name").toString(), QStringLiteral("TCLE implantes"));
    ASSERT_TRUE(waitUntil([&] { return !panel->isBusy(); }));
    EXPECT_TRUE(service().requestsTo("GET", "/v1/patients/3/contracts").size() >= 1u);
    bool any = false;
    // Goes through the store, because the panel's list could be out of date. Patient 3 starts
    // without contracts, so a record found here would be the one made for the file.
    for (const QJsonValue& contract : devService().store().all(QStringLiteral("patient_contracts")))
        any = any || contract.toObject().value(u"patient_id").toString() == u"3";
    EXPECT_FALSE(any) << "the contract made for the file is removed again";
}

// An upload whose answer was lost may have reached the new contract: it is kept, the user reads that the
// outcome is unknown, and the list read again shows it.
TEST_F(PatientContractsPanelTest, AnAttachedPaperWhoseAnswerIsLostKeepsItsContract)
{
    PatientContractsPanel* panel = open(QStringLiteral("3"));
    pickedPath = writeFile(QStringLiteral("TCLE.pdf"), QByteArray("%PDF-1.4 assinado"));
    // The service takes the file and its answer is lost. In the test before, a 422 said clearly
    // that nothing was accepted, so the contract could go; here deleting it might destroy a signed
    // paper that did arrive.
    service().injectFault(
        "POST", "/v1/patients/{id}/contracts/{contractId}/upload-signed", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(panel, QStringLiteral("Anexar documento assinado")));
    auto* details = waitDialog<SignedDocumentDialog>();
    ASSERT_TRUE(details);
    // The proposed name is taken as it stands, so TCLE.pdf gives a contract called TCLE.
    ASSERT_TRUE(click(details, QStringLiteral("Anexar")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    ASSERT_TRUE(waitUntil([&] { return !panel->isBusy() && panel->contracts().size() == 1; }));
    EXPECT_EQ(panel->contracts().first().value(u"template_name").toString(), QStringLiteral("TCLE"));
}

TEST_F(PatientContractsPanelTest, ASignedPaperJoinsADraftOnTheChosenDay)
{
    PatientContractsPanel* panel = open(QStringLiteral("1"));
    // The hex escape ends at the P, which is no hex digit, so the content is the byte 0x89
    // followed by plain text.
    pickedPath = writeFile(QStringLiteral("assinado.png"), QByteArray("\x89PNG assinado"));
    // "upload" is the other answer to the question that the in-person test answers with "sign".
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("upload")));
    ASSERT_TRUE(clickTip(rowOf(panel, QStringLiteral("5403")), QStringLiteral("Assinar na hora ou anexar assinado")));
    auto* details = waitDialog<SignedDocumentDialog>();
    ASSERT_TRUE(details);
    EXPECT_FALSE(details->nameField()) << "joining to a contract asks no name";
    // The day is left as the dialog offers it, so the upload must carry the test day.
    ASSERT_TRUE(click(details, QStringLiteral("Juntar")));
    ASSERT_TRUE(waitUntil(
        [&] { return notices().contains(QStringLiteral("Documento anexado. Contrato marcado como assinado.")); }));
    const auto uploads = service().requestsTo("POST", "/v1/patients/1/contracts/5403/upload-signed");
    ASSERT_EQ(uploads.size(), 1u);
    QString signedOn;
    // The upload is sent in parts, and the day is the one named signed_on. If there is no such
    // part, signedOn stays empty and the comparison fails.
    for (const auto& part : uploads.front().parts) {
        if (part.name == u"signed_on")
            signedOn = QString::fromUtf8(part.body);
    }
    EXPECT_EQ(signedOn, QStringLiteral("2026-12-16")) << "the clinic's today";
    ASSERT_TRUE(waitUntil([&] { return badgeOf(rowOf(panel, QStringLiteral("5403"))) == u"Assinado"; }));
}

} // namespace

// The contracts editor takes the clinic templates' kit: the signature pill, the five variable groups and the
// font-size button of the toolbar.
TEST_F(PatientContractsPanelTest, TheEditorSharesTheTemplateEditorsKit)
{
    PatientContractsPanel* panel = open(QStringLiteral("1"));
    auto* editor = editDraft(panel, QStringLiteral("5403"));
    ASSERT_TRUE(editor);
    RichTextController* controller = editor->editorAt(0)->controller();
    // The caret goes to position 0, so the inserted text must stand at the very start. Without
    // this the startsWith check would depend on where the caret happened to be.
    controller->setSelection(TextSelection::collapsed(0));
    ASSERT_TRUE(click(editor, QStringLiteral("Local da assinatura")));
    EXPECT_TRUE(controller->plainText().startsWith(u"{{assinatura}}"));
    auto* variables = editor->findChild<TermVariableMenu*>();
    ASSERT_TRUE(variables);
    QStringList groups;
    // The menu's top level holds the groups, so counting its actions counts the groups and not the
    // variables in them.
    for (QAction* group : variables->menu()->actions())
        groups << group->text();
    EXPECT_EQ(groups.size(), 5);
    const QList<RichTextToolbarButton>& extras = editor->editorAt(0)->options().extraToolbarButtons;
    ASSERT_EQ(extras.size(), 1);
    EXPECT_EQ(extras.first().tooltip, u"Tamanho da fonte");
    QPointer<ContractTermsEditorDialog> open(editor);
    editor->reject();
    ASSERT_TRUE(waitUntil([&] { return !open; }));
}

namespace {

// The entries the row's "Mais ações" menu offers, read from the opened menu and closed again.
QStringList menuEntriesOf(QWidget* row)
{
    // Opens the menu with a real click and returns its texts in their order. The list is empty
    // when the row has no such button and also when the menu does not open. The row itself must
    // not be null.
    QStringList entries;
    for (AppIconButton* candidate : row->findChildren<AppIconButton*>()) {
        if (candidate->toolTip() != u"Mais ações")
            continue;
        QTest::mouseClick(candidate, Qt::LeftButton);
        QMenu* menu = nullptr;
        if (!waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }))
            return entries;
        for (QAction* action : menu->actions())
            entries.append(action->text());
        // An open popup would catch the next click, so it is closed before the function goes on.
        menu->close();
    }
    return entries;
}

} // namespace

// Only a draft can still be edited, sent or deleted: a contract that went out or was signed keeps its record.
TEST_F(PatientContractsPanelTest, ACompactWindowShortensTheAttachButton)
{
    // 599 and 600 are the two sides of the limit: the short label below 600 px, the long one from
    // there on.
    const struct
    {
        int width;
        const char* label;
    } cases[] = { { 599, "Anexar assinado" }, { 600, "Anexar documento assinado" } };
    PatientContractsPanel* panel = open(QStringLiteral("1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // The same panel is resized, so the label has to follow the window and may not be settled
        // when the panel is made.
        resizeWindow(c.width, 768);
        settleLayouts();
        EXPECT_TRUE(button(panel, QString::fromUtf8(c.label)) != nullptr);
    }
    // From 960 px the actions stand beside the title; narrower, under it.
    auto* header = panel->findChild<PageHeader*>(QStringLiteral("contractsHeader"));
    ASSERT_NE(header, nullptr);
    // 959 is the last width with the actions under the title, and 1100 lies well inside the wide
    // layout.
    for (const auto& [width, beside] : { std::pair { 959, false }, std::pair { 1100, true } }) {
        SCOPED_TRACE(width);
        resizeWindow(width, 768);
        settleLayouts();
        EXPECT_EQ(header->isWide(), beside);
        QWidget* attach = button(panel, QStringLiteral("Anexar documento assinado"));
        ASSERT_NE(attach, nullptr);
        QWidget* title = nullptr;
        // A hidden label could carry the same text, so the title has to be visible to count.
        for (ElidedLabel* candidate : header->findChildren<ElidedLabel*>()) {
            if (candidate->isVisible() && candidate->text() == u"Contratos e termos")
                title = candidate;
        }
        ASSERT_NE(title, nullptr);
        // Title and button are both mapped to the panel, as their parents may differ. A button is
        // under the title when its top is at or below the title's bottom edge: with a title from
        // 20 to 50, a button at 58 is under it and one at 24 beside it.
        const int titleBottom = title->mapTo(panel, QPoint(0, title->height())).y();
        EXPECT_EQ(attach->mapTo(panel, QPoint(0, 0)).y() >= titleBottom, !beside);
        if (!beside)
            grabToPng(panel, "contracts_header_959");
    }
}

TEST_F(PatientContractsPanelTest, TheMenuOffersEditingSendingAndDeletionOnlyForDrafts)
{
    PatientContractsPanel* panel = open(QStringLiteral("1"));
    struct Case
    {
        const char* id;
        const char* status;
        bool draftActions;
        bool joins;
    };
    // draftActions covers Editar, Enviar para assinatura and Excluir together, joins covers
    // Juntar. Both hold for the draft alone. The status text only labels the trace.
    const Case cases[] = {
        { "5403", "draft", true, true },
        { "5402", "sent", false, false },
        { "5401", "signed", false, false },
        { "5404", "refused", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const QStringList entries = menuEntriesOf(rowOf(panel, QString::fromLatin1(c.id)));
        // Without this, a menu that did not open would pass the checks for entries that must be
        // missing.
        ASSERT_FALSE(entries.isEmpty());
        EXPECT_EQ(entries.first(), u"Imprimir");
        for (const char* entry : { "Editar", "Enviar para assinatura", "Excluir" })
            EXPECT_EQ(entries.contains(QString::fromUtf8(entry)), c.draftActions) << entry;
        EXPECT_EQ(entries.contains(QStringLiteral("Juntar")), c.joins);
    }
    // Sending must stand above deletion. indexOf gives -1 for a missing entry, but the loop has
    // already found both in the draft's menu.
    EXPECT_LT(menuEntriesOf(rowOf(panel, QStringLiteral("5403"))).indexOf(QStringLiteral("Enviar para assinatura")),
        menuEntriesOf(rowOf(panel, QStringLiteral("5403"))).indexOf(QStringLiteral("Excluir")));

    // The user changes while the panel is open, and the menu is read from that same panel, so the
    // new rights must take effect without opening it again.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "signatures.read", "signatures.write" } } });
    const QStringList withoutDelete = menuEntriesOf(rowOf(panel, QStringLiteral("5403")));
    EXPECT_TRUE(withoutDelete.contains(QStringLiteral("Enviar para assinatura")));
    EXPECT_FALSE(withoutDelete.contains(QStringLiteral("Excluir"))) << "writing does not grant deletion";
}

TEST_F(PatientContractsPanelTest, DeletingADraftAsksByNameAndReloadsTheList)
{
    PatientContractsPanel* panel = open(QStringLiteral("1"));
    AppIconButton* more = moreOf(panel, QStringLiteral("5403"));
    // Queued before the menu entry is chosen, since the confirmation is asked at once and would
    // otherwise stay open.
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(chooseMenuEntry(more, QStringLiteral("Excluir")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Rascunho excluído.")); }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/patients/1/contracts/5403").size(), 1u);
    // Waits for the row to go and for the panel to be idle, so the count below is taken from a
    // finished reload: four contracts less one.
    ASSERT_TRUE(waitUntil([&] { return rowOf(panel, QStringLiteral("5403")) == nullptr && !panel->isBusy(); }));
    EXPECT_EQ(panel->contracts().size(), 3);
}

TEST_F(PatientContractsPanelTest, ASecondDeletePressWhileTheFirstTravelsSendsNothing)
{
    PatientContractsPanel* panel = open(QStringLiteral("1"));
    AppIconButton* more = moreOf(panel, QStringLiteral("5403"));
    // The delay keeps the first deletion under way while the second press is made.
    service().replace("DELETE", "/v1/patients/{id}/contracts/{id}",
        FakeAnswer::json(QJsonObject {}).after(std::chrono::milliseconds(3500)));
    // One answer is queued, for the first question. A second question would find none and stay
    // open as a dialog, which the check after the second press looks for.
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(chooseMenuEntry(more, QStringLiteral("Excluir")));
    // The busy panel draws its rows again: the second press goes to the row as drawn now.
    AppIconButton* again = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The row is tested before moreOf is called, because moreOf dereferences it. The
        // assignment then keeps the button for the press below.
        return panel->isBusy() && rowOf(panel, QStringLiteral("5403"))
            && (again = moreOf(panel, QStringLiteral("5403"))) && again->isVisible();
    }));
    ASSERT_TRUE(chooseMenuEntry(again, QStringLiteral("Excluir")));
    EXPECT_FALSE(visibleDialog<QDialog>()) << "no second question";
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Rascunho excluído.")); }));
    // Asked only after the first deletion has been reported, so a second request made meanwhile
    // would be in the count.
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/patients/1/contracts/5403").size(), 1u);
    EXPECT_FALSE(notices().join(" | ").contains(QStringLiteral("Erro ao excluir")));
}

// A deletion whose answer was lost may have removed the draft: told as unconfirmed, never as a failure, and
// the list read again shows whether it is gone.
TEST_F(PatientContractsPanelTest, ADeletionWhoseAnswerIsLostIsToldAsUnconfirmedAndTheListIsReadAgain)
{
    PatientContractsPanel* panel = open(QStringLiteral("1"));
    AppIconButton* more = moreOf(panel, QStringLiteral("5403"));
    // The deletion is carried out and its answer lost, so the panel cannot know the outcome by
    // itself. The row goes at the end because the list read again no longer has it.
    service().injectFault("DELETE", "/v1/patients/{id}/contracts/{id}", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(chooseMenuEntry(more, QStringLiteral("Excluir")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().join(" | ").contains(QStringLiteral("Erro ao excluir")));
    EXPECT_TRUE(waitUntil([&] { return rowOf(panel, QStringLiteral("5403")) == nullptr && !panel->isBusy(); }));
    EXPECT_EQ(panel->contracts().size(), 3);
}

// The signed PDF opens from the stored file the service keeps; when that cannot be reached, from the
// contract's own address.
TEST_F(PatientContractsPanelTest, TheSignedPdfOpensFromTheStoredFileElseFromItsAddress)
{
    const QString stored = QStringLiteral("https://arquivos.oravela.dev/contratos/5401-assinado.pdf");
    // Taken from the demo record, so the test follows the data. It must not be empty, or the
    // second case would have no address to expect.
    const QString fallback = devService()
                                 .store()
                                 .find(QStringLiteral("patient_contracts"), QStringLiteral("5401"))
                                 ->value("signed_pdf_url")
                                 .toString();
    ASSERT_FALSE(fallback.isEmpty());
    // With a stored file's id on the record the panel asks for a download address first. The
    // change is made before the panels of the loop are opened, so both load it.
    devService().store().update(
        QStringLiteral("patient_contracts"), QStringLiteral("5401"), { { "signed_stored_file_id", "sf-5401" } });
    // In the first case the address from the reply must open. In the second the reply is a 404,
    // and the contract's signed_pdf_url takes its place.
    const struct
    {
        const char* name;
        FakeAnswer answer;
        QString opened;
    } cases[] = {
        { "stored", FakeAnswer::json(QJsonObject { { "download_url", stored } }), stored },
        { "unreachable", FakeAnswer::json(QJsonObject { { "message", "Arquivo não encontrado." } }, 404), fallback },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().replace("GET", "/v1/files/{id}/download-url", c.answer);
        // Cleared for each case; otherwise front() would still give the first case's address in
        // the second.
        desktop.opened.clear();
        PatientContractsPanel* panel = open(QStringLiteral("1"));
        ASSERT_TRUE(clickTip(rowOf(panel, QStringLiteral("5401")), QStringLiteral("Abrir PDF assinado")));
        ASSERT_TRUE(waitUntil([this] { return !desktop.opened.isEmpty(); }));
        EXPECT_EQ(desktop.opened.front().toString(), c.opened);
    }
}

// What the user is told about an address: one unfit to open reads as invalid and never leaves the program,
// one the system cannot open is said so, and a copy names what went to the clipboard.
TEST_F(PatientContractsPanelTest, OpeningAndCopyingAddressesSayWhatHappened)
{
    // systemOpens is what the desktop double answers, and reachesSystem is whether an address
    // should get that far. The unparsable one stops inside the program, the refused one fails at
    // the system, and copying a link does not involve the system's browser at all.
    const struct
    {
        const char* name;
        const char* address;
        bool systemOpens;
        const char* tip;
        const char* notice;
        bool reachesSystem;
    } cases[] = {
        { "unparsable", "arquivo sem endereço", true, "Abrir PDF original", "URL do PDF original inválida", false },
        { "refused", "https://arquivos.oravela.dev/c.pdf", false, "Abrir PDF original",
            "Não foi possível abrir o PDF original", true },
        { "signature link", "https://assinar.oravela.dev/x", true, "Copiar link de assinatura", "Link copiado", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One address fills both fields, since the button chosen by tip decides which of them is
        // used.
        devService().store().update(QStringLiteral("patient_contracts"), QStringLiteral("5403"),
            { { "original_pdf_url", QString::fromUtf8(c.address) },
                { "autentique_signature_link", QString::fromUtf8(c.address) } });
        desktop.opened.clear();
        desktop.opens = c.systemOpens;
        PatientContractsPanel* panel = open(QStringLiteral("1"));
        const QString notice = QString::fromUtf8(c.notice);
        ASSERT_TRUE(clickTip(rowOf(panel, QStringLiteral("5403")), QString::fromUtf8(c.tip)));
        // By the time the notice shows it is settled whether the address was handed over, so the
        // recorded list can be read after it.
        ASSERT_TRUE(waitUntil([&] { return notices().contains(notice); }));
        EXPECT_EQ(!desktop.opened.isEmpty(), c.reachesSystem);
    }
}

// The header counts the shown contracts of all in a neutral badge; refreshing waits while a load or an action
// runs, so the two never overlap from the same button.
TEST_F(PatientContractsPanelTest, TheHeaderCountsInABadgeAndRefreshWaitsForTheRunningWork)
{
    const auto refresh = [](PatientContractsPanel* panel) {
        return panel->findChild<AppIconButton*>(QStringLiteral("contractsRefresh"));
    };
    // The route names a single patient, so patient 1 still loads below. A hanging answer keeps the
    // first load under way for as long as the test looks at it.
    service().replace("GET", "/v1/patients/77/contracts", FakeAnswer::hanging());
    // Built without open(), which would wait for the end of a load that does not end.
    auto* loading = show(new PatientContractsPanel({ QStringLiteral("77"), QStringLiteral("Paciente") }));
    ASSERT_TRUE(loading->isLoading());
    EXPECT_FALSE(refresh(loading)->isEnabled()) << "while the first load runs";
    auto* spinner = loading->findChild<BusySpinner*>(QStringLiteral("contractsLoading"));
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_FALSE(shows(loading, QStringLiteral("Contratos e termos"))) << "the first load shows only its spinner";
    EXPECT_FALSE(loading->filterBar()->isVisible());
    grabToPng(loading, "contracts_loading_1366");

    PatientContractsPanel* panel = open(QStringLiteral("1"));
    auto* count = panel->findChild<AppBadge*>(QStringLiteral("contractsCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->tone(), BadgeTone::neutral);
    // A single arg() fills both places marked %1, so four contracts give "4 de 4".
    EXPECT_EQ(count->label(), QStringLiteral("%1 de %1").arg(panel->contracts().size()));
    EXPECT_TRUE(refresh(panel)->isEnabled());

    // The PDF does not arrive, so the printing stays under way and the busy state can be examined.
    service().replace("GET", "/v1/patients/{id}/contracts/{contractId}/pdf", FakeAnswer::hanging());
    AppIconButton* more = moreOf(panel, QStringLiteral("5403"));
    QLabel* overline = nullptr;
    for (QLabel* label : panel->findChildren<QLabel*>()) {
        if (label->text() == u"COMPLIANCE")
            overline = label;
    }
    ASSERT_NE(overline, nullptr);
    // Measured before printing starts. The same value afterwards shows that the progress bar lies
    // over the panel and pushes nothing down.
    const int overlineTop = overline->mapTo(panel, QPoint(0, 0)).y();
    ASSERT_TRUE(chooseMenuEntry(more, QStringLiteral("Imprimir")));
    ASSERT_TRUE(waitUntil([panel] { return panel->isBusy(); }));
    EXPECT_FALSE(refresh(panel)->isEnabled()) << "while printing";
    settleLayouts();
    auto* bar = panel->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry(), QRect(0, 0, panel->width(), bar->height())) << "across the top edge";
    EXPECT_EQ(overline->mapTo(panel, QPoint(0, 0)).y(), overlineTop) << "the header stays where it was";
}

// The signing services are asked one after another: one out of reach is only not offered, while a reply that
// cannot be read is told and leaves the ones after it unasked.
TEST_F(PatientContractsPanelTest, SigningServicesAreAskedInTurnAndAnUnreadableReplyStopsThem)
{
    // One service is out of reach. This must give no notice and must not keep the other two ways
    // of signing out of the menu.
    service().replace("GET", "/v1/birdid/config", FakeAnswer::dropped());
    PatientContractsPanel* panel = open(QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([panel] { return panel->signsWithLocalA1(); }));
    const QStringList entries = menuEntriesOf(rowOf(panel, QStringLiteral("5403")));
    EXPECT_TRUE(entries.contains(QStringLiteral("Assinar com VIDaaS (ICP-Brasil)")));
    EXPECT_FALSE(entries.contains(QStringLiteral("Assinar com BirdID (ICP-Brasil)")));
    EXPECT_TRUE(entries.contains(QStringLiteral("Assinar com certificado A1")));
    EXPECT_TRUE(notices().isEmpty());

    // An array where an object is expected: valid JSON, but no configuration the panel can read.
    service().replace("GET", "/v1/vidaas/config", FakeAnswer::json(QJsonArray { 1 }));
    // Forgets the first panel's requests, so the counts below speak of the second panel alone.
    service().clearRequests();
    PatientContractsPanel* unreadable = open(QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([this] {
        return !notices().isEmpty() && notices().last().startsWith(QStringLiteral("Erro ao carregar contratos"));
    }));
    // VIDaaS is asked first, so its unreadable reply ends the round: one request to it and none to
    // the two services after it.
    EXPECT_EQ(service().requestsTo("GET", "/v1/vidaas/config").size(), 1u);
    EXPECT_TRUE(service().requestsTo("GET", "/v1/birdid/config").empty());
    EXPECT_TRUE(service().requestsTo("GET", "/v1/pades/local/config").empty());
    EXPECT_FALSE(unreadable->signsWithLocalA1());
    EXPECT_FALSE(unreadable->contracts().isEmpty()) << "the list of the run stays";
}
