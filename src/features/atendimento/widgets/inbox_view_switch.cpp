#include "features/atendimento/widgets/inbox_view_switch.h"

#include "core/widgets/navigation/app_segmented_bar.h"
#include "features/atendimento/screens/inbox_state.h"

namespace oravela {

namespace {

QList<AppSegmentedItem> inboxViewItems(InboxState& state)
{
    const bool board = state.isBoardView();
    return { AppSegmentedItem {
                 QStringLiteral("Lista"), !board, [&state] { state.setBoardView(false); }, AppIconKind::viewList },
        AppSegmentedItem {
            QStringLiteral("Quadro"), board, [&state] { state.setBoardView(true); }, AppIconKind::viewKanban } };
}

} // namespace

QWidget* makeInboxViewSwitch(InboxState& state, QWidget* parent)
{
    AppSegmentedBarOptions options;
    options.bottomSpacing = 0;
    options.dense = true;
    auto* bar = new AppSegmentedBar(inboxViewItems(state), options, parent);
    bar->setObjectName(QStringLiteral("inboxViewSwitch"));
    // As wide as its two segments: in the board's header it stands with the tools, not in the free middle.
    bar->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    QObject::connect(&state, &InboxState::changed, bar, [bar, &state] { bar->setItems(inboxViewItems(state)); });
    return bar;
}

} // namespace oravela
