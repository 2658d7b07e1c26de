/*
 * Draws one prescription of the list as a pressable row: title and badges, a details line and tags
 * on the left, and the buttons on the right. The constructor builds it all once from its copy of
 * the JSON, with no way here to update it afterwards. The row performs no action itself: a click
 * or key on it emits opened, and its buttons emit signals of their own for the owner to act on.
 */
#include "features/prescriptions/widgets/prescription_row.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/prescriptions/models/prescription_menu.h"
#include "features/prescriptions/models/prescription_record.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

// There is no default label, so compilers that check enum switches can warn when a tone is added
// without a case. Neutral, and any value outside the enum, ends in the final return.
BadgeTone prescriptionBadgeTone(PrescriptionBadgeTone tone)
{
    switch (tone) {
    case PrescriptionBadgeTone::info:
        return BadgeTone::info;
    case PrescriptionBadgeTone::success:
        return BadgeTone::success;
    case PrescriptionBadgeTone::gold:
        return BadgeTone::gold;
    case PrescriptionBadgeTone::danger:
        return BadgeTone::danger;
    case PrescriptionBadgeTone::neutral:
        break;
    }
    return BadgeTone::neutral;
}

} // namespace

// m_prescription has to be set before the body runs, because buildTitleLine and buildTrailing read
// it. The clock is used only for the details line and is not kept.
PrescriptionRow::PrescriptionRow(
    const QJsonObject& prescription, bool canManage, bool compact, const ClinicClock& clock, QWidget* parent)
    : PressableWidget(parent)
    , m_prescription(prescription)
{
    setObjectName(QStringLiteral("prescriptionRow"));
    setCursor(Qt::PointingHandCursor);
    // The preview has no other way in than the row itself.
    setFocusPolicy(Qt::StrongFocus);
    // A long list scrolls; its rows never squeeze.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 10, 8, 10);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(buildTitleLine());
    const QString meta = prescriptionMetaLine(prescription, clock);
    // Left out when empty: a blank label would still take a line and the spacing of 4 around it.
    if (!meta.isEmpty())
        texts->addWidget(makeWrappedLabel(meta, this, "caption"));
    const QStringList tags = prescriptionTagNames(prescription);
    if (!tags.isEmpty()) {
        auto* tagLine = new QWidget(this);
        auto* tagRow = new QHBoxLayout(tagLine);
        tagRow->setContentsMargins(0, 0, 0, 0);
        tagRow->setSpacing(6);
        for (const QString& tag : tags)
            tagRow->addWidget(new AppBadge(tag, BadgeTone::neutral, {}, tagLine));
        // Takes the spare width, so the tags stay together at the left.
        tagRow->addStretch(1);
        texts->addWidget(tagLine);
    }
    row->addLayout(texts, 1);
    // No stretch here against 1 for the texts: the buttons keep their own width and the texts get
    // the rest.
    row->addWidget(buildTrailing(canManage, compact), 0, Qt::AlignTop);
    connect(this, &PressableWidget::clicked, this, &PrescriptionRow::opened);
}

QWidget* PrescriptionRow::buildTitleLine()
{
    auto* line = new QWidget(this);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* title = new ElidedLabel(prescriptionTitle(m_prescription), line);
    title->setObjectName(QStringLiteral("prescriptionTitle"));
    QFont font = scaledFont(title->font(), 1.08);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    row->addWidget(title, 0, Qt::AlignVCenter);
    // The badges keep their whole height; a long title gives way to them.
    for (const PrescriptionBadge& badge : prescriptionBadges(m_prescription))
        row->addWidget(new StatusBadge(badge.label, prescriptionBadgeTone(badge.tone), {}, line), 0, Qt::AlignVCenter);
    // Spare width goes after the badges, so they follow the title directly instead of moving to
    // the right edge.
    row->addStretch(1);
    return line;
}

QWidget* PrescriptionRow::buildTrailing(bool canManage, bool compact)
{
    auto* strip = new QWidget(this);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Without the right to manage, copying is the only button, even for a prescription that would
    // offer a signature request.
    if (!canManage) {
        auto* copy = new AppIconButton(AppIconKind::copy, QStringLiteral("Copiar texto"), strip, 18, 36);
        // A button accepts the left press itself, so it does not reach the row and open the
        // preview as well.
        connect(copy, &QAbstractButton::clicked, this, &PrescriptionRow::copyRequested);
        row->addWidget(copy);
        return strip;
    }
    if (offersSignatureRequest(m_prescription)) {
        // Filled by one of the two forms below, so that the object name and the signal are set
        // once and are the same in both.
        QAbstractButton* request = nullptr;
        if (compact) {
            auto* icon = new AppIconButton(AppIconKind::search, QStringLiteral("Pedir assinatura"), strip, 18, 36);
            // Replaces the icon that came with the kind, so the compact form shows the same one as
            // the text button.
            icon->setIconName(QStringLiteral("person_search"));
            request = icon;
        } else {
            QPushButton* text = makeTextButton(QStringLiteral("Pedir assinatura"), strip);
            text->setIcon(themedIcon(QStringLiteral("person_search"), appColors().inkSoft));
            request = text;
        }
        request->setObjectName(QStringLiteral("prescriptionRequestSignature"));
        connect(request, &QAbstractButton::clicked, this, &PrescriptionRow::signatureRequested);
        row->addWidget(request);
    }
    auto* menu = new AppIconButton(AppIconKind::dropDown, QStringLiteral("Ações da prescrição"), strip, 20, 36);
    menu->setIconName(QStringLiteral("more_vert"));
    menu->setObjectName(QStringLiteral("prescriptionMenu"));
    // The button travels with the signal, which lets the receiver place the menu beside it.
    connect(menu, &QAbstractButton::clicked, this, [this, menu] { Q_EMIT menuRequested(menu); });
    // Set only on this path: a row without the right to manage has no menu button.
    m_menu = menu;
    row->addWidget(menu);
    return strip;
}

void PrescriptionRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isHovered()) {
        QColor hover = appColors().ink;
        // Three percent of the ink colour tints the row without hurting the contrast of its texts.
        hover.setAlphaF(0.03);
        painter.fillRect(rect(), hover);
    }
    // The ring is drawn one pixel inside the row, since painting is clipped at the widget's edge:
    // a row of 200 by 50 gets a ring of 198 by 48.
    if (hasFocus())
        paintFocusRing(painter, *this, QRectF(rect()).adjusted(1, 1, -1, -1), 6, currentAccent().focus);
}

void PrescriptionRow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Enter on the numeric keypad arrives with KeypadModifier set, so testing for no modifier
    // alone would miss it. Combinations such as Ctrl+Enter go to the base class.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            // A held key opens the preview once; its repeats are consumed here and not passed on.
            if (!event->isAutoRepeat())
                Q_EMIT opened();
            return;
        }
    }
    PressableWidget::keyPressEvent(event);
}

} // namespace oravela

#include "moc_prescription_row.cpp"
