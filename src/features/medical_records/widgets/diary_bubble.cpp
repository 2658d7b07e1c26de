/*
 * Builds one diary entry as a small card of labels and buttons and reports clicks without changing
 * the entry itself. The constructor reads everything it shows from the stored entry, and both
 * signals hand that same entry back. A changed pin or text therefore needs a new bubble.
 */
#include "features/medical_records/widgets/diary_bubble.h"

#include "core/json/json_read.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/medical_records/models/patient_diary_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int bubbleIcon = 16;
constexpr int bubbleButton = 28;

} // namespace

// The parameter is moved into m_entry, so the body reads from m_entry alone.
DiaryBubble::DiaryBubble(QJsonObject entry, bool canWrite, QWidget* parent)
    : QWidget(parent)
    , m_entry(std::move(entry))
{
    setObjectName(QStringLiteral("diaryBubble"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 4, 4, 10);
    column->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    m_meta = makeWrappedLabel(diaryMetaLine(m_entry), this, "caption");
    top->addWidget(m_meta, 1);
    // Without the right to write no pencil is created and m_pencil stays null; the star is added
    // either way.
    if (canWrite) {
        m_pencil = new AppIconButton(AppIconKind::edit, QStringLiteral("Editar"), this, bubbleIcon, bubbleButton);
        connect(m_pencil, &AppIconButton::clicked, this, [this] { Q_EMIT editClicked(m_entry); });
        top->addWidget(m_pencil);
    }
    // A missing or non-boolean value reads as false, so such an entry shows the outline star and
    // offers to pin.
    const bool pinned = m_entry.value(u"is_favorite").toBool();
    // The edit kind is only what the constructor is given; the icon name set next replaces it with
    // the star.
    m_star = new AppIconButton(AppIconKind::edit, pinned ? QStringLiteral("Desafixar") : QStringLiteral("Fixar"), this,
        bubbleIcon, bubbleButton);
    m_star->setIconName(pinned ? QStringLiteral("star") : QStringLiteral("star_outline"));
    m_star->setIconColor(pinned ? currentAccent().secondary : appColors().inkMuted);
    connect(m_star, &AppIconButton::clicked, this, [this] { Q_EMIT pinClicked(m_entry); });
    top->addWidget(m_star);
    column->addLayout(top);
    m_body = makeWrappedLabel(readText(m_entry, u"body"), this);
    // The body can be selected and copied by mouse or keyboard, but not edited.
    m_body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_body->setCursor(Qt::IBeamCursor);
    column->addWidget(m_body);
}

// The label's text, which DiaryBubbleList::bubbleWith searches.
QString DiaryBubble::bodyText() const { return m_body->text(); }

QString DiaryBubble::metaText() const { return m_meta->text(); }

// Qt paints a parent before its children, so the tint lies under the labels and buttons. The
// accent is read at each paint, unlike the star's colour, which is set once in the constructor.
void DiaryBubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(currentAccent().primary, 0.08));
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

} // namespace oravela

#include "moc_diary_bubble.cpp"
