/*
 * Shows which sources the assistant consults and the files it reads, and lets users with write
 * permission add or remove files. load() fetches settings and files as one record, loaded() copies
 * them into m_settings and m_files, and redraw() rebuilds the page from those copies. Uploads and
 * removals do not edit the list themselves but read it again from the service, whereas a confirmed
 * save in the dialog is taken over directly. m_loaded guards the dialog and m_uploading allows one
 * batch of uploads at a time.
 */
#include "features/ai_settings/screens/prescription_assistant_settings_tab.h"

#include "core/api/ai_settings/ai_settings_api.h"
#include "core/api/request_failure.h"
#include "core/async/load_into.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/ai_settings/models/prescription_assistant_settings.h"
#include "features/ai_settings/widgets/prescription_assistant_dialog.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Widgets added to a page already on screen appear only once shown; the page's rows are made anew.
void showLaidOut(QVBoxLayout* column)
{
    // The column ends in a stretch, which has no widget, hence the check.
    for (int index = 0; index < column->count(); ++index) {
        if (QWidget* widget = column->itemAt(index)->widget())
            widget->show();
    }
}

} // namespace

// load() comes last because its redraw() already uses the buttons, the column and the scaffold.
PrescriptionAssistantSettingsTab::PrescriptionAssistantSettingsTab(QWidget* parent)
    : QWidget(parent)
    , m_scaffold(new PageScaffold(this))
    , m_configure(makeOutlinedButton(QStringLiteral("Configurar a IA")))
    , m_content(new QWidget)
    , m_column(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("prescriptionAssistantSettingsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Assistente de receitas"));
    header->setSubtitle(
        QString::fromUtf8("A IA do formato Assistido da receita e do laudo: o que ela pode consultar e o "
                          "material que ela lê (catálogo da farmácia, livro de fórmulas, orientações da "
                          "casa)."));
    m_configure->setObjectName(QStringLiteral("prescriptionAssistantConfigure"));
    m_configure->setIcon(themedIcon(u"tune", appColors().sage700));
    connect(m_configure, &QPushButton::clicked, this, [this] { configure(); });
    QList<QWidget*> actions { m_configure };
    // Without the permission no upload button is made, which is why redraw() tests m_upload before
    // using it. The configure button is there for everyone, and configure() passes the permission
    // on to the dialog.
    if (canManage()) {
        m_upload = makeFilledButton(QStringLiteral("Enviar arquivo"));
        m_upload->setObjectName(QStringLiteral("prescriptionAssistantUpload"));
        m_upload->setIcon(themedIcon(u"upload", appColors().surface));
        connect(m_upload, &QPushButton::clicked, this, [this] { upload(); });
        actions.append(m_upload);
    }
    header->setActions(actions);
    m_scaffold->setHeader(header);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(m_content);
    // The task ends once the load has been started and does not wait for the answer.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &PrescriptionAssistantSettingsTab::load);
    load();
}

PrescriptionAssistantSettingsTab::~PrescriptionAssistantSettingsTab() = default;

// Reads the signed-in user at each call, so rows drawn later follow the permission held at that
// time.
bool PrescriptionAssistantSettingsTab::canManage()
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
}

// Also called after uploads, removals and unconfirmed saves, so it must work with a page already
// on screen.
void PrescriptionAssistantSettingsTab::load()
{
    // The lambda captures nothing: it is a local that dies when load() returns, while its
    // coroutine may still be waiting, and captures would be lost with it.
    auto fetch = []() -> QCoro::Task<Record> {
        QCoro::Task<QJsonObject> asking = readProvider(aiSettingsApiProvider).getPrescriptionAssistant();
        const QJsonObject reply = co_await std::move(asking);
        // Settings that are missing or not an object fail the load. Accepting them as empty would
        // show sources as on, since a source counts as on unless stored as false.
        if (!reply.value(u"settings").isObject())
            throw ResponseTypeError(QStringLiteral("settings"));
        Record record { reply.value(u"settings").toObject(), {} };
        // The file list is read leniently: a missing array gives no files and an item that is not
        // an object is skipped, so two objects and a null give two rows.
        for (const QJsonValue& file : reply.value(u"files").toArray()) {
            if (file.isObject())
                record.files.append(file.toObject());
        }
        co_return record;
    };
    loadInto(this, m_loads, fetch(), [this](std::exception_ptr error) { loaded(error); });
    redraw();
}

// A failure leaves the last settings, files and m_loaded as they were, so data read once is still
// there for the dialog even when the refresh fails.
void PrescriptionAssistantSettingsTab::loaded(std::exception_ptr error)
{
    if (!error) {
        m_settings = m_loads.value()->settings;
        m_files = m_loads.value()->files;
        m_loaded = true;
    }
    redraw();
}

