/*
 * Sends a batch of picked images one after another, each in two requests: the file upload, then
 * the photo record that refers to the stored file's id. m_files and m_writes are parallel lists,
 * and m_sentCount is both the progress shown and the index of the next photo to send, so a failed
 * run can resume where it stopped. A new pick replaces all three together, and submit() locks the
 * form while it drives sendOne(). The coroutines watch the dialog through a QPointer and check it
 * after a wait before they touch members again.
 */
#include "features/clinical_media/widgets/clinical_photo_upload_dialog.h"

#include "core/api/file/file_api.h"
#include "core/api/patient_file/clinical_photo_api.h"
#include "core/api/request_owner.h"
#include "core/diagnostics/error_message.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_picker_field.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/storage_upload_banner.h"
#include "core/widgets/select/app_select_field.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace oravela {

namespace {

const QString uploadDayFormat = QStringLiteral("dd/MM/yyyy");

} // namespace

// The inputs are moved into m_inputs, so the starting folder has to be read from there. That works
// because m_inputs is declared, and therefore initialised, before m_folderId.
ClinicalPhotoUploadDialog::ClinicalPhotoUploadDialog(QWidget* context, ClinicalPhotoUploadInputs inputs)
    : AppFormDialog(context, QStringLiteral("Enviar fotos"), FormDialogSizing { .baseWidth = 760, .cap = 1100 })
    , m_inputs(std::move(inputs))
    , m_date(readProvider(clinicClockProvider).today())
    , m_folderId(m_inputs.initialFolderId)
{
    setObjectName(QStringLiteral("clinicalPhotoUploadDialog"));
    // Runs before the two action buttons exist: the setUploading(false) at its end finds them null
    // and leaves them out.
    buildFields();
    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_send = makeFilledButton(QStringLiteral("Enviar"));
    m_send->setObjectName(QStringLiteral("clinicalPhotoUploadSend"));
    m_send->setIcon(appIcon(AppIconKind::upload, Qt::white, 18));
    m_sendBusy = new BusyButtonIcon(m_send, Qt::white);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_send, &QPushButton::clicked, this, [this] { submit(); });
    setActions({ m_cancel, m_send });
    // Leaving while photos are on their way would hide how far the send got.
    setLeaveGuard([this] { return !m_uploading; }, [] {});
}

void ClinicalPhotoUploadDialog::buildFields()
{
    FormFieldGrid* grid = fields();
    grid->addFullWidthField(new StorageUploadBanner(m_inputs.storageEnabled));
    m_pickButton = makeOutlinedButton(QStringLiteral("Selecionar fotos"));
    m_pickButton->setObjectName(QStringLiteral("clinicalPhotoPick"));
    m_pickButton->setIcon(themedIcon(u"add_photo_alternate", appColors().sage700));
    connect(m_pickButton, &QPushButton::clicked, this, [this] { pick(); });
    grid->addFullWidthField(m_pickButton);
    m_dateField = new AppPickerField(QStringLiteral("Data"), QStringLiteral("Selecionar"), AppIconKind::calendar);
    m_dateField->setObjectName(QStringLiteral("clinicalPhotoDate"));
    m_dateField->setValueText(m_date.toString(uploadDayFormat));
    connect(m_dateField, &AppPickerField::pickRequested, this, [this] { pickDate(); });
    m_folderField = new AppSelectField(QStringLiteral("Pasta"));
    m_folderField->setObjectName(QStringLiteral("clinicalPhotoFolder"));
    QList<AppSelectOption> options { { QString(), QStringLiteral("Soltas") } };
    for (const QJsonObject& folder : m_inputs.folders)
        options.append({ jsonIdAsString(folder.value(u"id")).value_or(QString()), readText(folder, u"name") });
    m_folderField->setOptions(options);
    m_folderField->setValue(m_folderId.value_or(QString()));
    // The empty value of "Soltas" is turned back into no folder at all, the form sendOne() tests
    // for.
    connect(m_folderField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_folderId = value.toString().isEmpty() ? std::nullopt : std::optional(value.toString());
    });
    grid->addFieldRow({ m_dateField, m_folderField });
    m_description = new QPlainTextEdit;
    m_description->setObjectName(QStringLiteral("clinicalPhotoDescription"));
    // Room for three lines of text plus 16 pixels: a line spacing of 17 gives a height of 67.
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 3 + 16);
    grid->addFullWidthField(new AppFieldFrame(QStringLiteral("Descrição (opcional)"), m_description));
    setUploading(false);
}

QCoro::Task<> ClinicalPhotoUploadDialog::pick()
{
    QPointer<ClinicalPhotoUploadDialog> self(this);
    FilePickOptions options;
    options.multiple = true;
    options.extensions = QStringList { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("gif"), QStringLiteral("webp") };
    const std::optional<QList<ChosenFile>> chosen = co_await readProvider(filePickerProvider).pickFiles(this, options);
    // A cancelled or empty pick keeps the photos chosen before.
    if (!self || !chosen || chosen->isEmpty())
        co_return;
    // These change together: three photos get three fresh write actions at the same indexes, and
    // sending starts at 0. An action left from the earlier choice would tie a new photo to another
    // photo's key.
    m_files = *chosen;
    m_writes = QList<WriteAction>(m_files.size());
    m_sentCount = 0;
    showChosen();
}

QCoro::Task<> ClinicalPhotoUploadDialog::pickDate()
{
    // sendOne() reads m_date anew for each photo, so a change during the send would spread one
    // batch over two days.
    if (m_uploading)
        co_return;
    QPointer<ClinicalPhotoUploadDialog> self(this);
    const std::optional<QDate> day = co_await showAppDatePicker(this, QDate(2000, 1, 1), m_date, QDate(2100, 1, 1));
    if (!self || !day)
        co_return;
    m_date = *day;
    m_dateField->setValueText(m_date.toString(uploadDayFormat));
}

