#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppSelectField;
class AppSwitch;
class MemberAccessRestrictionCard;
class MemberAccessSection;
class MemberProceduresCard;
class PermissionTreeEditor;

// "Permissões" of the member editor: the access profile, the clinics and, for members without full access,
// the permission marks; with the access hours and activities cards, which store their own changes.
class MemberPermissionsTab : public QWidget
{
    Q_OBJECT

public:
    explicit MemberPermissionsTab(MemberAccessSection& section, QWidget* parent = nullptr);

    // Draws again from the section's state and its newest inputs.
    void refresh();
    // The marks are shown (and so may be sent).
    bool showsTree() const;
    // The tree's limit fields hold what would be stored.
    bool validateTree();
    std::optional<QJsonObject> treeMeta() const;

    AppSelectField* accessSelect() const { return m_access; }
    AppSwitch* allUnitsSwitch() const { return m_allUnits; }
    QList<QCheckBox*> unitBoxes() const { return m_unitBoxes; }
    QLabel* fullAccessNote() const { return m_fullNote; }
    QLabel* unitRolesNote() const { return m_unitRolesNote; }
    QLabel* catalogueProblem() const { return m_problem; }
    PermissionTreeEditor* treeEditor() const { return m_tree; }

Q_SIGNALS:
    void retryRequested();

private:
    void buildAccessSelect(QVBoxLayout* column);
    void buildUnits(QVBoxLayout* column);
    void fillUnits();
    void rebuildRestriction();
    void rebuildTree();
    void choose(const QString& key);
    QCoro::Task<> manageProfiles();

    MemberAccessSection& m_section;
    AppSelectField* m_access = nullptr;
    QWidget* m_problemBox = nullptr;
    QLabel* m_problem = nullptr;
    QLabel* m_fullNote = nullptr;
    QWidget* m_unitsBox = nullptr;
    AppSwitch* m_allUnits = nullptr;
    QWidget* m_unitList = nullptr;
    QVBoxLayout* m_unitColumn = nullptr;
    QList<QCheckBox*> m_unitBoxes;
    QLabel* m_unitRolesNote = nullptr;
    QVBoxLayout* m_restrictionSlot = nullptr;
    MemberAccessRestrictionCard* m_restriction = nullptr;
    std::optional<bool> m_restrictionExempt;
    QWidget* m_treeBox = nullptr;
    QLabel* m_treeNote = nullptr;
    QVBoxLayout* m_treeSlot = nullptr;
    PermissionTreeEditor* m_tree = nullptr;
    int m_treeKey = 0;
    int m_builtTreeKey = -1;
};

} // namespace oravela
