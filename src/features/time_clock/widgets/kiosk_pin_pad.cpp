/*
 * Draws the kiosk's PIN pad and turns taps and key presses into calls of the actions its owner
 * passes in. The pad does not keep the PIN: a digit or a backspace only leaves through an action,
 * and the dots and the confirm key change when the owner calls setPin with the resulting text. The
 * confirm key's enabled state, set in setPin, decides for a tap and for Enter alike whether the
 * confirm action runs. Errors arrive separately through setMessage and stay until the next call.
 */
#include "features/time_clock/widgets/kiosk_pin_pad.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/time_clock/models/kiosk_members.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Used for the fixed size and for the style sheet of the keys, so both follow a change made here.
constexpr int kioskKeyWidth = 76;
constexpr int kioskKeyHeight = 60;
constexpr int kioskDotSize = 14;

// The row of six dots, as many filled from the left as the PIN has digits.
class KioskDots final : public QWidget
{
public:
    KioskDots(const QColor& accent, QWidget* parent)
        : QWidget(parent)
        , m_accent(accent)
    {
        setObjectName(QStringLiteral("kioskPinDots"));
        // Each dot has a cell of 26 pixels, the dot's 14 plus 6 on either side; with six digits
        // the row is 156 wide and 18 high.
        setFixedSize(kioskPinMaxDigits * (kioskDotSize + 12), kioskDotSize + 4);
    }

    void setFilled(int filled)
    {
        m_filled = filled;
        // Assistive technology hears only how many digits are in, never which ones.
        setAccessibleName(QStringLiteral("%1 de %2 dígitos").arg(filled).arg(kioskPinMaxDigits));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(appColors().border, 1));
        for (int dot = 0; dot < kioskPinMaxDigits; ++dot) {
            painter.setBrush(dot < m_filled ? m_accent : appColors().borderSoft);
            // The third dot (index 2) starts at 6 + 2 * 26 = 58 and ends at 72, leaving 6 pixels
            // before the next cell.
            const QRectF box(6 + dot * (kioskDotSize + 12), 2, kioskDotSize, kioskDotSize);
            painter.drawEllipse(box);
        }
    }

private:
    QColor m_accent;
    int m_filled = 0;
};

void sizeKioskKey(QPushButton* key)
{
    key->setFixedSize(kioskKeyWidth, kioskKeyHeight);
    // Reached by Tab, not taken by a tap: a finger on the tablet leaves the focus on the pad.
    key->setFocusPolicy(Qt::TabFocus);
}

} // namespace

