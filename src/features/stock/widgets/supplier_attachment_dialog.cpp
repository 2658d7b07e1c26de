/*
 * Collects a new supplier attachment, either an uploaded file or an external web address, and
 * saves it. pickFile() keeps the chosen file in m_file, submit() checks the input, and
 * saveAttachment() does the service calls under the SaveAction, which also locks the fields
 * meanwhile. A chosen file takes precedence over the address at each step.
 */
#include "features/stock/widgets/supplier_attachment_dialog.h"

#include "core/api/file/file_api.h"
#include "core/api/supplier/supplier_api.h"
#include "core/async/while_alive.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/models/supplier_details_rules.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace oravela {

namespace {

// The parameters are taken by value because they are used after a wait. A file is uploaded first,
// since the attachment refers to it by the id the upload returns; without a file the address is
// sent instead. A blank name is left out of the body.
QCoro::Task<> saveAttachment(QString supplierId, QString name, std::optional<ChosenFile> file, QString url)
{
    QJsonObject body;
    if (!name.isEmpty())
        body.insert("name", name);
    if (file) {
        FileApi& files = readProvider(fileApiProvider);
        QCoro::Task<QString> upload = uploadStoredFile(
            files, file->name, std::optional<QByteArray>(file->bytes), QStringLiteral("supplier_attachment"));
        const QString storedFileId = co_await std::move(upload);
        body.insert("stored_file_id", storedFileId);
    } else {
        body.insert("file_url", url);
    }
    QCoro::Task<QJsonObject> created = readProvider(supplierApiProvider).createSupplierAttachment(supplierId, body);
    co_await std::move(created);
}

} // namespace

SupplierAttachmentDialog::SupplierAttachmentDialog(
    QWidget* context, QString supplierId, std::optional<bool> storageEnabled)
    : AppFormDialog(context, QStringLiteral("Novo anexo"))
    , m_supplierId(std::move(supplierId))
    , m_storageOff(storageEnabled == false)
{
    setObjectName(QStringLiteral("supplierAttachmentDialog"));
    m_pick = makeOutlinedButton(QStringLiteral("Selecionar arquivo"));
    m_pick->setObjectName(QStringLiteral("attachmentPick"));
    m_pick->setIcon(themedIcon(u"upload", currentAccent().primary));
    m_pick->setEnabled(!m_storageOff);
    connect(m_pick, &QPushButton::clicked, this, &SupplierAttachmentDialog::pickFile);
    fields()->addFullWidthField(m_pick);
    if (m_storageOff) {
        auto* note = new QLabel(QStringLiteral("Upload indisponível: armazenamento não configurado. Use URL externa."));
        note->setObjectName(QStringLiteral("attachmentStorageOff"));
        note->setWordWrap(true);
        note->setProperty("textRole", QStringLiteral("caption"));
        fields()->addFullWidthField(note);
    }
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("attachmentName"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Nome (opcional ao enviar arquivo)"), m_name));
    m_url = new QLineEdit;
    m_url->setObjectName(QStringLiteral("attachmentUrl"));
    m_url->setPlaceholderText(QStringLiteral("https://"));
    m_urlFrame = new AppFieldFrame(QStringLiteral("URL externa (alternativa ao upload)"), m_url);
    fields()->addFullWidthField(m_urlFrame);

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* save = makeFilledButton(QStringLiteral("Salvar"));
    save->setObjectName(QStringLiteral("attachmentSave"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &SupplierAttachmentDialog::submit);
    setActions({ cancel, save });
    m_saveAction = new SaveAction(this, save, QStringLiteral("Erro ao salvar anexo"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    // Locked so that the input on screen stays the one being saved.
    m_saveAction->lockWhileSaving({ cancel, m_pick, m_name, m_url });
}

void SupplierAttachmentDialog::pickFile()
{
    FilePickOptions options;
    options.extensions = { QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("webp"), QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("xls"),
        QStringLiteral("xlsx") };
    whileAlive(this, readProvider(filePickerProvider).pickFiles(this, options),
        [this](std::optional<QList<ChosenFile>> files) {
            // No result and an empty list are treated alike: an earlier choice stays as it was.
            if (!files || files->isEmpty())
                return;
            m_file = files->first();
            m_pick->setText(m_file->name);
            // Only a blank name is filled in, so one the user typed before picking is kept.
            if (m_name->text().trimmed().isEmpty())
                m_name->setText(m_file->name);
            // With a file chosen submit() ignores the address, so its field is taken away.
            m_urlFrame->setVisible(false);
        });
}

void SupplierAttachmentDialog::submit()
{
    const QString url = m_url->text().trimmed();
    // The address matters only without a file: text left in the hidden field neither blocks the
    // save nor is sent.
    if (!m_file && url.isEmpty()) {
        AppNotice::info(this, QStringLiteral("Selecione um arquivo ou informe uma URL."));
        return;
    }
    // Only web addresses are kept: a file path or a script address would be handed to the system later.
    if (!m_file && !isAttachmentWebAddress(url)) {
        AppNotice::info(this, QStringLiteral("Informe uma URL que comece com http:// ou https://."));
        return;
    }
    // Copied into locals so that the lambda captures values and not the dialog, and the save does
    // not depend on the dialog's members once it runs.
    const QString supplierId = m_supplierId;
    const QString name = m_name->text().trimmed();
    const std::optional<ChosenFile> file = m_file;
    m_saveAction->run([supplierId, name, file, url] { return saveAttachment(supplierId, name, file, url); });
}

std::shared_ptr<const bool> SupplierAttachmentDialog::answerLost() const { return m_saveAction->answerLost(); }

} // namespace oravela

#include "moc_supplier_attachment_dialog.cpp"
