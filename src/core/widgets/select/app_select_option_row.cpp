/*
 * Builds an option as a row of child widgets in its constructor: colour dot, avatar, label and
 * subtitle badge, each but the label only when the option has it. The row does not change
 * afterwards, so showing another option takes a new row.
 */
#include "core/widgets/select/app_select_option_row.h"

#include "core/widgets/color/color_dot.h"
#include "core/widgets/data/app_entity_code_badge.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/select/app_select_avatar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace oravela {

AppSelectOptionRow::AppSelectOptionRow(const AppSelectOption& option, Flags flags, QWidget* parent)
    : QWidget(parent)
    , m_option(option)
{
    setObjectName(QStringLiteral("appSelectOptionRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(flags.dense ? 6 : 8);
    if (option.color.isValid())
        row->addWidget(new ColorDot(option.color, 12, this));
    if (option.showAvatar)
        row->addWidget(new AppSelectAvatar(option.label, option.avatarUrl, flags.dense ? 20 : 24, this));
    QWidget* label = nullptr;
    if (flags.wrap) {
        auto* wrapped = new QLabel(option.label, this);
        // Plain text keeps a label that contains markup characters from being read as rich text.
        wrapped->setTextFormat(Qt::PlainText);
        wrapped->setWordWrap(true);
        label = wrapped;
    } else {
        label = new ElidedLabel(option.label, this);
    }
    // With inheritStyle the label keeps the font it already has, and dense then affects only the
    // other parts and the spacing.
    if (!flags.inheritStyle) {
        QFont font = label->font();
        font.setPixelSize(flags.dense ? 13 : 14);
        label->setFont(font);
    }
    // The stretch gives the label all spare width, which pushes the badge to the right edge.
    row->addWidget(label, 1);
    // The same rule as the delegate's badgeText: a subtitle equal to the label is not shown.
    if (!option.subtitle.isEmpty() && option.subtitle != option.label)
        row->addWidget(new AppEntityCodeBadge(option.subtitle, flags.dense, this));
}

} // namespace oravela

#include "moc_app_select_option_row.cpp"
