#pragma once

#include "core/json/json_read.h"

#include <QWidget>

class QVBoxLayout;

namespace oravela {

// The checklist of the task being edited: one row per item (its tick, its text with the hint "Item" and
// "Remover item"), then "Adicionar item". It edits its own copy; nothing is sent until the task is saved.
class TaskChecklistEditor : public QWidget
{
    Q_OBJECT

public:
    explicit TaskChecklistEditor(JsonList items, QWidget* parent = nullptr);

    const JsonList& items() const { return m_items; }
    void addItem();
    void removeItem(int index);

private:
    void rebuild();

    JsonList m_items;
    QVBoxLayout* m_rows;
    QWidget* m_list = nullptr;
};

} // namespace oravela
