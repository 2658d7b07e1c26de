/*
 * Shows one survey link as a QR code and as text, with buttons to send, copy or print it. The
 * whole dialog is built in the constructor from the JSON in m_link, which the button handlers read
 * again when clicked. isGeneralNpsLink() decides between the two forms: a general link, with
 * poster and kiosk actions, and a link for one patient, with the name in the title.
 */
#include "features/marketing/widgets/nps_link_dialog.h"

#include "core/desktop/service_link.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/qr_code_image.h"
#include "core/widgets/notices/app_notice.h"
#include "features/marketing/models/nps_link.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int npsQrSide = 200;

// The tooltip doubles as the object name, so rewording it also changes how the button is found by
// name. The copy kind is only a start: setIconName() then sets the icon that was asked for.
AppIconButton* npsLinkIconButton(const QString& icon, const QString& tooltip, QWidget* parent)
{
    auto* button = new AppIconButton(AppIconKind::copy, tooltip, parent);
    button->setIconName(icon);
    button->setOutlined(true);
    button->setObjectName(tooltip);
    return button;
}

} // namespace

NpsLinkDialog::NpsLinkDialog(QWidget* context, QJsonObject link)
    : AppDialog(dialogParentFor(context))
    , m_link(std::move(link))
{
    setObjectName(QStringLiteral("npsLinkDialog"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 420)));
    // By the window's width, not the dialog's: a 450 px window still gives the full margins.
    const QWidget* window = dialogParentFor(context);
    // A window 390 wide gets side margins of 12, one 400 wide gets 24. Without a window the full
    // margins apply.
    const bool compact = window && window->width() < 400;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(compact ? 12 : 24, 20, compact ? 12 : 24, 24);
    column->setSpacing(compact ? 10 : 16);
    column->addWidget(buildHeader());
    auto* explanation = new QLabel(isGeneralNpsLink(m_link)
            ? QStringLiteral("Compartilhe o link, imprima o cartaz com QR ou abra o modo kiosk num tablet da recepção.")
            : QStringLiteral("Envie o link para o paciente — a resposta fica vinculada a ele."),
        this);
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);
    explanation->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(explanation);
    column->addWidget(buildCode(), 0, Qt::AlignHCenter);
    auto* address = new QLabel(m_link.value(u"url").toString(), this);
    address->setObjectName(QStringLiteral("npsLinkUrl"));
    // Plain text keeps the address exactly as received; QLabel would otherwise guess whether it is
    // rich text.
    address->setTextFormat(Qt::PlainText);
    address->setWordWrap(true);
    address->setAlignment(Qt::AlignCenter);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(address);
    column->addWidget(buildButtons());
}

QWidget* NpsLinkDialog::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(header);
    icon->setPixmap(iconPixmap(u"qr_code", appColors().gold600, 24));
    row->addWidget(icon);
    // A patient link without a name leaves the title ending after "Pesquisa para ", since missing
    // JSON values read as empty.
    const QString title = isGeneralNpsLink(m_link)
        ? QStringLiteral("Link da pesquisa NPS")
        : QStringLiteral("Pesquisa para ") + m_link.value(u"patient").toObject().value(u"name").toString();
    auto* heading = new QLabel(title, header);
    heading->setObjectName(QStringLiteral("npsLinkTitle"));
    // The name comes from data, so characters such as "<" must show as typed and not be read as
    // markup.
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    heading->setProperty("textRole", QStringLiteral("titleLarge"));
    row->addWidget(heading, 1);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), header);
    connect(close, &AppIconButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    return header;
}

// The code holds the same address as the text below it. If no image can be made, the label keeps
// its size and stays blank, so the layout does not shift.
QWidget* NpsLinkDialog::buildCode()
{
    auto* code = new QLabel(this);
    code->setObjectName(QStringLiteral("npsLinkQr"));
    const QImage image = qrCodeImage(m_link.value(u"url").toString(), 4);
    // scaled() uses its fast mode by default, which does not blur the edges between dark and light
    // squares.
    if (!image.isNull())
        code->setPixmap(QPixmap::fromImage(image.scaled(npsQrSide, npsQrSide, Qt::KeepAspectRatio)));
    // Two more than the image, for the border of 1 px on each side: 200 + 2 = 202.
    code->setFixedSize(npsQrSide + 2, npsQrSide + 2);
    code->setAlignment(Qt::AlignCenter);
    // White whatever the theme, so the code keeps a light ground around it.
    code->setStyleSheet(QStringLiteral("background: white; border: 1px solid %1;").arg(appColors().border.name()));
    return code;
}

// A patient link gets two buttons, WhatsApp and copy. A general one also gets the poster, and the
// kiosk copy only if the link carries a kiosk address.
QWidget* NpsLinkDialog::buildButtons()
{
    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    auto* whatsapp = makeFilledButton(QStringLiteral("WhatsApp"), buttons);
    whatsapp->setObjectName(QStringLiteral("npsLinkWhatsapp"));
    whatsapp->setIcon(themedIcon(u"chat", Qt::white));
    connect(whatsapp, &QPushButton::clicked, this, &NpsLinkDialog::openWhatsapp);
    row->addWidget(whatsapp, 1);
    auto* copyLink = npsLinkIconButton(QStringLiteral("link"), QStringLiteral("Copiar link"), buttons);
    connect(copyLink, &AppIconButton::clicked, this,
        [this] { copy(m_link.value(u"url").toString(), QStringLiteral("Link copiado!")); });
    row->addWidget(copyLink);
    if (!isGeneralNpsLink(m_link))
        return buttons;
    auto* poster = npsLinkIconButton(QStringLiteral("print"), QStringLiteral("Imprimir cartaz"), buttons);
    connect(poster, &AppIconButton::clicked, this, &NpsLinkDialog::printPoster);
    row->addWidget(poster);
    const QString kiosk = m_link.value(u"kiosk_url").toString();
    if (!kiosk.isEmpty()) {
        auto* copyKiosk = npsLinkIconButton(QStringLiteral("tablet"), QStringLiteral("Copiar link kiosk"), buttons);
        // The address is captured by value because the local variable is gone by the time of the
        // click.
        connect(copyKiosk, &AppIconButton::clicked, this,
            [this, kiosk] { copy(kiosk, QStringLiteral("Link do kiosk copiado!")); });
        row->addWidget(copyKiosk);
    }
    return buttons;
}

// The notice appears only when copyToClipboard() reports success.
void NpsLinkDialog::copy(const QString& text, const QString& done)
{
    if (copyToClipboard(text, this))
        AppNotice::show(this, done);
}

// Opens the poster's address rather than printing from here. A link without one does nothing and
// shows no notice; the notice is for an address that could not be opened.
void NpsLinkDialog::printPoster()
{
    const QString poster = m_link.value(u"poster_url").toString();
    if (poster.isEmpty())
        return;
    if (!openServiceLink(poster))
        AppNotice::show(this, QStringLiteral("Não foi possível abrir o cartaz."));
}

void NpsLinkDialog::openWhatsapp()
{
    if (!openServiceLink(npsWhatsappAddress(m_link)))
        AppNotice::show(this, QStringLiteral("Não foi possível abrir o WhatsApp."));
}

// `link` is taken by value, so the coroutine owns its data and the caller's object may go away
// while the dialog is open. The task finishes once runAppDialog() does and returns no result.
QCoro::Task<> showNpsLinkDialog(QWidget* context, QJsonObject link)
{
    auto* dialog = new NpsLinkDialog(context, std::move(link));
    co_await runAppDialog(dialog, NpsLinkDialog::dialogKey);
}

} // namespace oravela

#include "moc_nps_link_dialog.cpp"