KioskPinPad::KioskPinPad(const QColor& accent, const QColor& accentForeground, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_accent(accent)
    , m_actions(std::move(actions))
    , m_dots(new KioskDots(accent, this))
    , m_message(new QLabel(this))
{
    m_message->setTextFormat(Qt::PlainText);
    setObjectName(QStringLiteral("kioskPinPad"));
    // On a computer used as the kiosk the PIN is typed on its keyboard too.
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* prompt = new QLabel(QStringLiteral("Digite seu PIN"), this);
    prompt->setAlignment(Qt::AlignCenter);
    column->addWidget(prompt);
    column->addWidget(m_dots, 0, Qt::AlignHCenter);
    m_message->setObjectName(QStringLiteral("kioskPinMessage"));
    m_message->setProperty("textRole", QStringLiteral("danger"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    // Hidden, the label takes no room in the column; setMessage shows it once there is text.
    m_message->hide();
    column->addWidget(m_message);

    auto* keys = new QWidget(this);
    // The keys' size in the sheet too (inside the outline; the filled key has none): the theme's button minimum
    // and padding otherwise outweigh the fixed key size, and the keys came out wide and low.
    const QString size = QStringLiteral("min-width: %1px; max-width: %1px; min-height: %2px; max-height: %2px;");
    // The outlined keys get 74 by 58 because a style sheet's width and height leave the border
    // out, and one pixel of outline on each side brings them back to 76 by 60. The selector with
    // the variant is the more specific one, so it wins for the filled key.
    keys->setStyleSheet(
        QStringLiteral("QPushButton { padding: 0; %1 } QPushButton[variant=\"filled\"] { %2 }")
            .arg(size.arg(kioskKeyWidth - 2).arg(kioskKeyHeight - 2), size.arg(kioskKeyWidth).arg(kioskKeyHeight)));
    auto* grid = new QGridLayout(keys);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // Rows of three from the top: 8 lands in row (8 - 1) / 3 = 2 and column (8 - 1) % 3 = 1.
    for (int digit = 1; digit <= 9; ++digit)
        grid->addWidget(digitKey(QString::number(digit), keys), (digit - 1) / 3, (digit - 1) % 3);
    auto* backspace = makeOutlinedButton({}, keys);
    backspace->setObjectName(QStringLiteral("kioskPinBackspace"));
    backspace->setToolTip(QStringLiteral("Apagar"));
    backspace->setIcon(themedIcon(QStringLiteral("backspace"), appColors().ink));
    backspace->setIconSize(QSize(24, 24));
    sizeKioskKey(backspace);
    connect(backspace, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so an action the owner left out makes its key do
        // nothing.
        if (m_actions.backspace)
            m_actions.backspace();
    });
    grid->addWidget(backspace, 3, 0);
    grid->addWidget(digitKey(QStringLiteral("0"), keys), 3, 1);
    m_confirm = makeFilledButton({}, keys);
    m_confirm->setObjectName(QStringLiteral("kioskPinConfirm"));
    m_confirm->setToolTip(QStringLiteral("Registrar"));
    m_confirm->setIcon(themedIcon(QStringLiteral("check"), accentForeground));
    m_confirm->setIconSize(QSize(26, 26));
    m_confirm->setStyleSheet(QStringLiteral("QPushButton { background: %1; border-radius: 10px; } "
                                            "QPushButton:disabled { background: %2; }")
                                 .arg(accent.name(QColor::HexArgb), appColors().borderSoft.name(QColor::HexArgb)));
    sizeKioskKey(m_confirm);
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (m_actions.confirm)
            m_actions.confirm();
    });
    grid->addWidget(m_confirm, 3, 2);
    column->addWidget(keys, 0, Qt::AlignHCenter);
    // Must come after the keys are built, since setPin uses m_confirm, which is null until then.
    setPin({});
}

// The digit must not be empty, because the click handler takes its first character.
QPushButton* KioskPinPad::digitKey(const QString& digit, QWidget* parent)
{
    auto* key = makeOutlinedButton(digit, parent);
    key->setObjectName(QStringLiteral("kioskPinKey-") + digit);
    QFont font = key->font();
    font.setPixelSize(24);
    key->setFont(font);
    sizeKioskKey(key);
    connect(key, &QPushButton::clicked, this, [this, digit] {
        if (m_actions.digit)
            m_actions.digit(digit.front());
    });
    return key;
}

void KioskPinPad::setPin(const QString& pin)
{
    m_filled = int(pin.size());
    // The cast holds because the constructor alone sets m_dots, and always to a KioskDots; the
    // header knows only a QWidget, as the class is local to this file.
    static_cast<KioskDots*>(m_dots)->setFilled(m_filled);
    m_confirm->setEnabled(kioskPinComplete(pin));
}

void KioskPinPad::setMessage(const QString& message)
{
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
}

void KioskPinPad::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Qt numbers the digit keys consecutively, so Key_7 - Key_0 is 7 and gives the character '7'.
    // A held digit or backspace repeats, while a held Enter does not confirm again.
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && m_actions.digit) {
        m_actions.digit(QChar(u'0' + (key - Qt::Key_0)));
    } else if (key == Qt::Key_Backspace && m_actions.backspace) {
        m_actions.backspace();
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !event->isAutoRepeat()) {
        // Only as the confirm key would: from four digits on.
        if (m_confirm->isEnabled())
            m_confirm->click();
    } else {
        // Passed on so that the parent widgets can still handle keys the pad has no use for.
        QWidget::keyPressEvent(event);
    }
}

// isVisible is also false while the pad itself or a parent is hidden, so the text is reported only
// when it is on screen.
QString KioskPinPad::message() const { return m_message->isVisible() ? m_message->text() : QString(); }

} // namespace oravela

#include "moc_kiosk_pin_pad.cpp"
