#pragma once

#include "features/access/models/permission_editor_state.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QVBoxLayout;

namespace oravela {

class AppFieldFrame;
class PermissionChip;

struct PermissionTreeEditorInputs
{
    PermissionCatalog catalog;
    QStringList permissions;
    QJsonObject permissionsMeta;
    // Offers "Pode ver o que inseriu?" on modules that may insert without seeing.
    bool showOwnWindow = false;
    // Narrow dialogs: cards one to a line, group toggles always as a menu.
    bool compact = false;
    std::function<void(const QStringList&)> onChanged;
    std::function<void(const QJsonObject&)> onMetaChanged;
};

// The catalogue's tree as switches: each group folds, with how much of it is on and buttons for all or none;
// each area shows its actions and extras as chips, with the limits they carry and, for the dashboard, its
// cards; keys the viewer cannot hand out are shown red with one button to drop them. Changes stay here and
// are reported as they happen; the host saves, calling validate() first so a limit typed is never lost
// without a word.
class PermissionTreeEditor : public QWidget
{
    Q_OBJECT

public:
    explicit PermissionTreeEditor(PermissionTreeEditorInputs inputs, QWidget* parent = nullptr);
    ~PermissionTreeEditor() override;

    // The host's list again: a list with other keys starts the editor afresh (unsaved edits dropped); the
    // same keys in any order keep it as it is.
    void setPermissions(const QStringList& permissions, const QJsonObject& meta);
    const PermissionTreeEditorState& state() const { return m_state; }
    QStringList normalizedPermissions() const { return m_state.normalizedPermissions(); }
    QJsonObject normalizedMeta() const { return m_state.normalizedMeta(); }
    // Checks the limit fields on screen and shows their messages; false when one holds a value that would
    // not be saved as typed.
    bool validate();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct LimitField
    {
        AppFieldFrame* frame;
        std::function<bool()> visible;
        std::function<std::optional<QString>()> check;
    };

    void build();
    QWidget* buildBanner(QWidget* parent);
    QWidget* buildGroup(const PermissionGroup& group, QWidget* parent);
    QWidget* buildModule(const PermissionModule& module, int depth, QWidget* parent);
    QWidget* buildChips(const PermissionModule& module, QWidget* parent);
    QWidget* buildCards(QWidget* parent);
    void placeCards();
    QWidget* buildWindowRow(
        const QString& label, const QString& metaKey, int defaultValue, const QString& defaultUnit, QWidget* parent);
    QWidget* buildPercentageRow(const QString& key, QWidget* parent);
    void addChip(
        const QString& key, const QString& label, bool implied, bool percentage, QWidget* parent, QLayout* chips);
    QStringList groupKeys(const PermissionGroup& group) const;
    int groupEnabledCount(const PermissionGroup& group, const QStringList& keys) const;
    void toggleGroup(const QString& label, bool on);
    void watchLimit(
        QLineEdit* edit, AppFieldFrame* frame, const QString& refusal, std::function<bool(const QString&)> store);
    void fitChipLabels();
    void sync();
    void emitChange();
    void emitMeta();

    PermissionTreeEditorInputs m_inputs;
    PermissionTreeEditorState m_state;
    QStringList m_hostList;
    QHash<QString, bool> m_expanded;
    QList<std::function<void()>> m_syncs;
    QList<LimitField> m_limits;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    QGridLayout* m_cardGrid = nullptr;
    QList<QCheckBox*> m_cardBoxes;
    QList<PermissionChip*> m_chips;
    bool m_narrow = false;
    bool m_wide = false;
};

} // namespace oravela
