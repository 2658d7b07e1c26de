/*
 * Runs one page in two modes, told apart by m_inputs.requestId: without it the page creates a
 * signature request, with it the page shows a stored one and can delete it while pending. load
 * fetches what the mode needs, and build then makes the fields. Saving runs from save through
 * createPayload, which prepares the document or file and notes finished steps in m_prepared, to
 * the create call. m_writes and m_unconfirmed decide whether a repeated save keeps its keys. The
 * page may close during a wait, so a QPointer is tested before members are touched again.
 */
#include "features/signatures/screens/digital_signature_form_screen.h"

#include "core/api/document/document_api.h"
#include "core/api/file/file_api.h"
#include "core/api/patient/patient_api.h"
#include "core/api/request_failure.h"
#include "core/api/signature/signature_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/pdf/pdf_file_name.h"
#include "core/routing/app_router.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/openable_link.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/files/pdf_preview_view.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/resizable_split_row.h"
#include "core/widgets/page/wide_content_cap.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/patients/patient_picker_field.h"
#include "features/signatures/models/digital_signatures_refresh.h"
#include "features/signatures/models/signature_records.h"
#include "features/signatures/widgets/signature_request_details.h"
#include "features/signatures/widgets/signature_source_picker.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

constexpr int previewRowHeight = 760;
constexpr int stackedPreviewHeight = 560;

// Both the row itself and the height calculation in fitPreviewRow take their settings from here.
// If the two used different values, the details would be measured at a width they are not drawn
// at.
SplitRowSettings previewRowSettings()
{
    return SplitRowSettings {
        .initialFraction = 0.42, .minFraction = 0.3, .maxFraction = 0.6, .gap = 16, .breakpoint = 900
    };
}

// A record without a usable id gives an empty string, so callers can build keys and payloads
// without a test of their own.
QString signatureFormIdOf(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

// Thrown when the page went away while a save was on its way: nothing more is done for it.
PlainFailure signatureFormGone() { return PlainFailure(QStringLiteral("A página foi fechada.")); }

} // namespace

DigitalSignatureFormScreen::DigitalSignatureFormScreen(DigitalSignatureFormInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("digitalSignatureFormScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    m_scaffold->setHeader(new PageHeader(
        m_inputs.requestId ? QStringLiteral("Detalhe da assinatura") : QStringLiteral("Nova assinatura")));
    m_scaffold->setScrollable(true);
    // The loading status stays until load or loadRequest has built the content and filled it.
    m_scaffold->setStatus(PageStatus::loading);
    // This needs the header set above, since it puts the actions into that same PageHeader.
    rebuildHeader();
    // The task runs at once up to its first wait and carries on by itself afterwards, so the
    // result is not kept.
    load();
}

DigitalSignatureFormScreen::~DigitalSignatureFormScreen() = default;

// Builds the action list anew each time, because the delete button depends on m_request and
// m_busy. Call it after either of them changes, as setBusy and loadRequest do.
void DigitalSignatureFormScreen::rebuildHeader()
{
    auto* back = new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Voltar"));
    back->setIconName(QStringLiteral("arrow_back"));
    connect(back, &AppIconButton::clicked, this, &DigitalSignatureFormScreen::leave);
    QList<QWidget*> actions { back };
    // signatureDeletable also accepts a missing status, but the button asks for a text as well, so
    // here it appears just for a status of "pending".
    if (m_request && signatureDeletable(*m_request) && m_request->value(u"status").isString()) {
        auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Excluir solicitação"));
        remove->setObjectName(QStringLiteral("signatureFormDelete"));
        remove->setIconName(QStringLiteral("delete"));
        remove->setEnabled(!m_busy);
        connect(remove, &AppIconButton::clicked, this, &DigitalSignatureFormScreen::deleteRequest);
        actions.append(remove);
    }
    // The cast relies on the constructor having installed a PageHeader; another kind of header
    // there would break it.
    static_cast<PageHeader*>(m_scaffold->header())->setActions(actions);
}

