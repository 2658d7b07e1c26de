/*
 * Builds a settings row: an optional icon, a stretching column with title and subtitle, then a
 * switch. The labels themselves hold the texts, so the getters read them back and no second copy
 * can drift. A free function makes a similar row around a switch the caller already has.
 */
#include "core/widgets/fields/app_switch_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

AppSwitchRow::AppSwitchRow(const QString& title, const QString& subtitle, QWidget* parent, const QString& iconName)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    if (!iconName.isEmpty()) {
        auto* icon = new QLabel(this);
        // The pixmap is drawn once here with the colour current at construction.
        icon->setPixmap(iconPixmap(iconName, appColors().inkMuted, 22));
        row->addWidget(icon, 0, Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_subtitle = new QLabel(subtitle, this);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setWordWrap(true);
    m_subtitle->setProperty("textRole", QStringLiteral("muted"));
    // A hidden label takes no room in the layout, so an empty subtitle leaves neither a blank line
    // nor its spacing.
    m_subtitle->setVisible(!subtitle.isEmpty());
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_switch = new AppSwitch(this);
    // The title is a separate label, so the switch needs the text itself to be announced by a
    // screen reader.
    m_switch->setAccessibleName(title);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
}

QString AppSwitchRow::title() const { return m_title->text(); }

void AppSwitchRow::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

QString AppSwitchRow::subtitle() const { return m_subtitle->text(); }

QWidget* makeSwitchWithTexts(AppSwitch* toggle, const QString& title, const QString& subtitle, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->addWidget(makeWrappedLabel(title, row));
    texts->addWidget(makeWrappedLabel(subtitle, row, "muted"));
    line->addLayout(texts, 1);
    // The row becomes the switch's parent and deletes it with itself, so the caller must not
    // delete it separately.
    toggle->setParent(row);
    line->addWidget(toggle, 0, Qt::AlignTop);
    return row;
}

} // namespace oravela

#include "moc_app_switch_row.cpp"