// Settles the buttons first, then returns early for the error and loading states; the rows are
// rebuilt only past those checks.
void PrescriptionAssistantSettingsTab::redraw()
{
    // Until the stored settings are read, the dialog could only offer the defaults and overwrite them.
    m_configure->setEnabled(m_loaded);
    if (m_upload) {
        m_upload->setEnabled(!m_uploading);
        m_upload->setText(m_uploading ? QString::fromUtf8("Enviando…") : QStringLiteral("Enviar arquivo"));
    }
    if (m_loads.status() == LoadStatus::failed) {
        m_scaffold->setErrorMessage(QStringLiteral("Erro ao carregar: ") + m_loads.error());
        m_scaffold->setStatus(PageStatus::error);
        return;
    }
    // A refresh with files already listed keeps the rows on screen, while one with an empty list
    // shows the loading state. Before the first successful read there is nothing to draw at all.
    if (!m_loaded || (m_loads.isLoading() && m_files.isEmpty())) {
        m_scaffold->setStatus(PageStatus::loading);
        return;
    }
    // The old widgets are deleted at once, together with their layout items; a stretch has no
    // widget, and deleting null does nothing.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The button it pointed to was destroyed with the old rows, and a new one is made only when
    // the list is empty.
    m_emptyUpload = nullptr;
    m_column->addWidget(summaryCard());
    m_column->addWidget(makeWrappedLabel(QStringLiteral("Material que a IA consulta"), m_content, "subtitle"));
    for (const QJsonObject& file : std::as_const(m_files))
        m_column->addWidget(fileRow(file));
    if (m_files.isEmpty()) {
        auto* empty = new EmptyState(QStringLiteral("Nenhum arquivo ainda"),
            canManage() ? QString::fromUtf8("Suba o catálogo da farmácia de manipulação, o livro de fórmulas ou "
                                            "qualquer material que você queira que a IA leve em conta. PDF, Word ou "
                                            "texto.")
                        : QStringLiteral("Peça ao administrador para enviar o material."),
            PageStateIconKind::inbox, m_content);
        empty->setIconName(QStringLiteral("menu_book"));
        if (canManage()) {
            m_emptyUpload = makeFilledButton(QStringLiteral("Enviar arquivo"));
            // The button is made anew at each redraw, so it has to pick up a running upload here.
            m_emptyUpload->setEnabled(!m_uploading);
            connect(m_emptyUpload, &QPushButton::clicked, this, [this] { upload(); });
            empty->setAction(m_emptyUpload);
        }
        m_column->addWidget(empty);
    }
    m_column->addStretch(1);
    // Called once the column is complete, so that it reaches all the new widgets.
    showLaidOut(m_column);
    m_scaffold->setStatus(PageStatus::data);
}