// Starts the requests together, waits for each in turn, and keeps the first failure among the
// storage settings and the templates. Creating then fills the form here, while an existing request
// is handed to loadRequest.
QCoro::Task<> DigitalSignatureFormScreen::load()
{
    QPointer<DigitalSignatureFormScreen> self(this);
    const bool creating = !m_inputs.requestId;
    std::optional<QCoro::Task<QJsonObject>> patientTask;
    // An empty patient id counts as none, so no request is sent for it.
    if (creating && m_inputs.patientId && !m_inputs.patientId->isEmpty())
        patientTask.emplace(readProvider(patientApiProvider).getPatient(*m_inputs.patientId));
    // The tasks are all created before the first wait, so their requests overlap instead of
    // queueing one after another.
    auto configTask = readProvider(fileApiProvider).getFilesStorageConfig();
    std::optional<QCoro::Task<JsonList>> templatesTask;
    if (creating) {
        DocumentFilters filters;
        filters.documentType = QStringLiteral("template");
        templatesTask.emplace(readProvider(documentApiProvider).getDocuments(filters));
    }
    // Every request runs to its end before a failure is told.
    std::optional<QJsonObject> patient;
    QJsonObject config;
    JsonList templates;
    std::exception_ptr failure;
    if (patientTask) {
        try {
            auto awaitedPatient = co_await std::move(*patientTask);
            patient = std::move(awaitedPatient);
        } catch (...) {
            // A patient the service does not give back leaves the field empty.
        }
    }
    try {
        auto awaitedConfig = co_await std::move(configTask);
        config = std::move(awaitedConfig);
    } catch (...) {
        failure = std::current_exception();
    }
    if (templatesTask) {
        try {
            auto awaitedTemplates = co_await std::move(*templatesTask);
            templates = std::move(awaitedTemplates);
        } catch (...) {
            // A failure of the storage settings, caught earlier, takes precedence, so a single
            // notice is shown even when both requests fail.
            if (!failure)
                failure = std::current_exception();
        }
    }
    // From here on members and widgets are used, and the page may have been destroyed during the
    // waits above.
    if (!self)
        co_return;
    if (failure) {
        AppNotice::info(this, errorNotice(QStringLiteral("Erro ao carregar"), failure));
        leave();
        co_return;
    }
    // Only a JSON true turns storage on; a missing field or the text "true" leaves it off.
    m_storageEnabled = config.value(u"enabled") == QJsonValue(true);
    if (!creating) {
        auto request = loadRequest();
        co_await std::move(request);
        co_return;
    }
    // The fields and the source picker come into being here, so everything filled in below has to
    // follow it.
    build();
    m_sources->setStorageEnabled(m_storageEnabled);
    m_sources->setTemplates(signatureTemplatesWithBody(templates));
    if (patient) {
        m_patient->setPatient(*patient);
        // The source picker gets the id directly, so filling the form does not depend on the
        // patient field announcing the change.
        m_sources->setPatientId(signatureFormIdOf(*patient));
    }
    fillTitleIfEmpty(m_inputs.title.value_or(QString()));
    m_loading = false;
    m_scaffold->setStatus(PageStatus::data);
}

