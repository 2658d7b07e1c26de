/*
 * Keeps the user's choices in members and treats the widgets of the current section as disposable.
 * Setters and input handlers change a member and call rebuild, which redraws the source chooser
 * and replaces the section below it. What must outlive a section, such as a chosen id, the picked
 * file or the typed link, therefore has to be in a member before the section goes. Patient
 * documents and picked files arrive asynchronously and end in the same rebuild.
 */
#include "features/signatures/widgets/signature_source_picker.h"

#include "core/api/document/document_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/storage_upload_banner.h"
#include "core/widgets/select/app_select_field.h"
#include "features/signatures/models/signature_records.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The option's value is the record's id as text, which the select handlers later store and look up
// again; a record without an id gets an empty value.
QList<AppSelectOption> signatureSourceOptions(const JsonList& records)
{
    QList<AppSelectOption> options;
    for (const QJsonObject& record : records)
        options.append({ jsonIdAsString(record.value(u"id")).value_or(QString()),
            readText(record, u"title", QStringLiteral("—")) });
    return options;
}

std::optional<QJsonObject> signatureRecordWithId(const JsonList& records, const std::optional<QString>& id)
{
    for (const QJsonObject& record : records) {
        // The test of id comes first because two empty optionals compare equal: without it, having
        // no choice would match a record that has no id.
        if (id && jsonIdAsString(record.value(u"id")) == id)
            return record;
    }
    return std::nullopt;
}

QWidget* signatureSelectRow(AppSelectField* select, AppIconButton* preview)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(select, 1);
    line->addWidget(preview, 0, Qt::AlignBottom);
    return row;
}

} // namespace

SignatureSourcePicker::SignatureSourcePicker(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("signatureSourcePicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_sources = new AppSegmentedBar({}, this);
    m_sources->setObjectName(QStringLiteral("signatureSources"));
    column->addWidget(m_sources);
    m_chips = new QWidget(this);
    m_chips->setObjectName(QStringLiteral("signatureSourceChips"));
    // refreshChooser fetches this layout through m_chips->layout() and fills it, so it must exist
    // before the first rebuild.
    new FlowLayout(m_chips, 8, 8);
    m_chips->hide();
    column->addWidget(m_chips);
    m_sectionHost = new QVBoxLayout;
    m_sectionHost->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_sectionHost);
    // Comes last because rebuild uses the bar, the chip row and the section host created above.
    rebuild();
}

// Switching storage off forces the upload source, but the ids chosen in the other sources stay.
// Switching it on again does not bring back the earlier source.
void SignatureSourcePicker::setStorageEnabled(bool enabled)
{
    m_storageEnabled = enabled;
    if (!enabled)
        m_source = uploadSource;
    rebuild();
}

void SignatureSourcePicker::setTemplates(JsonList templates)
{
    m_templates = std::move(templates);
    // A choice survives a new list only if its id is still there; otherwise the field would hold a
    // value with no matching option.
    if (!signatureRecordWithId(m_templates, m_templateId))
        m_templateId.reset();
    rebuild();
}

void SignatureSourcePicker::setBusy(bool busy)
{
    m_busy = busy;
    rebuild();
}

void SignatureSourcePicker::setSource(const QString& source)
{
    // Refuses the change without notice while busy, and without storage for sources other than
    // upload, so callers should read source() back instead of assuming it took effect.
    if (m_busy || (!m_storageEnabled && source != uploadSource))
        return;
    m_source = source;
    rebuild();
}

std::optional<QJsonObject> SignatureSourcePicker::chosenTemplate() const
{
    return signatureRecordWithId(m_templates, m_templateId);
}

std::optional<QJsonObject> SignatureSourcePicker::chosenDocument() const
{
    return signatureRecordWithId(m_docs, m_documentId);
}

