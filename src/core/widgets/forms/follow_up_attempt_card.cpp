/*
 * Lays out one attempt as a header row above a framed text field. The constructor builds the parts
 * that stay the same, and setPlace() fills in whatever depends on the card's position, so it has
 * to be called again when cards are added or removed. The card doesn't remove itself: it sends its
 * own pointer with the request and leaves the rest to its owner.
 */
#include "core/widgets/forms/follow_up_attempt_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/fields/app_field_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace oravela {

namespace {

QString ordinal(int number) { return QString::number(number) + QStringLiteral("ª"); }

} // namespace

// Members are initialised in declaration order, so m_field must stay declared before m_frame,
// which takes it.
FollowUpAttemptCard::FollowUpAttemptCard(const QString& text, bool labelledField, QWidget* parent)
    : QFrame(parent)
    , m_labelledField(labelledField)
    , m_title(new QLabel(this))
    , m_last(new AppBadge(QStringLiteral("última"), BadgeTone::neutral, {}, this))
    , m_remove(new AppIconButton(AppIconKind::remove, QStringLiteral("Remover tentativa"), this, 18, 32))
    , m_field(new QPlainTextEdit(this))
    , m_frame(new AppFieldFrame(QString(), m_field, this))
    , m_body(new QVBoxLayout(this))
{
    setProperty("appCard", true);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setProperty("textRole", QStringLiteral("subtitle"));
    m_remove->setIconName(QStringLiteral("delete"));
    m_remove->setIconColor(appColors().danger);
    connect(m_remove, &AppIconButton::clicked, this, [this] { Q_EMIT removeRequested(this); });

    // Tab moves on to the next control instead of typing a tab into the message.
    m_field->setTabChangesFocus(true);
    m_field->setPlainText(text);
    const int line = m_field->fontMetrics().lineSpacing();
    // Between two and five lines of text, plus 18 pixels: a line spacing of 20 gives 58 to 118.
    m_field->setMinimumHeight(line * 2 + 18);
    m_field->setMaximumHeight(line * 5 + 18);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(m_title);
    head->addWidget(m_last);
    head->addStretch(1);
    head->addWidget(m_remove);
    m_body->setContentsMargins(12, 10, 12, 12);
    m_body->setSpacing(6);
    m_body->addLayout(head);
    m_body->addWidget(m_frame);
}

void FollowUpAttemptCard::setPlace(int number, bool last, bool removable)
{
    m_title->setText(ordinal(number) + QStringLiteral(" Tentativa"));
    m_last->setVisible(last);
    m_remove->setVisible(removable);
    const QString hint = QStringLiteral("Mensagem da ") + ordinal(number) + QStringLiteral(" tentativa");
    // The hint goes either above the field or inside it, as chosen at construction, never both.
    if (m_labelledField)
        m_frame->setLabel(hint);
    else
        m_field->setPlaceholderText(hint + QStringLiteral("..."));
}

} // namespace oravela