// Reads the request, then the address of its PDF, and builds the page last, since both decide what
// build puts on it. Failing to read the request leaves the page; failing to get the address does
// not.
QCoro::Task<> DigitalSignatureFormScreen::loadRequest()
{
    QPointer<DigitalSignatureFormScreen> self(this);
    QJsonObject request;
    try {
        auto read = readProvider(signatureApiProvider).getDigitalSignature(*m_inputs.requestId);
        auto awaitedRequest = co_await std::move(read);
        request = std::move(awaitedRequest);
    } catch (...) {
        if (self) {
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao carregar"), std::current_exception()));
            leave();
        }
        co_return;
    }
    if (!self)
        co_return;
    // This has to be set before build, because buildInfo reads the request for its details.
    m_request = request;
    const QJsonObject file = signaturePreviewFile(*m_request);
    // An address is asked for only when the file is a PDF that is ready. For any other type or
    // state m_previewAddress stays unset and the details stand alone.
    if (readText(file, u"mime_type") == u"application/pdf" && readText(file, u"status") == u"ready") {
        try {
            auto address = readProvider(fileApiProvider).getStoredFileDownloadUrl(signatureFormIdOf(file));
            const QJsonObject reply = co_await std::move(address);
            // The page is tested before the address is stored, because m_previewAddress belongs to
            // it and this line follows a wait.
            if (const QString url = readText(reply, u"download_url"); self && !url.isEmpty())
                m_previewAddress = url;
        } catch (...) {
            // Without the address the page simply has no preview.
        }
        if (!self)
            co_return;
    }
    build();
    m_title->setText(readText(*m_request, u"title"));
    if (const QJsonValue patient = m_request->value(u"patient"); patient.isObject())
        m_patient->setPatient(patient.toObject());
    // The header made in the constructor had no request yet, so the delete button can first appear
    // now.
    rebuildHeader();
    m_loading = false;
    m_scaffold->setStatus(PageStatus::data);
}

// Needs m_request, when showing one, and m_previewAddress to be settled beforehand: neither is
// looked at again for the layout later.
void DigitalSignatureFormScreen::build()
{
    QWidget* info = buildInfo();
    QWidget* body = info;
    m_previewRow = nullptr;
    m_info = info;
    // Only an address the service's own storage gave is previewed.
    if (m_previewAddress && openableLink(*m_previewAddress)) {
        auto* preview = makeRemotePdfPreview(*m_previewAddress, nullptr);
        m_previewRow = new ResizableSplitRow(info, preview, previewRowSettings());
        // The row's height depends on its width, so the page watches its resizes and sets the
        // height itself.
        m_previewRow->installEventFilter(this);
        body = m_previewRow;
    }
    m_scaffold->setContent(new WideContentCap(body));
}

bool DigitalSignatureFormScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_previewRow && event->type() == QEvent::Resize)
        fitPreviewRow();
    // The event is passed on rather than consumed, so the row still lays itself out.
    return QWidget::eventFilter(watched, event);
}

// Side by side the row is 760 high (taller only when the details need it); stacked, the preview under the
// details is 560 high.
void DigitalSignatureFormScreen::fitPreviewRow()
{
    const int width = m_previewRow->width();
    const auto infoHeight = [this](int at) {
        return m_info->hasHeightForWidth() ? m_info->heightForWidth(at) : m_info->sizeHint().height();
    };
    // Side by side, details 500 high give 760 and details 900 high give 900. Stacked, details 400
    // high give 400 + 16 + 560 = 976.
    const int height = m_previewRow->isSideBySide()
        ? std::max(previewRowHeight,
            infoHeight(int(ResizableSplitRow::leftWidthFor(width, m_previewRow->fraction(), previewRowSettings()))))
        : infoHeight(width) + previewRowSettings().gap + stackedPreviewHeight;
    // Setting the height causes another resize, which comes back here through eventFilter.
    // Skipping an unchanged height ends that loop.
    if (m_previewRow->height() != height)
        m_previewRow->setFixedHeight(height);
}

