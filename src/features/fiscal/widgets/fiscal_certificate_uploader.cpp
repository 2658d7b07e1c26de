/*
 * Lets the user choose a certificate file and type its password, then sends both as one write.
 * pickFile stores the file as Base64, upload checks that file and password are there and starts
 * the request, and uploaded or uploadFailed ends it. m_writes ties tries together: it is renewed
 * when the file or the password changes and after a definite answer, and kept after a lost one, so
 * a repeated try counts as the same send. setUploading is the one place that enables or disables
 * the controls.
 */
#include "features/fiscal/widgets/fiscal_certificate_uploader.h"

#include "core/api/fiscal/fiscal_api.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/notices/app_notice.h"
#include "features/fiscal/widgets/fiscal_certificate_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString certificateChooseLabel = QStringLiteral("Selecionar certificado (.pfx/.p12)");
const QString certificateUploadFailed = QStringLiteral("Erro ao enviar certificado.");

// Only explains why sending is locked; the controls themselves are disabled by setUploading.
QWidget* certificateLockBox(const QString& hint, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("fiscalCertificateLocked"));
    // Asks Qt to paint the stylesheet background on a bare QWidget. The selector names the object,
    // so the labels inside do not take the tint and the rounded corners.
    box->setAttribute(Qt::WA_StyledBackground);
    // HexArgb keeps the alpha in the colour's name; the default form, #RRGGBB, would drop it and
    // paint the box opaque.
    box->setStyleSheet(QStringLiteral("QWidget#fiscalCertificateLocked { background: %1; border-radius: 8px; }")
                           .arg(withOpacity(appColors().gold500, 0.14).name(QColor::HexArgb)));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(8);
    auto* icon = new QLabel(box);
    icon->setPixmap(iconPixmap(u"lock", appColors().gold700, 18));
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QLabel(hint, box);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    line->addWidget(text, 1);
    return box;
}

} // namespace

FiscalCertificateUploader::FiscalCertificateUploader(Inputs inputs, QWidget* parent)
    : AppSurfaceCard(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("fiscalCertificateUploader"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("Certificado digital (A1)"), content);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    column->addWidget(title);
    auto* intro = new QLabel(QStringLiteral("Envie o arquivo .pfx/.p12 e a senha. O certificado é usado pelo provedor "
                                            "fiscal para assinar as notas."),
        content);
    intro->setWordWrap(true);
    intro->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(intro);
    if (!m_inputs.enabled)
        column->addWidget(certificateLockBox(m_inputs.lockedHint, content));
    // Null when the uploader wording has no badge for this certificate: the row is then left out,
    // with no empty gap in the column.
    if (AppBadge* badge
        = makeFiscalCertificateBadge(m_inputs.certificate, FiscalCertificateWording::uploader, content)) {
        auto* badgeRow = new QHBoxLayout;
        badgeRow->addWidget(badge);
        badgeRow->addStretch(1);
        column->addLayout(badgeRow);
    }
    m_choose = makeOutlinedButton(certificateChooseLabel, content);
    m_choose->setObjectName(QStringLiteral("fiscalCertificateChoose"));
    m_choose->setIcon(themedIcon(u"upload_file", currentAccent().primary));
    connect(m_choose, &QPushButton::clicked, this, &FiscalCertificateUploader::pickFile);
    column->addWidget(m_choose, 0, Qt::AlignLeft);
    m_password = new QLineEdit(content);
    m_password->setObjectName(QStringLiteral("fiscalCertificatePassword"));
    m_password->setEchoMode(QLineEdit::Password);
    // Another password is another send, not the retry of the one whose answer was lost.
    connect(m_password, &QLineEdit::textEdited, this, [this] { m_writes.renew(); });
    auto* frame = new AppFieldFrame(QStringLiteral("Senha do certificado"), m_password, content);
    frame->setValidator([password = m_password]() -> std::optional<QString> {
        if (password->text().isEmpty())
            return QStringLiteral("Informe a senha do certificado.");
        return std::nullopt;
    });
    column->addWidget(frame);
    // The label is chosen once, here. After a first certificate is sent it changes only when the
    // widget is built again with the new certificate.
    m_send = makeFilledButton(
        m_inputs.certificate ? QStringLiteral("Substituir certificado") : QStringLiteral("Enviar certificado"),
        content);
    m_send->setObjectName(QStringLiteral("fiscalCertificateSend"));
    m_send->setIcon(themedIcon(u"cloud_upload", appColors().surface));
    m_sendBusy = new BusyButtonIcon(m_send, appColors().surface);
    connect(m_send, &QPushButton::clicked, this, &FiscalCertificateUploader::upload);
    column->addWidget(m_send, 0, Qt::AlignLeft);
    setContent(content);
    // Must come last, as it touches the three controls and the busy icon made above. With enabled
    // false it leaves them disabled from the start.
    setUploading(false);
}

