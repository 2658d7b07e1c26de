#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QSet>
#include <QWidget>

#include <exception>

namespace oravela {

class DataCardList;
class PageScaffold;

// "Tipos de documento": the system's types and the clinic's own; a user with "documents.write" creates a
// type by name and deletes the clinic's own (never a system type).
class DocumentTypesTab : public QWidget
{
    Q_OBJECT

public:
    explicit DocumentTypesTab(QWidget* parent = nullptr);
    ~DocumentTypesTab() override;

    void load();
    const LoadState<JsonList>& state() const { return m_state; }
    bool mayWrite() const;
    DataCardList* cards() const { return m_cards; }
    void create();
    void deleteType(const QJsonObject& documentType);

private:
    void redraw();

    LoadState<JsonList> m_state;
    PageScaffold* m_scaffold = nullptr;
    DataCardList* m_cards = nullptr;
    // The records whose deletion is asked or on its way: pressing it again meanwhile does nothing.
    QSet<QString> m_deleting;
};

} // namespace oravela