void ClinicalPhotoUploadDialog::showChosen()
{
    m_pickButton->setText(m_files.isEmpty()
            ? QStringLiteral("Selecionar fotos")
            : countedText(m_files.size(), QStringLiteral("foto selecionada"), QStringLiteral("fotos selecionadas")));
}

QCoro::Task<> ClinicalPhotoUploadDialog::submit()
{
    if (m_files.isEmpty()) {
        AppNotice::show(this, QStringLiteral("Selecione ao menos uma foto."));
        co_return;
    }
    if (m_sentCount >= m_files.size())
        m_sentCount = 0;
    QPointer<ClinicalPhotoUploadDialog> self(this);
    // Read once for the whole run, so all photos of the run get the same text; one of blanks only
    // counts as none.
    const QString description = m_description->toPlainText().trimmed();
    setUploading(true);
    try {
        while (m_sentCount < m_files.size()) {
            // One at a time, so the count names the first photo not yet recorded. If the third of
            // five fails, m_sentCount stays at 2 and the next submit() begins at index 2.
            co_await sendOne(m_sentCount, description);
            if (!self)
                co_return;
            ++m_sentCount;
            // Emitted for each photo rather than at the end, so the listener knows of the stored
            // ones even if a later one fails.
            emit photoRecorded();
            showProgress();
        }
    } catch (...) {
        if (!self)
            co_return;
        // Only a photo whose answer was lost keeps its key for the retry; one the service refused is not stored,
        // and sent again it is a new one.
        if (isOutcomeUnknown(std::current_exception()))
            emit photoRecorded();
        else if (m_sentCount < m_writes.size())
            m_writes[m_sentCount].renew();
        setUploading(false);
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao enviar fotos"), std::current_exception()));
        co_return;
    }
    // The leave guard answers no while this is true, so it is cleared before the dialog closes.
    m_uploading = false;
    closeWith(true);
}

// Uploads one file and records it as a photo; a failure of either step reaches submit() as an
// exception. The description may be a reference because it lives in the frame of submit(), which
// waits for this task.
QCoro::Task<> ClinicalPhotoUploadDialog::sendOne(int index, const QString& description)
{
    QPointer<ClinicalPhotoUploadDialog> self(this);
    const ChosenFile file = m_files.at(index);
    // The task is held in an optional so that it can be started inside the guard's scope and
    // awaited outside it. Held across the wait, the guard would still be in force while unrelated
    // code runs.
    std::optional<QCoro::Task<QString>> upload;
    {
        const RequestOwnerGuard owner(this);
        upload.emplace(
            uploadStoredFile(readProvider(fileApiProvider), file.name, file.bytes, QStringLiteral("clinical_photo")));
    }
    const QString storedFileId = co_await std::move(*upload);
    if (!self)
        co_return;
    QJsonObject body;
    body.insert(QStringLiteral("stored_file_id"), storedFileId);
    // Sent in ISO form, unlike the text in the field: 3 February 2024 is shown as 03/02/2024 and
    // sent as 2024-02-03.
    body.insert(QStringLiteral("photo_date"), m_date.toString(Qt::ISODate));
    if (!description.isEmpty())
        body.insert(QStringLiteral("description"), description);
    // A loose photo is sent without the field rather than with an empty id.
    if (m_folderId)
        body.insert(QStringLiteral("folder_id"), *m_folderId);
    // The same scoping as for the upload: the photo's own write action is in force only while the
    // create call starts. A retry uses that action again unless submit() has renewed it.
    std::optional<QCoro::Task<QJsonObject>> create;
    {
        const WriteActionGuard keys(m_writes.at(index));
        create.emplace(readProvider(clinicalPhotoApiProvider).createClinicalPhoto(m_inputs.patientId, body));
    }
    co_await std::move(*create);
}

void ClinicalPhotoUploadDialog::setUploading(bool uploading)
{
    m_uploading = uploading;
    // storageEnabled may be unknown, and an empty optional differs from false, so only an explicit
    // false blocks picking.
    m_pickButton->setEnabled(!uploading && m_inputs.storageEnabled != false);
    m_dateField->setEnabled(!uploading);
    m_folderField->setEnabled(!uploading);
    m_description->setEnabled(!uploading);
    if (m_cancel) {
        m_cancel->setEnabled(!uploading);
        m_send->setEnabled(!uploading);
    }
    showProgress();
}

void ClinicalPhotoUploadDialog::showProgress()
{
    if (!m_send)
        return;
    // Counts finished photos, not the one under way: a batch of three starts at 0/3 and reaches
    // 3/3 just before the dialog closes.
    m_send->setText(m_uploading ? QStringLiteral("Enviando %1/%2…").arg(m_sentCount).arg(m_files.size())
                                : QStringLiteral("Enviar"));
    m_sendBusy->setBusy(m_uploading);
}

QCoro::Task<bool> showClinicalPhotoUploadDialog(QWidget* context, ClinicalPhotoUploadInputs inputs)
{
    auto* dialog = new ClinicalPhotoUploadDialog(context, std::move(inputs));
    // Shared with the connection, which has no receiver object to end it and so must not refer to
    // a local of this coroutine.
    auto recorded = std::make_shared<bool>(false);
    QObject::connect(dialog, &ClinicalPhotoUploadDialog::photoRecorded, [recorded] { *recorded = true; });
    auto run = runAppDialog(dialog, ClinicalPhotoUploadDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(run);
    // Leaving after a failure gives no true answer, but if two of five photos were recorded the
    // flag still makes the result true.
    co_return (answer && answer->toBool()) || *recorded;
}

} // namespace oravela

#include "moc_clinical_photo_upload_dialog.cpp"
