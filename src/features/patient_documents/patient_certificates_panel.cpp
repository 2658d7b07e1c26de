#include "features/patient_documents/patient_certificates_panel.h"

#include "core/api/patient_file/medical_certificate_api.h"
#include "core/api/request_owner.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/patient_documents/models/certificate_rows.h"
#include "features/patient_documents/widgets/certificate_form_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oravela {

namespace {

ConfirmOptions certificateRemovalQuestion()
{
    return { .title = QStringLiteral("Excluir atestado"),
        .message = QStringLiteral("Deseja excluir este atestado?"),
        .confirmLabel = QStringLiteral("Excluir"),
        .destructive = true };
}

// A row that opens the certificate's PDF when clicked anywhere outside its menu button.
class CertificateRow : public QWidget
{
public:
    CertificateRow(std::function<void()> open)
        : m_open(std::move(open))
    {
        setObjectName(QStringLiteral("certificateRow"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_open();
    }

private:
    std::function<void()> m_open;
};

} // namespace

PatientCertificatesPanel::PatientCertificatesPanel(QString patientId, bool canEdit, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
    , m_canEdit(canEdit)
{
    setObjectName(QStringLiteral("patientCertificatesPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Atestados e Documentos"), this);
    title->setProperty("textRole", QStringLiteral("title"));
    header->addWidget(title, 1);
    m_count = new QLabel(this);
    m_count->setProperty("textRole", QStringLiteral("muted"));
    header->addWidget(m_count);
    if (m_canEdit) {
        auto* create
            = new AppCreateButton(QStringLiteral("Novo"), AppIconKind::add, AppCreateButtonStyle::primary, true, this);
        connect(create, &AppCreateButton::clicked, this, [this] { edit(std::nullopt); });
        header->addWidget(create);
    }
    column->addLayout(header);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_scroll, 1);
    redraw();
    load();
}

QCoro::Task<> PatientCertificatesPanel::load()
{
    QPointer<PatientCertificatesPanel> self(this);
    const int generation = ++m_generation;
    if (m_certificates.isEmpty()) {
        m_loading = true;
        redraw();
    }
    std::optional<QCoro::Task<JsonList>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(medicalCertificateApiProvider).getMedicalCertificates(m_patientId));
    }
    std::exception_ptr failure;
    JsonList loaded;
    try {
        auto awaitedLoaded = co_await std::move(*task);
        loaded = std::move(awaitedLoaded);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != m_generation)
        co_return;
    if (failure)
        AppNotice::error(this, QStringLiteral("Erro ao carregar atestados"));
    else
        m_certificates = std::move(loaded);
    m_loading = false;
    redraw();
}

void PatientCertificatesPanel::redraw()
{
    const qsizetype count = m_certificates.size();
    m_count->setVisible(count > 0);
    m_count->setText(
        QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("atestado") : QStringLiteral("atestados")));
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    if (m_loading)
        rows->addWidget(new QLabel(QStringLiteral("Carregando…"), list), 0, Qt::AlignCenter);
    else if (m_certificates.isEmpty())
        rows->addWidget(new QLabel(QStringLiteral("Nenhum atestado registrado"), list), 0, Qt::AlignCenter);
    for (const QJsonObject& certificate : m_certificates)
        rows->addWidget(buildRow(certificate));
    rows->addStretch(1);
    const int scrolled = m_scroll->verticalScrollBar()->value();
    m_scroll->setWidget(list);
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

QWidget* PatientCertificatesPanel::buildRow(const QJsonObject& certificate)
{
    auto* row = new CertificateRow([this, certificate] { preview(certificate); });
    row->setProperty("certificateId", jsonIdAsString(certificate.value(u"id")).value_or(QString()));
    row->setAttribute(Qt::WA_StyledBackground, true);
    row->setStyleSheet(QStringLiteral("#certificateRow { border-bottom: 1px solid palette(mid); }"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 10, 12, 10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(certificateTitle(certificate), row);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    texts->addWidget(title);
    auto* subtitle = new QLabel(certificateSubtitle(certificate), row);
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setProperty("textRole", QStringLiteral("muted"));
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    auto* more = new AppIconButton(AppIconKind::description, QStringLiteral("Mais ações"), row, 18, 32);
    more->setIconName(QStringLiteral("more_vert"));
    connect(more, &AppIconButton::clicked, this, [this, certificate, more] { openMenu(certificate, more); });
    line->addWidget(more);
    return row;
}

void PatientCertificatesPanel::openMenu(const QJsonObject& certificate, QWidget* anchor)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Ver / Imprimir"), this, [this, certificate] { preview(certificate); });
    if (m_canEdit) {
        menu->addAction(QStringLiteral("Editar"), this, [this, certificate] { edit(certificate); });
        menu->addAction(QStringLiteral("Excluir"), this, [this, certificate] { remove(certificate); });
    }
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

void PatientCertificatesPanel::preview(const QJsonObject& certificate)
{
    const QString patientId = m_patientId;
    const QString id = jsonIdAsString(certificate.value(u"id")).value_or(QString());
    PrintPreviewOptions options;
    options.showPrintTemplateSelector = false;
    options.plainTitle = true;
    DocumentPrintPreviewDialog::show(
        this,
        [patientId, id](std::optional<QString>) {
            return readProvider(medicalCertificateApiProvider).getMedicalCertificatePdf(patientId, id);
        },
        certificateKindLabel(certificate.value(u"certificate_type")), options);
}

QCoro::Task<> PatientCertificatesPanel::edit(std::optional<QJsonObject> certificate)
{
    QPointer<PatientCertificatesPanel> self(this);
    const bool creating = !certificate;
    QCoro::Task<std::optional<QVariant>> dialog = runAppDialog(
        new CertificateFormDialog(this, m_patientId, certificate, readProvider(clinicClockProvider).today()),
        CertificateFormDialog::dialogKey);
    const std::optional<QVariant> saved = co_await std::move(dialog);
    if (!saved || !self)
        co_return;
    QCoro::Task<> reload = load();
    co_await std::move(reload);
    if (self && creating)
        AppNotice::info(self, QStringLiteral("Atestado criado"));
}

QCoro::Task<> PatientCertificatesPanel::remove(QJsonObject certificate)
{
    QPointer<PatientCertificatesPanel> self(this);
    QCoro::Task<bool> asking = confirmAction(this, certificateRemovalQuestion());
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !self)
        co_return;
    const QString id = jsonIdAsString(certificate.value(u"id")).value_or(QString());
    std::exception_ptr failure;
    try {
        std::optional<QCoro::Task<void>> task;
        {
            const RequestOwnerGuard owner(this);
            task.emplace(readProvider(medicalCertificateApiProvider).deleteMedicalCertificate(m_patientId, id));
        }
        co_await std::move(*task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao excluir"), failure));
        co_return;
    }
    QCoro::Task<> reload = load();
    co_await std::move(reload);
}

} // namespace oravela

#include "moc_patient_certificates_panel.cpp"
