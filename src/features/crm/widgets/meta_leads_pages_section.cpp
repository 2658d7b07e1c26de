/*
 * Draws the linked pages with their filters, the webhook values and the actions on each page. The
 * filter controls write to the shared MetaLeadsSettingsState, and redraw() reads it back into the
 * controls, header, value cards and list. Opening or removing a mapping is left to the callbacks
 * in m_actions. The administrator flag decides which values and actions are offered, so changing
 * it redraws everything.
 */
#include "features/crm/widgets/meta_leads_pages_section.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/crm/models/meta_leads_settings_state.h"
#include "features/crm/widgets/meta_leads_value_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// takeAt() hands over the item, which must be deleted here, but not its widget. Widgets go through
// deleteLater() because a redraw may start from a signal of one of them. Only direct widgets are
// removed, so the layouts passed in must not hold nested layouts.
void clearMetaLeadsLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

// An empty text leaves out the second line, as the card for filters without a match does.
QWidget* metaLeadsEmptyCard(const QString& icon, const QString& title, const QString& text, QWidget* parent)
{
    auto* card = new AppSurfaceCard(parent);
    card->setObjectName(QStringLiteral("metaLeadsEmptyPages"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* mark = new QLabel(content);
    mark->setPixmap(iconPixmap(icon, appColors().inkMuted, 28));
    row->addWidget(mark, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(makeWrappedLabel(title, content, "subtitle"));
    if (!text.isEmpty())
        texts->addWidget(makeWrappedLabel(text, content, "muted"));
    row->addLayout(texts, 1);
    card->setContent(content);
    return card;
}

QVariant metaLeadsFilterValue(const std::optional<QString>& value) { return value.value_or(QString()); }

} // namespace

// The state is kept by reference and must outlive the section. The constructor makes only the
// frame and the filters; the values, header and list stay empty until the first redraw().
MetaLeadsPagesSection::MetaLeadsPagesSection(
    MetaLeadsSettingsState& state, MetaLeadsPageActions actions, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("metaLeadsPagesSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(makeWrappedLabel(QStringLiteral("Meta Lead Ads"), this, "title"));
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Vincule páginas do Facebook/Instagram para receber leads automaticamente no CRM."), this,
        "muted"));
    // The values, the header and the list each have a layout of their own, so they can be rebuilt
    // while the filter controls between them stay, with the typed text and the focus.
    m_values = new QVBoxLayout;
    m_values->setSpacing(8);
    column->addLayout(m_values);
    m_headerSlot = new QVBoxLayout;
    column->addLayout(m_headerSlot);
    column->addWidget(buildFilters());
    m_list = new QVBoxLayout;
    m_list->setSpacing(8);
    column->addLayout(m_list);
}

void MetaLeadsPagesSection::setAdministrator(bool administrator)
{
    m_administrator = administrator;
    redraw();
}

QWidget* MetaLeadsPagesSection::buildFilters()
{
    auto* filters = new QWidget(this);
    auto* column = new QVBoxLayout(filters);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_search = new FilterBarSearchField(filters);
    m_search->setObjectName(QStringLiteral("metaLeadsPageSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar página ou Page ID…"));
    connect(m_search, &QLineEdit::textChanged, &m_state, &MetaLeadsSettingsState::setSearch);
    connect(m_search, &FilterBarSearchField::clearRequested, m_search, &QLineEdit::clear);
    column->addWidget(m_search);
    auto* selects = new QHBoxLayout;
    selects->setSpacing(12);
    m_platform = new AppSelectField(QStringLiteral("Plataforma"), filters);
    m_platform->setObjectName(QStringLiteral("metaLeadsPlatformFilter"));
    m_platform->setOptions({ labeledValueOption(QStringLiteral("Todas"), QString()),
        labeledValueOption(QStringLiteral("Facebook"), QStringLiteral("facebook")),
        labeledValueOption(QStringLiteral("Instagram"), QStringLiteral("instagram")) });
    m_platform->setValue(QString());
    // "Todas" arrives here as an empty string, so setPlatform() has to take that as no filter. The
    // status select works the same way.
    connect(m_platform, &AppSelectField::valueChanged, &m_state,
        [this](const QVariant& value) { m_state.setPlatform(value.toString()); });
    m_status = new AppSelectField(QStringLiteral("Status"), filters);
    m_status->setObjectName(QStringLiteral("metaLeadsStatusFilter"));
    m_status->setOptions({ labeledValueOption(QStringLiteral("Todos"), QString()),
        labeledValueOption(QStringLiteral("Ativos"), QStringLiteral("active")),
        labeledValueOption(QStringLiteral("Inativos"), QStringLiteral("inactive")) });
    m_status->setValue(QString());
    connect(m_status, &AppSelectField::valueChanged, &m_state,
        [this](const QVariant& value) { m_state.setStatus(value.toString()); });
    selects->addWidget(m_platform, 1);
    selects->addWidget(m_status, 1);
    column->addLayout(selects);
    QPushButton* clear = makeTextButton(QStringLiteral("Limpar filtros"), filters);
    clear->setObjectName(QStringLiteral("metaLeadsClearFilters"));
    connect(clear, &QPushButton::clicked, this, [this] {
        // Blocking the field's signals keeps clear() from reaching setSearch(), so the state
        // changes once, in clearFilters(). The search box is emptied by hand because redraw() sets
        // only the two selects from the state.
        const QSignalBlocker quiet(m_search);
        m_search->clear();
        m_state.clearFilters();
    });
    column->addWidget(clear, 0, Qt::AlignLeft);
    m_clear = clear;
    return filters;
}

// Must run after each change of the state or of the administrator flag, since nothing drawn here
// is computed again by itself. The selects are set from the state, which lets filters cleared
// elsewhere show in them too.
void MetaLeadsPagesSection::redraw()
{
    rebuildValues();
    rebuildHeader();
    m_platform->setValue(metaLeadsFilterValue(m_state.filters().platform));
    m_status->setValue(metaLeadsFilterValue(m_state.filters().status));
    m_clear->setVisible(m_state.filters().isActive());
    rebuildList();
}

void MetaLeadsPagesSection::rebuildValues()
{
    const MetaLeadsSettings& settings = m_state.settings();
    // The key joins all that the value cards depend on. With address A, token B and an
    // administrator it is "A", "B" and "1" on three lines; for another user the last line is "0",
    // so a change of role alone rebuilds the cards.
    const QString key = settings.metaWebhookUrl.value_or(QString()) + u'\n' + settings.verifyToken.value_or(QString())
        + u'\n' + QString::number(m_administrator);
    // Unchanged cards are kept, so a redraw caused by a filter does not replace a token card the
    // user has revealed with a hidden one. When no card is shown the rebuild goes on, which costs
    // nothing.
    if (property("shownValues").toString() == key && m_values->count() > 0)
        return;
    setProperty("shownValues", key);
    clearMetaLeadsLayout(m_values);
    if (settings.metaWebhookUrl)
        m_values->addWidget(new MetaLeadsValueCard(
            QStringLiteral("URL do webhook"), *settings.metaWebhookUrl, QStringLiteral("Webhook URL"), false, this));
    // The token proves to Meta that the webhook is the clinic's: administrators only, hidden until asked.
    if (settings.verifyToken && m_administrator)
        m_values->addWidget(new MetaLeadsValueCard(
            QStringLiteral("Verify token"), *settings.verifyToken, QStringLiteral("Verify token"), true, this));
}

void MetaLeadsPagesSection::rebuildHeader()
{
    // The old header is deleted later and not at once, because its own button may be what led to
    // this redraw.
    if (m_header)
        m_header->deleteLater();
    m_header = new QWidget(this);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(8);
    row->addWidget(makeWrappedLabel(QStringLiteral("Páginas vinculadas"), m_header, "subtitle"));
    // The count compares the filtered pages with all linked ones: two matches out of five read "2
    // de 5". With none linked the badge is left out, as the empty card already says so.
    const qsizetype all = m_state.settings().mappings.size();
    if (all > 0) {
        auto* badge = new AppBadge(
            QStringLiteral("%1 de %2").arg(m_state.shownMappings().size()).arg(all), BadgeTone::neutral, {}, m_header);
        badge->setObjectName(QStringLiteral("metaLeadsPagesCount"));
        row->addWidget(badge);
    }
    row->addStretch(1);
    if (m_administrator) {
        auto* create = new AppCreateButton(
            QStringLiteral("Vincular página"), AppIconKind::add, AppCreateButtonStyle::primary, false, m_header);
        create->setObjectName(QStringLiteral("metaLeadsLinkPage"));
        // The saving flag is read only when the header is built, so a save that starts or ends
        // shows on the button at the next redraw.
        create->setEnabled(!m_state.isSavingMapping());
        // An absent mapping asks for a new link; the cards and the menu pass their record to the
        // same callback to edit it.
        connect(create, &AppCreateButton::clicked, this, [this] { m_actions.openMapping(std::nullopt); });
        row->addWidget(create);
    }
    m_headerSlot->addWidget(m_header);
}

void MetaLeadsPagesSection::rebuildList()
{
    clearMetaLeadsLayout(m_list);
    // The full list is tested before the filtered one. Both are empty when nothing is linked, and
    // then the hint must be to link a page, not that the filters match none.
    if (m_state.settings().mappings.isEmpty()) {
        m_list->addWidget(metaLeadsEmptyCard(QStringLiteral("campaign"), QStringLiteral("Nenhuma página vinculada"),
            QStringLiteral("Configure o webhook na Meta e vincule o Page ID aqui."), this));
        return;
    }
    const JsonList shown = m_state.shownMappings();
    if (shown.isEmpty()) {
        m_list->addWidget(metaLeadsEmptyCard(
            QStringLiteral("search_off"), QStringLiteral("Nenhuma página corresponde aos filtros"), QString(), this));
        return;
    }
    for (const QJsonObject& mapping : shown)
        m_list->addWidget(mappingCard(mapping));
}

QWidget* MetaLeadsPagesSection::mappingCard(const QJsonObject& mapping)
{
    auto* card = new AppSurfaceCard(this);
    card->setObjectName(QStringLiteral("metaLeadsPageCard"));
    card->setPadding(QMargins(12, 10, 4, 10));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* mark = new QLabel(content);
    // Any platform other than "instagram", a missing one included, gets the Facebook icon.
    const bool instagram = readText(mapping, u"platform") == u"instagram";
    mark->setPixmap(iconPixmap(instagram ? u"photo_camera" : u"facebook", appColors().inkSoft, 24));
    row->addWidget(mark);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeWrappedLabel(metaMappingTitle(mapping), content, "subtitle"));
    texts->addWidget(makeWrappedLabel(metaMappingSubtitle(mapping), content, "caption"));
    row->addLayout(texts, 1);
    auto* menu = new AppIconButton(AppIconKind::tune, QStringLiteral("Mais ações"), content);
    menu->setIconName(QStringLiteral("more_vert"));
    menu->setObjectName(QStringLiteral("metaLeadsPageMenu"));
    // The mapping is copied into the handler, since the reference belongs to the list
    // rebuildList() walks and is gone by the time of a click.
    connect(menu, &AppIconButton::clicked, this, [this, mapping, menu] { openMenu(mapping, menu); });
    row->addWidget(menu);
    card->setContent(content);
    // Only administrators can open a page by its card. The menu button stays for everyone, because
    // copying is open to all.
    card->setTappable(m_administrator);
    card->setAccessibleName(metaMappingTitle(mapping));
    if (m_administrator)
        connect(card, &AppSurfaceCard::clicked, this, [this, mapping] { m_actions.openMapping(mapping); });
    return card;
}