// Makes the left column for either mode. Title and patient exist in both, but can be edited only
// while creating; showing a request adds its details and returns early, so the source picker and
// the create button are made only for a new one.
QWidget* DigitalSignatureFormScreen::buildInfo()
{
    const bool creating = !m_inputs.requestId;
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(14);
    m_title = new QLineEdit(column);
    m_title->setObjectName(QStringLiteral("signatureTitle"));
    m_title->setReadOnly(!creating);
    auto* titleFrame = new AppFieldFrame(QStringLiteral("Título"), m_title, column);
    titleFrame->setValidator(
        [this]() -> std::optional<QString> {
            // A title made of spaces is refused, in line with save, which sends the trimmed text.
            if (m_title->text().trimmed().isEmpty())
                return QStringLiteral("Informe o título");
            return std::nullopt;
        },
        true);
    rows->addWidget(titleFrame);
    m_patient = new PatientPickerField(QStringLiteral("Paciente (opcional)"), false, column);
    m_patient->setObjectName(QStringLiteral("signaturePatient"));
    m_patient->setEnabled(creating);
    rows->addWidget(m_patient);
    if (!creating) {
        auto* details = new SignatureRequestDetails(*m_request, m_previewAddress.has_value(), column);
        connect(details, &SignatureRequestDetails::openDocumentRequested, this,
            &DigitalSignatureFormScreen::openStoredDocument);
        rows->addWidget(details);
        rows->addStretch(1);
        return column;
    }
    m_sources = new SignatureSourcePicker(column);
    connect(m_sources, &SignatureSourcePicker::titleSuggested, this, &DigitalSignatureFormScreen::fillTitleIfEmpty);
    connect(m_sources, &SignatureSourcePicker::previewTemplateRequested, this,
        &DigitalSignatureFormScreen::previewTemplate);
    connect(m_sources, &SignatureSourcePicker::previewPatientDocRequested, this,
        &DigitalSignatureFormScreen::previewPatientDoc);
    connect(m_sources, &SignatureSourcePicker::manageTemplatesRequested, this,
        &DigitalSignatureFormScreen::manageTemplates);
    // Clearing the patient passes no id on, so the source picker learns of that as well as of a
    // new choice.
    connect(m_patient, &PatientPickerField::patientChanged, this, [this](const std::optional<QJsonObject>& patient) {
        m_sources->setPatientId(patient ? std::optional(signatureFormIdOf(*patient)) : std::nullopt);
    });
    rows->addSpacing(8);
    rows->addWidget(m_sources);
    m_create = makeFilledButton(QStringLiteral("Criar solicitação"), column);
    m_create->setObjectName(QStringLiteral("signatureCreate"));
    m_createRing = new BusyButtonIcon(m_create, Qt::white, BusyButtonIcon::Place::label);
    connect(m_create, &QPushButton::clicked, this, [this] { save(); });
    rows->addWidget(m_create, 0, Qt::AlignLeft);
    rows->addStretch(1);
    return column;
}

// Offers a title without overwriting what was typed; spaces alone count as empty. It serves the
// title the page was opened with as well as the picker's suggestions.
void DigitalSignatureFormScreen::fillTitleIfEmpty(const QString& candidate)
{
    if (m_title && m_title->text().trimmed().isEmpty() && !candidate.isEmpty())
        m_title->setText(candidate);
}

// Locks or frees the inputs around a save or a deletion. The source picker and the create button
// are missing when a stored request is shown, hence the tests.
void DigitalSignatureFormScreen::setBusy(bool busy, bool uploading)
{
    m_busy = busy;
    m_uploading = uploading;
    if (m_sources)
        m_sources->setBusy(busy);
    if (m_create) {
        m_create->setEnabled(!busy);
        m_createRing->setBusy(busy);
    }
    // The patient field becomes usable again only while creating; ending a deletion must not open
    // it on a stored request.
    if (m_patient)
        m_patient->setEnabled(!busy && !m_inputs.requestId);
    // The delete button takes its enabled state from m_busy, so the header is rebuilt after the
    // flag is set.
    rebuildHeader();
}

