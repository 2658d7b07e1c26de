#include "features/patient_record/widgets/patient_app_invite_dialog.h"

#include "core/api/error_texts.h"
#include "core/api/patient/patient_api.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>
#include <optional>

namespace oravela {

namespace {

const QString appInviteFailed = QStringLiteral("Não foi possível gerar o convite.");

} // namespace

PatientAppInviteDialog::PatientAppInviteDialog(QWidget* context, const QJsonObject& invite)
    : AppDialog(dialogParentFor(context))
    , m_link(invite.value(u"link").toString())
{
    const QString title = QStringLiteral("Convite para o app");
    setObjectName(QStringLiteral("patientAppInviteDialog"));
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 460)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(title, this));
    auto* headline = new QLabel(headlineFor(invite), this);
    headline->setWordWrap(true);
    column->addWidget(headline);
    auto* link = new QLabel(m_link, this);
    link->setObjectName(QStringLiteral("patientAppInviteLink"));
    // The service's text: a link is shown as sent, never read as markup.
    link->setTextFormat(Qt::PlainText);
    link->setWordWrap(true);
    link->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(link);
    auto* validity = new QLabel(QStringLiteral("O link vale por 7 dias."), this);
    validity->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(validity);
    QPushButton* copy = makeTextButton(QStringLiteral("Copiar link"), this);
    copy->setIcon(appIcon(AppIconKind::copy, currentAccent().primary, 18));
    QPushButton* close = makeFilledButton(QStringLiteral("Fechar"), this);
    connect(copy, &QPushButton::clicked, this, &PatientAppInviteDialog::copyLink);
    connect(close, &QPushButton::clicked, this, [this] { closeWith(true); });
    column->addWidget(new DialogActions({ copy, close }, this));
}

QString PatientAppInviteDialog::headlineFor(const QJsonObject& invite)
{
    if (invite.value(u"sent") != QJsonValue(true))
        return QStringLiteral("O WhatsApp da clínica está desconectado. Copie o link e mande ao paciente.");
    if (invite.value(u"channel").toString() == u"email")
        return QStringLiteral("Convite enviado por e-mail.");
    return QStringLiteral("Convite enviado pelo WhatsApp do paciente.");
}

void PatientAppInviteDialog::copyLink()
{
    if (copyToClipboard(m_link, this))
        AppNotice::success(this, QStringLiteral("Link copiado."));
    else
        AppNotice::error(this, QStringLiteral("Não foi possível copiar. Selecione o link e copie."));
}

QCoro::Task<> PatientAppInviteDialog::show(QWidget* context, QJsonObject invite)
{
    auto task = runAppDialog(new PatientAppInviteDialog(context, invite), dialogKey);
    const std::optional<QVariant> closed = co_await std::move(task);
    Q_UNUSED(closed)
}

QCoro::Task<> sendPatientAppInvite(QWidget* context, QString patientId, std::shared_ptr<PatientAppInvites> invites)
{
    const QPointer<QWidget> alive(context);
    try {
        std::optional<QCoro::Task<QJsonObject>> task;
        {
            const WriteActionGuard keys(invites->begin(patientId));
            task.emplace(readProvider(patientApiProvider).invitePatientToApp(patientId));
        }
        const QJsonObject invite = co_await std::move(*task);
        if (!alive)
            co_return;
        auto shown = PatientAppInviteDialog::show(alive, invite);
        co_await std::move(shown);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        invites->failed(patientId, error);
        // A lost answer may still have sent the invitation: said as unknown, never as a refusal.
        if (alive)
            AppNotice::error(alive, writeFailureText(error, appInviteFailed));
    }
}

} // namespace oravela

#include "moc_patient_app_invite_dialog.cpp"