// Shows the actions for one page under the button that was pressed. popup() returns at once, so
// the handlers run after this function has ended and hold copies of the id, the text or the
// mapping.
void MetaLeadsPagesSection::openMenu(const QJsonObject& mapping, QWidget* opener)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("metaLeadsPageMenuPopup"));
    // Without this each press would leave another closed menu behind as a child of the section
    // until the section itself is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor ink = appColors().inkSoft;
    connect(menu->addAction(themedIcon(u"content_copy", ink), QStringLiteral("Copiar Page ID")), &QAction::triggered,
        this, [this, id = readText(mapping, u"page_id")] {
            // The notice depends on the result of the copy, so nothing is announced when it fails.
            if (copyToClipboard(id, this))
                AppNotice::info(this, QStringLiteral("Page ID copiado"));
        });
    connect(menu->addAction(themedIcon(u"data_object", ink), QStringLiteral("Copiar JSON")), &QAction::triggered, this,
        [this, text = metaMappingJsonText(mapping)] {
            if (copyToClipboard(text, this))
                AppNotice::info(this, QStringLiteral("Mapeamento copiado"));
        });
    // The role is read as the menu opens, so other users get the two copy actions and no more.
    if (m_administrator) {
        connect(menu->addAction(themedIcon(u"edit", ink), QStringLiteral("Editar")), &QAction::triggered, this,
            [this, mapping] { m_actions.openMapping(mapping); });
        connect(menu->addAction(themedIcon(u"delete", ink), QStringLiteral("Remover")), &QAction::triggered, this,
            [this, id = jsonIdAsString(mapping.value(u"id")).value_or(QString())] { m_actions.removeMapping(id); });
    }
    // Opens at the button's lower left corner: for a button 32 high whose top left is at (100,
    // 200) on the screen, the menu starts at (100, 232).
    menu->popup(opener->mapToGlobal(QPoint(0, opener->height())));
}

} // namespace oravela

#include "moc_meta_leads_pages_section.cpp"
