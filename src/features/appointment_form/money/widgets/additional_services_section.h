#pragma once

#include "features/appointment_form/money/models/appointment_money_context.h"
#include "features/appointment_form/money/models/appointment_money_state.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

// The further activities of the general tab (each an editor until confirmed, then a summary tile), the
// button that adds one, and the supplies tile ("compositionTile"). The fields of row n are named
// "addsvc_activity_n", "addsvc_prof_n" and "addsvc_room_n".
class AdditionalServicesSection : public QWidget
{
    Q_OBJECT

public:
    AdditionalServicesSection(
        AppointmentMoneyState& state, const AppointmentMoneyContext& context, QWidget* parent = nullptr);

    // Redraws every row (after the main professional or room changed, or rows were added elsewhere).
    void refresh();
    void refreshCompositionTile();
    // Shows or hides the rows' pointer to the plan tab after the patient's plans changed.
    void refreshPlanHints();

Q_SIGNALS:
    void compositionRequested();
    // A row's activity changed after its supplies were loaded.
    void rowActivityChanged();
    void durationsChanged();
    // "Abrir Plano" of a row: a plan session is marked on the plan tab.
    void planTabRequested();

private:
    QWidget* buildEditor(const AdditionalService& row, int index);
    QWidget* buildTile(const AdditionalService& row, int index);
    QWidget* buildPlanHint(QWidget* editor, const AdditionalService& row, int index);
    bool showsPlanHint(const AdditionalService& row) const;
    // "Categoria" and "Subcategoria" narrow the row's activities, which are those its professional may do.
    void addCategoryFields(QWidget* editor, QVBoxLayout* layout, const AdditionalService& row, int index);
    void filterActivities(int key, const std::optional<QString>& typeId, const std::optional<QString>& viaId);
    std::optional<QString> rowProfessionalUserId(const AdditionalService& row) const;
    void addDurationFields(QWidget* editor, QVBoxLayout* layout, const AdditionalService& row);
    void addAssignmentFields(QWidget* editor, QVBoxLayout* layout, const AdditionalService& row, int index);
    void chooseActivity(int key, const QString& procedureId);
    void chooseProfessional(int key, const QString& name);
    void removeRow(int key);
    QString rowName(const char* part, int index) const;

    AppointmentMoneyState& m_state;
    const AppointmentMoneyContext& m_context;
    QWidget* m_rowsHolder = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QPushButton* m_compositionTile = nullptr;
    QLabel* m_editNote = nullptr;
};

} // namespace oravela
