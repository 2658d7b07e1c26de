/*
 * Shows the members as a wrapping grid of large buttons and reports the tapped one through a
 * callback. The member list is kept whole; each change of the search text filters it anew and
 * replaces the buttons. The search field exists only for longer lists, and one label explains an
 * empty result.
 */
#include "features/time_clock/widgets/kiosk_member_list.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/select/app_select_avatar.h"
#include "features/time_clock/models/kiosk_members.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The button has no text of its own: avatar and label are laid out on top of it. The accessible
// name therefore has to be set, and the tooltip gives the full name when the label shortens it. Of
// the 220 pixels, margins, avatar and spacing take 20, 40 and 10, leaving about 150 for the name.
QPushButton* kioskMemberButton(const QJsonObject& member, QWidget* parent)
{
    const QString name = member.value(u"display_name").toString();
    auto* button = makeOutlinedButton({}, parent);
    button->setObjectName(QStringLiteral("kioskMember"));
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setFixedSize(220, 60);
    // The size in its sheet as well (inside the outline): the theme's button minimum otherwise outweighs the fixed
    // size and the button came out 82 by 42, the name squeezed out beside the avatar.
    button->setStyleSheet(QStringLiteral(
        "QPushButton { padding: 0; min-width: 218px; max-width: 218px; min-height: 58px; max-height: 58px; }"));
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(10);
    auto* avatar = new AppSelectAvatar(name, member.value(u"avatar_url").toString(), 40, button);
    // Lets a tap on the picture, and likewise on the name below, reach the button underneath.
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(avatar);
    auto* label = new ElidedLabel(name, button);
    label->setObjectName(QStringLiteral("kioskMemberName"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label, 1);
    return button;
}

} // namespace

KioskMemberList::KioskMemberList(JsonList members, Choose choose, QWidget* parent)
    : QWidget(parent)
    , m_members(std::move(members))
    , m_choose(std::move(choose))
    , m_grid(new QWidget)
    , m_flow(new FlowLayout(m_grid, 12, 12, Qt::AlignHCenter))
    , m_empty(new QLabel(this))
{
    m_empty->setTextFormat(Qt::PlainText);
    setObjectName(QStringLiteral("kioskMemberList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // A list of exactly the limit gets no search field. m_search is then null, and renderMembers()
    // filters with an empty text.
    if (m_members.size() > kioskMembersWithoutSearch) {
        m_search = new QLineEdit(this);
        m_search->setObjectName(QStringLiteral("kioskMemberSearch"));
        m_search->setPlaceholderText(QStringLiteral("Buscar seu nome"));
        m_search->addAction(themedIcon(QStringLiteral("search"), appColors().inkMuted), QLineEdit::LeadingPosition);
        m_search->setMaximumWidth(480);
        m_search->setClearButtonEnabled(true);
        connect(m_search, &QLineEdit::textChanged, this, &KioskMemberList::renderMembers);
        column->addWidget(m_search, 0, Qt::AlignHCenter);
    }
    auto* hint = new QLabel(QStringLiteral("Toque no seu nome para registrar o ponto"), this);
    hint->setProperty("textRole", QStringLiteral("muted"));
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    m_empty->setObjectName(QStringLiteral("kioskMembersEmpty"));
    m_empty->setProperty("textRole", QStringLiteral("muted"));
    m_empty->setAlignment(Qt::AlignCenter);
    column->addWidget(m_empty);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the grid, which was created without a parent.
    scroll->setWidget(m_grid);
    column->addWidget(scroll, 1);
    // Fills the grid for the first time, once the search field and the empty label are in place.
    renderMembers();
}

// Visibility in Qt depends on the parents too, so this is also empty while the list itself is not
// on screen.
QString KioskMemberList::emptyText() const { return m_empty->isVisible() ? m_empty->text() : QString(); }

void KioskMemberList::renderMembers()
{
    for (QPushButton* button : std::as_const(m_buttons)) {
        // Hidden right away because deletion waits for the event loop, and the old buttons would
        // otherwise show among the new ones.
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
    const JsonList shown = filteredKioskMembers(m_members, m_search ? m_search->text() : QString());
    // Tells a kiosk without members from a search without a match. The text is set even when the
    // label stays hidden.
    m_empty->setText(m_members.isEmpty() ? QStringLiteral("Nenhum colaborador habilitado no ponto.")
                                         : QStringLiteral("Nenhum nome encontrado."));
    m_empty->setVisible(shown.isEmpty());
    for (const QJsonObject& member : shown) {
        QPushButton* button = kioskMemberButton(member, m_grid);
        // Each button keeps its own copy of the member, so a tap does not depend on the filtered
        // list, which ends with this method. Without a callback a tap does nothing.
        connect(button, &QPushButton::clicked, this, [this, member] {
            if (m_choose)
                m_choose(member);
        });
        m_flow->addWidget(button);
        // A child added to a parent already on screen stays hidden until shown, which is the case
        // when a search refills the grid.
        button->show();
        m_buttons.append(button);
    }
}

} // namespace oravela

#include "moc_kiosk_member_list.cpp"
