#pragma once

#include <QFrame>

#include <functional>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace oravela {

class PermissionTreeEditorState;

// A block of the permission editors that folds: a header with the arrow, the title, a summary line and the
// controls at its end, over a body of rows.
class PermissionSection : public QFrame
{
    Q_OBJECT

public:
    PermissionSection(const QString& title, bool expanded, QWidget* parent = nullptr);

    QLabel* summary() const { return m_summary; }
    // The controls at the end of the header (group toggles, the state mark).
    QHBoxLayout* trailing() const { return m_trailing; }
    QVBoxLayout* rows() const { return m_rows; }
    bool isExpanded() const { return m_expanded; }

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    void showExpanded();

    QToolButton* m_expand;
    QLabel* m_summary;
    QHBoxLayout* m_trailing;
    QWidget* m_body;
    QVBoxLayout* m_rows;
    bool m_expanded;
};

// "Todas" and "Nenhuma", or as `asMenu` one checklist button with "Marcar todas" and "Desmarcar todas".
QWidget* permissionGroupToggles(bool asMenu, std::function<void()> all, std::function<void()> none, QWidget* parent);
// The mark of a group: every key on, some, none.
QPixmap permissionGroupMark(int enabled, int total);
// A dashboard card's box as the state has it: ticked when the card is shown, usable while the dashboard is
// granted, and held on for the last card left.
void showDashboardCardBox(QCheckBox* box, const PermissionTreeEditorState& state, const QString& cardId);

} // namespace oravela
