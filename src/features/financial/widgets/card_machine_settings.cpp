/*
 * Shows the card machines as a list of tiles and starts adding, editing and deleting them. setData
 * rebuilds the list from the records it is given, and the handlers of a tile keep their own copy
 * of its record. No change is applied to the list here: a kept edit or a deletion emits
 * reloadRequested, and the tiles change once the owner calls setData again. The bank accounts of
 * the latest setData call are what the edit dialog receives.
 */
#include "features/financial/widgets/card_machine_settings.h"

#include "core/api/financial_register/financial_register_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/pressable_widget.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "features/financial/models/card_machine_rules.h"
#include "features/financial/widgets/card_machine_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

CardMachineSettings::CardMachineSettings(QWidget* parent)
    : QWidget(parent)
    , m_list(new QWidget)
    , m_listLayout(new QVBoxLayout(m_list))
{
    setObjectName(QStringLiteral("cardMachineSettings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* header = new PageHeader(QStringLiteral("Maquininhas"));
    auto* add = new AppCreateButton(QStringLiteral("Adicionar"), AppIconKind::add);
    add->setObjectName(QStringLiteral("cardMachineAdd"));
    connect(add, &AppCreateButton::clicked, this, [this] { editMachine(std::nullopt); });
    header->setActions({ add });
    layout->addWidget(header);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(8);
    // The list widget was created without a parent; adding it to this layout gives it one, and
    // with it an owner.
    layout->addWidget(m_list);
    // Takes up the spare height, so a short list stays at the top instead of being spread over the
    // page.
    layout->addStretch(1);
}

void CardMachineSettings::setData(const JsonList& machines, const JsonList& bankAccounts, bool canDelete)
{
    m_bankAccounts = bankAccounts;
    // takeAt only unhooks an item from the layout, so the widget and the item are deleted
    // separately. Deleting the card takes its tiles along, and a null item ends the loop.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (machines.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("Nenhuma maquininha cadastrada."));
        empty->setStyleSheet(QStringLiteral("color: %1").arg(appColors().inkMuted.name()));
        m_listLayout->addWidget(empty);
        return;
    }
    auto* card = new AppSurfaceCard;
    auto* tiles = new QWidget;
    auto* tilesLayout = new QVBoxLayout(tiles);
    tilesLayout->setContentsMargins(0, 0, 0, 0);
    // canDelete is fixed into each tile as it is built, so a changed permission shows only after
    // the next setData.
    for (const QJsonObject& machine : machines)
        tilesLayout->addWidget(machineTile(machine, canDelete));
    card->setContent(tiles);
    m_listLayout->addWidget(card);
}

QWidget* CardMachineSettings::machineTile(const QJsonObject& machine, bool canDelete)
{
    // A click anywhere outside its menu button opens the machine.
    auto* tile = new PressableWidget;
    tile->setCursor(Qt::PointingHandCursor);
    // Tab reaches the tile and Enter opens it, as a click does.
    tile->setFocusRing(currentAccent().focus, 8);
    // The record is captured by copy because the reference is only good during setData, while the
    // click comes later.
    connect(tile, &PressableWidget::clicked, this, [this, machine] { editMachine(machine); });
    tile->setObjectName(QStringLiteral("cardMachine_") + jsonIdAsString(machine.value(u"id")).value_or(QString()));
    auto* row = new QHBoxLayout(tile);
    auto* icon = new QLabel(tile);
    icon->setTextFormat(Qt::PlainText);
    icon->setPixmap(themedIcon(u"credit_card", appColors().sage700).pixmap(24, 24));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* name = new QLabel(readText(machine, u"name"), tile);
    // Without this a QLabel guesses the format, and a name typed with tags would be drawn as rich
    // text.
    name->setTextFormat(Qt::PlainText);
    name->setStyleSheet(QStringLiteral("font-weight: 600"));
    texts->addWidget(name);
    const QStringList lines = cardMachineSummary(machine);
    for (int index = 0; index < lines.size(); ++index) {
        auto* line = new QLabel(lines.at(index), tile);
        line->setObjectName(QStringLiteral("cardMachineLine"));
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        // The operator reads as text; the brands and rates are small print.
        if (index > 0 || readText(machine, u"provider").isEmpty())
            line->setStyleSheet(QStringLiteral("color: %1; font-size: 12px").arg(appColors().inkMuted.name()));
        texts->addWidget(line);
    }
    row->addLayout(texts, 1);
    auto* more = new AppIconButton(AppIconKind::description, QStringLiteral("Mais ações"), tile, 18, 32);
    more->setIconName(QStringLiteral("more_vert"));
    more->setObjectName(QStringLiteral("cardMachineMenu"));
    connect(more, &AppIconButton::clicked, this, [this, machine, canDelete, more] {
        // A new menu is made per click and belongs to this widget, not to the tile. popup returns
        // at once, so the menu has to live on the heap, and it deletes itself on closing.
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("cardMachineActions"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(QStringLiteral("Editar"), this, [this, machine] { editMachine(machine); });
        if (canDelete)
            menu->addAction(QStringLiteral("Excluir"), this, [this, machine] { deleteMachine(machine); });
        // Opens at the button's lower left corner, turned into screen coordinates as popup
        // expects.
        menu->popup(more->mapToGlobal(QPoint(0, more->height())));
    });
    row->addWidget(more, 0, Qt::AlignTop);
    return tile;
}

// No machine means a new one. The answer is also true when a save's answer was lost, so the list
// is read again in case the machine was stored after all.
void CardMachineSettings::editMachine(const std::optional<QJsonObject>& machine)
{
    whileAlive(this, showCardMachineDialog(this, machine, m_bankAccounts), [this](bool saved) {
        if (saved)
            emit reloadRequested();
    });
}

void CardMachineSettings::deleteMachine(const QJsonObject& machine)
{
    ConfirmOptions options { QStringLiteral("Excluir maquininha"),
        QStringLiteral("Remover \"%1\"?").arg(readText(machine, u"name")), QStringLiteral("Excluir") };
    options.destructive = true;
    const QString id = jsonIdAsString(machine.value(u"id")).value_or(QString());
    // The id is the key in m_deleting: a second request for the same machine is ignored while the
    // first is open, but another machine can still be deleted. A failure reported through the
    // error callback leaves the list as it is and shows a notice.
    confirmThenWriteOnce(this, m_deleting, id,
        { options, [id] { return readProvider(financialRegisterApiProvider).deleteCardMachine(id); },
            [this] { emit reloadRequested(); },
            [this](std::exception_ptr error) {
                AppNotice::error(this, errorNotice(QStringLiteral("Erro ao excluir"), error));
            },
            [this] { emit reloadRequested(); } });
}

} // namespace oravela

#include "moc_card_machine_settings.cpp"