// The field exists only while the upload section is shown, and then its live text counts. If the
// user typed a link and moved on to templates, the text comes from m_linkText, where rebuild saved
// it.
QString SignatureSourcePicker::link() const { return (m_link ? m_link->text() : m_linkText).trimmed(); }

void SignatureSourcePicker::setPatientId(std::optional<QString> patientId)
{
    m_patientId = std::move(patientId);
    m_docs.clear();
    m_documentId.reset();
    // Numbers the loads so that answers can be told apart. If patient A starts load 1 and B load
    // 2, A's answer carries 1, differs from 2 and is ignored. Clearing the patient also raises the
    // number, so a pending answer cannot refill the list.
    const int request = ++m_docsRequest;
    m_docsLoading = m_patientId.has_value();
    // Shows the progress bar, or the prompt to select a patient, before a request goes out.
    rebuild();
    if (!m_patientId)
        return;
    DocumentFilters filters;
    filters.patientId = m_patientId;
    whileAlive(
        this, readProvider(documentApiProvider).getDocuments(filters),
        [this, request](const JsonList& documents) {
            // An answer about a patient no longer chosen is dropped.
            if (request != m_docsRequest)
                return;
            m_docsLoading = false;
            m_docs.clear();
            for (const QJsonObject& document : documents) {
                // Only documents that pass this check are kept, so patientDocuments() can be
                // shorter than the service's answer, or empty although the patient has documents.
                if (signatureSourceHasPdf(document))
                    m_docs.append(document);
            }
            rebuild();
        },
        [this, request](const std::exception_ptr& error) {
            if (request != m_docsRequest)
                return;
            // The list was emptied when the load began, so after a failure the section shows its
            // text for a patient without documents, next to the notice.
            m_docsLoading = false;
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao carregar documentos"), error));
            rebuild();
        });
}

void SignatureSourcePicker::refreshChooser()
{
    // Remembers the layout being drawn, so resizeEvent can tell when the width has crossed the
    // breakpoint.
    m_compact = AppBreakpoints::isCompact(this);
    const QList<std::pair<QString, QString>> sources { { patientDocSource, QStringLiteral("Documento do paciente") },
        { templateSource, QStringLiteral("Novo a partir de modelo") },
        { uploadSource, QStringLiteral("PDF do computador") } };
    const auto available
        = [this](const QString& value) { return !m_busy && (m_storageEnabled || value == uploadSource); };
    QList<AppSegmentedItem> items;
    for (const auto& [value, label] : sources) {
        // An unavailable source gets an empty function in place of a click handler.
        items.append(AppSegmentedItem { label, m_source == value,
            available(value) ? std::function<void()>([this, value] { setSource(value); }) : std::function<void()>() });
    }
    m_sources->setItems(items);
    m_sources->setEnabled(!m_busy);
    m_sources->setVisible(!m_compact);
    QLayout* row = m_chips->layout();
    // takeAt hands over the layout item but not its widget, so the item is deleted here and the
    // chip separately.
    while (QLayoutItem* item = row->takeAt(0)) {
        // A chip may be the one whose tap led here: hidden now, deleted once its click is over.
        if (QWidget* chip = item->widget()) {
            chip->hide();
            chip->deleteLater();
        }
        delete item;
    }
    if (m_compact) {
        for (const auto& [value, label] : sources) {
            auto* chip = new ConversationFilterChip(label, m_chips);
            chip->setSelected(m_source == value);
            chip->setEnabled(available(value));
            connect(chip, &QAbstractButton::clicked, this, [this, value] {
                // Tapping the chip of the current source must not rebuild the section for nothing.
                if (m_source != value)
                    setSource(value);
            });
            row->addWidget(chip);
        }
    }
    m_chips->setVisible(m_compact);
}

void SignatureSourcePicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the chooser is redrawn, and only on crossing the breakpoint. The section stays
    // untouched, so a link being typed keeps its focus and cursor during a resize.
    if (AppBreakpoints::isCompact(this) != m_compact)
        refreshChooser();
}

