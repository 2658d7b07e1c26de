/*
 * Draws the balance card with two parallel sets of the same actions, one for a wide card and one
 * for a narrow one, and shows one set at a time. Two independent facts decide what is visible: the
 * inner width, updated by resizeEvent, and the permission to move money, updated by setBalance.
 * Both are stored and then applied by arrange(), so either can change first. Twin buttons of the
 * two sets are connected to the same signal, so the owner cannot tell which layout was clicked.
 */
#include "features/payment_account/widgets/receipts_balance_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/payment_account/widgets/charge_text.h"
#include "features/payment_account/widgets/money_dialog_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Compact, at least 44 px high, a 14 px label of weight 600 on one line.
void compactMoneyLook(QPushButton* button)
{
    QFont font = button->font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    button->setFont(font);
    button->setMinimumHeight(44);
    button->setIconSize(QSize(16, 16));
}

// The button only manages how the account receives Pix: a patient is charged from the receivable itself.
QString receivePixPurpose()
{
    return QStringLiteral("Chaves Pix e QR Codes da conta. O Pix cai direto no saldo da clínica no Asaas.");
}

const QString receivePixLabel = QStringLiteral("Receber Pix");
// The button's side padding and the gap between its icon and its label.
constexpr int receivePixChrome = 40;

} // namespace

