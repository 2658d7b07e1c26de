#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace oravela {

class AppIconButton;
class AppTabChip;
class DocumentsPanelState;

// The composer's "Tags" row: one chip per tag of the panel's type, pressed to mark the document being
// written, and "Gerenciar tags". A tag deleted in the manager leaves the selection.
class DocumentTagPicker : public QWidget
{
    Q_OBJECT

public:
    DocumentTagPicker(DocumentsPanelState* state, QWidget* parent = nullptr);

    const QStringList& selectedIds() const { return m_ids; }
    // Without a change signal: the text that brings them (a draft, a template) is what changed.
    void setSelectedIds(QStringList ids);
    void toggle(const QString& id);
    void drop(const QString& id);
    // While the document is being saved the chips stay as they are.
    void setLocked(bool locked);

Q_SIGNALS:
    // The user chose or dropped a tag.
    void edited();

private:
    void rebuild();
    void refreshChips();

    QPointer<DocumentsPanelState> m_state;
    QStringList m_ids;
    bool m_locked = false;
    QHash<QString, QPointer<AppTabChip>> m_chips;
    QPointer<AppIconButton> m_manage;
};

} // namespace oravela
