/*
 * Builds a dialog around one registration address and offers ways to pass it on: copying it,
 * sending it through WhatsApp and, for the clinic-wide link, opening a printable poster. The
 * constructor unpacks the link object into members, and the build methods lay out the header, the
 * QR code and the buttons from them. message() composes the WhatsApp text at the moment of the
 * click, from the clinic's template or a fixed invitation. openWhatsapp() then goes straight to an
 * address built for the patient, or asks for a number first. showRegistrationLinkDialog() creates
 * the dialog and suspends until it closes.
 */
#include "features/patients/widgets/registration_link_dialog.h"

#include "core/async/while_alive.h"
#include "core/desktop/service_link.h"
#include "core/json/json_read.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/qr_code_image.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patients/widgets/whatsapp_send_dialog.h"
#include "features/whatsapp/whatsapp_deep_link.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int registrationQrSide = 200;

QPushButton* registrationIconButton(const QString& icon, const QString& tooltip, const char* name, QWidget* parent)
{
    QPushButton* button = makeOutlinedButton(QString(), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(themedIcon(icon, appColors().ink));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tooltip);
    // An icon alone gives a screen reader nothing to announce, so the tooltip text doubles as the
    // accessible name.
    button->setAccessibleName(tooltip);
    // The width in its sheet as well (the outline's pixel each side included): the theme's button minimum and
    // padding otherwise outweigh the fixed width and make pills of the two icons.
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 0; min-width: 46px; max-width: 46px; }"));
    button->setFixedWidth(48);
    return button;
}

} // namespace

