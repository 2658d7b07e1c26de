/*
 * Shows the address of a signing page in three forms: a button that opens it on this computer, a
 * QR code for the patient's phone and a link to copy. All three use the address stored at
 * construction, so they lead to the same page. The free function at the end runs the dialog and
 * finishes when it closes, reporting nothing about whether a signature was made.
 */
#include "features/patient_documents/in_person_sign_dialog.h"

#include "core/desktop/service_link.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/qr_code_image.h"
#include "core/widgets/notices/app_notice.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Width and height of the displayed code, in pixels.
constexpr int qrSide = 180;

QLabel* centredSmallText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text keeps Qt from reading markup in the string.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("textRole", QStringLiteral("caption"));
    return label;
}

// The code drawn module by module, then scaled once to the wanted side so its size never depends on the
// length of the address.
QPixmap qrPixmap(const QString& text)
{
    const QImage image = qrCodeImage(text, 4);
    // An address that yields no image gives an empty pixmap. The label then stays blank, while the
    // open button and the copied link still work.
    if (image.isNull())
        return {};
    // Images of 132 and 228 pixels both end up 180 wide. The fast transformation does not blend
    // neighbouring pixels, so the edges between dark and light modules stay sharp for a camera.
    return QPixmap::fromImage(image.scaled(qrSide, qrSide, Qt::KeepAspectRatio, Qt::FastTransformation));
}

// A free function, because the heading is needed as an argument to the base class, before the
// dialog's own members exist.
AppDialogTitle* inPersonHeading()
{
    auto* heading = new AppDialogTitle(QStringLiteral("Assinar aqui, na clínica"));
    heading->setShowCloseButton(true);
    return heading;
}

} // namespace

QString inPersonExpiryText(const QDateTime& expiresAt)
{
    // The instant is converted to the clinic's time before formatting: 18:30 UTC reads as 15:30
    // for a clinic three hours behind. Only hours and minutes are shown, so the line does not tell
    // which day is meant.
    const QDateTime clinicTime = readProvider(clinicClockProvider).at(expiresAt);
    return QStringLiteral("O código vale até %1. Depois disso é só abrir de novo.")
        .arg(clinicTime.time().toString(QStringLiteral("HH:mm")));
}

InPersonSignDialog::InPersonSignDialog(
    QWidget* context, const QString& title, const QString& signUrl, const std::optional<QDateTime>& expiresAt)
    : AppFormDialog(context, inPersonHeading(), Sizing { .requestedWidth = 380 + 48 })
    , m_signUrl(signUrl)
{
    setObjectName(QStringLiteral("inPersonSignDialog"));
    // A low window scrolls the content under the title, keeping the buttons in view.
    auto* body = new QWidget;
    // The content sits in one body widget, added to the form as a single full-width field; the two
    // actions at the end are set on the dialog instead, outside this body.
    auto* lines = new QVBoxLayout(body);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(12);
    auto* what = new QLabel(title, body);
    // The title comes from the caller and may hold characters that look like markup; plain text
    // shows them as typed.
    what->setTextFormat(Qt::PlainText);
    what->setObjectName(QStringLiteral("inPersonTitle"));
    what->setWordWrap(true);
    what->setProperty("textRole", QStringLiteral("titleSmall"));
    lines->addWidget(what);
    auto* guide
        = new QLabel(QStringLiteral("Entregue o tablet para o paciente. Ele assina com o dedo na tela e tira uma "
                                    "foto. O documento assinado volta para o prontuário sozinho."),
            body);
    guide->setWordWrap(true);
    lines->addWidget(guide);
    QPushButton* open = makeFilledButton(QStringLiteral("Abrir a assinatura"), body);
    open->setObjectName(QStringLiteral("inPersonOpen"));
    open->setIcon(appIcon(AppIconKind::draw, Qt::white, 18));
    connect(open, &QPushButton::clicked, this, &InPersonSignDialog::openSignature);
    lines->addWidget(open);
    lines->addWidget(
        centredSmallText(QStringLiteral("Ou aponte a câmera do celular do paciente para o código."), body));
    m_qr = new QLabel(body);
    m_qr->setObjectName(QStringLiteral("inPersonQr"));
    m_qr->setPixmap(qrPixmap(m_signUrl));
    lines->addWidget(m_qr, 0, Qt::AlignHCenter);
    // An optional holding an invalid date is treated like an absent one: no line is added and
    // `m_expiry` stays null, so users of `expiryLine` must check it.
    if (expiresAt && expiresAt->isValid()) {
        m_expiry = centredSmallText(inPersonExpiryText(*expiresAt), body);
        m_expiry->setObjectName(QStringLiteral("inPersonExpiry"));
        lines->addWidget(m_expiry);
    }
    fields()->addFullWidthField(body);

    QPushButton* copy = makeTextButton(QStringLiteral("Copiar link"), this);
    connect(copy, &QPushButton::clicked, this, &InPersonSignDialog::copyLink);
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"), this);
    // Closing goes through `reject`, as there is no choice to hand back.
    connect(close, &QPushButton::clicked, this, &InPersonSignDialog::reject);
    setActions({ copy, close });
}

// A failure leaves the dialog open, and the notice points to the copy button, which offers the
// same address for opening by hand.
void InPersonSignDialog::openSignature()
{
    // The address comes from the service: only one fit for the browser leaves the program.
    if (!openServiceLink(m_signUrl))
        AppNotice::error(this, QStringLiteral("Não foi possível abrir a assinatura. Copie o link e abra na mão."));
}

void InPersonSignDialog::copyLink()
{
    // The confirmation appears only when the copy succeeded, so the user is not told to paste a
    // link that is not there.
    if (copyToClipboard(m_signUrl, this))
        AppNotice::info(this, QStringLiteral("Link copiado."));
}

// Title, address and expiry are taken by value, so the coroutine owns its copies. `context` is a
// plain pointer, which is enough because it is used only before the first await.
QCoro::Task<> showInPersonSignDialog(
    QWidget* context, QString title, QString signUrl, std::optional<QDateTime> expiresAt)
{
    QCoro::Task<std::optional<QVariant>> dialog
        = runAppDialog(new InPersonSignDialog(context, title, signUrl, expiresAt), InPersonSignDialog::dialogKey);
    const std::optional<QVariant> closed = co_await std::move(dialog);
    // The answer is awaited just to learn that the dialog has ended; its value carries nothing the
    // caller needs.
    Q_UNUSED(closed)
}

} // namespace oravela

#include "moc_in_person_sign_dialog.cpp"
