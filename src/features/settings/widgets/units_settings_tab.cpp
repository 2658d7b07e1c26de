/*
 * Shows the account's units as cards and runs the dialogs that create, edit, delete and set them
 * up. load() fills m_state, and redraw() derives the whole page from that state, the user's
 * permissions and m_busy, so it is called after a change to any of them. Each dialog is opened
 * under m_busy, which keeps a second one from starting; when it ends, the busy state is lifted
 * first and the list is loaded again if something was, or may have been, changed. After a creation
 * the new unit's id waits in m_setupAfterLoad until that load has finished, and its set-up then
 * opens.
 */
#include "features/settings/widgets/units_settings_tab.h"

#include "core/api/request_owner.h"
#include "core/api/unit/unit_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/auth/unit_setup_dialog.h"
#include "features/settings/models/unit_rules.h"
#include "features/settings/widgets/unit_delete_dialog.h"
#include "features/settings/widgets/unit_form_dialog.h"

#include <QPointer>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace oravela {

namespace {

const QString unitsSubtitle = QStringLiteral(
    "Cada unidade tem agenda, sala, estoque e financeiro próprios. Se vê os mesmos pacientes das outras, cada "
    "clínica escolhe no botão Configurações.");

// Gives the first unit with this id, or nothing when the list has none.
std::optional<QJsonObject> unitWithId(const JsonList& units, const QString& id)
{
    for (const QJsonObject& unit : units) {
        if (unitIdOf(unit) == id)
            return unit;
    }
    return std::nullopt;
}

} // namespace

UnitsSettingsTab::UnitsSettingsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("unitsSettingsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(QStringLiteral("unitsScaffold"));
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Unidades / filiais"));
    header->setSubtitle(unitsSubtitle);
    m_scaffold->setHeader(header);
    // The cards take their own height at the top of the page; the page scrolls.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    m_cards = new DataCardList(cardContent(), body);
    m_cards->setObjectName(QStringLiteral("unitsCards"));
    m_cards->setFitsContent(true);
    m_cards->setShowPill(false);
    m_cards->setActivatable(false);
    // The keys must match those given to the actions in cardContent(); an unknown key does
    // nothing.
    connect(m_cards, &DataCardList::actionTriggered, this, [this](const QJsonObject& unit, const QString& key) {
        if (key == u"setup")
            openUnitSetup(unit);
        else if (key == u"edit")
            editUnit(unit);
        else if (key == u"delete")
            deleteUnit(unit);
    });
    column->addWidget(m_cards);
    column->addStretch(1);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(body);
    // The task ends as soon as the load has been started and does not wait for its answer;
    // progress shows through m_state.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &UnitsSettingsTab::load);
    // Permissions and flags come from the signed-in user, so a change there may add or remove the
    // create button and the card actions.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &UnitsSettingsTab::redraw);
    // The first redraw gives the page its actions and empty state before the load starts.
    redraw();
    load();
}

UnitsSettingsTab::~UnitsSettingsTab() = default;

bool UnitsSettingsTab::canWrite() const
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
}

bool UnitsSettingsTab::withCnes() const
{
    return hasFlag(readProvider(authProvider).user(), QStringLiteral("convenios.enabled"));
}

// Empty until a load has brought a value, so a caller that must tell "not loaded" from "no units"
// has to ask m_state.
JsonList UnitsSettingsTab::units() const
{
    return m_state.hasValue() ? readList(*m_state.value(), u"units") : JsonList();
}

