#pragma once

#include "core/utils/app_select_option.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppSelectField;
class PlanEditor;

// What a line's card asks of its step: the manage entries of its selects and the line's own materials.
struct PlanLineCardHooks
{
    std::optional<AppSelectManage> manageProcedures;
    std::optional<AppSelectManage> manageCategories;
    std::optional<AppSelectManage> manageStock;
    std::function<void(int localId)> editComposition;
};

// One line of the composition: its kind ("Forma"), what it refers to, and its quantity, frequency, unit value
// and minutes per session. The card edits the line through the editor and draws itself again when one of its
// choices changes what it shows.
class PlanLineCard : public QWidget
{
    Q_OBJECT

public:
    PlanLineCard(PlanEditor& editor, int localId, const PlanLineCardHooks& hooks, QWidget* parent = nullptr);

    int localId() const { return m_localId; }
    void rebuild();
    // The frequency follows the quantity typed (a line of several sessions is never "Único").
    void refreshFrequency();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader(bool wide);
    QWidget* buildModeRow(bool wide);
    QWidget* buildReferenceField();
    QWidget* buildCompositionRow();
    QWidget* buildQuantityRow();
    AppSelectField* select(const QString& label, const QString& objectName, QList<AppSelectOption> options,
        const QVariant& value, bool sorted);
    void chosen(const std::function<void()>& change);

    PlanEditor& m_editor;
    int m_localId;
    PlanLineCardHooks m_hooks;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_content;
    QPointer<AppSelectField> m_frequency;
    QPointer<QPushButton> m_duplicate;
    std::optional<bool> m_wide;
    std::optional<bool> m_phoneWidth;
};

} // namespace oravela
