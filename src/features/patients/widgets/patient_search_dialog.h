#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>

class QAction;
class QLineEdit;

namespace oravela {

class BusySpinner;
class PatientResultList;
class PatientSearch;

// "Selecionar paciente": a search box over the suggestions or the matches; a click on a patient (or Enter
// on the highlighted one) closes the dialog with that patient's map.
class PatientSearchDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; an answer is a patient map (QJsonObject).
    static inline const QString dialogKey = QStringLiteral("patient_search_picker");

    PatientSearchDialog(QWidget* context, bool autofocus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    QString emptyMessage(bool hasQuery) const;

    PatientSearch* m_search;
    QLineEdit* m_edit;
    BusySpinner* m_spinner;
    QAction* m_clear;
    PatientResultList* m_list;
};

} // namespace oravela
