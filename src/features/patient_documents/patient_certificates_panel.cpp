/*
 * Shows a patient's certificates with a spinner and an error page, and lets the user preview,
 * create, change and delete them. load fills m_certificates and redraw rebuilds the header actions
 * and rows from it; the edit and remove paths never alter the list themselves but call load
 * afterwards. m_generation separates the newest load from older ones still waiting. The coroutines
 * can outlast the panel, so each holds a QPointer and tests it after a wait before touching
 * members.
 */
#include "features/patient_documents/patient_certificates_panel.h"

#include "core/api/patient_file/medical_certificate_api.h"
#include "core/api/request_owner.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/pressable_widget.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/patient_documents/models/certificate_rows.h"
#include "features/patient_documents/widgets/certificate_form_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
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

// These are page indexes of m_pages, so the constructor must add the spinner, the error page and
// the scroll area in this order.
enum CertificatePage { loadingPage, errorPage, listPage };
constexpr int avatarSize = 36;

QLabel* documentAvatar(QWidget* parent)
{
    const QColor fill = appColors().sage100;
    const QPixmap icon = iconPixmap(u"description", appColors().sage700, 20);
    const qreal ratio = icon.devicePixelRatio();
    // Sized in device pixels: at a ratio of 2 this is 72 × 72 pixels, still drawn as 36 × 36,
    // which keeps the circle and icon sharp.
    QPixmap avatar(QSize(avatarSize, avatarSize) * ratio);
    avatar.setDevicePixelRatio(ratio);
    avatar.fill(Qt::transparent);
    QPainter painter(&avatar);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(0, 0, avatarSize, avatarSize));
    // (36 − 20) / 2 = 8 on each side centres the 20 px icon.
    const qreal inset = (avatarSize - 20) / 2.0;
    painter.drawPixmap(QPointF(inset, inset), icon);
    // Painting has to end before the pixmap is copied into the label.
    painter.end();
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("certificateAvatar"));
    label->setFixedSize(avatarSize, avatarSize);
    label->setPixmap(avatar);
    return label;
}

} // namespace