// The password field is still there at this point: Qt deletes child widgets later, in the base
// class destructor.
FiscalCertificateUploader::~FiscalCertificateUploader() { forgetSecrets(); }

void FiscalCertificateUploader::pickFile()
{
    FilePickOptions options;
    options.extensions = { QStringLiteral("pfx"), QStringLiteral("p12") };
    whileAlive(this, readProvider(filePickerProvider).pickFiles(this, options),
        [this](std::optional<QList<ChosenFile>> files) {
            // A closed picker, no file or an empty file leaves the earlier choice in place. Empty
            // bytes would give an empty Base64 text, which hasChosenFile reads as no file.
            if (!files || files->isEmpty() || files->first().bytes.isEmpty())
                return;
            // Another file is another send, so it must not go out as a retry of the one before.
            m_writes.renew();
            // Base64 is plain ASCII, so Latin-1 decodes it without loss. Every 3 bytes become 4
            // characters: a file of 3000 bytes is held as 4000.
            m_pfxBase64 = QString::fromLatin1(files->first().bytes.toBase64());
            m_fileName = files->first().name;
            m_choose->setText(plainButtonText(m_fileName));
        });
}

void FiscalCertificateUploader::upload()
{
    if (m_uploading)
        return;
    // The file has no field of its own for the form validation to mark, so its absence is told by
    // a notice, before the password is checked.
    if (!hasChosenFile()) {
        AppNotice::info(this, QStringLiteral("Selecione o certificado (.pfx/.p12)."));
        return;
    }
    if (!validateAndScrollToFirstError(this))
        return;
    setUploading(true);
    // Taken once both checks have passed, so the request carries the file and the password exactly
    // as they stood at the click.
    const FiscalCertificate certificate { m_pfxBase64, m_password->text() };
    const FiscalApi& fiscal = readProvider(fiscalApiProvider);
    std::optional<QCoro::Task<QJsonObject>> task;
    {
        // Both guards cover only the call that starts the request and end with this block. The
        // task is kept in an optional because it has to outlive them.
        const RequestOwnerGuard owner(this);
        const WriteActionGuard keys(m_writes);
        // An emitter's id picks the endpoint of that emitter; without one the certificate goes to
        // the clinic's own company.
        task.emplace(m_inputs.emissorId ? fiscal.uploadFiscalCertificateForEmissor(*m_inputs.emissorId, certificate)
                                        : fiscal.uploadFiscalCertificate(certificate));
    }
    whileAlive(
        this, std::move(*task), [this](const QJsonObject&) { uploaded(); },
        [this](std::exception_ptr error) { uploadFailed(std::move(error)); });
}

void FiscalCertificateUploader::uploadFailed(std::exception_ptr error)
{
    // The file and the password stay for another try. A refusal is a definite answer: the next try is a
    // new send; after a lost answer the service may hold the certificate already, so that is what is said.
    if (isOutcomeUnknown(error)) {
        // m_writes is left as it is on purpose: renewing it here would turn the next try into a
        // second, separate send.
        AppNotice::info(this, unconfirmedSaveText(error));
    } else {
        m_writes.renew();
        AppNotice::info(this, messageFromError(std::move(error), certificateUploadFailed));
    }
    setUploading(false);
}

// Forgetting the file resets hasChosenFile, so another send needs a new choice. The button goes
// back to its first label to match.
void FiscalCertificateUploader::uploaded()
{
    m_writes.renew();
    forgetSecrets();
    m_choose->setText(certificateChooseLabel);
    setUploading(false);
    AppNotice::info(this, QStringLiteral("Certificado enviado."));
    // Kept last because the callback belongs to the owner and may lead to this widget being
    // replaced; nothing of the widget is used after it.
    if (m_inputs.afterUpload)
        m_inputs.afterUpload();
}

void FiscalCertificateUploader::setUploading(bool uploading)
{
    m_uploading = uploading;
    // A finished upload does not unlock a widget that was built disabled: enabled false gives
    // false whatever uploading is.
    const bool usable = m_inputs.enabled && !uploading;
    m_choose->setEnabled(usable);
    m_password->setEnabled(usable);
    m_send->setEnabled(usable);
    m_sendBusy->setBusy(uploading);
}

void FiscalCertificateUploader::forgetSecrets()
{
    m_pfxBase64.clear();
    m_fileName.clear();
    // clear() does not emit textEdited, which only typing does, so this does not renew m_writes by
    // itself.
    m_password->clear();
}

} // namespace oravela

#include "moc_fiscal_certificate_uploader.cpp"
