#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace oravela {

// Pieces the money dialogs share.

// A label with its amount on the right: 13 px with the amount a little heavier, or both 14 px bold.
QWidget* moneyDialogLine(const QString& label, const QString& amount, bool strong, QWidget* parent);
// A status line with a 16 px icon: a green check and muted text when `fine`, else an error icon and danger text.
QWidget* moneyDialogStatus(const QString& text, bool fine, QWidget* parent, int pixelSize = 12);
// Gives `button` the registry's `icon` and a small spinner that `moneyDialogButtonBusy` puts in its place.
QPushButton* withBusyIcon(QPushButton* button, const QString& icon);
void moneyDialogButtonBusy(QPushButton* button, const QString& icon, bool busy);
// A tonal button with a busy icon.
QPushButton* moneyDialogTonalButton(const QString& label, const QString& icon, QWidget* parent);

} // namespace oravela
