/*
 * Edits one or more contract drafts side by side and hands their payloads to the save function it
 * was given. Draft, controller, editor, canvas and stacked page share one index, and m_current
 * picks the set that the tool row works on. setCurrent() moves chips, page and print template
 * field together, while the page change itself points the variables menu at the new controller.
 * Texts stay in the controllers until payloads() collects them on saving; a chosen print template
 * goes into its draft at once.
 */
#include "features/patient_documents/widgets/contract_terms_editor_dialog.h"

#include "core/api/print_settings/print_settings_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/rich_text/rich_text_content.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "core/widgets/select/app_select_field.h"
#include "features/documents/document_layout_canvas.h"
#include "features/documents/print_templates_manager.h"
#include "features/documents/term_editor_kit.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The toolbar button is made before the editor it belongs to, so it gets a function that looks the
// editor up when needed instead of a pointer.
RichTextEditorOptions editorOptions(std::function<RichTextEditor*()> current)
{
    RichTextEditorOptions options;
    options.placeholder = QStringLiteral("Digite o conteúdo do documento…");
    options.minHeight = 320;
    options.expands = true;
    // The same size button as the clinic's template editor, so a size set there can be changed here.
    options.extraToolbarButtons = { termFontSizeButton(std::move(current)) };
    options.fullScreenTitle = QStringLiteral("Editar texto");
    return options;
}

} // namespace

ContractTermsEditorDialog::ContractTermsEditorDialog(
    QWidget* context, QList<ContractDraft> drafts, const JsonList& printTemplates, bool sendAfter, Save save)
    : AppDialog(dialogParentFor(context))
    , m_drafts(std::move(drafts))
    , m_printTemplates(printTemplates)
    , m_save(std::move(save))
{
    setObjectName(QStringLiteral("contractTermsEditor"));
    // A single draft gives its template's name as title; three drafts give "Enviar 3 documentos".
    const QString title = m_drafts.size() == 1 ? m_drafts.first().templateName
                                               : QStringLiteral("Enviar %1 documentos").arg(m_drafts.size());
    setWindowTitle(title);
    const QWidget* host = dialogParentFor(context);
    // Takes 88% of the host's height, so 880 px for a host of 1000 px, or 640 px when there is no
    // host.
    resize(int(DialogMetrics::dialogWidth(context, 1100)), host ? int(host->height() * 0.88) : 640);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    auto* heading = new AppDialogTitle(title, this);
    heading->setShowCloseButton(true);
    column->addWidget(heading);
    // A single draft gets no chips; m_chips then stays empty and the loop in setCurrent() has
    // nothing to do.
    if (m_drafts.size() > 1) {
        auto* chips = new QHBoxLayout;
        for (int index = 0; index < m_drafts.size(); ++index) {
            auto* chip = new AppTabChip(m_drafts.at(index).templateName, index == 0, std::nullopt, this);
            connect(chip, &AppTabChip::clicked, this, [this, index] { setCurrent(index); });
            chips->addWidget(chip);
            m_chips.append(chip);
        }
        chips->addStretch(1);
        column->addLayout(chips);
    }
    m_pages = new QStackedWidget(this);
    for (const ContractDraft& draft : m_drafts) {
        // release() gives up the smart pointer's ownership, and the parent set next takes it over:
        // the controller then lives as long as the dialog, whichever page is shown.
        RichTextController* controller = termControllerFromContent(draft.content).release();
        controller->setParent(this);
        m_controllers.append(controller);
        auto* editor = new RichTextEditor(controller, editorOptions([this] { return m_editors.value(m_current); }));
        m_editors.append(editor);
        auto* canvas = new DocumentLayoutCanvas(editor, printTemplateById(draft.printTemplateId));
        m_canvases.append(canvas);
        m_pages->addWidget(canvas);
    }
    // Built after the pages because it connects to m_pages and reads the first controller, yet
    // added to the column before them, so it appears above.
    QWidget* tools = buildToolRow();
    column->insertWidget(column->count(), tools);
    column->addWidget(m_pages, 1);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(cancel, &QPushButton::clicked, this, &ContractTermsEditorDialog::reject);
    QPushButton* confirm = makeFilledButton(
        sendAfter ? QStringLiteral("Continuar para envio") : QStringLiteral("Salvar rascunho"), this);
    confirm->setObjectName(QStringLiteral("contractEditorConfirm"));
    // The icon set has no floppy: the bookmark stands for keeping a draft, as elsewhere in the program.
    confirm->setIcon(themedIcon(sendAfter ? u"arrow_forward" : u"bookmark", Qt::white));
    connect(confirm, &QPushButton::clicked, this, &ContractTermsEditorDialog::save);
    m_saveAction = new SaveAction(this, confirm, QStringLiteral("Erro ao salvar"));
    // Cancel, the tool row and the pages are locked during a save, as the payloads were already
    // taken and later edits would not be in them.
    m_saveAction->lockWhileSaving({ cancel, tools, m_pages });
    column->addWidget(new DialogActions({ cancel, confirm }, this));
    // Comes last because it uses the chips, the pages and the print template field, and gives the
    // first draft its starting state.
    setCurrent(0);
}

