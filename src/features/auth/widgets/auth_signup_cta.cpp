/*
 * Builds the sign-up prompt: a row with the question between two dividers and, below it, a button
 * whose click goes out as `pressed`. SignupButton leaves input, focus and state to QPushButton and
 * replaces only the painting, so text(), icon(), isDown() and isEnabled() still drive what is
 * drawn.
 */
#include "features/auth/widgets/auth_signup_cta.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/auth/auth_form_parts.h"
#include "features/auth/widgets/auth_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The outlined gold button, drawn here because its look is the auth pages' own.
class SignupButton : public QPushButton
{
public:
    explicit SignupButton(QWidget* parent)
        : QPushButton(QStringLiteral("Criar minha clínica"), parent)
    {
        setMinimumHeight(48);
        setCursor(Qt::PointingHandCursor);
        // The icon's gold is read once here, whereas paintEvent asks appColors() again on each
        // paint.
        setIcon(AuthIcons::icon(AuthIconKind::addBusiness, appColors().gold600, 22));
        setIconSize(QSize(22, 22));
        new EnterKeyClick(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppColorsExt& colors = appColors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = colors.sage50;
        // Pressed is tested before hover because the pointer is usually over a button being
        // pressed: that gives 0.9, not 0.75.
        fill.setAlphaF(isDown() ? 0.9 : underMouse() ? 0.75 : 0.55);
        QColor outline = colors.gold400;
        QColor ink = colors.sage800;
        if (!isEnabled()) {
            outline.setAlphaF(0.45);
            ink.setAlphaF(0.45);
        }
        painter.setPen(QPen(outline, 1.5));
        painter.setBrush(fill);
        // The 1.5 px pen reaches 0.75 px to each side of the path, so the inset of 1 keeps the
        // outline from being cut at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        // Inside the gold outline, so that it reads as a second line rather than a thicker border.
        paintFocusRing(painter, *this, QRectF(rect()).adjusted(3, 3, -3, -3), 6, currentAccent().focus);

        QFont label = font();
        label.setPixelSize(15);
        label.setWeight(QFont::DemiBold);
        const QFontMetrics metrics(label);
        // Icon, gap and text are centred as one block. With a 150 px text in a 300 px button the
        // block is 180 wide, the icon starts at 60 and the text at 90.
        const int contentWidth = 22 + 8 + metrics.horizontalAdvance(text());
        const int x = (width() - contentWidth) / 2;
        icon().paint(&painter, QRect(x, (height() - 22) / 2, 22, 22), Qt::AlignCenter,
            isEnabled() ? QIcon::Normal : QIcon::Disabled);
        painter.setFont(label);
        painter.setPen(ink);
        painter.drawText(QRect(x + 30, 0, width() - x - 30, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};

} // namespace

AuthSignupCta::AuthSignupCta(QWidget* parent)
    : QWidget(parent)
    , m_button(new SignupButton(this))
{
    auto* question = new QLabel(QStringLiteral("Ainda não tem conta?"));
    question->setProperty("textRole", QStringLiteral("caption"));
    QFont questionFont = question->font();
    questionFont.setWeight(QFont::Medium);
    question->setFont(questionFont);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // Equal stretch on both dividers shares the spare width between them, which keeps the question
    // centred.
    row->addWidget(authDivider(), 1);
    row->addWidget(question);
    row->addWidget(authDivider(), 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(16);
    // This also gives the question label, created without a parent, its parent and thereby its
    // owner.
    layout->addLayout(row);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &AuthSignupCta::pressed);
}

} // namespace oravela

#include "moc_auth_signup_cta.cpp"