void SignatureSourcePicker::rebuild()
{
    // Must run before the section is replaced, since the field dies with it. With m_link cleared,
    // link() reads the saved text until a new field is built.
    if (m_link) {
        m_linkText = m_link->text();
        m_link = nullptr;
    }
    refreshChooser();
    // The call may come from a signal of a widget inside this section, such as its select, so
    // deleting it at once would destroy the sender during its own signal. Hiding it frees its room
    // in the layout meanwhile.
    if (m_section) {
        m_section->hide();
        m_section->deleteLater();
    }
    if (m_source == patientDocSource)
        m_section = buildPatientDocSection();
    else if (m_source == templateSource)
        m_section = buildTemplateSection();
    else
        m_section = buildUploadSection();
    m_sectionHost->addWidget(m_section);
    // Makes the section visible at once instead of waiting for the layout to show its new child
    // later.
    m_section->show();
}

QWidget* SignatureSourcePicker::buildPatientDocSection()
{
    if (!m_patientId)
        return makeWrappedLabel(
            QStringLiteral("Selecione um paciente para listar os documentos dele."), nullptr, "muted");
    // Tested before the empty list, because m_docs is also empty during a load and the user would
    // be told that the patient has no documents.
    if (m_docsLoading) {
        auto* bar = new QProgressBar;
        // Equal limits of zero make Qt draw a moving bar without a percentage.
        bar->setRange(0, 0);
        bar->setMaximumHeight(4);
        bar->setTextVisible(false);
        return bar;
    }
    if (m_docs.isEmpty())
        return makeWrappedLabel(
            QStringLiteral("Este paciente não tem documentos com conteúdo. Crie um a partir de modelo "
                           "ou envie um PDF do computador."),
            nullptr, "muted");
    auto* select = new AppSelectField(QStringLiteral("Documento do paciente"));
    select->setObjectName(QStringLiteral("signatureDocument"));
    select->setOptions(signatureSourceOptions(m_docs));
    select->setValue(m_documentId.value_or(QString()));
    select->setEnabled(!m_busy);
    auto* preview = new AppIconButton(AppIconKind::openInNew, QStringLiteral("Pré-visualizar PDF"));
    preview->setIconName(QStringLiteral("visibility"));
    preview->setEnabled(m_documentId.has_value());
    // Connected after setValue, so filling the field during a build cannot run this handler and
    // start another rebuild. The id is stored first because chosenDocument looks it up.
    connect(select, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_documentId = value.toString();
        if (const std::optional<QJsonObject> document = chosenDocument())
            emit titleSuggested(readText(*document, u"title"));
        // Builds the section again so that the preview button follows the new choice.
        rebuild();
    });
    connect(preview, &AppIconButton::clicked, this, [this] {
        if (const std::optional<QJsonObject> document = chosenDocument())
            emit previewPatientDocRequested(*document);
    });
    return signatureSelectRow(select, preview);
}

QWidget* SignatureSourcePicker::buildTemplateSection()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    auto* select = new AppSelectField(QStringLiteral("Modelo"));
    select->setObjectName(QStringLiteral("signatureTemplate"));
    select->setOptions(signatureSourceOptions(m_templates));
    select->setValue(m_templateId.value_or(QString()));
    select->setEnabled(!m_busy);
    // The manage entry depends on the signed-in user's "documents.write" permission, read again at
    // each build of this section.
    select->setManage(AppSelectManage { [this] { emit manageTemplatesRequested(); },
        hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("documents.write")),
        QStringLiteral("Gerenciar modelos") });
    auto* preview = new AppIconButton(AppIconKind::openInNew, QStringLiteral("Pré-visualizar PDF"));
    preview->setIconName(QStringLiteral("visibility"));
    preview->setEnabled(m_templateId.has_value());
    connect(select, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_templateId = value.toString();
        if (const std::optional<QJsonObject> chosen = chosenTemplate())
            emit titleSuggested(readText(*chosen, u"title"));
        rebuild();
    });
    connect(preview, &AppIconButton::clicked, this, [this] {
        if (const std::optional<QJsonObject> chosen = chosenTemplate())
            emit previewTemplateRequested(*chosen);
    });
    column->addWidget(signatureSelectRow(select, preview));
    // With a patient the line ends in "modelo e vinculado ao paciente.", without one in "modelo.";
    // setPatientId rebuilds, so it stays current.
    column->addWidget(makeWrappedLabel(QStringLiteral("Um novo documento será criado a partir do modelo")
            + (m_patientId ? QStringLiteral(" e vinculado ao paciente") : QString()) + u'.',
        section, "caption"));
    return section;
}