// These callbacks read the tab's current units, user and busy state when the list calls them, not
// when the content is built. That is why the constructor can pass this before anything is loaded.
RecordCardContent UnitsSettingsTab::cardContent() const
{
    RecordCardContent content;
    content.circleColor = [](const QJsonObject& unit, int) {
        return unitIsActive(unit) ? currentAccent().primary : appColors().inkMuted;
    };
    content.icon = [](const QJsonObject&) { return QStringLiteral("store"); };
    content.title = [](const QJsonObject& unit) { return unitNameOf(unit); };
    content.mutedTitle = [](const QJsonObject& unit) { return !unitIsActive(unit); };
    content.subtitle = [this](const QJsonObject& unit) { return unitSubtitle(unit, units().size()); };
    // Deletion has its own condition, checked per unit: it depends on the unit, on the owner role
    // and on how many units there are. deleteUnit() repeats the same check.
    const auto mayDelete = [this](const QJsonObject& unit) {
        return unitMayBeDeleted(unit, isOwnerRole(readProvider(authProvider).user()), units().size());
    };
    // While a write runs every action shows faded.
    const auto idle = [this](const QJsonObject&) { return !m_busy; };
    RecordAction setup { QStringLiteral("setup"), QStringLiteral("tune"), QStringLiteral("Configurações"), false, {},
        idle };
    // The set-up is a text button; editing and deleting are icon buttons.
    setup.label = QStringLiteral("Configurações");
    content.actions = {
        setup,
        RecordAction { QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Editar"), false, {}, idle },
        RecordAction { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir clínica"), true,
            mayDelete, idle },
    };
    return content;
}

void UnitsSettingsTab::load()
{
    // The guard must be in place before the request is made in the next statement, since it covers
    // only what is started within its scope.
    const RequestOwnerGuard owner(this);
    loadInto(this, m_state, readProvider(unitApiProvider).getUnitsOverview(),
        [this](std::exception_ptr error) { loaded(error); });
    // Redrawn at once so that the loading state shows and the create buttons are disabled until
    // the answer comes.
    redraw();
}

// Runs after a load has ended either way. The redraw comes before the set-up, so the list is
// already up to date behind the dialog.
void UnitsSettingsTab::loaded(std::exception_ptr error)
{
    if (error)
        AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar unidades"), error));
    redraw();
    // Only the load that follows the creation may open its set-up: after a failed one no unit counts as created.
    const std::optional<QString> createdId = std::exchange(m_setupAfterLoad, std::nullopt);
    if (error || !createdId)
        return;
    // The new unit is looked up in the fresh list, as the set-up needs the full record; if the
    // list does not have it, no dialog opens.
    const std::optional<QJsonObject> created = unitWithId(units(), *createdId);
    if (created)
        openUnitSetup(*created);
}

void UnitsSettingsTab::redraw()
{
    const bool write = canWrite();
    // m_shownWrite starts empty, which differs from both true and false, so the first call builds
    // the actions. Later, going from 2 to 3 units rebuilds them for the badge, while renaming one
    // of 3 does not.
    const JsonList list = units();
    // Rebuilt only when they change: a click on the create button must not delete it under the mouse.
    if (m_shownWrite != write || m_shownCount != list.size()) {
        m_shownWrite = write;
        m_shownCount = list.size();
        rebuildActions(write);
    }
    if (m_state.status() == LoadStatus::failed)
        m_scaffold->setErrorMessage(QStringLiteral("Erro ao carregar unidades: ") + m_state.error());
    m_scaffold->setStatus(pageStatusOf(m_state, list.isEmpty()));
    // Without write permission the cards show no actions at all, whatever each action's own
    // condition says.
    m_cards->setShowActions(write);
    m_cards->setRecords(list);
    for (QWidget* create : std::as_const(m_createButtons))
        create->setEnabled(!m_busy && !m_state.isLoading());
}

// Builds the header's badge and buttons and the empty state anew. Up to two create buttons exist,
// one in the header and one in the empty state, and both go into m_createButtons for redraw() to
// enable or disable.
void UnitsSettingsTab::rebuildActions(bool write)
{
    // Cleared before the replacements are made, so redraw() does not touch buttons that are no
    // longer in use.
    m_createButtons.clear();
    QList<QWidget*> actions;
    actions.append(
        new CountBadge(int(units().size()), QStringLiteral("unidade"), QStringLiteral("unidades"), BadgeTone::sage));
    const auto createButton = [this](bool compact) {
        auto* create = new AppCreateButton(
            QStringLiteral("Nova unidade"), AppIconKind::add, AppCreateButtonStyle::primary, compact);
        connect(create, &AppCreateButton::clicked, this, &UnitsSettingsTab::createUnit);
        m_createButtons.append(create);
        return create;
    };
    if (write) {
        QWidget* create = createButton(true);
        create->setObjectName(QStringLiteral("unitsCreateButton"));
        actions.append(create);
    }
    // The cast holds because the constructor gave the scaffold a PageHeader.
    static_cast<PageHeader*>(m_scaffold->header())->setActions(actions);
    auto* empty = new EmptyState(QStringLiteral("Nenhuma unidade cadastrada"),
        write ? QStringLiteral("Adicione filiais para organizar agendas por local.")
              : QStringLiteral("Peça ao administrador para cadastrar unidades."));
    empty->setIconName(QStringLiteral("store"));
    if (write)
        empty->setAction(createButton(false));
    m_scaffold->setEmptyState(empty);
}

// The redraw carries the flag to the screen: it disables the create buttons and sets the records
// again, whose actions ask m_busy through `idle`.
void UnitsSettingsTab::setBusy(bool busy)
{
    m_busy = busy;
    redraw();
}

void UnitsSettingsTab::createUnit()
{
    if (m_busy || !canWrite())
        return;
    setBusy(true);
    // The active unit count is 0 because only the active switch uses it, and a new unit's form has
    // no switches.
    whileAlive(
        this, showUnitFormDialog(this, UnitFormInputs { std::nullopt, withCnes(), 0 }), [this](const UnitFormEnd& end) {
            // Lifted before anything else: openUnitSetup(), reached later through load(), refuses
            // to open while the tab is busy.
            setBusy(false);
            if (!end.reply) {
                if (end.mayBeStored)
                    readAgainAfterUnknownSave();
                return;
            }
            AppNotice::show(this, QStringLiteral("Unidade criada com sucesso"));
            const std::optional<QString> id = jsonIdAsString(end.reply->value(u"unit").toObject().value(u"id"));
            // Must be set before load(), whose completion takes it out again. With no id in the
            // reply it stays empty and the list is just reloaded.
            m_setupAfterLoad = id;
            load();
        });
}

void UnitsSettingsTab::editUnit(const QJsonObject& unit)
{
    if (m_busy || !canWrite())
        return;
    setBusy(true);
    // The count of active units is taken from the list as it is now and stays fixed while the form
    // is open.
    whileAlive(this, showUnitFormDialog(this, UnitFormInputs { unit, withCnes(), activeUnitCount(units()) }),
        [this](const UnitFormEnd& end) {
            setBusy(false);
            if (!end.reply) {
                if (end.mayBeStored)
                    readAgainAfterUnknownSave();
                return;
            }
            AppNotice::show(this, QStringLiteral("Unidade atualizada"));
            load();
        });
}

void UnitsSettingsTab::readAgainAfterUnknownSave()
{
    // The unit may be stored (or gone): the session's units (the shell's switcher) and the list are read again,
    // with nothing told and no set-up opened on a guess.
    whileAlive(this, readProvider(authProvider).refreshUser(), [] {});
    // This does not wait for the user refresh above; the two run side by side, and the list is
    // read even if the refresh fails.
    load();
}

void UnitsSettingsTab::deleteUnit(const QJsonObject& unit)
{
    // Checked again here although the card already hides or fades the action, since the user or
    // the list may have changed since it was drawn.
    if (m_busy || !unitMayBeDeleted(unit, isOwnerRole(readProvider(authProvider).user()), units().size()))
        return;
    setBusy(true);
    whileAlive(this, showUnitDeleteDialog(this, unit), [this](const UnitFormEnd& end) {
        setBusy(false);
        if (!end.reply) {
            if (end.mayBeStored)
                readAgainAfterUnknownSave();
            return;
        }
        // The service's own message is preferred; the fixed text stands in when the reply has
        // none.
        AppNotice::show(this, readOptionalText(*end.reply, u"message").value_or(QStringLiteral("Clínica excluída.")));
        load();
    });
}

void UnitsSettingsTab::openUnitSetup(const QJsonObject& unit)
{
    // A loaded value is required as well: the duplication topics below are read straight from it.
    if (m_busy || !canWrite() || !m_state.hasValue())
        return;
    UnitSetupSettings settings;
    settings.unit = unit;
    settings.units = units();
    settings.duplicationTopics = readList(*m_state.value(), u"duplication_topics");
    // Can be fixed to true because canWrite() was checked above.
    settings.canEdit = true;
    setBusy(true);
    whileAlive(this, showUnitSetupDialog(QPointer<QWidget>(this), settings), [this](std::optional<bool> changed) {
        setBusy(false);
        // A dialog left without an answer counts as unchanged, so nothing is read again.
        if (!changed.value_or(false))
            return;
        // Here the list is loaded only after the user refresh, so the cards are drawn with the
        // refreshed user.
        whileAlive(this, readProvider(authProvider).refreshUser(), [this] { load(); });
    });
}

} // namespace oravela

#include "moc_units_settings_tab.cpp"