// Names everything the prepared document or file depends on, so createPayload can tell whether
// earlier work still fits. A part left out here would let a retry send something made from older
// choices.
QString DigitalSignatureFormScreen::preparationKey(const QString& source) const
{
    const std::optional<QJsonObject> patient = m_patient->patient();
    const QString patientId = patient ? signatureFormIdOf(*patient) : QString();
    // The title belongs to the key because storedFileFromDocument names the PDF after it.
    if (source == SignatureSourcePicker::patientDocSource)
        return source + u'|' + m_sources->documentId().value_or(QString()) + u'|' + m_title->text().trimmed();
    // Title and patient are both written into the document made from the template, so changing
    // either calls for a new document.
    if (source == SignatureSourcePicker::templateSource) {
        const std::optional<QJsonObject> chosen = m_sources->chosenTemplate();
        return source + u'|' + (chosen ? signatureFormIdOf(*chosen) : QString()) + u'|' + m_title->text().trimmed()
            + u'|' + patientId;
    }
    // An uploaded file depends on neither title nor patient, so editing those keeps the upload. A
    // file "/tmp/a.pdf" of 2048 bytes gives the source followed by "|/tmp/a.pdf|2048".
    const std::optional<ChosenFile>& file = m_sources->pickedFile();
    return source + u'|' + (file ? file->path + u'|' + QString::number(file->bytes.size()) : QString());
}

// Checks the choices, prepares the payload, then creates the request. The early returns come
// before setBusy, so a refused save leaves the form usable.
QCoro::Task<> DigitalSignatureFormScreen::save()
{
    // The busy test stops a second press from starting another save while one is under way.
    if (m_busy || !validateAndScrollToFirstError(this))
        co_return;
    const QString source = m_sources->source();
    // createPayload dereferences the chosen document or template without a test, so a missing one
    // has to be caught here and below.
    if (source == SignatureSourcePicker::patientDocSource && !m_sources->chosenDocument()) {
        AppNotice::info(this, QStringLiteral("Selecione um documento do paciente"));
        co_return;
    }
    if (source == SignatureSourcePicker::templateSource && !m_sources->chosenTemplate()) {
        AppNotice::info(this, QStringLiteral("Selecione um modelo"));
        co_return;
    }
    // Either a file or a link is enough, and both may be given.
    if (source == SignatureSourcePicker::uploadSource && !m_sources->pickedFile() && m_sources->link().isEmpty()) {
        AppNotice::info(this, QStringLiteral("Escolha o arquivo PDF ou cole o link do documento"));
        co_return;
    }
    QPointer<DigitalSignatureFormScreen> self(this);
    setBusy(true, source != SignatureSourcePicker::uploadSource || m_sources->pickedFile().has_value());
    const std::optional<QJsonObject> patient = m_patient->patient();
    // Holds all that shapes the request. Title, patient and link are added to the preparation key
    // because for an upload they go into the payload without being part of that key.
    const QString choices = QStringList { preparationKey(source), m_title->text().trimmed(),
        patient ? signatureFormIdOf(*patient) : QString(), m_sources->link() }
                                .join(QChar(0x1F));
    // Keys are kept only when the last save ended with an unknown outcome and nothing has changed
    // since. If the answer was lost and the title is then edited from "A" to "B", the choices
    // differ and new keys are taken.
    if (choices != m_unconfirmed)
        m_writes.renew();
    try {
        // Each guard ends before its wait: writes sent meanwhile by other screens keep keys of their own.
        QCoro::Task<QJsonObject> prepare = [&] {
            const WriteActionGuard keys(m_writes);
            return createPayload(source);
        }();
        const QJsonObject payload = co_await std::move(prepare);
        QCoro::Task<QJsonObject> create = [&] {
            const WriteActionGuard keys(m_writes);
            return readProvider(signatureApiProvider).createDigitalSignature(payload);
        }();
        co_await std::move(create);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // It may be stored: the lists behind read again.
        if (isOutcomeUnknown(failure))
            readProvider(digitalSignaturesRefreshProvider).bump();
        // The refresh above belongs to other screens and runs even if this page has closed; the
        // notice and the fields need the page itself.
        if (self) {
            // After a definite failure the empty text matches no choices, so the next save takes
            // new keys.
            m_unconfirmed = isOutcomeUnknown(failure) ? choices : QString();
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao salvar"), failure));
            setBusy(false);
        }
        co_return;
    }
    // The request exists now whether or not the page does, so the lists are told before the page
    // is tested.
    readProvider(digitalSignaturesRefreshProvider).bump();
    if (!self)
        co_return;
    // Forgetting the prepared work keeps a further save from reusing this request's document or
    // file.
    m_prepared.reset();
    AppNotice::info(this, QStringLiteral("Solicitação de assinatura criada."));
    setBusy(false);
    leave();
}

