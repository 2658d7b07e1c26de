/*
 * Builds the folding frame of the permission editors and the small pieces that go with it. A
 * section owns its header and body and hands out its summary, trailing and rows slots for the
 * caller to fill; its arrow flips one flag, redraws, then signals. The group toggles just call the
 * two functions they were given, while the group mark and the card box are worked out from the
 * counts or state passed in, so the caller repeats those calls after a change.
 */
#include "features/access/widgets/permission_section.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/access/models/permission_editor_state.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravela {

// The rows layout is built on m_body, so m_body has to stay declared before m_rows. The trailing
// layout has no owner until the header takes it in.
PermissionSection::PermissionSection(const QString& title, bool expanded, QWidget* parent)
    : QFrame(parent)
    , m_expand(new QToolButton(this))
    , m_summary(new QLabel(this))
    , m_trailing(new QHBoxLayout)
    , m_body(new QWidget(this))
    , m_rows(new QVBoxLayout(m_body))
    , m_expanded(expanded)
{
    m_summary->setTextFormat(Qt::PlainText);
    setObjectName(QStringLiteral("permissionGroup"));
    setProperty("groupLabel", title);
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    auto* header = new QHBoxLayout;
    m_expand->setObjectName(QStringLiteral("groupExpand"));
    m_expand->setAutoRaise(true);
    m_expand->setToolTip(title);
    header->addWidget(m_expand, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto* heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    heading->setProperty("textRole", QStringLiteral("subtitle"));
    m_summary->setObjectName(QStringLiteral("groupCount"));
    m_summary->setProperty("textRole", QStringLiteral("caption"));
    m_summary->setWordWrap(true);
    titles->addWidget(heading);
    titles->addWidget(m_summary);
    header->addLayout(titles, 1);
    header->addLayout(m_trailing);
    column->addLayout(header);
    m_rows->setContentsMargins(0, 4, 0, 0);
    m_rows->setSpacing(6);
    column->addWidget(m_body);
    // The flag flips before the signal goes out, so a listener that asks isExpanded() gets the
    // same value as the argument.
    connect(m_expand, &QToolButton::clicked, this, [this] {
        m_expanded = !m_expanded;
        showExpanded();
        Q_EMIT expandedChanged(m_expanded);
    });
    showExpanded();
}

void PermissionSection::showExpanded()
{
    // Folding only hides the body; the rows live on and can still be updated while out of sight.
    m_body->setVisible(m_expanded);
    m_expand->setIcon(themedIcon(m_expanded ? u"expand_less" : u"expand_more", appColors().inkSoft));
}

// Both functions are called unchecked and must be set. The connections use the holder as context,
// so they end with it.
QWidget* permissionGroupToggles(bool asMenu, std::function<void()> all, std::function<void()> none, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    if (!asMenu) {
        QPushButton* on = makeTextButton(QStringLiteral("Todas"), holder);
        QPushButton* off = makeTextButton(QStringLiteral("Nenhuma"), holder);
        QObject::connect(on, &QPushButton::clicked, holder, [all] { all(); });
        QObject::connect(off, &QPushButton::clicked, holder, [none] { none(); });
        row->addWidget(on);
        row->addWidget(off);
        return holder;
    }
    QPushButton* opener = makeTextButton(QString(), holder);
    opener->setObjectName(QStringLiteral("groupToggleMenu"));
    opener->setIcon(themedIcon(u"checklist", appColors().inkSoft));
    opener->setToolTip(QStringLiteral("Marcar ou desmarcar todas"));
    opener->setAccessibleName(QStringLiteral("Marcar ou desmarcar todas"));
    auto* menu = new QMenu(opener);
    QObject::connect(menu->addAction(QStringLiteral("Marcar todas")), &QAction::triggered, holder, [all] { all(); });
    QObject::connect(
        menu->addAction(QStringLiteral("Desmarcar todas")), &QAction::triggered, holder, [none] { none(); });
    QObject::connect(opener, &QPushButton::clicked, opener,
        [opener, menu] { menu->popup(opener->mapToGlobal(opener->rect().bottomLeft())); });
    row->addWidget(opener);
    return holder;
}

QPixmap permissionGroupMark(int enabled, int total)
{
    const QColor primary = appColors().sage600;
    // Without the total check an empty group, 0 of 0, would read as complete. With 3 keys, 3 on
    // gives the tick, 1 the partial mark and 0 the empty circle.
    if (total > 0 && enabled == total)
        return iconPixmap(u"check_circle", primary, 20);
    if (enabled > 0)
        return iconPixmap(u"indeterminate_check_box", primary, 20);
    return iconPixmap(u"radio_button_unchecked", primary, 20);
}

void showDashboardCardBox(QCheckBox* box, const PermissionTreeEditorState& state, const QString& cardId)
{
    const bool enabled = state.dashboardCardEnabled(cardId);
    // With one card left, that card's box stays ticked but disabled, so a click cannot empty the
    // dashboard; the other boxes stay usable while the dashboard is granted.
    const bool last = enabled && state.enabledCardCount() == 1;
    box->setChecked(enabled);
    box->setEnabled(state.holds(dashboardReadKey) && !last);
    box->setToolTip(
        last ? QStringLiteral("Ao menos um card fica marcado; para tirar o dashboard, desmarque Ver.") : QString());
}

} // namespace oravela

#include "moc_permission_section.cpp"
