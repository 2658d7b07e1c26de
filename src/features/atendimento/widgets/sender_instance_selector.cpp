/*
 * Lets the user choose the sending number through a drop-down, or through an icon with a menu
 * where space is compact. The constructor shows a spinner and starts `load`, which fills the list
 * once and redraws. `redraw` is the one place that picks the visible page and the width, from the
 * loading flag, the list and the selected id. User choices only go out as `instanceChosen`; the
 * selection shown changes when the owner calls `setSelectedInstanceId`.
 */
#include "features/atendimento/widgets/sender_instance_selector.h"

#include "core/api/whatsapp/whatsapp_api.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/select/app_select_field.h"
#include "features/atendimento/models/inbox_rules.h"

#include <QMenu>
#include <QPointer>
#include <QStackedLayout>

namespace oravela {

SenderInstanceSelector::SenderInstanceSelector(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
    , m_spinner(new BusySpinner(18, appColors().sage600, this))
    , m_dropDown(new AppSelectField(QStringLiteral("Remetente"), this))
    , m_compact(new AppIconButton(AppIconKind::chevronRight, QStringLiteral("Remetente"), this))
    , m_nothing(new QWidget(this))
{
    setObjectName(QStringLiteral("senderInstanceSelector"));
    m_dropDown->setFixedWidth(180);
    m_compact->setIconName(QStringLiteral("sim_card"));
    m_stack->addWidget(m_spinner);
    m_stack->addWidget(m_dropDown);
    m_stack->addWidget(m_compact);
    m_stack->addWidget(m_nothing);
    // A null value stands for the default entry and goes out as no id, the reverse of the mapping
    // in `redraw`.
    connect(m_dropDown, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        Q_EMIT instanceChosen(value.isNull() ? std::nullopt : std::optional<QString>(value.toString()));
    });
    connect(m_compact, &AppIconButton::clicked, this, &SenderInstanceSelector::openCompactMenu);
    redraw();
    load();
}

// The constructor does not wait for this task, so the widget can be destroyed while the request is
// under way. The guarded pointer is checked before any field is touched after the wait.
QCoro::Task<> SenderInstanceSelector::load()
{
    QPointer<SenderInstanceSelector> self(this);
    std::optional<JsonList> loaded;
    try {
        QCoro::Task<JsonList> fetching = readProvider(whatsAppApiProvider).getWhatsAppInstances();
        auto awaitedLoaded = co_await std::move(fetching);
        loaded = std::move(awaitedLoaded);
    } catch (...) {
        // Without the numbers the default one sends: nothing to choose, nothing to say.
    }
    if (!self)
        co_return;
    // Cleared after a failure too; the list is then empty, so the spinner gives way to the blank
    // page.
    m_loading = false;
    m_instances = loaded.value_or(JsonList());
    redraw();
}

QList<std::pair<std::optional<QString>, QString>> SenderInstanceSelector::entries() const
{
    QList<std::pair<std::optional<QString>, QString>> all { { std::nullopt, QStringLiteral("Padrão") } };
    for (const QJsonObject& instance : m_instances)
        all.append({ inboxIdOf(instance), senderInstanceLabel(instance) });
    return all;
}

void SenderInstanceSelector::setSelectedInstanceId(const std::optional<QString>& id)
{
    if (m_selected == id)
        return;
    m_selected = id;
    redraw();
}

// The compact form is decided anew on each resize. `redraw` fixes the width itself and can bring
// this event back, which ends once the width it sets is already in force.
void SenderInstanceSelector::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    redraw();
}

void SenderInstanceSelector::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    redraw();
}

void SenderInstanceSelector::redraw()
{
    if (m_loading) {
        m_stack->setCurrentWidget(m_spinner);
        setFixedWidth(24);
        return;
    }
    // A single number counts as no choice. The blank page with width 0 keeps the selector from
    // taking room in the row.
    if (!offersChoice()) {
        m_stack->setCurrentWidget(m_nothing);
        setFixedWidth(0);
        return;
    }
    QList<AppSelectOption> options;
    for (const auto& [value, label] : entries())
        options.append(AppSelectOption { value ? QVariant(*value) : QVariant(), label });
    m_dropDown->setOptions(options);
    m_dropDown->setValue(m_selected ? QVariant(*m_selected) : QVariant());
    // The compact button shows no name, so its colour is what tells a chosen number from the
    // default.
    m_compact->setIconColor(m_selected ? appColors().sage600 : appColors().inkMuted);
    const bool compact = AppBreakpoints::isCompact(this);
    // The cast gives both branches a common pointer type; the two widget classes have none of
    // their own.
    m_stack->setCurrentWidget(compact ? static_cast<QWidget*>(m_compact) : m_dropDown);
    setFixedWidth(compact ? 40 : 180);
}

// Builds a new menu for each click, which deletes itself on closing. `popup` returns at once, so
// each action keeps its own copy of the id.
void SenderInstanceSelector::openCompactMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("senderInstanceMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& [value, label] : entries()) {
        QAction* action = menu->addAction(plainButtonText(label));
        action->setCheckable(true);
        // With nothing selected both sides are empty and the default entry is ticked; a selected
        // id that is not in the list ticks no entry.
        action->setChecked(value == m_selected);
        connect(action, &QAction::triggered, this, [this, value] { Q_EMIT instanceChosen(value); });
    }
    menu->popup(m_compact->mapToGlobal(QPoint(0, m_compact->height())));
}

} // namespace oravela