QWidget* SignatureSourcePicker::buildUploadSection()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new StorageUploadBanner(m_storageEnabled, section));
    QPushButton* pick = makeOutlinedButton(QStringLiteral("Escolher o arquivo PDF"), section);
    pick->setObjectName(QStringLiteral("signaturePickFile"));
    pick->setIcon(themedIcon(u"upload", appColors().sage600));
    pick->setEnabled(!m_busy && m_storageEnabled);
    connect(pick, &QPushButton::clicked, this, [this] { pickFile(); });
    column->addWidget(pick, 0, Qt::AlignLeft);
    if (m_file) {
        auto* row = new QHBoxLayout;
        auto* icon = new QLabel(section);
        icon->setObjectName(QStringLiteral("signaturePickedFileIcon"));
        icon->setProperty("iconName", QStringLiteral("picture_as_pdf"));
        icon->setPixmap(iconPixmap(u"picture_as_pdf", appColors().danger, 18));
        row->addWidget(icon);
        row->addWidget(new ElidedLabel(m_file->name, section), 1);
        auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Tirar este arquivo"), section, 18, 32);
        remove->setEnabled(!m_busy);
        // Dropping the file also makes the link field usable again, because the rebuild finds
        // m_file empty.
        connect(remove, &AppIconButton::clicked, this, [this] {
            m_file.reset();
            rebuild();
        });
        row->addWidget(remove);
        column->addLayout(row);
    }
    m_link = new QLineEdit(section);
    m_link->setObjectName(QStringLiteral("signatureLink"));
    m_link->setText(m_linkText);
    // A file and a link exclude each other: the field is locked while a file is held, and picking
    // a file empties the link.
    m_link->setEnabled(!m_file && !m_busy);
    column->addWidget(new AppFieldFrame(QStringLiteral("Ou cole o link do documento"), m_link, section));
    return section;
}

QCoro::Task<> SignatureSourcePicker::pickFile()
{
    if (!m_storageEnabled) {
        AppNotice::info(
            this, QStringLiteral("Não dá para enviar arquivo agora. Cole o link do documento no campo abaixo."));
        co_return;
    }
    // The user can close the page while the file dialog is open. After co_await this object may be
    // gone, so the guarded pointer has to be tested before a member is touched.
    QPointer<SignatureSourcePicker> self(this);
    auto pick = readProvider(filePickerProvider)
                    .pickFiles(this,
                        FilePickOptions { .multiple = false,
                            .extensions = { QStringLiteral("pdf"), QStringLiteral("doc"), QStringLiteral("docx") } });
    const std::optional<QList<ChosenFile>> files = co_await std::move(pick);
    // A cancelled or empty pick leaves the earlier file and link as they were.
    if (!self || !files || files->isEmpty())
        co_return;
    m_file = files->first();
    // Both copies of the link must be cleared: rebuild saves the field's text into m_linkText, so
    // clearing only the member would bring the old link back.
    m_linkText.clear();
    if (m_link)
        m_link->clear();
    rebuild();
}

} // namespace oravela

#include "moc_signature_source_picker.cpp"
