/*
 * Builds a tinted box with an icon, a column of text and an area for buttons at the right. The
 * constructor lays out all of it, and buttons are added afterwards one by one, either to the text
 * column or to the right area. The frame and its tint are painted by hand under the child widgets.
 */
#include "features/patient_record/widgets/patient_record_notice.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

PatientRecordNotice::PatientRecordNotice(
    const QString& icon, const QString& title, const QStringList& lines, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("patientRecordNotice"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* iconLabel = new QLabel(this);
    iconLabel->setObjectName(QStringLiteral("patientRecordNoticeIcon"));
    iconLabel->setProperty("iconName", icon);
    iconLabel->setPixmap(iconPixmap(icon, appColors().danger, 22));
    row->addWidget(iconLabel, 0, Qt::AlignTop);
    m_text = new QVBoxLayout;
    m_text->setSpacing(4);
    // Who asked and why are the service's text, never markup.
    auto* heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    heading->setObjectName(QStringLiteral("patientRecordNoticeTitle"));
    heading->setWordWrap(true);
    QFont font = heading->font();
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    m_text->addWidget(heading);
    for (const QString& line : lines) {
        auto* label = new QLabel(line, this);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        m_text->addWidget(label);
    }
    row->addLayout(m_text, 1);
    m_trailing = new QWidget(this);
    auto* buttons = new QHBoxLayout(m_trailing);
    buttons->setContentsMargins(0, 0, 0, 0);
    // A hidden widget takes no room in the row, so the text has the full width until addButton
    // puts something here.
    m_trailing->hide();
    row->addWidget(m_trailing, 0, Qt::AlignVCenter);
}

QPushButton* PatientRecordNotice::addButton(const QString& label, bool tonal, bool below)
{
    // The text column is a layout and cannot be a parent, so a button in it belongs to the box
    // itself. The caller connects the returned button but does not own it.
    QWidget* parent = below ? this : m_trailing;
    QPushButton* button = tonal ? makeTonalButton(label, parent) : makeTextButton(label, parent);
    if (below) {
        // Buttons go after the lines in the order of the calls; left alignment keeps them from
        // stretching to the column's width.
        m_text->addWidget(button, 0, Qt::AlignLeft);
    } else {
        m_trailing->layout()->addWidget(button);
        m_trailing->show();
    }
    return button;
}

void PatientRecordNotice::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = appColors().danger;
    fill.setAlphaF(0.08);
    QColor border = appColors().danger;
    border.setAlphaF(0.4);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // A 1 px pen is centred on its path, so the half pixel inset keeps the border inside the
    // widget. In a box 200 wide the path runs from 0.5 to 199.5 and the stroke from 0 to 200.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace oravela

#include "moc_patient_record_notice.cpp"