// Missing or mistyped keys don't fail here: QJsonValue turns them into an empty object or string,
// and any type other than "general" makes this a single patient's link. m_general has to be set
// before the body runs, because the title, the help line and the poster button are chosen by it.
RegistrationLinkDialog::RegistrationLinkDialog(QWidget* context, const QJsonObject& link,
    const std::optional<QString>& messageTemplate, const std::optional<QString>& clinicName)
    : AppDialog(dialogParentFor(context))
    , m_patient(link.value(u"patient").toObject())
    , m_url(link.value(u"url").toString())
    , m_general(link.value(u"type").toString() == u"general")
    , m_posterUrl(link.value(u"poster_url").toString())
    , m_template(messageTemplate)
    , m_clinicName(clinicName)
{
    setObjectName(QStringLiteral("registrationLinkDialog"));
    // Set before buildHeader(), which takes the visible title from windowTitle(); in the other
    // order the header would miss this text.
    setWindowTitle(m_general ? QStringLiteral("QR de autocadastro") : QStringLiteral("Link para o paciente concluir"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 420)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(buildHeader());
    column->addWidget(buildCode(), 0, Qt::AlignHCenter);
    auto* address = new QLabel(m_url, this);
    address->setObjectName(QStringLiteral("registrationUrl"));
    // Plain text keeps QLabel from guessing a format and reading parts of the address as markup.
    address->setTextFormat(Qt::PlainText);
    address->setWordWrap(true);
    address->setAlignment(Qt::AlignCenter);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(address);
    column->addWidget(buildButtons());
}

QWidget* RegistrationLinkDialog::buildHeader()
{
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* title = new AppDialogTitle(windowTitle(), header);
    title->setIcon(AppDialogTitle::Icon { AppIconKind::qrCode, appColors().gold700 });
    title->setShowCloseButton(true);
    column->addWidget(title);
    auto* help
        = new QLabel(m_general ? QStringLiteral("Imprima e deixe à vista — o paciente aponta a câmera e se cadastra.")
                               : QStringLiteral("Envie o link para o paciente preencher os próprios dados."),
            header);
    help->setWordWrap(true);
    help->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(help);
    return header;
}

// When qrCodeImage() returns a null image the label stays an empty framed box of the same size, so
// the rest of the dialog keeps its place and the address below can still be copied.
QWidget* RegistrationLinkDialog::buildCode()
{
    m_qr = new QLabel(this);
    m_qr->setObjectName(QStringLiteral("registrationQr"));
    const QImage image = qrCodeImage(m_url, 4);
    if (!image.isNull()) {
        // Nearest-neighbour scaling keeps the edges of the modules hard; smoothing would blur them
        // into grey and make the code harder to scan.
        m_qr->setPixmap(QPixmap::fromImage(
            image.scaled(registrationQrSide, registrationQrSide, Qt::KeepAspectRatio, Qt::FastTransformation)));
    }
    // The box is 218 pixels a side: 200 for the code, 1 of border on each edge and, as the pixmap
    // is centred, 8 of white around it (200 + 2 + 16).
    m_qr->setFixedSize(registrationQrSide + 18, registrationQrSide + 18);
    m_qr->setAlignment(Qt::AlignCenter);
    // The white ground is fixed and not taken from the theme, so the code keeps its contrast in
    // whatever palette is active; only the border follows the theme.
    m_qr->setStyleSheet(
        QStringLiteral("background: white; border: 1px solid %1; border-radius: 8px;").arg(appColors().border.name()));
    return m_qr;
}

QWidget* RegistrationLinkDialog::buildButtons()
{
    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QPushButton* whatsapp = makeFilledButton(QStringLiteral("WhatsApp"), buttons);
    whatsapp->setObjectName(QStringLiteral("registrationWhatsApp"));
    whatsapp->setIcon(themedIcon(u"chat", appColors().surface));
    connect(whatsapp, &QPushButton::clicked, this, &RegistrationLinkDialog::openWhatsapp);
    // The stretch gives this button all the spare width, while the icon buttons keep their fixed
    // 48 pixels.
    row->addWidget(whatsapp, 1);
    QPushButton* copy = registrationIconButton(
        QStringLiteral("link"), QStringLiteral("Copiar link"), "registrationCopyLink", buttons);
    connect(copy, &QPushButton::clicked, this, &RegistrationLinkDialog::copyLink);
    row->addWidget(copy);
    if (m_general) {
        QPushButton* plaque = registrationIconButton(
            QStringLiteral("print"), QStringLiteral("Imprimir plaqueta"), "registrationPrintPoster", buttons);
        connect(plaque, &QPushButton::clicked, this, &RegistrationLinkDialog::openPoster);
        row->addWidget(plaque);
    }
    return buttons;
}

QString RegistrationLinkDialog::message() const
{
    // A template that is unset or only whitespace counts as absent, and the fixed invitation is
    // used instead.
    const QString text = m_template.value_or(QString()).trimmed();
    if (!text.isEmpty())
        return renderTemplate(text);
    return (m_general ? QStringLiteral("Olá! Faça seu cadastro na nossa clínica pelo link: ")
                      : QStringLiteral("Olá! Conclua seu cadastro na nossa clínica pelo link: "))
        + m_url;
}

// Fills the placeholders by plain text replacement, working on its own copy of the template. For
// "Ana Reis", "Oi {{primeiro_nome}}, veja {link}" becomes "Oi Ana, veja " followed by the address.
// Names that aren't in the list stay as written.
QString RegistrationLinkDialog::renderTemplate(QString text) const
{
    const QString fullName = m_patient.value(u"full_name").toString();
    // The first name is everything before the first space: "Ana Paula Reis" gives "Ana", and a
    // name without spaces is taken whole.
    QList<std::pair<QString, QString>> values {
        { QStringLiteral("primeiro_nome"), fullName.section(u' ', 0, 0) },
        { QStringLiteral("nome"), fullName },
        { QStringLiteral("link"), m_url },
        { QStringLiteral("link_cadastro"), m_url },
    };
    // Without a clinic name "{clinica}" stays as written rather than leaving a gap in the sentence.
    const QString clinic = m_clinicName.value_or(QString()).trimmed();
    if (!clinic.isEmpty())
        values.append({ QStringLiteral("clinica"), clinic });
    for (const auto& [name, value] : std::as_const(values)) {
        // Double braces go first: replacing {nome} earlier would turn {{nome}} into {Ana}, with
        // the outer pair left in the message.
        text.replace(QStringLiteral("{{") + name + QStringLiteral("}}"), value);
        text.replace(u'{' + name + u'}', value);
    }
    // A template that doesn't mention the link still has to carry it, so the address is added on a
    // line of its own; a text that already contains it doesn't get it twice.
    if (!text.contains(m_url))
        text += u'\n' + m_url;
    return text;
}

void RegistrationLinkDialog::copyLink()
{
    if (copyToClipboard(m_url, this))
        AppNotice::info(this, QStringLiteral("Link copiado!"));
}

void RegistrationLinkDialog::openPoster()
{
    // The service prints the poster; without its address there is nothing to open.
    if (m_posterUrl.trimmed().isEmpty())
        return;
    // Only an address fit for the browser leaves the program.
    if (!openServiceLink(m_posterUrl))
        AppNotice::error(this, QStringLiteral("Não foi possível abrir a plaqueta."));
}

void RegistrationLinkDialog::openWhatsapp()
{
    const QString patientId = jsonIdAsString(m_patient.value(u"id")).value_or(QString());
    if (!patientId.isEmpty()) {
        // Built before accept(), so that nothing is read from the dialog after it has closed; only
        // the local string goes to the router.
        const QString address = whatsappDeepLink(message(), patientId);
        accept();
        readProvider(appRouterProvider).go(address);
        return;
    }
    // Without a patient the number is asked for; cancelling it leaves this dialog open.
    const QString digits = AppMasks::strip(m_patient.value(u"phone").toString());
    // An empty string would pass for a number that was given, so it becomes nullopt, meaning there
    // is none to start from.
    const std::optional<QString> phone = digits.isEmpty() ? std::nullopt : std::optional<QString>(digits);
    whileAlive(this, WhatsAppSendDialog::ask(this, phone, message()),
        [this](const std::optional<WhatsAppSendDialog::Answer>& answer) {
            if (!answer)
                return;
            // Text and number come from the answer, not from what was offered to that dialog. The
            // patient id is left empty because this route is taken only without one.
            const QString address = whatsappDeepLink(answer->message, {}, AppMasks::strip(answer->phone));
            accept();
            readProvider(appRouterProvider).go(address);
        });
}

// The link and both texts are taken by value because a coroutine keeps its parameters in its
// frame: they stay valid even when the caller's own objects are gone before the dialog closes.
QCoro::Task<> showRegistrationLinkDialog(
    QWidget* context, QJsonObject link, std::optional<QString> messageTemplate, std::optional<QString> clinicName)
{
    auto dialog = runAppDialog(
        new RegistrationLinkDialog(context, link, messageTemplate, clinicName), RegistrationLinkDialog::dialogKey);
    // The result is dropped: copying, sending and printing are carried out by the dialog's own
    // handlers, so the caller only learns that it has closed.
    const std::optional<QVariant> closed = co_await std::move(dialog);
    Q_UNUSED(closed)
}

} // namespace oravela

#include "moc_registration_link_dialog.cpp"