// Turns the chosen source into the fields of the create call, doing whatever preparation is still
// missing. It throws if the page closes during a step that must be noted in m_prepared. The source
// is taken by value, so the coroutine has its own copy across the waits.
QCoro::Task<QJsonObject> DigitalSignatureFormScreen::createPayload(QString source)
{
    QPointer<DigitalSignatureFormScreen> self(this);
    const QString title = m_title->text().trimmed();
    const std::optional<QJsonObject> patient = m_patient->patient();
    QJsonObject payload { { QStringLiteral("title"), title } };
    if (patient)
        payload.insert(QStringLiteral("patient_id"), signatureFormIdOf(*patient));
    // What an earlier try of the same choices already made is used again rather than made twice.
    const QString key = preparationKey(source);
    // If the upload worked but the create call failed, pressing again with the same choices finds
    // the file id here and goes straight to the create call. With other choices the old ids are
    // dropped.
    if (!m_prepared || m_prepared->key != key)
        m_prepared = PreparedDocument { key, std::nullopt, std::nullopt };
    if (source == SignatureSourcePicker::patientDocSource)
        m_prepared->documentId = signatureFormIdOf(*m_sources->chosenDocument());
    // A template is not signed itself: its body is copied into a new document carrying this title
    // and patient, and that document's id is used from then on.
    if (source == SignatureSourcePicker::templateSource && !m_prepared->documentId) {
        const QString templateId = signatureFormIdOf(*m_sources->chosenTemplate());
        auto read = readProvider(documentApiProvider).getDocument(templateId);
        const QJsonObject chosen = co_await std::move(read);
        QJsonObject document { { QStringLiteral("title"), title },
            { QStringLiteral("document_type"), QStringLiteral("other") },
            { QStringLiteral("body"), chosen.value(u"body") },
            { QStringLiteral("status"), QStringLiteral("published") } };
        // The field is copied only when the template has it, so the new document does not get an
        // empty one.
        if (chosen.contains(u"body_delta"))
            document.insert(QStringLiteral("body_delta"), chosen.value(u"body_delta"));
        if (patient)
            document.insert(QStringLiteral("patient_id"), signatureFormIdOf(*patient));
        auto create = readProvider(documentApiProvider).createDocument(document);
        const QJsonObject created = co_await std::move(create);
        // The id is stored in a member, so the page has to be tested after the wait. Throwing ends
        // the whole save, and its handler stays silent once the page is gone.
        if (!self)
            throw signatureFormGone();
        m_prepared->documentId = signatureFormIdOf(created.value(u"document").toObject());
    }
    // Patient documents and templates meet here: both now have a document id, and its PDF is
    // stored as a file for the request to point to.
    if (source != SignatureSourcePicker::uploadSource && !m_prepared->storedFileId) {
        auto store = storedFileFromDocument(m_prepared->documentId.value_or(QString()));
        const QString storedFileId = co_await std::move(store);
        if (!self)
            throw signatureFormGone();
        m_prepared->storedFileId = storedFileId;
    }
    if (source == SignatureSourcePicker::uploadSource && m_sources->pickedFile() && !m_prepared->storedFileId) {
        // A copy is taken so that the name and bytes last through the upload even if the picker
        // changes or goes away.
        const ChosenFile file = *m_sources->pickedFile();
        auto upload
            = uploadStoredFile(readProvider(fileApiProvider), file.name, file.bytes, QStringLiteral("signature"));
        const QString storedFileId = co_await std::move(upload);
        if (!self)
            throw signatureFormGone();
        m_prepared->storedFileId = storedFileId;
    }
    if (source != SignatureSourcePicker::uploadSource)
        payload.insert(QStringLiteral("document_id"), m_prepared->documentId.value_or(QString()));
    // A save with nothing but a link has no stored file, and the field is then left out.
    if (m_prepared->storedFileId)
        payload.insert(QStringLiteral("stored_file_id"), *m_prepared->storedFileId);
    if (source == SignatureSourcePicker::uploadSource && !m_sources->link().isEmpty())
        payload.insert(QStringLiteral("document_url"), m_sources->link());
    co_return payload;
}