// Reads m_settings at the time of the call, which is why configure() needs just a redraw after a
// save.
QWidget* PrescriptionAssistantSettingsTab::summaryCard()
{
    auto* card = new AppSurfaceCard(m_content);
    card->setObjectName(QStringLiteral("prescriptionAssistantSummary"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeWrappedLabel(QStringLiteral("O que a IA consulta"), body, "subtitle"));
    for (const QString& line : PrescriptionAssistantSettings::summaryLines(m_settings))
        column->addWidget(makeWrappedLabel(line, body, "muted"));
    card->setContent(body);
    return card;
}

QWidget* PrescriptionAssistantSettingsTab::fileRow(const QJsonObject& file)
{
    auto* card = new AppSurfaceCard(m_content);
    card->setObjectName(QStringLiteral("prescriptionAssistantFile"));
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(body);
    icon->setPixmap(iconPixmap(u"description", appColors().sage600, 22));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    const QString name = file.value(u"name").toString();
    // A file without a name is still listed, under the general word "Arquivo".
    texts->addWidget(makeWrappedLabel(name.isEmpty() ? QStringLiteral("Arquivo") : name, body));
    texts->addWidget(makeWrappedLabel(
        PrescriptionAssistantSettings::fileSubtitle(file, readProvider(clinicClockProvider)), body, "caption"));
    row->addLayout(texts, 1);
    if (canManage()) {
        auto* removeButton = new AppIconButton(AppIconKind::remove, QStringLiteral("Remover"), body);
        removeButton->setIconName(QStringLiteral("delete"));
        connect(
            removeButton, &QAbstractButton::clicked, this, [this, file, removeButton] { remove(file, removeButton); });
        row->addWidget(removeButton);
    }
    card->setContent(body);
    return card;
}

// Picks files, drops the empty ones and sends the rest in sequence. With three files and the
// second refused, one notice names the second, the first and third are still stored, and the list
// is read once at the end.
QCoro::Task<> PrescriptionAssistantSettingsTab::upload()
{
    if (m_uploading)
        co_return;
    QPointer<PrescriptionAssistantSettingsTab> self(this);
    FilePickOptions options;
    options.multiple = true;
    options.extensions = { QStringLiteral("pdf"), QStringLiteral("docx"), QStringLiteral("txt"), QStringLiteral("md"),
        QStringLiteral("csv") };
    QCoro::Task<std::optional<QList<ChosenFile>>> picking = readProvider(filePickerProvider).pickFiles(this, options);
    const std::optional<QList<ChosenFile>> chosen = co_await std::move(picking);
    // Ends when the tab was closed or the picker gave no choice. m_uploading has not been raised
    // yet, so there is nothing to undo.
    if (!self || !chosen)
        co_return;
    QList<ChosenFile> files;
    // Files of zero bytes are left out without a notice; if none remain, no request is made.
    for (const ChosenFile& file : *chosen) {
        if (!file.bytes.isEmpty())
            files.append(file);
    }
    if (files.isEmpty())
        co_return;
    // Raised before the first send and drawn at once, so the button shows "Enviando…" and further
    // calls return early.
    m_uploading = true;
    redraw();
    // One file at a time, each read from the list in turn; a refused one is told and the rest still go.
    for (const ChosenFile& file : std::as_const(files)) {
        try {
            QCoro::Task<QJsonObject> sending
                = readProvider(aiSettingsApiProvider).uploadPrescriptionAssistantFile(file.bytes, file.name);
            co_await std::move(sending);
        } catch (...) {
            // The failure may arrive after the tab was closed, and the notice needs a live widget.
            if (!self)
                co_return;
            // A lost answer may have stored the file: the list read at the end tells.
            AppNotice::info(this,
                file.name + QStringLiteral(": ")
                    + writeFailureText(std::current_exception(), QStringLiteral("não consegui enviar.")));
        }
        // Closing the tab stops the batch here: the file just sent is done, and the remaining ones
        // are not sent.
        if (!self)
            co_return;
    }
    // Lowered before load(), whose redraw() then enables the upload button again.
    m_uploading = false;
    load();
}

// Builds the question and hands the confirmation and the deletion to confirmThenWriteOnce(), with
// the row's button for its busy state.
void PrescriptionAssistantSettingsTab::remove(const QJsonObject& file, QAbstractButton* button)
{
    ConfirmOptions question;
    question.title = QStringLiteral("Remover arquivo");
    question.message = QStringLiteral("A IA deixa de consultar \"") + file.value(u"name").toString()
        + QString::fromUtf8("\". As receitas já feitas continuam como estão.");
    question.confirmLabel = QStringLiteral("Remover");
    // The id is turned into text whether it is stored as a number or a string, and the write
    // captures it by value, so it does not depend on the row.
    const QString id = file.value(u"id").toVariant().toString();
    // The callbacks read the list again instead of taking the file out of m_files, so the rows
    // show what the service holds.
    confirmThenWriteOnce(this, m_removing, id,
        { question, [id] { return readProvider(aiSettingsApiProvider).deletePrescriptionAssistantFile(id); },
            [this] { load(); },
            [this](std::exception_ptr error) {
                AppNotice::info(this, errorNotice(QString::fromUtf8("Não consegui remover"), error));
            },
            [this] { load(); }, buttonBusy(button) });
}

// Repeats the check behind the button's enabled state, so a call made another way cannot open the
// dialog on settings never read.
QCoro::Task<> PrescriptionAssistantSettingsTab::configure()
{
    if (!m_loaded)
        co_return;
    QPointer<PrescriptionAssistantSettingsTab> self(this);
    QCoro::Task<PrescriptionAssistantDialogEnd> editing
        = PrescriptionAssistantDialog::show(this, m_settings, canManage());
    const PrescriptionAssistantDialogEnd end = co_await std::move(editing);
    // The dialog may outlast the tab, so this check comes before any member is used.
    if (!self)
        co_return;
    // Left after a lost answer, the settings may be stored: the record read again tells.
    if (end.unconfirmed)
        load();
    // No saved settings means there is nothing to take over, and no success notice is given.
    if (!end.saved)
        co_return;
    // The saved settings replace the local copy without another request; the files are not
    // affected by this dialog's result.
    m_settings = *end.saved;
    redraw();
    AppNotice::success(this, QString::fromUtf8("Configuração do assistente salva."));
}

} // namespace oravela

#include "moc_prescription_assistant_settings_tab.cpp"