ContractTermsEditorDialog::~ContractTermsEditorDialog() = default;

QWidget* ContractTermsEditorDialog::buildToolRow()
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    m_printField = new AppSelectField(QStringLiteral("Modelo de impressão"), row);
    m_printField->setObjectName(QStringLiteral("contractPrintTemplate"));
    // Fills the field before valueChanged is connected below, so the first fill cannot count as a
    // choice by the user.
    refreshPrintTemplates();
    // The print settings belong to another feature, which hands its page in; without it there is no entry.
    if (readProvider(printTemplatesManagerProvider).contentFactory()) {
        m_printField->setManage(AppSelectManage { [this] { whileAlive(this, managePrintTemplates(), [] {}); },
            hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write")),
            QStringLiteral("Gerenciar modelos de impressão") });
    }
    connect(m_printField, &AppSelectField::valueChanged, this, &ContractTermsEditorDialog::choosePrintTemplate);
    line->addWidget(m_printField, 1);
    line->addWidget(
        makeTermSignatureButton([this] { return m_controllers.value(m_current); }, row), 0, Qt::AlignBottom);
    // Unlike the signature button, which looks up the current controller through a function, this
    // menu holds one controller and must be given the new one at each page change.
    auto* variables = new TermVariableMenu(m_controllers.value(0), row);
    variables->setObjectName(QStringLiteral("contractVariables"));
    // With the menu as the connection's context, the connection ends when the menu is destroyed.
    connect(m_pages, &QStackedWidget::currentChanged, variables,
        [this, variables](int index) { variables->setController(m_controllers.value(index)); });
    line->addWidget(variables, 0, Qt::AlignBottom);
    return row;
}

// Rebuilds the options from m_printTemplates and shows the current draft's choice again. The first
// option has an invalid QVariant as its value, which stands for the clinic's default.
void ContractTermsEditorDialog::refreshPrintTemplates()
{
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Padrão da clínica") } };
    for (const QJsonObject& print : m_printTemplates) {
        const QString name = print.value(u"name").toString();
        options.append(
            { jsonIdAsString(print.value(u"id")).value_or(QString()), name.isEmpty() ? QStringLiteral("—") : name });
    }
    // Signals are held back because choosePrintTemplate() would take the refill for a choice and
    // write it into the current draft.
    const QSignalBlocker quiet(m_printField);
    m_printField->setOptions(options);
    if (m_current < m_drafts.size()) {
        const std::optional<QString>& chosen = m_drafts.at(m_current).printTemplateId;
        // An id that is no longer in the list shows as the clinic's default, but the draft's own
        // id is not changed here.
        m_printField->setValue(chosen && printTemplateById(chosen) ? QVariant(*chosen) : QVariant());
    }
}