// Fetches the document's PDF and uploads it, giving back the stored file's id.
QCoro::Task<QString> DigitalSignatureFormScreen::storedFileFromDocument(QString documentId)
{
    // The name is worked out before the first wait, while the title field certainly exists;
    // nothing after that touches the page.
    const QString name = pdfFilenameFromTitle(m_title->text());
    auto pdf = readProvider(documentApiProvider).getDocumentPdf(documentId);
    const QByteArray bytes = co_await std::move(pdf);
    auto upload = uploadStoredFileFromBytes(
        readProvider(fileApiProvider), bytes, name, QStringLiteral("application/pdf"), QStringLiteral("signature"));
    co_return co_await std::move(upload);
}

// Shows how the template would look with the current title and patient, through the preview call
// and without creating a document. The title typed comes first, then the template's own, then
// "Modelo".
void DigitalSignatureFormScreen::previewTemplate(const QJsonObject& templateRecord)
{
    const QString templateId = signatureFormIdOf(templateRecord);
    const QString typed = m_title->text().trimmed();
    const QString title = typed.isEmpty() ? readText(templateRecord, u"title", QStringLiteral("Modelo")) : typed;
    const std::optional<QJsonObject> patient = m_patient->patient();
    const std::optional<QString> patientId = patient ? std::optional(signatureFormIdOf(*patient)) : std::nullopt;
    // Only copied values are captured, so loading does not depend on the page. They live in the
    // lambda object and some are read after a wait, so the loader has to outlive the task it
    // returned.
    PdfLoader loader
        = [templateId, title, patientId](std::optional<QString> printTemplateId) -> QCoro::Task<QByteArray> {
        auto read = readProvider(documentApiProvider).getDocument(templateId);
        const QJsonObject chosen = co_await std::move(read);
        QJsonObject record { { QStringLiteral("title"), title }, { QStringLiteral("body"), chosen.value(u"body") } };
        if (patientId)
            record.insert(QStringLiteral("patient_id"), *patientId);
        // The dialog may ask again with another print template; without one the field is left out.
        if (printTemplateId)
            record.insert(QStringLiteral("print_template_id"), *printTemplateId);
        auto pdf = readProvider(documentApiProvider).previewDocumentPdf(record);
        co_return co_await std::move(pdf);
    };
    DocumentPrintPreviewDialog::show(this, loader, readText(templateRecord, u"title", QStringLiteral("Modelo")));
}

void DigitalSignatureFormScreen::previewPatientDoc(const QJsonObject& document)
{
    const QString documentId = signatureFormIdOf(document);
    // The document is already stored, so its id is enough and the title typed on the page plays no
    // part.
    PdfLoader loader = [documentId](std::optional<QString> printTemplateId) {
        return readProvider(documentApiProvider).getDocumentPdf(documentId, printTemplateId);
    };
    DocumentPrintPreviewDialog::show(this, loader, readText(document, u"title", QStringLiteral("Documento")));
}