ReceiptsBalanceCard::ReceiptsBalanceCard(QWidget* parent)
    : QFrame(parent)
{
    const AppColorsExt& colors = appColors();
    setObjectName(QStringLiteral("receiptsBalanceCard"));
    setStyleSheet(QStringLiteral("QFrame#receiptsBalanceCard { border: 1px solid %1; border-radius: 14px; }")
                      .arg(colors.border.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(14);
    auto* top = new QHBoxLayout;
    auto* figures = new QVBoxLayout;
    figures->setSpacing(2);
    QLabel* label = chargeText(QStringLiteral("Disponível agora"), 13, ChargeTextLook::muted, this);
    label->setWordWrap(false);
    figures->addWidget(label);
    // The dash stands in until the first setBalance, and balanceText() returns it until then.
    m_balance = chargeText(QStringLiteral("—"), 30, ChargeTextLook::bold, this);
    m_balance->setObjectName(QStringLiteral("receiptsBalance"));
    m_balance->setWordWrap(false);
    figures->addWidget(m_balance);
    top->addLayout(figures, 1);
    top->addWidget(chargeIcon(QStringLiteral("account_balance_wallet"), colors.sage600, 32, this), 0, Qt::AlignTop);
    column->addLayout(top);

    m_wideActions = new QWidget(this);
    auto* wide = new FlowLayout(m_wideActions, 8, 8);
    QPushButton* receive = receivePixButton(m_wideActions);
    QPushButton* withdraw
        = moneyDialogTonalButton(QStringLiteral("Sacar"), QStringLiteral("south_west"), m_wideActions);
    QPushButton* payPix = makeOutlinedButton(QStringLiteral("Pagar Pix"), m_wideActions);
    payPix->setIcon(themedIcon(u"qr_code", colors.sage700));
    for (QPushButton* button : { receive, withdraw, payPix })
        wide->addWidget(button);
    column->addWidget(m_wideActions);

    m_narrowActions = new QWidget(this);
    auto* narrow = new QHBoxLayout(m_narrowActions);
    narrow->setContentsMargins(0, 0, 0, 0);
    narrow->setSpacing(4);
    QPushButton* compactReceive = receivePixButton(m_narrowActions);
    compactReceive->setObjectName(QStringLiteral("receiptsCompactReceivePix"));
    compactMoneyLook(compactReceive);
    // It takes the room the links leave, so its width never follows its label.
    compactReceive->installEventFilter(this);
    compactReceive->setMinimumWidth(0);
    // Ignored makes the layout disregard the button's size hint. Without it, each setText in
    // eventFilter would change the wanted width and could set off another resize.
    compactReceive->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QPushButton* withdrawLink = moneyLink(QStringLiteral("Sacar"), m_narrowActions);
    QPushButton* payPixLink = moneyLink(QStringLiteral("Pagar Pix"), m_narrowActions);
    narrow->addWidget(compactReceive, 1);
    narrow->addWidget(withdrawLink);
    narrow->addWidget(payPixLink);
    column->addWidget(m_narrowActions);

    // The wide and the narrow copy of both actions are listed, so a change of permission reaches
    // the set that is hidden at that moment too.
    m_moving = { withdraw, payPix, withdrawLink, payPixLink };
    for (QPushButton* button : { receive, compactReceive })
        connect(button, &QPushButton::clicked, this, &ReceiptsBalanceCard::receivePixRequested);
    for (QPushButton* button : { withdraw, withdrawLink })
        connect(button, &QPushButton::clicked, this, &ReceiptsBalanceCard::withdrawRequested);
    for (QPushButton* button : { payPix, payPixLink })
        connect(button, &QPushButton::clicked, this, &ReceiptsBalanceCard::payPixRequested);
    // m_canMoveMoney starts as false, so the withdraw and pay buttons stay hidden until setBalance
    // allows them.
    arrange();
}

QPushButton* ReceiptsBalanceCard::receivePixButton(QWidget* parent)
{
    QPushButton* button = moneyDialogTonalButton(receivePixLabel, QStringLiteral("add_card"), parent);
    button->setToolTip(receivePixPurpose());
    // Set explicitly because the compact button's text may be cut to an ellipsis, and a button
    // without an accessible name is announced by its text.
    button->setAccessibleName(receivePixLabel);
    return button;
}

QPushButton* ReceiptsBalanceCard::moneyLink(const QString& label, QWidget* parent)
{
    QPushButton* link = makeTextButton(label, parent);
    compactMoneyLook(link);
    return link;
}

void ReceiptsBalanceCard::setBalance(const QString& balance, bool canMoveMoney)
{
    m_balance->setText(balance);
    m_canMoveMoney = canMoveMoney;
    arrange();
}

QString ReceiptsBalanceCard::balanceText() const { return m_balance->text(); }

void ReceiptsBalanceCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QMargins padding = layout()->contentsMargins();
    // The card's own width is reduced by frame and padding before the comparison. With a frame
    // width of 1 and the side padding of 20, a card of 602 px leaves 602 - 2 - 40 = 560 and is
    // wide; at 601 px it is narrow.
    const bool wide = event->size().width() - 2 * frameWidth() - padding.left() - padding.right() >= wideWidth;
    // Rearranging only when the threshold is crossed keeps ordinary resizes from toggling
    // visibility, which would invalidate the layout each time.
    if (wide != m_wide) {
        m_wide = wide;
        arrange();
    }
}

// The compact label stays on one line: where the button is narrower than it, it ends with an ellipsis.
bool ReceiptsBalanceCard::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button && event->type() == QEvent::Resize) {
        // A button of 120 px with its 16 px icon leaves 120 - 16 - 40 = 64 px for the label. Below
        // 56 px the result is negative, hence the clamp to 0 on the next line.
        const int room = button->width() - button->iconSize().width() - receivePixChrome;
        // The text is cut from the full label, not from the button's current text, so it grows
        // back when the button gets wider.
        button->setText(button->fontMetrics().elidedText(receivePixLabel, Qt::ElideRight, std::max(room, 0)));
    }
    return QFrame::eventFilter(watched, event);
}

// A button set visible inside a hidden container appears only once the container does, so
// permission can be applied to both sets regardless of the width.
void ReceiptsBalanceCard::arrange()
{
    m_wideActions->setVisible(m_wide);
    m_narrowActions->setVisible(!m_wide);
    for (QPushButton* button : std::as_const(m_moving))
        button->setVisible(m_canMoveMoney);
}

} // namespace oravela

#include "moc_receipts_balance_card.cpp"