PatientCertificatesPanel::PatientCertificatesPanel(QString patientId, bool canEdit, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
    , m_canEdit(canEdit)
{
    setObjectName(QStringLiteral("patientCertificatesPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_header = new PageHeader(QStringLiteral("Atestados e Documentos"), this);
    // showHeaderActions tests m_create, so without edit rights the header simply has no create
    // button.
    if (m_canEdit) {
        m_create
            = new AppCreateButton(QStringLiteral("Novo"), AppIconKind::add, AppCreateButtonStyle::primary, true, this);
        connect(m_create, &AppCreateButton::clicked, this, [this] { edit(std::nullopt); });
    }
    column->addWidget(m_header);
    showHeaderActions();
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(LoadingState::spinner(m_pages));
    auto* error = new ErrorState(QStringLiteral("Erro ao carregar atestados"), m_pages);
    connect(error, &ErrorState::retryRequested, this, [this] { load(); });
    m_pages->addWidget(error);
    m_scroll = new QScrollArea(m_pages);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_pages->addWidget(m_scroll);
    column->addWidget(m_pages, 1);
    // redraw uses m_header, m_pages and m_scroll, and load may call it, so both come after
    // everything is built.
    redraw();
    load();
}

QCoro::Task<> PatientCertificatesPanel::load()
{
    QPointer<PatientCertificatesPanel> self(this);
    // Each load takes a new number, and an answer with an old one is dropped below. If load 1 is
    // still waiting when a deletion starts load 2, answer 1 is ignored even when it arrives last,
    // so it cannot bring the deleted row back.
    const int generation = ++m_generation;
    // Only an empty panel switches to the spinner; otherwise the present rows stay visible during
    // the reload.
    if (m_certificates.isEmpty()) {
        m_loading = true;
        redraw();
    }
    // The optional lets the task leave the inner block, so the owner guard covers just the start
    // of the request and is gone before co_await hands control back to the event loop.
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
        // Kept for later, so that the test for a destroyed panel or an outdated load comes first
        // for success and failure alike.
        failure = std::current_exception();
    }
    // self is tested first because m_generation is itself a member of the panel.
    if (!self || generation != m_generation)
        co_return;
    // Without any list received yet, a failure shows in place of the list with a retry, never as an empty list.
    m_loadFailed = failure && m_certificates.isEmpty();
    // With rows already on screen a failed reload keeps them and is only told in a notice.
    if (failure && !m_certificates.isEmpty())
        AppNotice::error(this, QStringLiteral("Erro ao carregar atestados"));
    if (!failure)
        m_certificates = std::move(loaded);
    m_loading = false;
    redraw();
}

void PatientCertificatesPanel::redraw()
{
    // While the first list is on its way the panel is a spinner only.
    m_header->setVisible(!m_loading);
    // Loading wins over a failure: m_loadFailed stays set until a retry has its answer, and
    // meanwhile the spinner must show.
    if (m_loading || m_loadFailed) {
        m_pages->setCurrentIndex(m_loading ? loadingPage : errorPage);
        return;
    }
    showHeaderActions();
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    if (m_certificates.isEmpty())
        rows->addWidget(new QLabel(QStringLiteral("Nenhum atestado registrado"), list), 0, Qt::AlignCenter);
    for (const QJsonObject& certificate : m_certificates)
        rows->addWidget(buildRow(certificate));
    rows->addStretch(1);
    // setWidget deletes the previous list with its rows and puts the scroll bar back to the top,
    // so the position is read before and restored after. Without this, each edit or deletion would
    // throw the user back to the first row.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    m_scroll->setWidget(list);
    m_scroll->verticalScrollBar()->setValue(scrolled);
    m_pages->setCurrentIndex(listPage);
}

void PatientCertificatesPanel::showHeaderActions()
{
    QList<QWidget*> actions;
    // The create button is the same widget at each call, while the count badge is made anew from
    // the current list size.
    if (m_create)
        actions.append(m_create);
    if (!m_certificates.isEmpty()) {
        auto* count = new CountBadge(
            int(m_certificates.size()), QStringLiteral("atestado"), QStringLiteral("atestados"), BadgeTone::sage);
        count->setObjectName(QStringLiteral("certificatesCount"));
        actions.append(count);
    }
    m_header->setActions(actions);
}

QWidget* PatientCertificatesPanel::buildRow(const QJsonObject& certificate)
{
    // A click anywhere outside its menu button opens the certificate's PDF.
    auto* row = new PressableWidget;
    row->setObjectName(QStringLiteral("certificateRow"));
    row->setCursor(Qt::PointingHandCursor);
    // The certificate is captured by value here and for the menu: the parameter refers to an entry
    // of m_certificates, which the next load replaces.
    connect(row, &PressableWidget::clicked, this, [this, certificate] { preview(certificate); });
    row->setProperty("certificateId", jsonIdAsString(certificate.value(u"id")).value_or(QString()));
    row->setAttribute(Qt::WA_StyledBackground, true);
    row->setStyleSheet(QStringLiteral("#certificateRow { border-bottom: 1px solid palette(mid); }"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(12);
    line->addWidget(documentAvatar(row), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(certificateTitle(certificate), row);
    // The title contains the free text of the reason; QLabel's automatic format could take
    // characters such as "<b>" in it for markup.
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
    // A new menu is made at each click, and without this they would pile up as children of the
    // panel.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Ver / Imprimir"), this, [this, certificate] { preview(certificate); });
    // Viewing is open to everyone who sees the panel; changing and deleting need edit rights, as
    // creating does.
    if (m_canEdit) {
        menu->addAction(QStringLiteral("Editar"), this, [this, certificate] { edit(certificate); });
        menu->addAction(QStringLiteral("Excluir"), this, [this, certificate] { remove(certificate); });
    }
    // popup returns at once, so the menu has to live on the heap. It opens at the lower left
    // corner of the button.
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

void PatientCertificatesPanel::preview(const QJsonObject& certificate)
{
    // Copied to locals so that the callback below does not capture the panel and holds no pointer
    // to it.
    const QString patientId = m_patientId;
    const QString id = jsonIdAsString(certificate.value(u"id")).value_or(QString());
    PrintPreviewOptions options;
    // The callback ignores its argument, so a template picked in the preview would have no effect
    // on this PDF.
    options.showPrintTemplateSelector = false;
    options.plainTitle = true;
    DocumentPrintPreviewDialog::show(
        this,
        [patientId, id](std::optional<QString>) {
            return readProvider(medicalCertificateApiProvider).getMedicalCertificatePdf(patientId, id);
        },
        certificateKindLabel(certificate.value(u"certificate_type")), options);
}

// Without a certificate the dialog creates one. The parameter is a value because a reference could
// dangle once the coroutine waits and its caller is gone.
QCoro::Task<> PatientCertificatesPanel::edit(std::optional<QJsonObject> certificate)
{
    QPointer<PatientCertificatesPanel> self(this);
    const bool creating = !certificate;
    QCoro::Task<std::optional<QVariant>> dialog = runAppDialog(
        new CertificateFormDialog(this, m_patientId, certificate, readProvider(clinicClockProvider).today()),
        CertificateFormDialog::dialogKey);
    const std::optional<QVariant> saved = co_await std::move(dialog);
    // No value means the dialog closed without saving, so there is nothing to read again.
    if (!saved || !self)
        co_return;
    QCoro::Task<> reload = load();
    // Awaited so that the notice comes after the reload has finished. The panel may vanish during
    // this wait too, hence the second test of self.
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
    // Starting the request and awaiting it share one try, so a failure at either point takes the
    // same path.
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
    // Each failure is told, but only a definite one stops below with the list untouched; success
    // and an unknown outcome go on to the reload.
    if (failure)
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao excluir"), failure));
    // A lost answer may have removed it: the list read again shows which.
    if (failure && !isOutcomeUnknown(failure))
        co_return;
    QCoro::Task<> reload = load();
    co_await std::move(reload);
}

} // namespace oravela

#include "moc_patient_certificates_panel.cpp"
