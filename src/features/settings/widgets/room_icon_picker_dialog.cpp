/*
 * Shows the room icons as a wrapping grid of tiles in a modal dialog and returns the chosen key
 * through a coroutine. The constructor turns each entry of roomIconOptions() into a tile whose
 * click closes the dialog with that entry's key, while "Fechar" rejects it. showRoomIconPicker()
 * opens the dialog, suspends until it ends and turns the answer into an optional key for the
 * caller.
 */
#include "features/settings/widgets/room_icon_picker_dialog.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/settings/models/room_icons.h"
#include "features/settings/rooms_settings.h"

#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// The look is settled once here: a click closes the picker, so no tile has to change between
// chosen and unchosen.
QToolButton* iconTile(const RoomIconOption& option, bool chosen, const QColor& roomColor, QWidget* parent)
{
    const AppColorsExt& colors = appColors();
    auto* tile = new QToolButton(parent);
    tile->setObjectName(option.key);
    tile->setToolTip(option.label);
    tile->setFixedSize(44, 44);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setIconSize(QSize(22, 22));
    tile->setIcon(themedIcon(option.key, chosen ? roomColor : colors.inkSoft));
    // Alpha 46 of 255 is about 18% of the room's colour. The style sheet takes it through HexArgb,
    // since a plain name() would drop the alpha and paint the tile solid.
    const QColor tint(roomColor.red(), roomColor.green(), roomColor.blue(), 46);
    tile->setStyleSheet(chosen
            ? QStringLiteral("QToolButton { background: %1; border: 2px solid %2; border-radius: 6px; }")
                  .arg(tint.name(QColor::HexArgb), roomColor.name())
            : QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 6px; }")
                  .arg(colors.background.name(), colors.border.name()));
    return tile;
}

} // namespace

RoomIconPickerDialog::RoomIconPickerDialog(QWidget* context, const QString& currentKey, const QColor& roomColor)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("roomIconPicker"));
    setWindowTitle(QStringLiteral("Escolha o ícone"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 360)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(12);
    layout->addWidget(new AppDialogTitle(QStringLiteral("Escolha o ícone"), this));

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* grid = new QWidget;
    auto* flow = new FlowLayout(grid, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const RoomIconOption& option : roomIconOptions()) {
        QToolButton* tile = iconTile(option, option.key == currentKey, roomColor, grid);
        // The key is copied into the lambda because the loop's reference is out of scope when the
        // click arrives.
        connect(tile, &QToolButton::clicked, this, [this, key = option.key] { closeWith(key); });
        flow->addWidget(tile);
    }
    scroll->setWidget(grid);
    // Every tile in view when the window allows: the wrap's height at the dialog's inner width.
    const int inner = width() - layout->contentsMargins().left() - layout->contentsMargins().right();
    // At the full width of 360 the margins leave 312, room for six 44 px tiles with 8 px gaps
    // (304). Up to eight rows (408) fit under the 420 limit; a ninth (460) makes the area scroll.
    const int wanted = flow->heightForWidth(inner);
    scroll->setMinimumHeight(std::min(wanted, 420));
    if (wanted <= 420)
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // This has to follow setWidget(), which switches the widget's background fill on.
    grid->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);

    m_close = makeTextButton(QStringLiteral("Fechar"), this);
    m_close->setObjectName(QStringLiteral("roomIconPickerClose"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(m_close, 0, Qt::AlignRight);
}

// Text and colour are taken by value: the coroutine keeps its own copies while suspended, so the
// caller's arguments may go away.
QCoro::Task<std::optional<QString>> showRoomIconPicker(QWidget* context, QString currentKey, QColor roomColor)
{
    auto dialog
        = runAppDialog(new RoomIconPickerDialog(context, currentKey, roomColor), RoomIconPickerDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(dialog);
    // Leaving without a choice and an empty answer look the same to the caller: nullopt, meaning
    // keep the current icon or do nothing.
    if (!answer || answer->toString().isEmpty())
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela

#include "moc_room_icon_picker_dialog.cpp"
