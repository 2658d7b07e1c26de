/*
 * Shows one of three stacked faces: a spinner, an empty state or a scrolling list of profile
 * cards. The constructor builds the faces once, and setProfiles() then picks the face and rebuilds
 * the cards when its input differs from the last call. Each card keeps its own copy of the profile
 * map and passes it back through the callbacks in m_actions, so this widget neither opens dialogs
 * nor changes profiles itself. Those callbacks are called without a check, so all three have to be
 * set.
 */
#include "features/access/widgets/access_profiles_tab.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/loading_state.h"
#include "features/access/models/access_profile_rules.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

// A missing or non-array "permissions" counts as 0, and a missing "all_units" reads as restricted:
// three keys and no flag give "3 permissões · Clínicas restritas".
QString accessProfileSubtitle(const QJsonObject& profile)
{
    const qsizetype count = profile.value(u"permissions").toArray().size();
    return QString::number(count) + QStringLiteral(" permissões · ")
        + (profile.value(u"all_units").toBool() ? QStringLiteral("Todas as clínicas")
                                                : QStringLiteral("Clínicas restritas"));
}

// The order of the addWidget calls fixes the indexes setProfiles() uses: 0 spinner, 1 empty state,
// 2 list. m_rows is built on m_list, so m_list has to stay declared before it in the class.
AccessProfilesTab::AccessProfilesTab(AccessProfilesTabActions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_faces(new QStackedWidget(this))
    , m_list(new QWidget)
    , m_rows(new QVBoxLayout(m_list))
{
    setObjectName(QStringLiteral("accessProfilesTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_faces);
    m_faces->addWidget(LoadingState::spinner(m_faces));
    auto* empty = new EmptyState(QStringLiteral("Nenhum perfil personalizado"),
        QStringLiteral("Crie perfis como Recepcionista ou Financeiro com permissões específicas e atribua aos membros "
                       "da equipe."),
        PageStateIconKind::inbox, m_faces);
    empty->setIconName(QStringLiteral("badge"));
    auto* create = new AppCreateButton(QStringLiteral("Novo perfil"), AppIconKind::add);
    connect(create, &AppCreateButton::clicked, this, [this] { m_actions.create(); });
    empty->setAction(create);
    m_faces->addWidget(empty);
    auto* scroll = new QScrollArea(m_faces);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    scroll->setWidget(m_list);
    m_faces->addWidget(scroll);
}

void AccessProfilesTab::setProfiles(bool loading, const JsonList& profiles)
{
    // The page redraws for its other lists too: unchanged profiles keep their cards.
    if (m_shown && loading == m_loading && profiles == m_profiles)
        return;
    // Stored before the early returns below, so the next call compares with what was last asked
    // for. Going from loaded to loading and back rebuilds the cards even when the profiles are
    // equal, because the flag differs each time.
    m_shown = true;
    m_loading = loading;
    m_profiles = profiles;
    if (loading) {
        m_faces->setCurrentIndex(0);
        return;
    }
    if (profiles.isEmpty()) {
        m_faces->setCurrentIndex(1);
        return;
    }
    // A card that was clicked may be the sender: rows go once the click is handled.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        // The closing stretch is a layout item without a widget, hence the test.
        if (QWidget* row = item->widget()) {
            // Deletion waits for the event loop, so without hiding, the old row would stay visible
            // on m_list beside the new ones.
            row->hide();
            row->deleteLater();
        }
        // A taken item belongs to the caller, and deleting it leaves its widget alone.
        delete item;
    }
    auto* note = new QLabel(
        QStringLiteral("Perfis personalizados complementam Proprietário, Administrador e Equipe padrão."), m_list);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setProperty("textRole", QStringLiteral("caption"));
    m_rows->addWidget(note);
    for (const QJsonObject& profile : profiles)
        m_rows->addWidget(profileCard(profile, m_list));
    // Added last, it takes the spare height so that a few cards stay at the top.
    m_rows->addStretch(1);
    m_faces->setCurrentIndex(2);
}

QWidget* AccessProfilesTab::profileCard(const QJsonObject& profile, QWidget* parent)
{
    auto* card = new AppSurfaceCard(parent);
    card->setObjectName(QStringLiteral("accessProfileCard"));
    const QString name = accessProfileName(profile);
    card->setProperty("profileName", name);
    card->setPadding({ 16, 10, 8, 10 });
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // A long name wraps: unwrapped it would push the menu past the window's edge.
    QLabel* title = makeWrappedLabel(name, content, "subtitle");
    QLabel* subtitle = makeWrappedLabel(accessProfileSubtitle(profile), content, "muted");
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    auto* more = new AppIconButton(AppIconKind::settings, QStringLiteral("Ações do perfil"), content);
    more->setObjectName(QStringLiteral("profileActions"));
    more->setIconName(QStringLiteral("more_vert"));
    connect(more, &AppIconButton::clicked, this, [this, more, profile] {
        // popup() returns at once, so the menu has to outlive this handler: the button owns it,
        // and closing deletes it. Each press builds a new one.
        auto* menu = new QMenu(more);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        connect(menu->addAction(QStringLiteral("Editar")), &QAction::triggered, this,
            [this, profile] { m_actions.edit(profile); });
        connect(menu->addAction(QStringLiteral("Excluir")), &QAction::triggered, this,
            [this, profile] { m_actions.remove(profile); });
        menu->popup(more->mapToGlobal(more->rect().bottomLeft()));
    });
    row->addWidget(more);
    card->setContent(content);
    card->setTappable(true);
    // Its menu's "Editar" is the keyboard's way in.
    card->setFocusPolicy(Qt::NoFocus);
    connect(card, &AppSurfaceCard::clicked, this, [this, profile] { m_actions.edit(profile); });
    return card;
}

} // namespace oravela

#include "moc_access_profiles_tab.cpp"