// Prefers a stored file and falls back to the request's own link, both when there is no file id
// and when the reply brings no address. A failed request for the address is reported instead of
// trying the link.
void DigitalSignatureFormScreen::openStoredDocument()
{
    if (!m_request)
        return;
    const QString link = readText(*m_request, u"document_url");
    const std::optional<QString> storedFileId = signatureStoredFileToOpen(*m_request);
    const auto openOrSay = [this](const QString& address) {
        openLinkOrNotice(this, address, QStringLiteral("Não foi possível abrir o documento."));
    };
    if (!storedFileId) {
        openOrSay(link);
        return;
    }
    whileAlive(
        this, readProvider(fileApiProvider).getStoredFileDownloadUrl(*storedFileId),
        [link, openOrSay](const QJsonObject& reply) {
            const QString address = readText(reply, u"download_url");
            openOrSay(address.isEmpty() ? link : address);
        },
        [this](const std::exception_ptr& error) {
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao abrir documento"), error));
        });
}

// Asks first, then deletes under the keys of m_writes. The id is copied before the question, so
// the answer acts on the request that was shown.
void DigitalSignatureFormScreen::deleteRequest()
{
    if (!m_request || m_busy || !signatureDeletable(*m_request))
        return;
    const QString id = signatureFormIdOf(*m_request);
    const ConfirmOptions question { QStringLiteral("Excluir assinatura"),
        QStringLiteral("Deseja excluir esta solicitação de assinatura pendente?"), QStringLiteral("Excluir"),
        QStringLiteral("Cancelar"), true };
    whileAlive(this, confirmAction(this, question), [this, id](bool confirmed) {
        if (!confirmed)
            return;
        setBusy(true);
        // Another try after a lost answer goes under the same key: the service answers the first one.
        QCoro::Task<> deleting = [this, &id] {
            const WriteActionGuard keys(m_writes);
            return readProvider(signatureApiProvider).deleteDigitalSignature(id);
        }();
        whileAlive(
            this, std::move(deleting),
            [this] {
                // The deletion is settled, so its key must not serve a later write.
                m_writes.renew();
                readProvider(digitalSignaturesRefreshProvider).bump();
                setBusy(false);
                AppNotice::info(this, QStringLiteral("Assinatura excluída"));
                leave();
            },
            [this](const std::exception_ptr& error) {
                // It may be gone: the lists behind read again.
                if (isOutcomeUnknown(error))
                    readProvider(digitalSignaturesRefreshProvider).bump();
                else
                    m_writes.renew();
                setBusy(false);
                AppNotice::info(this, errorNotice(QStringLiteral("Erro ao excluir"), error));
            });
    });
}

// Goes back when there is a page to go back to. Otherwise, as when this page was opened first, it
// asks for the signatures list by signal.
void DigitalSignatureFormScreen::leave()
{
    AppRouter& router = readProvider(appRouterProvider);
    if (router.canPop())
        router.pop();
    else
        emit navigationRequested(QStringLiteral("/assinaturas"));
}

void DigitalSignatureFormScreen::manageTemplates()
{
    // The flag is set before the other page opens and is read in showEvent once this one is shown
    // again, when templates may have been added or changed.
    m_reloadTemplatesOnShow = true;
    readProvider(appRouterProvider).push(QStringLiteral("/documentos"));
}

void DigitalSignatureFormScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_reloadTemplatesOnShow) {
        // Cleared before reading, so later showings do not read the list again without a new visit
        // to the templates.
        m_reloadTemplatesOnShow = false;
        reloadTemplates();
    }
}

// Replaces just the template list and leaves the rest of the form as it was typed.
void DigitalSignatureFormScreen::reloadTemplates()
{
    if (!m_sources)
        return;
    DocumentFilters filters;
    filters.documentType = QStringLiteral("template");
    whileAlive(
        this, readProvider(documentApiProvider).getDocuments(filters),
        [this](const JsonList& templates) {
            if (m_sources)
                m_sources->setTemplates(signatureTemplatesWithBody(templates));
        },
        // The list held stays when the library cannot be read again.
        [](const std::exception_ptr&) {});
}

} // namespace oravela

#include "moc_digital_signature_form_screen.cpp"
