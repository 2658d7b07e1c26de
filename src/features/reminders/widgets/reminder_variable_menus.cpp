/*
 * Builds the two buttons that put text into a message field: one drops down a menu of variables,
 * the other a grid of emojis. Both menus are children of their button and pop up at its lower left
 * corner, and every pick ends in the same insertion at the field's cursor. The variable menu is
 * filled anew at each opening, while the emoji grid is built once with its button.
 */
#include "features/reminders/widgets/reminder_variable_menus.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/text_insertion.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/reminders/models/reminder_variables.h"

#include <QGridLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidgetAction>

namespace oravela {

void insertReminderText(QPlainTextEdit* field, const QString& text) { insertAtCursor(field, text); }

QPushButton* makeReminderVariableButton(QPlainTextEdit* field, std::function<bool()> withLink, QWidget* parent)
{
    auto* button = makeTextButton(QStringLiteral("Inserir variável"), parent);
    button->setObjectName(QStringLiteral("reminderVariables"));
    button->setIcon(themedIcon(u"data_object", currentAccent().primary));
    trackCursorPlacement(field);
    auto* menu = new QMenu(button);
    // Opened without a nested event loop, like every menu of the program.
    QObject::connect(button, &QPushButton::clicked, menu,
        [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    // Filling the menu as it is about to show lets the list follow the current answer of withLink.
    // An empty withLink counts as false, and testing it first matters because calling an empty
    // std::function throws.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, field, withLink] {
        menu->clear();
        for (const ReminderVariable& entry : reminderVariables(withLink && withLink())) {
            // An entry without text has nothing to insert itself, so it becomes a submenu whose
            // items insert the date formats.
            if (entry.text.isEmpty()) {
                QMenu* dates = menu->addMenu(entry.label);
                for (const ReminderVariable& format : reminderDateFormats())
                    dates->addAction(
                        format.label, field, [field, text = format.text] { insertReminderText(field, text); });
                continue;
            }
            menu->addAction(entry.label, field, [field, text = entry.text] { insertReminderText(field, text); });
        }
    });
    return button;
}

QToolButton* makeReminderEmojiButton(QPlainTextEdit* field, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("reminderEmojis"));
    button->setIcon(themedIcon(u"sentiment_satisfied", currentAccent().primary));
    button->setIconSize({ 18, 18 });
    button->setAutoRaise(true);
    button->setToolTip(QStringLiteral("Inserir emoji"));
    button->setAccessibleName(QStringLiteral("Inserir emoji"));
    auto* menu = new QMenu(button);
    QObject::connect(button, &QToolButton::clicked, menu,
        [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    auto* grid = new QWidget(menu);
    grid->setFixedWidth(232);
    auto* layout = new QGridLayout(grid);
    const QStringList emojis = reminderEmojis();
    for (qsizetype i = 0; i < emojis.size(); ++i) {
        auto* emoji = new QToolButton(grid);
        emoji->setText(emojis.at(i));
        QFont font = emoji->font();
        font.setPointSize(15);
        emoji->setFont(font);
        emoji->setAutoRaise(true);
        QObject::connect(emoji, &QToolButton::clicked, menu, [menu, field, text = emojis.at(i)] {
            insertReminderText(field, text);
            // The click goes to the button inside the grid and does not trigger the menu's action,
            // so the menu has to be closed here.
            menu->close();
        });
        // Five emojis to a row: index 7 lands in row 1, column 2, both counted from zero.
        layout->addWidget(emoji, int(i / 5), int(i % 5));
    }
    auto* action = new QWidgetAction(menu);
    // The action takes ownership of the grid.
    action->setDefaultWidget(grid);
    menu->addAction(action);
    return button;
}

} // namespace oravela
