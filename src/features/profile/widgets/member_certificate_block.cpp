/*
 * Shows whether the member has a certificate and lets the user pick a .pfx or .p12 file, upload it
 * with its password, or remove the stored one. A pick only fills m_picked; submit() sends it and
 * remove() deletes on the service, each writing its result into the section's draft, from which
 * refresh() derives the texts and buttons. Both raise m_busy before the request and lower it after
 * success or failure, with refresh() following each change. After each wait the coroutines check
 * that the block still exists before touching it.
 */
#include "features/profile/widgets/member_certificate_block.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/profile/certificate_pfx_pick_button.h"
#include "features/profile/models/member_access_rules.h"
#include "features/profile/widgets/member_access_section.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace oravela {

MemberCertificateBlock::MemberCertificateBlock(MemberAccessSection& section, QWidget* parent)
    : QWidget(parent)
    , m_section(section)
{
    setObjectName(QStringLiteral("memberCertificate"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* statusRow = new QHBoxLayout;
    m_statusIcon = new QLabel(this);
    m_statusIcon->setObjectName(QStringLiteral("memberCertificateIcon"));
    m_statusIcon->setPixmap(iconPixmap(u"verified_user", appColors().sage700, 18));
    m_statusIcon->setFixedSize(18, 18);
    statusRow->addWidget(m_statusIcon);
    m_status = new QLabel(this);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->setProperty("textRole", QStringLiteral("muted"));
    statusRow->addWidget(m_status, 1);
    m_remove = makeTextButton(QStringLiteral("Remover"), this);
    connect(m_remove, &QPushButton::clicked, this, [this] { remove(); });
    statusRow->addWidget(m_remove);
    column->addLayout(statusRow);
    m_pickSlot = new QWidget(this);
    auto* pickLayout = new QHBoxLayout(m_pickSlot);
    pickLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pickSlot, 0, Qt::AlignLeft);
    // Needs m_pickSlot and its layout, both made just above.
    replacePickButton(QStringLiteral("Selecionar .pfx"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("memberCertificatePassword"));
    m_password->setEchoMode(QLineEdit::Password);
    column->addWidget(new AppFieldFrame(QStringLiteral("Senha do certificado"), m_password, this));
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    m_spinner = new BusySpinner(20, appColors().sage700, this);
    actions->addWidget(m_spinner);
    // Left without text because refresh() words it by whether a certificate is stored.
    m_submit = makeFilledButton(QString(), this);
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    actions->addWidget(m_submit);
    column->addLayout(actions);
    // Comes last, since it touches the status, buttons and spinner created above.
    refresh();
}

QPushButton* MemberCertificateBlock::pickButton() const { return m_pick; }

// The button is replaced, not relabelled, whenever its text changes. The old one is deleted first,
// so the slot holds one button; on the first call m_pick is null and the delete does nothing.
void MemberCertificateBlock::replacePickButton(const QString& label)
{
    delete m_pick;
    m_pick = new CertificatePfxPickButton(label, m_pickSlot);
    m_pick->setIcon(themedIcon(u"attach_file", appColors().sage700));
    m_pickSlot->layout()->addWidget(m_pick);
    connect(m_pick, &QPushButton::clicked, this, [this] { pick(); });
    // After a successful upload this runs while m_busy is still true, so the new button starts
    // disabled until the closing refresh() enables it.
    m_pick->setEnabled(!m_busy);
}

// Sets the whole look from two inputs, the draft's certificate and m_busy, so it must be called
// after either changes. While busy the spinner takes the place of the submit button, which also
// prevents a second upload by click.
void MemberCertificateBlock::refresh()
{
    const std::optional<QJsonObject>& certificate = m_section.draft().certificate;
    m_status->setText(certificate ? memberCertificateStatus(*certificate, readProvider(clinicClockProvider))
                                  : QStringLiteral("Nenhum certificado cadastrado."));
    m_statusIcon->setVisible(certificate.has_value());
    m_remove->setVisible(certificate.has_value());
    m_remove->setEnabled(!m_busy);
    m_pick->setEnabled(!m_busy);
    m_spinner->setVisible(m_busy);
    m_submit->setVisible(!m_busy);
    m_submit->setText(certificate ? QStringLiteral("Substituir") : QStringLiteral("Cadastrar certificado"));
}

QCoro::Task<> MemberCertificateBlock::pick()
{
    const QPointer<MemberCertificateBlock> self(this);
    const FilePickOptions options { .extensions = { QStringLiteral("pfx"), QStringLiteral("p12") } };
    auto picked = readProvider(filePickerProvider).pickFiles(this, options);
    const std::optional<QList<ChosenFile>> files = co_await std::move(picked);
    // The block is checked first, because nothing else may be read once it is gone. A cancelled
    // dialog or an empty file leaves the earlier choice in m_picked and its name on the button.
    if (!self || !files || files->isEmpty() || files->first().bytes.isEmpty())
        co_return;
    m_picked = PickedPfx { files->first().name, files->first().bytes };
    replacePickButton(m_picked->name);
}

QCoro::Task<> MemberCertificateBlock::submit()
{
    const QPointer<MemberCertificateBlock> self(this);
    if (!m_picked || m_picked->bytes.isEmpty() || m_password->text().isEmpty()) {
        AppNotice::info(this, QStringLiteral("Selecione o .pfx e informe a senha."));
        co_return;
    }
    m_busy = true;
    refresh();
    // The password field stays editable during the upload, so the values are copied first: what is
    // sent and what identifies the attempt remain the same.
    const QString name = m_picked->name;
    const QString password = m_password->text();
    const QString encoded = QString::fromLatin1(m_picked->bytes.toBase64());
    // File name, password and content together identify an upload. Pressing again after a failure
    // gives an equal list, while correcting the password gives a different one and so a new
    // attempt.
    const QStringList attempt { name, password, encoded };
    try {
        // The optional lets the request be created inside the inner block and awaited outside it,
        // so the key guard covers the start of the request but not the wait.
        std::optional<QCoro::Task<QJsonObject>> sent;
        {
            const WriteActionGuard keys(m_uploads.begin(attempt));
            sent.emplace(readProvider(accessMemberApiProvider)
                             .uploadMemberCertificate(m_section.draft().memberId, name, password, encoded));
        }
        const QJsonObject reply = co_await std::move(*sent);
        if (!self)
            co_return;
        // The draft takes what the service answers, not what was sent. If the reply holds no
        // certificate object, the draft is emptied and the status reads as none registered.
        const QJsonValue stored = reply.value(u"member").toObject().value(u"certificate");
        m_section.draft().certificate
            = stored.isObject() ? std::optional<QJsonObject>(stored.toObject()) : std::nullopt;
        m_picked.reset();
        m_password->clear();
        replacePickButton(QStringLiteral("Selecionar .pfx"));
        AppNotice::info(this, QStringLiteral("Certificado cadastrado."));
    } catch (...) {
        if (!self)
            co_return;
        // File and password are kept after a failure, so another press repeats the same attempt.
        m_uploads.failed(attempt, std::current_exception());
        AppNotice::info(this, errorNotice(QStringLiteral("Erro no certificado"), std::current_exception()));
    }
    m_busy = false;
    refresh();
}

QCoro::Task<> MemberCertificateBlock::remove()
{
    const QPointer<MemberCertificateBlock> self(this);
    const ConfirmOptions question { .title = QStringLiteral("Remover certificado?"),
        .message = QStringLiteral("O certificado digital deste profissional deixa de valer para assinar documentos."),
        .confirmLabel = QStringLiteral("Remover"),
        .cancelLabel = QStringLiteral("Cancelar"),
        .destructive = true };
    auto asked = confirmAction(this, question);
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    // Busy begins only after the confirmation, so cancelling the question leaves the block as it
    // was.
    m_busy = true;
    refresh();
    const qint64 memberId = m_section.draft().memberId;
    try {
        std::optional<QCoro::Task<QJsonObject>> removed;
        {
            // Pressed again after a lost answer, the removal is the same one: the service answers as it did.
            const WriteActionGuard keys(m_removals.begin(memberId));
            removed.emplace(readProvider(accessMemberApiProvider).deleteMemberCertificate(memberId));
        }
        co_await std::move(*removed);
        if (!self)
            co_return;
        // The reply's content is not used: an answer without an exception is enough to empty the
        // draft, and refresh() then hides the icon and the remove button.
        m_section.draft().certificate.reset();
    } catch (...) {
        if (!self)
            co_return;
        m_removals.failed(memberId, std::current_exception());
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao remover o certificado"), std::current_exception()));
    }
    m_busy = false;
    refresh();
}

} // namespace oravela

#include "moc_member_certificate_block.cpp"
