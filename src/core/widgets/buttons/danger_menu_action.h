#pragma once

#include <QWidgetAction>

namespace oravela {

// A destructive entry of a QMenu (cancel, delete) whose icon and text are both in the danger colour, which a
// plain menu entry cannot take. Triggered, and its menus closed, by a click or Enter on its row.
class DangerMenuAction : public QWidgetAction
{
    Q_OBJECT

public:
    DangerMenuAction(const QString& iconName, const QString& text, QObject* parent);

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    QString m_iconName;
};

} // namespace oravela
