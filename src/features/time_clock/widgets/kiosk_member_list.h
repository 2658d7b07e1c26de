#pragma once

#include "core/json/json_read.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace oravela {

class FlowLayout;

// The kiosk's member step: a search above more than eight members, then one button per member (avatar and
// name) to tap.
class KioskMemberList : public QWidget
{
    Q_OBJECT

public:
    using Choose = std::function<void(const QJsonObject& member)>;

    KioskMemberList(JsonList members, Choose choose, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    QList<QPushButton*> memberButtons() const { return m_buttons; }
    QString emptyText() const;

private:
    void renderMembers();

    JsonList m_members;
    Choose m_choose;
    QLineEdit* m_search = nullptr;
    QWidget* m_grid;
    FlowLayout* m_flow;
    QLabel* m_empty;
    QList<QPushButton*> m_buttons;
};

} // namespace oravela
