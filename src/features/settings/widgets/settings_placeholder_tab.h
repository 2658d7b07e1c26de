#pragma once

#include <QWidget>

class QLabel;

namespace oravela {

// What the settings page shows where it has no content: a tab whose screen is not part of the program yet
// ("Em breve"), or a user who may see no settings at all.
class SettingsPlaceholderTab : public QWidget
{
    Q_OBJECT

public:
    SettingsPlaceholderTab(const QString& title, const QString& message, QWidget* parent = nullptr);

    QString title() const;
    QString message() const;

private:
    QLabel* m_title;
    QLabel* m_message;
};

} // namespace oravela