// Templates may have been added, renamed or changed there: they are read again, and every page takes its
// template's layout anew. A failed read keeps what was there.
QCoro::Task<> ContractTermsEditorDialog::managePrintTemplates()
{
    // The dialog can be destroyed while either wait is running, so this guarded pointer is checked
    // after each one before a member is touched.
    QPointer<ContractTermsEditorDialog> self(this);
    QCoro::Task<> managed
        = showAppManageDialog(this, readProvider(printTemplatesManagerProvider).contentFactory()(), 960, 680);
    co_await std::move(managed);
    if (!self)
        co_return;
    // Read into a local first: when the request throws, m_printTemplates and the pages have not
    // been touched.
    JsonList loaded;
    try {
        QCoro::Task<JsonList> reading = readProvider(printSettingsApiProvider).getPrintTemplates();
        auto awaitedLoaded = co_await std::move(reading);
        loaded = std::move(awaitedLoaded);
    } catch (...) {
        co_return;
    }
    if (!self)
        co_return;
    // The new list must be in place first, as both the field's refill and printTemplateById()
    // search it.
    m_printTemplates = loaded;
    refreshPrintTemplates();
    // Goes through all the pages, not just the visible one. A draft whose template is gone gets an
    // empty optional as its layout.
    for (int page = 0; page < m_drafts.size(); ++page)
        static_cast<DocumentLayoutCanvas*>(m_canvases.at(page))
            ->setPrintTemplate(printTemplateById(m_drafts.at(page).printTemplateId));
    Q_EMIT printTemplatesReloaded(loaded);
}

// An index outside the drafts is ignored. m_current changes before the field gets its value, since
// choosePrintTemplate() writes to the draft m_current points to.
void ContractTermsEditorDialog::setCurrent(int index)
{
    if (index < 0 || index >= m_drafts.size())
        return;
    m_current = index;
    for (int chip = 0; chip < m_chips.size(); ++chip)
        m_chips.at(chip)->setSelected(chip == index);
    m_pages->setCurrentIndex(index);
    const std::optional<QString>& chosen = m_drafts.at(index).printTemplateId;
    m_printField->setValue(chosen && printTemplateById(chosen) ? QVariant(*chosen) : QVariant());
}

// Stores the choice in the current draft and lays out its page anew; other drafts keep theirs. The
// value "12" is stored as "12", while an invalid or empty one clears the id, meaning the clinic's
// default. Needs at least one draft.
void ContractTermsEditorDialog::choosePrintTemplate(const QVariant& value)
{
    ContractDraft& draft = m_drafts[m_current];
    draft.printTemplateId
        = value.isValid() && !value.toString().isEmpty() ? std::optional(value.toString()) : std::nullopt;
    static_cast<DocumentLayoutCanvas*>(m_canvases.at(m_current))
        ->setPrintTemplate(printTemplateById(draft.printTemplateId));
}

// Compares ids as strings and returns a copy of the first match. No id, or one that is not in the
// list, gives an empty optional, which callers treat as the clinic's default.
std::optional<QJsonObject> ContractTermsEditorDialog::printTemplateById(const std::optional<QString>& id) const
{
    if (!id)
        return std::nullopt;
    for (const QJsonObject& print : m_printTemplates) {
        // A template without a readable id yields an empty optional here and so never matches, as
        // id is known to hold a value.
        if (jsonIdAsString(print.value(u"id")) == id)
            return print;
    }
    return std::nullopt;
}

// A second call during a save does nothing. The payloads are taken once, up front, so the array
// passed to the save function and the one handed to run() are the same.
void ContractTermsEditorDialog::save()
{
    if (m_saveAction->isSaving())
        return;
    const QJsonArray all = payloads();
    // Captures copies of the function and the array, so the call does not reach back into the
    // dialog's members.
    m_saveAction->run([save = m_save, all]() { return save(all); }, all);
}

QJsonArray ContractTermsEditorDialog::payloads() const
{
    QJsonArray all;
    for (int index = 0; index < m_drafts.size(); ++index) {
        const RichTextController& controller = *m_controllers.at(index);
        // Works on a copy: the draft keeps its original content, and a repeated save starts from
        // it with the controller's text of that moment. Keys other than the two replaced below
        // pass through unchanged.
        QJsonObject content = m_drafts.at(index).content;
        // The text goes out twice: plain in "body", and as a delta in "body_delta", which carries
        // the formatting the plain form lacks.
        content.insert("body", RichTextContent::plainTextFromController(controller));
        content.insert("body_delta", RichTextContent::deltaJsonFromController(controller));
        all.append(contractPayload(m_drafts.at(index), content));
    }
    return all;
}

} // namespace oravela

#include "moc_contract_terms_editor_dialog.cpp"
