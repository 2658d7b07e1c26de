#include "features/atendimento/widgets/inbox_view_switch.h"

#include "core/widgets/navigation/app_segmented_bar.h"
#include "features/atendimento/screens/inbox_state.h"

namespace oravela {

namespace {

QList<AppSegmentedItem> inboxViewItems(InboxState& state)
{
    const bool board = state.isBoardView();
    return { AppSegmentedItem { QStringLiteral("Lista"), !board, [&state] { state.setBoardView(false); } },
        AppSegmentedItem { QStringLiteral("Quadro"), board, [&state] { state.setBoardView(true); } } };
}

} // namespace

QWidget* makeInboxViewSwitch(InboxState& state, QWidget* parent)
{
    AppSegmentedBarOptions options;
    options.bottomSpacing = 0;
    auto* bar = new AppSegmentedBar(inboxViewItems(state), options, parent);
    bar->setObjectName(QStringLiteral("inboxViewSwitch"));
    QObject::connect(&state, &InboxState::changed, bar, [bar, &state] { bar->setItems(inboxViewItems(state)); });
    return bar;
}

} // namespace oravela
