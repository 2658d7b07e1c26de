#pragma once

#include "features/access/models/permission_editor_state.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QCheckBox;

namespace oravela {

// The access profile form's permissions for a catalogue without a tree: one collapsible section of tick
// boxes per flat group, with "Principal" holding the dashboard and its cards. The keys live in the same
// editor state as the tree's, so the legacy expansion and the saved list follow the same rules.
class ProfileGroupLists : public QWidget
{
    Q_OBJECT

public:
    ProfileGroupLists(const PermissionCatalog& catalog, const QStringList& permissions, QWidget* parent = nullptr);

    const PermissionTreeEditorState& state() const { return m_state; }

private:
    QWidget* buildSection(const FlatPermissionGroup& group, QWidget* parent);
    QWidget* buildTiles(const QList<QWidget*>& tiles, QWidget* parent) const;
    void toggleGroup(const FlatPermissionGroup& group, bool on);
    QCheckBox* keyBox(const QString& key, const QString& label, QWidget* parent);
    QCheckBox* cardBox(const LabelledKey& card, QWidget* parent);
    void sync();

    QList<LabelledKey> m_cards;
    PermissionTreeEditorState m_state;
    QList<std::function<void()>> m_syncs;
};

} // namespace oravela
